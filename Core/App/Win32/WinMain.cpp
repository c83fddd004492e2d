#include "Core/App/Application.h"
#include "Core/Base/SingletoneBase.h"

int main(int, char**) {
    app::Application* application = app::Application::GetInstance();
    int exitCode = 0;
    if (application->InitPlatform() == QV_OK) {
        application->RunApp();
        exitCode = application->GetExitCode();
    }
    base::SingletoneBase::DestroyAll();
    return exitCode;
}
