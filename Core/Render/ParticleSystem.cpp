/*
 * Loads effect files into prototype emitters and hands out copies of them. Load finds and reads a
 * file, LoadFromMemory opens it in the library, and LoadOpened walks its folders, making one
 * prototype per emitter, and then appends its atlas images to the shared list. CreateEmitter
 * duplicates a prototype by name. Emitters hold the shared context rather than the system, so they
 * can outlive it; they find their atlases by position, which is why the order of that list
 * matters.
 */
#include "Core/Render/ParticleSystem.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"
#include "Core/Render/ParticleContext.h"
#include "Core/Render/Render.h"
#include "Core/Resource/ResourceManager.h"
#include "Platform/Particles/Simulator.h"

#include <string_view>
#include <vector>

namespace render {
namespace {

constexpr std::u16string_view kEffectExtensions[] = {u"", u".ptc"};
// Far above any effect file; a larger one is refused before it is read.
constexpr base::u32 kMaxEffectFileBytes = 8u << 20;
// The library checks its own files; this guards the walk against a library whose folders lead back.
constexpr int kMaxFolderDepth = 32;

}  // namespace

ParticleSystem::ParticleSystem() : ParticleSystem(std::make_unique<particles::Simulator>()) {}

ParticleSystem::ParticleSystem(std::unique_ptr<particles::Library> library)
    : mContext(std::make_shared<ParticleContext>()) {
    mContext->library = std::move(library);
}

ParticleSystem::~ParticleSystem() {
    // The context may live on in emitters still held elsewhere, so the images are released
    // explicitly rather than left to its destructor.
    mPrototypes.clear();
    ReleaseAtlasImages();
}

std::vector<base::SingletoneBase*> ParticleSystem::GetDependencies() {
    return {resource::ResourceManager::GetInstance()};
}

QVResultEnum ParticleSystem::Load(const std::string& name, Render* render) {
    const base::LogStyle error = base::MakeLogStyle(u"error");
    const base::WString path = base::ToWideString(mFolder + name);
    const auto info = file::FileManager::GetInstance()->Open(path, kEffectExtensions);
    if (!info) {
        QV_LOG(u"Particle file '%s' not found\n", error, path);
        return QV_FAIL;
    }
    const std::unique_ptr<base::Stream> stream = info->Open();
    // A missing stream counts as size 0 and is caught by the read test below.
    const base::u32 size = stream ? stream->GetSize() : 0;
    if (size > kMaxEffectFileBytes) {
        QV_LOG(u"Particle file '%s' is too large (%u bytes)\n", error, info->mPath, size);
        return QV_FAIL;
    }
    std::vector<uint8_t> bytes(size);
    if (!stream || stream->Read(bytes.data(), size) != size) {
        QV_LOG(u"Particle file '%s' cannot be read\n", error, info->mPath);
        return QV_FAIL;
    }
    if (LoadFromMemory(bytes, render) != QV_OK) {
        QV_LOG(u"Particle file '%s' is not an effect file: %s\n", error, info->mPath,
               base::ToWideString(mContext->library->GetLastError()));
        return QV_FAIL;
    }
    return QV_OK;
}

QVResultEnum ParticleSystem::LoadFromMemory(std::span<const uint8_t> bytes, Render* render) {
    const particles::FileHandle file = mContext->library->OpenFileInMemory(bytes);
    // Handles are positive; zero or less means the library refused the bytes.
    if (file <= 0) {
        return QV_FAIL;
    }
    // Emitters or atlases that fail to load are left out without failing the file, so the result
    // is still QV_OK.
    LoadOpened(file, render);
    return QV_OK;
}

void ParticleSystem::LoadOpened(particles::FileHandle file, Render* render) {
    particles::Library& library = *mContext->library;
    // Texture indices of this file count from here, so a second file does not draw with the first's atlases.
    const size_t atlasBase = mContext->atlases.size();
    // Prototypes store only the base number, so they can be made before the atlases are there.
    WalkFolder(file, "", atlasBase, 0);
    const int atlasCount = library.GetStaticAtlasCount(file);
    for (int i = 0; i < atlasCount; ++i) {
        particles::AtlasRecord atlas;
        Image image;
        // Without a renderer the emitters still load, but their atlases stay empty and their
        // particles are not drawn.
        if (library.GetStaticAtlas(file, i, atlas) && render != nullptr) {
            const base::WString name = base::ToWideString(mFolder + atlas.fileName);
            if (render->LoadTexture(name, nullptr, image, nullptr) != QV_OK) {
                QV_LOG(u"Particle atlas '%s' did not load\n", base::MakeLogStyle(u"error"), name);
            }
        }
        // Pushed even when empty, to keep later indices right: with base 2, a failed atlas 1 still
        // takes slot 3 and atlas 2 lands in slot 4.
        mContext->atlases.push_back(std::move(image));
    }
}

// Visits a folder and those below it, depth first. The library keeps a current folder per file, so
// each level enters its folder, lists it and steps back out.
void ParticleSystem::WalkFolder(particles::FileHandle file, const std::string& folder, size_t atlasBase, int depth) {
    particles::Library& library = *mContext->library;
    // If the folder was not entered there is nothing to step out of, so this return skips the ".."
    // below.
    if (depth > kMaxFolderDepth || !library.SetCurrentFolder(file, folder)) {
        return;
    }
    particles::FindRecord entry;
    for (bool found = library.FindFirst(file, entry); found; found = library.FindNext(file, entry)) {
        if (entry.isFolder) {
            // The call returns with this folder current again, which FindNext and LoadEmitter here
            // rely on.
            WalkFolder(file, entry.name, atlasBase, depth + 1);
        } else {
            AddPrototype(file, entry.name, atlasBase);
        }
    }
    library.SetCurrentFolder(file, "..");
}

void ParticleSystem::AddPrototype(particles::FileHandle file, const std::string& name, size_t atlasBase) {
    particles::Library& library = *mContext->library;
    const particles::EmitterHandle handle = library.LoadEmitter(file, name);
    // An emitter that does not load is passed over and the walk goes on.
    if (handle == 0) {
        return;
    }
    // The constructor is private to this friend class, so make_unique cannot call it. From here
    // the prototype owns the handle and unloads it.
    std::unique_ptr<ParticleEmitter> prototype(new ParticleEmitter(mContext, handle));
    if (library.HasTextures(file)) {
        prototype->mFileName = library.GetFileName(file);
    }
    if (mInterpolationSetting != 0) {
        library.SetInterpolationMode(handle, mInterpolationSetting == 1);
    }
    prototype->SetLoopMode(mLoopSetting);
    prototype->mHasAtlas = library.GetStaticAtlasCount(file) > 0;
    prototype->mAtlasBase = atlasBase;
    // The prototype this one replaces is deleted with its library emitter.
    mPrototypes[name] = std::move(prototype);
}

std::unique_ptr<ParticleEmitter> ParticleSystem::CreateEmitter(const std::string& name) const {
    const auto found = mPrototypes.find(name);
    if (found == mPrototypes.end()) {
        QV_LOG(u"No particle effect '%s'\n", base::MakeLogStyle(u"error"), base::ToWideString(name));
        return nullptr;
    }
    const ParticleEmitter& prototype = *found->second;
    const particles::EmitterHandle copy = mContext->library->DuplicateEmitter(prototype.mHandle);
    if (copy == 0) {
        return nullptr;
    }
    // The library duplicates its emitter; the wrapper's own fields are copied by hand, and a new
    // one must be added here too. The state is not copied: the copy starts as PARTICLES_STOPPED.
    std::unique_ptr<ParticleEmitter> emitter(new ParticleEmitter(mContext, copy));
    emitter->mFileName = prototype.mFileName;
    emitter->mHasAtlas = prototype.mHasAtlas;
    emitter->mAtlasBase = prototype.mAtlasBase;
    return emitter;
}

void ParticleSystem::ReleaseAtlasImages() {
    for (Image& image : mContext->atlases) {
        image.Release();
    }
    // Emitters still alive find their atlas index beyond the empty list and skip drawing.
    mContext->atlases.clear();
}

const std::vector<Image>& ParticleSystem::GetAtlasImages() const {
    return mContext->atlases;
}

}  // namespace render
