#pragma once

#include "Core/Base/LogMessage.h"
#include "Core/Base/LogOutput.h"
#include "Core/Base/Singletone.h"

#include <memory>
#include <vector>

namespace base {

// Every message goes to every output: HTML outputs get the styled form, plain outputs the bare text.
class Log {
public:
    Log() = default;
    virtual ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Writes the HTML head to the output at once.
    void AddHtmlOutput(std::unique_ptr<LogOutput> output);
    // Writes "log initialized" to the output at once.
    void AddOutput(std::unique_ptr<LogOutput> output);

    const std::vector<std::unique_ptr<LogOutput>>& GetHtmlOutputs() const { return mHtmlOutputs; }
    const std::vector<std::unique_ptr<LogOutput>>& GetTextOutputs() const { return mTextOutputs; }

private:
    std::vector<std::unique_ptr<LogOutput>> mHtmlOutputs;
    std::vector<std::unique_ptr<LogOutput>> mTextOutputs;
};

// The process-wide log. Deleted after every other service, so their last words still reach it.
class MainLog : public Singletone<MainLog>, public Log {
public:
    bool IsDestroyedLast() const override { return true; }
};

// Formats one message into every output of the main log.
template <class... Args>
void WriteLog(const LogSite& site, const WString& format, const Args&... args) {
    LogMessage message(*MainLog::GetInstance(), format, site);
    (message.Arg(args), ...);
}

}  // namespace base

// QV_LOG(u"Layers count: %d\n", count): a message with its arguments, to the main log.
#define QV_LOG(...) \
    ::base::WriteLog(::base::LogSite{__FILE__, __TIMESTAMP__, __PRETTY_FUNCTION__, __LINE__}, __VA_ARGS__)
