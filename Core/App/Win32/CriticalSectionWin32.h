#pragma once

#include "Platform/Desktop/RecursiveLock.h"

namespace app {

// The platform part of the lock: one re-entrant operating-system lock.
class CriticalSectionWin32 {
public:
    virtual ~CriticalSectionWin32() = default;
    virtual void Enter() { mLock.Enter(); }
    virtual void Leave() { mLock.Leave(); }

private:
    desktop::RecursiveLock mLock;
};

}  // namespace app
