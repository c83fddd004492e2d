/*
 * Answers the particle library's calls from prepared data and simulates nothing. Calls that change
 * an emitter, load one, enter a folder or start reading particles add a line of text to mCalls in
 * the order made, while plain queries leave no line. Each handle has a State holding the few
 * settings that can be read back. Folder walks read the tree under top, and drawing reads lists,
 * which all emitters share.
 */
#include "Platform/Particles/RecordingLibrary.h"

#include <algorithm>
#include <sstream>

namespace particles {
namespace {

// Joins the values with single spaces in the stream's default format of six significant digits, so
// {100, 16.5} gives "100 16.5" and a step of 1000/60 gives "16.6667". Text compared with mCalls
// must be rounded the same way.
std::string Numbers(std::initializer_list<float> values) {
    std::ostringstream out;
    const char* gap = "";
    for (const float value : values) {
        out << gap << value;
        gap = " ";
    }
    return out.str();
}

}  // namespace

// Without arguments no trailing space is written: "Restart 3", but "Update 3 16.5".
void RecordingLibrary::Record(const std::string& name, EmitterHandle emitter, const std::string& arguments) {
    mCalls.push_back(name + " " + std::to_string(emitter) + (arguments.empty() ? "" : " " + arguments));
}

EmitterHandle RecordingLibrary::NewHandle() {
    // UnloadEmitter does not lower the counter, so an unloaded handle is not given out again.
    const EmitterHandle handle = ++mLastHandle;
    mEmitters[handle] = State{};
    return handle;
}

FileHandle RecordingLibrary::OpenFileInMemory(std::span<const uint8_t>) {
    if (openFails) {
        return 0;
    }
    // Index 0 is the top folder in both the folder table and the path. Opening again cuts the
    // table back to that one entry, so a FindRecord from a walk in a subfolder must not be used
    // afterwards.
    mFolders.assign(1, &top);
    mPath.assign(1, 0);
    return 1;
}

bool RecordingLibrary::SetCurrentFolder(FileHandle, const std::string& name) {
    mCalls.push_back("SetCurrentFolder " + name);
    if (name.empty()) {
        mPath.assign(1, 0);
        return true;
    }
    if (name == "..") {
        // At the top folder ".." stays put and still succeeds.
        if (mPath.size() > 1) {
            mPath.pop_back();
        }
        return true;
    }
    for (const Entry& entry : Current()) {
        if (entry.isFolder && entry.name == name) {
            // The table keeps a pointer into the prepared tree, so the tree must not be changed
            // while its folders are in use. Leaving a folder shortens only mPath; its table index
            // stays good for walks already begun there.
            mFolders.push_back(&entry.children);
            mPath.push_back(static_cast<uint32_t>(mFolders.size() - 1));
            return true;
        }
    }
    return false;
}

bool RecordingLibrary::FindFirst(FileHandle file, FindRecord& record) {
    record.folder = mPath.back();
    record.position = 0;
    return FindNext(file, record);
}

bool RecordingLibrary::FindNext(FileHandle, FindRecord& record) {
    // The folder comes from the record, not from the current path, so entering another folder in
    // mid-walk does not disturb it.
    const std::vector<Entry>& entries = *mFolders[record.folder];
    if (record.position >= entries.size()) {
        return false;
    }
    const Entry& entry = entries[record.position++];
    record.name = entry.name;
    record.isFolder = entry.isFolder;
    return true;
}

EmitterHandle RecordingLibrary::LoadEmitter(FileHandle, const std::string& name) {
    const std::vector<Entry>& entries = Current();
    const bool found = std::any_of(entries.begin(), entries.end(),
                                   [&](const Entry& entry) { return !entry.isFolder && entry.name == name; });
    const EmitterHandle handle = found ? NewHandle() : 0;
    // Recorded after the lookup so that the line can carry the result; a name not found ends in 0.
    mCalls.push_back("LoadEmitter " + name + " " + std::to_string(handle));
    return handle;
}

bool RecordingLibrary::GetStaticAtlas(FileHandle, int index, AtlasRecord& out) {
    if (index < 0 || static_cast<size_t>(index) >= atlases.size()) {
        return false;
    }
    out = atlases[static_cast<size_t>(index)];
    return true;
}

EmitterHandle RecordingLibrary::DuplicateEmitter(EmitterHandle emitter) {
    // The count check comes first because operator[] would insert a State for an unknown handle.
    const EmitterHandle copy = mEmitters.count(emitter) != 0 ? NewHandle() : 0;
    if (copy != 0) {
        mEmitters[copy] = mEmitters[emitter];
    }
    Record("DuplicateEmitter", emitter, std::to_string(copy));
    return copy;
}

void RecordingLibrary::UnloadEmitter(EmitterHandle emitter) {
    Record("UnloadEmitter", emitter);
    mEmitters.erase(emitter);
}

void RecordingLibrary::SetInterpolationMode(EmitterHandle emitter, bool on) {
    Record("SetInterpolationMode", emitter, on ? "1" : "0");
    mEmitters[emitter].interpolation = on;
}

bool RecordingLibrary::IsInterpolationMode(EmitterHandle emitter) {
    return mEmitters[emitter].interpolation;
}

void RecordingLibrary::SetLoopMode(EmitterHandle emitter, int mode) {
    Record("SetLoopMode", emitter, std::to_string(mode));
}

void RecordingLibrary::Restart(EmitterHandle emitter) {
    Record("Restart", emitter);
}

void RecordingLibrary::EmitterToInterval1(EmitterHandle emitter, float speed) {
    Record("EmitterToInterval1", emitter, Numbers({speed}));
}

void RecordingLibrary::Stop(EmitterHandle emitter) {
    Record("Stop", emitter);
}

bool RecordingLibrary::IsInterrupt(EmitterHandle emitter) {
    return mEmitters[emitter].interrupt;
}

void RecordingLibrary::SetInterrupt(EmitterHandle emitter, bool on) {
    Record("SetInterrupt", emitter, on ? "1" : "0");
    mEmitters[emitter].interrupt = on;
}

void RecordingLibrary::SetEmitterPositionMode(EmitterHandle emitter, int mode) {
    Record("SetEmitterPositionMode", emitter, std::to_string(mode));
}

void RecordingLibrary::SetEmitterPosition(EmitterHandle emitter, float x, float y) {
    Record("SetEmitterPosition", emitter, Numbers({x, y}));
    mEmitters[emitter].x = x;
    mEmitters[emitter].y = y;
}

void RecordingLibrary::GetEmitterPosition(EmitterHandle emitter, float& x, float& y) {
    x = mEmitters[emitter].x;
    y = mEmitters[emitter].y;
}

void RecordingLibrary::SetEmitterDirection(EmitterHandle emitter, const float* degrees) {
    Record("SetEmitterDirection", emitter, Numbers({*degrees}));
}

bool RecordingLibrary::Update(EmitterHandle emitter, float milliseconds) {
    Record("Update", emitter, Numbers({milliseconds}));
    // One queue serves all emitters in call order; once it is empty every update reports a working
    // emitter. With {true, false} queued, the second call returns false and the third true.
    if (updateResults.empty()) {
        return true;
    }
    const bool result = updateResults.front();
    updateResults.pop_front();
    return result;
}

void RecordingLibrary::FillList(EmitterHandle emitter, uint32_t index, RenderedList& list) const {
    list.emitter = emitter;
    list.list = index;
    list.particle = 0;
    // An index past the end gives a count of 0, which ends the caller's loop: with two lists,
    // index 2 does so. A prepared list without particles gives 0 as well, so lists after it go
    // unread by such a loop.
    const bool found = index < lists.size();
    list.particleCount = found ? static_cast<uint32_t>(lists[index].particles.size()) : 0;
    list.textureIndex = found ? lists[index].textureIndex : 0;
    list.intense = found && lists[index].intense;
}

void RecordingLibrary::CreateFirstRenderedParticlesList(EmitterHandle emitter, RenderedList& list) {
    Record("CreateFirstRenderedParticlesList", emitter);
    FillList(emitter, 0, list);
}

void RecordingLibrary::CreateNextRenderedParticlesList(RenderedList& list) {
    FillList(list.emitter, list.list + 1, list);
}

bool RecordingLibrary::GetNextParticleVertexes(RenderedList& list, ParticleVertexes& out) {
    // Both cursors are checked against the prepared data, so a finished list keeps returning false
    // and leaves out untouched.
    if (list.list >= lists.size() || list.particle >= lists[list.list].particles.size()) {
        return false;
    }
    out = lists[list.list].particles[list.particle++];
    return true;
}

}  // namespace particles
