/*
 * Latches each observed loss, so that only a Reset made after the window has recovered clears the
 * state.
 */
#include "Platform/Gpu/CooperativeLevel.h"

namespace gpu {

void CooperativeLevel::Observe(const WindowState& window) {
    mLost = IsLost(window);
    mAwaitingReset = mAwaitingReset || mLost;
}

Status CooperativeLevel::Test() const {
    // A current loss outranks the pending reset.
    if (mLost) {
        return Status::DeviceLost;
    }
    return mAwaitingReset ? Status::DeviceNotReset : Status::Ok;
}

Status CooperativeLevel::Reset() {
    if (mLost) {
        return Status::DeviceLost;
    }
    mAwaitingReset = false;
    return Status::Ok;
}

}  // namespace gpu
