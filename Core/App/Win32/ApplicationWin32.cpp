/*
 * Brings the process up and feeds the run loop. The main function calls InitPlatform for the
 * folders and the debug log, then RunApp, which calls Init and enters the loop inherited from the
 * thread class. The folder getters return empty strings until InitPlatform has run, so Init can
 * rely on them but a constructor cannot.
 */
#include "Core/App/Win32/ApplicationWin32.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"
#include "Core/Base/LogDebugOutput.h"
#include "Core/Base/LogUtf8File.h"
#include "Core/Base/Path.h"
#include "Platform/Desktop/MessageBox.h"
#include "Platform/Desktop/MessageQueue.h"
#include "Platform/Desktop/Process.h"
#include "Platform/Desktop/UserFolders.h"

namespace app {

ApplicationWin32::ApplicationWin32(bool autoFinish)
    : Thread(/*autoDelete=*/false, autoFinish, /*keepsParentAlive=*/true, /*withLock=*/true) {}

ApplicationWin32::~ApplicationWin32() {
    if (mRenderInitFailed) {
        desktop::ShowErrorMessageBox(
            "Error",
            "Failed to init DirectX 9 render: video card does'n support vertex shaders 1.1 and(or) pixel shaders 2.0");
    }
}

QVResultEnum ApplicationWin32::RunApp() {
    QVResultEnum result = Init();
    mInitialized = true;  // the task's first tick must not start the application a second time
    // Init can succeed and still ask for the end, as after FindAnotherInstance; its QV_OK then
    // goes back without the loop being entered.
    if (result != QV_OK || mFinishing) {
        return result;
    }
    return Run();
}

QVResultEnum ApplicationWin32::InitPlatform() {
    const auto executable = desktop::ExecutablePath();
    if (!executable) {
        return QV_FAIL;
    }
    mExecutableFolder = base::GetDirectory(base::ToWideString(*executable, base::ENCODING_UTF8));

    base::MainLog::GetInstance()->AddOutput(std::make_unique<base::LogDebugOutput>());

    auto userFolder = desktop::ApplicationDataFolder();
    // The documents folder is the fallback; start-up fails only when neither folder is found.
    if (!userFolder) {
        userFolder = desktop::DocumentsFolder();
    }
    if (!userFolder) {
        return QV_FAIL;
    }
    mUserFolder = base::NormalizeDirectory(base::ToWideString(*userFolder, base::ENCODING_UTF8));
    return QV_OK;
}

QVResultEnum ApplicationWin32::InitLogFile(const base::WString& folder) {
    mLogFolder = folder;
    // No separator is inserted, so the folder must end with one: "logs/" gives "logs/log.html",
    // but "logs" gives "logslog.html".
    const base::WString path = folder + u"log.html";
    QV_LOG(u"%s(0): Html log file\n", path);
    base::MainLog::GetInstance()->AddHtmlOutput(std::make_unique<base::LogUtf8File>(path));
    return QV_OK;
}

QVResultEnum ApplicationWin32::Update(float) {
    desktop::Message message;
    // With 0 no window is singled out, whereas WindowWin32::Update asks with its own window's id.
    if (desktop::PeekMessage(0, &message)) {
        desktop::DispatchMessage(message);
    }
    return QV_OK;
}

bool ApplicationWin32::FindAnotherInstance(const base::WString& className, const base::WString& title,
                                           const base::WString& lockFolder) {
    desktop::SingleInstance::Claim claim = desktop::SingleInstance::Acquire(
        base::ToNarrowString(className, base::ENCODING_UTF8), base::ToNarrowString(title, base::ENCODING_UTF8),
        base::ToNarrowString(lockFolder, base::ENCODING_UTF8));
    if (claim.outcome != desktop::SingleInstance::Outcome::Another) {
        // The claim lives in a member so that it is held until the application is destroyed, not
        // just until this call returns.
        mInstanceClaim = std::move(claim.owner);
        return false;
    }
    mAnotherInstance = true;
    FinishAll();
    return true;
}

}  // namespace app
