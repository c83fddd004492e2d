/*
 * Carries one log call from its format string to the outputs. The constructor gives each output of
 * the log its own formatter, and the destructor finishes and writes them. Entries hold plain
 * pointers to the outputs, so the log must keep those alive until the message is gone.
 */
#include "Core/Base/LogMessage.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"

namespace base {

LogMessage::LogMessage(const Log& log, const WString& format, const LogSite& site) : mSite(site) {
    mEntries.reserve(log.GetHtmlOutputs().size() + log.GetTextOutputs().size());
    for (const auto& output : log.GetHtmlOutputs()) {
        mEntries.push_back(Entry{Format(format), output.get(), true, {}, {}});
    }
    for (const auto& output : log.GetTextOutputs()) {
        mEntries.push_back(Entry{Format(format), output.get(), false, {}, {}});
    }
}

LogMessage::~LogMessage() {
    // Entries are in output order: HTML outputs first, then the plain ones.
    for (Entry& entry : mEntries) {
        entry.format.Finish();
        entry.output->Write(entry.prefix + entry.format.GetOutput() + entry.suffix);
    }
}

LogMessage& LogMessage::Arg(const LogStyle& style) {
    for (Entry& entry : mEntries) {
        if (entry.html) {
            entry.prefix += style.prefix;
            // The new suffix goes in front, so styles A then B close as B, A around the text.
            entry.suffix = style.suffix + entry.suffix;
        }
    }
    return *this;
}

LogMessage& LogMessage::Arg(const std::string& text) {
    return Arg(ToWideString(text, ENCODING_UTF8));
}

}  // namespace base
