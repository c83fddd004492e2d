#include "Core/App/Win32/ThreadWin32.h"

#include "Core/App/Application.h"
#include "Core/App/TimerLocal.h"

namespace app {

ThreadWin32::~ThreadWin32() {
    if (mHandle != nullptr && mHandle->joinable()) {
        mHandle->join();
    }
}

bool ThreadWin32::Start(int priority) {
    if (mHandle != nullptr) {
        return false;
    }
    // The application waits for its threads; without one (a tool, a test) nobody waits.
    if (Application* application = Application::GetInstance()) {
        application->AddThread(this);
    }
    SetPriority(priority);
    mHandle = std::make_unique<std::thread>([this] { Run(); });
    return true;
}

QVResultEnum ThreadWin32::Run() {
    TimerLocal timer;
    timer.Reset();
    while (!(IsFinished() && HasNoChildren())) {
        timer.Tick();
        if (!mSuspended) {
            Tick(timer.GetLastStep());  // a failed pass does not stop the loop
        }
    }
    timer.Tick();
    return QV_OK;
}

void ThreadWin32::SetPriority(int priority) {
    // Threads run at the scheduler's normal priority here; the level is kept for callers that ask.
    mPriority = (priority >= 0 && priority <= 5) ? priority : 2;
}

}  // namespace app
