/*
 * Drives the root of the update tree and ends it once the registered threads are done. Update
 * first takes a desktop message, then drops threads that are finished and childless; when none is
 * left it sets mFinished. Finish only passes the request on to the threads, so the flag follows in
 * a later Update.
 */
#include "Core/App/Application.h"

namespace app {

Application* Application::GetInstance() {
    return CurrentInstance();
}

Application* Application::Install(Application* application) {
    SetInstance(application);
    return application;
}

Application::Application(bool autoFinish, bool finishThreadsWhenIdle)
    : ApplicationWin32(autoFinish), mFinishThreadsWhenIdle(finishThreadsWhenIdle) {}

Application::~Application() = default;

QVResultEnum Application::InitPlatform() {
    return ApplicationWin32::InitPlatform();
}

QVResultEnum Application::Init() {
    return InitPlatformHook();
}

QVResultEnum Application::Update(float dt) {
    ApplicationWin32::Update(dt);
    for (auto it = mThreads.begin(); it != mThreads.end();) {
        ThreadWin32* thread = *it;
        if (thread->IsFinished() && thread->HasNoChildren()) {
            it = mThreads.erase(it);
            // Deleting joins the operating-system thread, so this waits until its loop has
            // returned.
            if (thread->IsAutoDelete()) {
                delete thread;
            }
        } else {
            ++it;
        }
    }
    if (!mThreads.empty()) {
        return QV_OK;
    }
    if (mFinishThreadsWhenIdle) {
        FinishAll();
    }
    // Run also waits for the children, so the flag alone does not stop the loop.
    mFinished = true;
    return QV_OK;
}

void Application::Finish() {
    for (ThreadWin32* thread : mThreads) {
        thread->FinishAll();
    }
}

void Application::AddThread(ThreadWin32* thread) {
    mThreads.push_back(thread);
}

}  // namespace app
