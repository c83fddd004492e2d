#include "support/LogCapture.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"

#include <memory>

namespace test {

namespace {

class RecordingOutput : public base::LogOutput {
public:
    explicit RecordingOutput(std::vector<std::string>& lines) : mLines(lines) {}
    void Write(const base::WString& text) override { mLines.push_back(base::ToNarrowString(text)); }

private:
    std::vector<std::string>& mLines;
};

}  // namespace

LogLines& CaptureMainLog() {
    // Never destroyed: the log writes its last words at exit, after the statics of this file are gone.
    static LogLines* lines = nullptr;
    if (lines == nullptr) {
        lines = new LogLines;
        base::MainLog* log = base::MainLog::GetInstance();
        log->AddHtmlOutput(std::make_unique<RecordingOutput>(lines->html));
        log->AddOutput(std::make_unique<RecordingOutput>(lines->text));
        lines->Clear();
    }
    return *lines;
}

}  // namespace test
