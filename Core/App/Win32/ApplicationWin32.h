#pragma once

#include "Core/App/Thread.h"
#include "Core/Base/WideString.h"
#include "Platform/Desktop/SingleInstance.h"

#include <memory>
#include <vector>

namespace app {

// The platform half of the application: folders, arguments, the message pump and the run of the loop.
class ApplicationWin32 : public Thread {
public:
    explicit ApplicationWin32(bool autoFinish);
    ~ApplicationWin32() override;

    // Runs the application's Init once, then the loop unless Init failed or asked the task to finish.
    virtual QVResultEnum RunApp();
    // The executable's folder, the debugger log output and the per-user folder.
    virtual QVResultEnum InitPlatform();
    // The platform's share of the application's Init; nothing to do here.
    virtual QVResultEnum InitPlatformHook() { return QV_OK; }
    // Sends the log to "log.html" in the folder from now on.
    QVResultEnum InitLogFile(const base::WString& folder);
    // Takes at most one pending message of the thread and hands it to its window.
    QVResultEnum Update(float dt) override;
    // Start-up's single-instance check, to be made before anything of the user's is touched: true when another
    // process runs under the class and title. That one is asked to restore its window, mAnotherInstance is
    // set and the task tree is finished, so RunApp ends quietly. Otherwise this process keeps the claim.
    // lockFolder, an existing folder of the user's, keeps the claim when the runtime folder is missing.
    bool FindAnotherInstance(const base::WString& className, const base::WString& title,
                             const base::WString& lockFolder = {});

    void SetArguments(std::vector<base::WString> arguments) { mArguments = std::move(arguments); }
    const std::vector<base::WString>& GetArguments() const { return mArguments; }
    const base::WString& GetUserFolder() const { return mUserFolder; }
    const base::WString& GetExecutableFolder() const { return mExecutableFolder; }
    const base::WString& GetLogFolder() const { return mLogFolder; }
    bool IsAnotherInstance() const { return mAnotherInstance; }

protected:
    base::WString mUserFolder;
    base::WString mExecutableFolder;
    base::WString mLogFolder;
    std::vector<base::WString> mArguments;
    bool mAnotherInstance = false;
    bool mRenderInitFailed = false;

private:
    std::unique_ptr<desktop::SingleInstance> mInstanceClaim;
};

}  // namespace app
