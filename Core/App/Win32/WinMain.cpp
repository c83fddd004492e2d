#include "Core/App/Application.h"
#include "Core/Base/Encoding.h"
#include "Core/Base/SingletoneBase.h"
#include "Platform/Desktop/Process.h"

#include <vector>

// Every failure of start-up ends the process with a non-zero code; a second instance that handed over to
// the first one succeeded.
int main(int argc, char** argv) {
    std::vector<base::WString> arguments;
    for (const std::string& argument : desktop::Arguments(argc, argv)) {
        arguments.push_back(base::ToWideString(argument, base::ENCODING_UTF8));
    }
    app::Application* application = app::Application::Install(createApplication());
    application->SetArguments(std::move(arguments));

    int exitCode = 1;
    if (application->InitPlatform() == QV_OK && application->RunApp() == QV_OK) {
        exitCode = application->GetExitCode();
    }
    base::SingletoneBase::DestroyAll();
    return exitCode;
}
