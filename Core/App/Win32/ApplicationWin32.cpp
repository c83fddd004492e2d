#include "Core/App/Win32/ApplicationWin32.h"

namespace app {

ApplicationWin32::ApplicationWin32(bool autoFinish)
    : Thread(/*autoDelete=*/false, autoFinish, /*keepsParentAlive=*/true, /*withLock=*/true) {}

ApplicationWin32::~ApplicationWin32() = default;

QVResultEnum ApplicationWin32::RunApp() {
    QVResultEnum result = Init();
    mInitialized = true;  // the task's first tick must not start the application a second time
    if (result != QV_OK || mFinishing) {
        return result;
    }
    return Run();
}

QVResultEnum ApplicationWin32::InitPlatform() {
    return QV_OK;
}

QVResultEnum ApplicationWin32::InitLogFile(const base::WString& folder) {
    mLogFolder = folder;
    return QV_OK;
}

}  // namespace app
