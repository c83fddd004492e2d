#pragma once

#include "Platform/Gpu/Types.h"

namespace gpu {

// The device-loss lifecycle, emulated from the window: OpenGL keeps its objects, but the engine releases and
// restores its device-pool resources around a loss as it would on a device that loses them. The device
// feeds it every window state it sees, so a loss counts even when nobody asked during it.
class CooperativeLevel {
public:
    static bool IsLost(const WindowState& window) { return window.fullScreen && (!window.active || window.minimised); }

    void Observe(const WindowState& window);
    // DeviceLost while the loss lasts, then DeviceNotReset until a reset succeeds, otherwise Ok.
    Status Test() const;
    // DeviceLost while the loss lasts; otherwise the device is ready again.
    Status Reset();

private:
    bool mLost = false;
    bool mAwaitingReset = false;
};

}  // namespace gpu
