#pragma once

#include <string>
#include <vector>

namespace test {

// What the main log writes, one entry per message (UTF-8), from the first call of CaptureMainLog on. The
// recording outputs stay with the log for the rest of the test program; tests clear the lines.
struct LogLines {
    std::vector<std::string> html;
    std::vector<std::string> text;

    void Clear() {
        html.clear();
        text.clear();
    }
};

LogLines& CaptureMainLog();

}  // namespace test
