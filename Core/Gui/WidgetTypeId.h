#pragma once

#include <cstdint>

namespace widget {

// A widget class's place in the class tree: the root is id 0 at depth 0; the n-th class derived from an id at
// depth d - 1 puts n in byte d - 1 of its base's id. Classes deeper than four levels get id 0.
class WidgetTypeId {
public:
    constexpr WidgetTypeId() = default;

    // The id of the next class derived from this one; made once per class, on its first request.
    WidgetTypeId Derive();

    uint32_t GetId() const { return mId; }
    uint8_t GetDepth() const { return mDepth; }
    bool operator==(const WidgetTypeId& other) const { return mId == other.mId && mDepth == other.mDepth; }

private:
    uint32_t mId = 0;
    uint8_t mDepth = 0;
    uint8_t mDerived = 0;
};

}  // namespace widget
