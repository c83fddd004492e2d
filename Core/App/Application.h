#pragma once

#include "Core/App/Win32/ApplicationWin32.h"
#include "Core/Base/Singletone.h"

#include <list>

namespace app {

class Application;

}  // namespace app

// The game supplies the one application object; the executable's main makes it and installs it.
app::Application* createApplication();

namespace app {

// The application: a registered singleton and, at once, the root task of the update tree.
class Application : public base::Singletone<Application>, public ApplicationWin32 {
public:
    // The installed application; null before main installs one.
    static Application* GetInstance();
    // Registers the process's application (made by the game's factory) and returns it.
    static Application* Install(Application* application);

    Application(bool autoFinish, bool finishThreadsWhenIdle);
    ~Application() override;

    QVResultEnum InitPlatform() override;
    // The application's start-up, run once by RunApp; the default is the platform's hook.
    QVResultEnum Init() override;
    QVResultEnum Update(float dt) override;
    void Finish() override;

    void AddThread(ThreadWin32* thread);
    int GetExitCode() const { return mExitCode; }

private:
    std::list<ThreadWin32*> mThreads;
    int mExitCode = 0;
    bool mFinishThreadsWhenIdle;
};

}  // namespace app
