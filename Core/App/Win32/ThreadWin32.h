#pragma once

#include "Core/App/ThreadBase.h"

#include <memory>
#include <thread>

namespace app {

// A task that runs its tree in a loop; for the application that loop is the run loop of the main thread.
class ThreadWin32 : public ThreadBase {
public:
    using ThreadBase::ThreadBase;
    ~ThreadWin32() override;

    // Registers the thread with the application and runs its loop on a new operating-system thread.
    virtual bool Start(int priority);
    // Ticks the task tree with the measured, unclamped step until the task is finished and childless.
    virtual QVResultEnum Run();
    // 0 idle, 1 below normal, 3 above normal, 4 high, 5 real time, anything else normal.
    virtual void SetPriority(int priority);
    int GetPriority() const { return mPriority; }

protected:
    bool mSuspended = false;

private:
    std::unique_ptr<std::thread> mHandle;
    int mPriority = 2;
};

}  // namespace app
