// "layers.xml" from arbitrary text: every layer read keeps its opacity and size in range.
#include "Core/File/LayersXml.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& layer : file::ReadLayersXml(text, u"ui/menu/", 1.f)) {
        if (layer->mOpacity < 0 || layer->mOpacity > 255 || layer->mRect.w < 0 || layer->mRect.h < 0) {
            __builtin_trap();
        }
    }
    return 0;
}
