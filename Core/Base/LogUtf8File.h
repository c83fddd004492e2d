#pragma once

#include "Core/Base/LogOutput.h"

#include <fstream>

namespace base {

// A log file emptied at construction; every write is flushed at once so the log survives a crash.
// A file that cannot be opened loses its writes silently.
class LogUtf8File : public LogOutput {
public:
    explicit LogUtf8File(const WString& path);
    void Write(const WString& text) override;
    bool IsOpen() const { return mStream.is_open(); }

private:
    std::ofstream mStream;
};

}  // namespace base
