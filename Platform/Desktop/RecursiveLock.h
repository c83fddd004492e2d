#pragma once

#include <mutex>

namespace desktop {

// A lock the owning thread may take again while it holds it.
class RecursiveLock {
public:
    void Enter() { mMutex.lock(); }
    void Leave() { mMutex.unlock(); }

private:
    std::recursive_mutex mMutex;
};

}  // namespace desktop
