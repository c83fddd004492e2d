#pragma once

#include "Core/Base/Format.h"
#include "Core/Base/LogStyle.h"
#include "Core/Base/WideString.h"

#include <string>
#include <type_traits>
#include <vector>

namespace base {

class Log;
class LogOutput;

// Where a log call stands in the source.
struct LogSite {
    const char* file;
    const char* timestamp;
    const char* function;
    int line;
};

// One log call in progress: one formatter entry per output, all fed the same arguments; the destructor
// writes each entry's text to its output, HTML outputs first.
class LogMessage {
public:
    LogMessage(const Log& log, const WString& format, const LogSite& site);
    ~LogMessage();
    LogMessage(const LogMessage&) = delete;
    LogMessage& operator=(const LogMessage&) = delete;

    // Wraps the message in a style on HTML outputs; styles nest from the outside in.
    LogMessage& Arg(const LogStyle& style);
    // Narrow text is UTF-8.
    LogMessage& Arg(const std::string& text);
    LogMessage& Arg(const char* text) { return Arg(std::string(text)); }
    template <class T>
    LogMessage& Arg(const T& value) {
        for (Entry& entry : mEntries) {
            entry.format.Arg(value);
        }
        return *this;
    }

    const LogSite& GetSite() const { return mSite; }

private:
    struct Entry {
        Format format;
        LogOutput* output;
        bool html;
        WString prefix;
        WString suffix;
    };

    std::vector<Entry> mEntries;
    LogSite mSite;
};

}  // namespace base
