#include "Core/File/PsdFile.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"
#include "Core/Base/MemoryStream.h"
#include "Core/File/FileContainer.h"
#include "Core/File/PsdFileLayer.h"
#include "Platform/Psd/Document.h"

#include <vector>

namespace file {
namespace {

// The whole stream, or nothing when it cannot be read whole.
std::vector<std::uint8_t> ReadAll(base::Stream& stream) {
    std::vector<std::uint8_t> bytes(stream.GetSize());
    if (stream.Read(bytes.data(), static_cast<base::u32>(bytes.size())) != bytes.size()) {
        bytes.clear();
    }
    return bytes;
}

std::unique_ptr<psd::Document> LoadDocument(FileContainer& parent, const base::WString& path) {
    const auto stream = parent.OpenStream(path);
    if (!stream) {
        QV_LOG(u"PSD document '%s' not found.\n", path);
        return nullptr;
    }
    std::string error;
    auto document = psd::Document::Load(ReadAll(*stream), &error);
    if (!document) {
        QV_LOG(u"PSD document '%s' not read: %s.\n", path, error);
    }
    return document;
}

// Where the layer stands: its rectangle, or for a "|center" layer the centre point (integer halves).
std::unique_ptr<PsdFileLayer> MakeLayer(const psd::Layer& record, std::size_t index, base::WString name,
                                        float layoutScale) {
    auto layer = std::make_unique<PsdFileLayer>();
    int left = record.left;
    int top = record.top;
    int width = record.width;
    int height = record.height;
    if (name.find(u"|box") != base::WString::npos) {
        layer->mHasImage = false;
    } else if (name.find(u"|center") != base::WString::npos) {
        left += width / 2;
        top += height / 2;
        width = 0;
        height = 0;
        layer->mHasImage = false;
    }
    layer->mName = std::move(name);
    layer->mOpacity = record.opacity;
    layer->mIndex = static_cast<int>(index);
    layer->mFromPsd = true;
    layer->mScale = layoutScale;
    layer->mRect = {left * layoutScale, top * layoutScale, width * layoutScale, height * layoutScale};
    layer->mRecord = index;
    return layer;
}

// The record's Unicode name when it has one, else its stored bytes (UTF-8 here); either way up to a first NUL,
// and an unpaired surrogate of the Unicode name becomes U+FFFD.
base::WString NameOf(const psd::Layer& record) {
    const std::string bytes = record.unicodeName.empty() ? record.name
                                                         : base::ToNarrowString(record.unicodeName, base::ENCODING_UTF8);
    return base::ToWideString(bytes, base::ENCODING_ANSI);
}

}  // namespace

PsdFile::PsdFile(base::WString path, FileContainer* parent, float layoutScale)
    : ImageContainer(std::move(path), parent), mDocument(LoadDocument(*parent, mPath)) {
    if (mDocument) {
        QV_LOG(u"Layers count: %d\n", base::MakeLogStyle(u""), static_cast<int>(mDocument->LayerCount()));
        AddLayers(layoutScale);
    }
}

PsdFile::~PsdFile() = default;

// Records are stored bottom first, so walking down from the top meets a group's opening record before its
// layers and its closing record after them.
void PsdFile::AddLayers(float layoutScale) {
    std::vector<base::WString> groups;
    for (std::size_t index = mDocument->LayerCount(); index-- > 1;) {
        const psd::Layer& record = mDocument->GetLayer(index);
        base::WString name = NameOf(record);
        if (record.kind == psd::LayerKind::GroupOpen) {
            groups.push_back(std::move(name));
        } else if (record.kind == psd::LayerKind::GroupEnd) {
            if (!groups.empty()) {  // a closing record without an open group is ignored
                groups.pop_back();
            }
        } else {
            base::WString path;
            for (const base::WString& group : groups) {
                path += group + u"/";
            }
            AddLayer(MakeLayer(record, index, path + name, layoutScale));
        }
    }
}

std::unique_ptr<base::Stream> PsdFile::OpenStream(const base::WString& name) {
    const auto* layer = static_cast<const PsdFileLayer*>(FindLayer(name));  // every layer here is one
    if (layer == nullptr) {
        return nullptr;
    }
    const std::vector<std::uint32_t> argb = mDocument->DecodeArgb(layer->mRecord);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(argb.size() * 4);
    for (const std::uint32_t pixel : argb) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(pixel >> shift));
        }
    }
    return std::make_unique<base::MemoryStream>(bytes.data(), static_cast<base::u32>(bytes.size()));
}

std::unique_ptr<ImageFileInfo> PsdFile::OpenImageFile(const base::WString& name, Extensions extensions,
                                                      int* outIndex) {
    const base::ImageInfo* layer = FindLayer(name);
    if (layer == nullptr) {
        return nullptr;
    }
    for (std::size_t i = 0; i < extensions.size(); ++i) {
        if (extensions[i].empty() && outIndex != nullptr) {
            *outIndex = static_cast<int>(i);
        }
    }
    return MakeFileInfo(*layer, name, true);
}

}  // namespace file
