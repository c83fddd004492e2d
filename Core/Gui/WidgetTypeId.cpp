/*
 * Packs each child's number into its own byte: id 0x02's first child gets 0x0102.
 */
#include "Core/Gui/WidgetTypeId.h"

namespace widget {

WidgetTypeId WidgetTypeId::Derive() {
    WidgetTypeId derived;
    derived.mDepth = static_cast<uint8_t>(mDepth + 1);
    const uint32_t n = ++mDerived;
    derived.mId = derived.mDepth > 4 ? 0 : mId | n << (8 * (derived.mDepth - 1));
    return derived;
}

}  // namespace widget
