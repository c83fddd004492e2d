// Animation files from arbitrary bytes: a file that reads has parents among its layers, and every curve of
// every layer evaluates to an end, and plays on a layer, at times inside, around and far outside its keys.
#include "Core/Base/MemoryStream.h"
#include "Core/Gui/AnimData.h"
#include "Core/Gui/Layer.h"
#include "Core/Gui/LayerAnim.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    base::MemoryStream stream(data, static_cast<base::u32>(size));
    animation::AnimData anim;
    if (anim.Read(stream) != QV_OK) {
        return 0;
    }
    const float times[] = {anim.GetStart(), anim.GetEnd(), -1e9f, 1e9f, 0.f, 0.00015f, 1.00015f, 0.5f};
    for (size_t i = 0; i < anim.GetLayerCount(); ++i) {
        const animation::AnimLayerData& record = anim.GetLayer(i);
        if (record.hasParent && record.parent >= anim.GetLayerCount()) {
            __builtin_trap();
        }
        layer::Layer target;
        animation::LayerAnim player(&target, &record);
        for (float time : times) {
            for (const animation::Envelope& envelope : record.motion) {
                envelope.Evaluate(time);
                for (const animation::EnvelopeKey& key : envelope.GetKeys()) {
                    envelope.Evaluate(key.time + 0.00015f);
                }
            }
            player.Apply(time);
            const float opacity = target.GetOpacity();
            if (!(opacity >= 0.f && opacity <= 1.f) && opacity == opacity) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
