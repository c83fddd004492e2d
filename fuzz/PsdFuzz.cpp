// Layered documents from arbitrary bytes: loading refuses or yields layers that all decode to their size.
#include "Platform/Psd/Document.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto document = psd::Document::Load({data, size});
    for (std::size_t i = 0; document && i < document->LayerCount(); ++i) {
        const psd::Layer& layer = document->GetLayer(i);
        if (document->DecodeArgb(i).size() != static_cast<std::size_t>(layer.width) * layer.height) {
            __builtin_trap();
        }
    }
    return 0;
}
