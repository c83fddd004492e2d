/*
 * Loads an animation in two stages: the stream is parsed into layer records, then each record's
 * library and mesh names are turned into a mesh pointer. Libraries come from the resource manager
 * and are kept in a map, so layers naming the same one share it. The mesh pointers refer to data
 * owned by those libraries, which is why layers and libraries are filled and cleared together. The
 * render must be set before loading, as it is passed on to libraries that still have to load.
 */
#include "Core/Gui/AnimData.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"
#include "Core/Base/Path.h"
#include "Core/Gui/MeshLibrary.h"
#include "Core/Resource/ReadResourceFile.h"
#include "Core/Resource/ResourceManager.h"

namespace animation {

namespace {

QVResultEnum ReadFlag(base::Stream& stream, bool& out) {
    base::u32 value;
    if (base::ReadUInt32(stream, value) != QV_OK) {
        return QV_FAIL;
    }
    // Only 1 counts as true; 0, 2 or any other value reads as false without an error.
    out = value == 1;
    return QV_OK;
}

QVResultEnum ReadEnvelopes(base::Stream& stream, Envelope* envelopes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (envelopes[i].Read(stream) != QV_OK) {
            return QV_FAIL;
        }
    }
    return QV_OK;
}

QVResultEnum ReadLayer(base::Stream& stream, AnimLayerData& layer) {
    base::u32 parent;
    if (base::ReadString(stream, layer.name) != QV_OK || base::ReadString(stream, layer.library) != QV_OK ||
        base::ReadString(stream, layer.meshName) != QV_OK || base::ReadUInt32(stream, parent) != QV_OK ||
        ReadFlag(stream, layer.flagA) != QV_OK || ReadFlag(stream, layer.flagB) != QV_OK ||
        ReadFlag(stream, layer.hasColour) != QV_OK) {
        return QV_FAIL;
    }
    // The stored parent is one-based with 0 for none: a stored 3 means the layer at index 2. The
    // range is checked in Read, once the number of layers is known.
    layer.hasParent = parent != 0;
    layer.parent = layer.hasParent ? parent - 1 : 0;
    // Colour curves are in the stream only when the flag is set; reading them regardless would
    // consume the motion curves that follow.
    if (layer.hasColour && ReadEnvelopes(stream, layer.colour.data(), layer.colour.size()) != QV_OK) {
        return QV_FAIL;
    }
    return ReadEnvelopes(stream, layer.motion.data(), layer.motion.size());
}

}  // namespace

QVResultEnum AnimData::Read(base::Stream& stream) {
    std::string sceneName;
    float start;
    float end;
    base::u32 layerCount;
    if (base::ReadString(stream, sceneName) != QV_OK || base::ReadFloat32(stream, start) != QV_OK ||
        base::ReadFloat32(stream, end) != QV_OK || base::ReadUInt32(stream, layerCount) != QV_OK) {
        return QV_FAIL;
    }
    // Records are appended as they are read, so a huge count costs only the bytes actually present.
    std::vector<std::unique_ptr<AnimLayerData>> layers;
    for (base::u32 i = 0; i < layerCount; ++i) {
        auto layer = std::make_unique<AnimLayerData>();
        if (ReadLayer(stream, *layer) != QV_OK) {
            return QV_FAIL;
        }
        layer->owner = this;
        layers.push_back(std::move(layer));
    }
    // Checked after the loop because a parent may come later in the file than its child. With two
    // layers, a stored parent of 3 becomes index 2 and the read fails.
    for (const auto& layer : layers) {
        if (layer->hasParent && layer->parent >= layers.size()) {
            return QV_FAIL;
        }
    }
    // Members change only from here on, so a failed read leaves the previous contents untouched.
    mSceneName = std::move(sceneName);
    mStart = start;
    mEnd = end;
    mLayers = std::move(layers);
    return QV_OK;
}

QVResultEnum AnimData::ResolveMeshes() {
    const base::LogStyle error = base::MakeLogStyle(u"error");
    for (const auto& layer : mLayers) {
        if (AnimLayerData::NamesNoMesh(layer->library, layer->meshName)) {
            continue;
        }
        // The lookup adds an empty entry for a new name, which is filled below. If that fails, the
        // empty entry stays until DoLoad's clean-up removes it.
        resource::ResourcePtr& library = mLibraries[layer->library];
        if (!library) {
            const base::WString path = base::GetDirectory(GetName()) + base::ToWideString(layer->library) + u".lib";
            library = resource::ResourceManager::GetInstance()->Get<lightwave::MeshLibrary>(path);
            if (!library) {
                return QV_FAIL;
            }
        }
        auto* meshes = library.As<lightwave::MeshLibrary>();
        // The manager may hand out a library that is already loaded; it is then used as it is,
        // without setting the render again.
        if (!meshes->IsLoaded()) {
            meshes->SetRender(mRender);
            if (QVResultEnum result = meshes->Load(); result != QV_OK) {
                return result;
            }
        }
        layer->mesh = meshes->FindMesh(layer->meshName);
        if (layer->mesh == nullptr) {
            QV_LOG(u"Animation '%s': no mesh '%s' in library '%s'\n", error, GetName(),
                   base::ToWideString(layer->meshName), base::ToWideString(layer->library));
            return QV_FAIL;
        }
    }
    return QV_OK;
}

QVResultEnum AnimData::DoLoad() {
    QVResultEnum result = resource::ReadResourceFile(*this, u"Animation", [this](base::Stream& s) { return Read(s); });
    if (result == QV_OK) {
        result = ResolveMeshes();
    }
    // Resolving can stop halfway, with some layers already pointing at meshes, so any failure
    // drops all layers and libraries.
    if (result != QV_OK) {
        DoUnLoad();
    }
    return result;
}

QVResultEnum AnimData::DoUnLoad() {
    // Layers go first, so no mesh pointer outlives the library behind it. The scene name and times
    // are kept.
    mLayers.clear();
    mLibraries.clear();
    return QV_OK;
}

}  // namespace animation
