/*
 * Opens effect files from memory, walks their folders and runs the emitters made from them behind
 * integer handles. A handle is a slot index plus one, so 0 stands for failure, and calls on an
 * unknown handle do nothing or answer false, zero or empty. Loading and duplicating both go
 * through Keep, which finds a slot; unloading moves the emitter to the spares, where Copy can find
 * it for a later duplicate. To draw, a caller fills the first list, takes quads until
 * GetNextParticleVertexes returns false, then asks for the next list.
 */
#include "Platform/Particles/Simulator.h"

#include "Platform/Particles/PtcReader.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace particles {
namespace {

// More than the effects a crowded level plays at once.
constexpr size_t kMaxSpares = 256;

}  // namespace

Simulator::Simulator(uint32_t seed) : mSeed(seed) {}

Simulator::~Simulator() = default;

FileHandle Simulator::OpenFileInMemory(std::span<const uint8_t> bytes) {
    std::string error;
    std::unique_ptr<EffectFile> contents = ReadEffectFile(bytes, error);
    if (!contents) {
        mLastError = error;
        return 0;
    }
    // A success wipes the message of an earlier failure, so the text always belongs to the latest
    // open.
    mLastError.clear();
    mFiles.push_back(std::make_unique<OpenFile>(OpenFile{std::move(contents), 0}));
    return static_cast<FileHandle>(mFiles.size());
}

void Simulator::CloseFile(FileHandle file) {
    if (FindFile(file) != nullptr) {
        // The slot stays in place as null: later files keep their handles, and this handle is not
        // given out again.
        mFiles[static_cast<size_t>(file - 1)].reset();
    }
}

Simulator::OpenFile* Simulator::FindFile(FileHandle file) {
    if (file <= 0 || static_cast<size_t>(file) > mFiles.size()) {
        return nullptr;
    }
    return mFiles[static_cast<size_t>(file - 1)].get();
}

bool Simulator::SetCurrentFolder(FileHandle file, const std::string& name) {
    OpenFile* open = FindFile(file);
    if (open == nullptr) {
        return false;
    }
    const std::vector<Folder>& folders = open->contents->folders;
    if (name.empty()) {
        // Folder 0 is the top, where a newly opened file also starts. A name that matches no
        // subfolder leaves the current folder as it was.
        open->folder = 0;
        return true;
    }
    if (name == "..") {
        open->folder = folders[open->folder].parent;
        return true;
    }
    for (const FolderEntry& entry : folders[open->folder].entries) {
        if (entry.isFolder && folders[entry.index].name == name) {
            open->folder = entry.index;
            return true;
        }
    }
    return false;
}

bool Simulator::FindFirst(FileHandle file, FindRecord& record) {
    OpenFile* open = FindFile(file);
    if (open == nullptr) {
        return false;
    }
    // The record keeps its own folder and position, so SetCurrentFolder may be called in the
    // middle of a search without disturbing it.
    record.folder = open->folder;
    record.position = 0;
    return FindNext(file, record);
}

bool Simulator::FindNext(FileHandle file, FindRecord& record) {
    OpenFile* open = FindFile(file);
    if (open == nullptr || record.folder >= open->contents->folders.size()) {
        return false;
    }
    const EffectFile& contents = *open->contents;
    const std::vector<FolderEntry>& entries = contents.folders[record.folder].entries;
    if (record.position >= entries.size()) {
        return false;
    }
    // Steps past the entry before returning, so the same record passed in again yields the
    // following one.
    const FolderEntry& entry = entries[record.position++];
    record.isFolder = entry.isFolder;
    record.name = entry.isFolder ? contents.folders[entry.index].name : contents.emitters[entry.index]->name;
    return true;
}

EmitterHandle Simulator::LoadEmitter(FileHandle file, const std::string& name) {
    OpenFile* open = FindFile(file);
    if (open == nullptr) {
        return 0;
    }
    const EffectFile& contents = *open->contents;
    for (const FolderEntry& entry : contents.folders[open->folder].entries) {
        // Only the current folder is searched, not its subfolders; of two emitters with one name
        // the first listed wins.
        if (!entry.isFolder && contents.emitters[entry.index]->name == name) {
            return Keep(std::make_unique<Emitter>(contents.emitters[entry.index], NextSeed()));
        }
    }
    return 0;
}

std::string Simulator::GetFileName(FileHandle file) {
    OpenFile* open = FindFile(file);
    return open != nullptr ? open->contents->name : std::string();
}

bool Simulator::HasTextures(FileHandle file) {
    return GetStaticAtlasCount(file) > 0;
}

int Simulator::GetStaticAtlasCount(FileHandle file) {
    OpenFile* open = FindFile(file);
    return open != nullptr ? static_cast<int>(open->contents->atlases.size()) : 0;
}

bool Simulator::GetStaticAtlas(FileHandle file, int index, AtlasRecord& out) {
    if (index < 0 || index >= GetStaticAtlasCount(file)) {
        return false;
    }
    // FindFile cannot be null here: an unknown file counts 0 atlases, so the check above has
    // already refused every index.
    const AtlasDef& atlas = FindFile(file)->contents->atlases[static_cast<size_t>(index)];
    out = {atlas.fileName, atlas.width, atlas.height};
    return true;
}

uint32_t Simulator::NextSeed() {
    // Unsigned arithmetic that may wrap. With seed 1 the first emitter gets 0x9E3779B2 and the
    // second 0x9E3779B3, so the order of loads and duplicates decides which sequence each one
    // plays.
    return mSeed * 0x9E3779B1u + ++mSeedCount;
}

EmitterHandle Simulator::Keep(std::unique_ptr<Emitter> emitter) {
    // The handle freed last is reused first, and the table grows only when none is free. A caller
    // must therefore drop a handle once it is unloaded, as it may soon name another emitter.
    if (!mFreeHandles.empty()) {
        const EmitterHandle handle = mFreeHandles.back();
        mFreeHandles.pop_back();
        mEmitters[handle - 1] = std::move(emitter);
        return handle;
    }
    mEmitters.push_back(std::move(emitter));
    return static_cast<EmitterHandle>(mEmitters.size());
}

Emitter* Simulator::FindEmitter(EmitterHandle emitter) {
    if (emitter == 0 || emitter > mEmitters.size()) {
        return nullptr;
    }
    return mEmitters[emitter - 1].get();
}

const Emitter* Simulator::Find(EmitterHandle emitter) const {
    // The cast only shares the lookup; FindEmitter changes nothing, and the result is const again.
    return const_cast<Simulator*>(this)->FindEmitter(emitter);
}

std::unique_ptr<Emitter> Simulator::Copy(const Emitter& original) {
    // Searches from the most recently unloaded spare backwards.
    const auto spare = std::find_if(mSpares.rbegin(), mSpares.rend(),
                                    [&original](const std::unique_ptr<Emitter>& e) { return e->SameEffect(original); });
    if (spare == mSpares.rend()) {
        // Both paths draw exactly one seed, so whether a spare was found does not shift the random
        // sequences of later emitters.
        return std::make_unique<Emitter>(original, NextSeed());
    }
    std::unique_ptr<Emitter> copy = std::move(*spare);
    // A reverse iterator's base is one place further on than its element, so it is advanced before
    // converting. For a match at index 1, spare.base() is at index 2 and next(spare).base() at
    // index 1.
    mSpares.erase(std::next(spare).base());
    copy->CopyFrom(original, NextSeed());
    return copy;
}

EmitterHandle Simulator::DuplicateEmitter(EmitterHandle emitter) {
    const Emitter* original = FindEmitter(emitter);
    // Keep may grow the table, but that moves only the pointers; the emitters themselves stay
    // where they are.
    return original != nullptr ? Keep(Copy(*original)) : 0;
}

void Simulator::UnloadEmitter(EmitterHandle emitter) {
    if (FindEmitter(emitter) != nullptr) {
        if (mSpares.size() < kMaxSpares) {
            mSpares.push_back(std::move(mEmitters[emitter - 1]));
        }
        // After the move above the slot is already null; the reset matters when the spares are
        // full, and then destroys the emitter. The null slot also makes a second unload do
        // nothing, so a handle cannot enter the free list twice.
        mEmitters[emitter - 1].reset();
        mFreeHandles.push_back(emitter);
    }
}

void Simulator::SetInterpolationMode(EmitterHandle emitter, bool on) {
    if (Emitter* e = FindEmitter(emitter)) {
        e->SetInterpolation(on);
    }
}

bool Simulator::IsInterpolationMode(EmitterHandle emitter) {
    const Emitter* e = FindEmitter(emitter);
    return e != nullptr && e->IsInterpolation();
}

void Simulator::SetLoopMode(EmitterHandle emitter, int mode) {
    if (Emitter* e = FindEmitter(emitter)) {
        // Any unknown mode plays once.
        e->SetLoopMode(mode == LOOP_REPEAT || mode == LOOP_REPLAY ? mode : LOOP_ONCE);
    }
}

void Simulator::Restart(EmitterHandle emitter) {
    if (Emitter* e = FindEmitter(emitter)) {
        e->Restart();
    }
}

bool Simulator::IsInterval1(EmitterHandle emitter) {
    const Emitter* e = FindEmitter(emitter);
    return e != nullptr && e->HasInterval1();
}

void Simulator::EmitterToInterval1(EmitterHandle emitter, float) {
    if (Emitter* e = FindEmitter(emitter)) {
        e->ToInterval1();
    }
}

bool Simulator::InInterval(EmitterHandle emitter) {
    const Emitter* e = FindEmitter(emitter);
    return e != nullptr && e->InInterval();
}

void Simulator::Stop(EmitterHandle emitter) {
    if (Emitter* e = FindEmitter(emitter)) {
        e->Stop();
    }
}

bool Simulator::IsInterrupt(EmitterHandle emitter) {
    const Emitter* e = FindEmitter(emitter);
    return e != nullptr && e->IsInterrupted();
}

void Simulator::SetInterrupt(EmitterHandle emitter, bool on) {
    if (Emitter* e = FindEmitter(emitter)) {
        e->SetInterrupted(on);
    }
}

void Simulator::SetEmitterPositionMode(EmitterHandle emitter, int mode) {
    if (Emitter* e = FindEmitter(emitter)) {
        e->SetPositionMode(mode);
    }
}

void Simulator::SetEmitterPosition(EmitterHandle emitter, float x, float y) {
    if (Emitter* e = FindEmitter(emitter)) {
        e->SetPosition(x, y);
    }
}

void Simulator::GetEmitterPosition(EmitterHandle emitter, float& x, float& y) {
    const Emitter* e = FindEmitter(emitter);
    x = e != nullptr ? e->GetX() : 0.f;
    y = e != nullptr ? e->GetY() : 0.f;
}

void Simulator::SetEmitterDirection(EmitterHandle emitter, const float* degrees) {
    Emitter* e = FindEmitter(emitter);
    // Reads a single angle; a null pointer, a NaN or an infinity leaves the direction unchanged.
    if (e != nullptr && degrees != nullptr && std::isfinite(*degrees)) {
        e->SetDirection(*degrees);
    }
}

float Simulator::GetUpdateTime(EmitterHandle emitter) {
    const Emitter* e = FindEmitter(emitter);
    return e != nullptr ? e->GetUpdateTime() : 0.f;
}

bool Simulator::Update(EmitterHandle emitter, float milliseconds) {
    Emitter* e = FindEmitter(emitter);
    return e != nullptr && e->Update(milliseconds);
}

void Simulator::FillList(EmitterHandle handle, uint32_t stream, RenderedList& list) {
    const Emitter* e = FindEmitter(handle);
    list.emitter = handle;
    list.list = e != nullptr ? e->NextListFrom(stream) : 0;
    list.particle = 0;
    // An index at or past the stream count marks the end: the list then has no particles, texture
    // 0 and no intense flag.
    const bool found = e != nullptr && list.list < e->GetStreamCount();
    list.particleCount = found ? e->ParticleCount(list.list) : 0;
    list.textureIndex = found ? e->GetStream(list.list).atlas : 0;
    list.intense = found && e->GetStream(list.list).intense;
}

void Simulator::CreateFirstRenderedParticlesList(EmitterHandle emitter, RenderedList& list) {
    FillList(emitter, 0, list);
}

void Simulator::CreateNextRenderedParticlesList(RenderedList& list) {
    // Both arguments are passed by value, so they are read before FillList overwrites the list
    // they come from.
    FillList(list.emitter, list.list + 1, list);
}

bool Simulator::GetNextParticleVertexes(RenderedList& list, ParticleVertexes& out) {
    const Emitter* e = FindEmitter(list.emitter);
    // Checks against the emitter as it is now, not the count stored in the list, so a list kept
    // across an update or unload does not read past the particles that are left.
    if (e == nullptr || list.list >= e->GetStreamCount() || list.particle >= e->ParticleCount(list.list)) {
        return false;
    }
    e->GetQuad(list.list, list.particle++, out);
    return true;
}

}  // namespace particles
