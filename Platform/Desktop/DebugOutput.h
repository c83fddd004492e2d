#pragma once

#include <string_view>

namespace desktop {

// Writes UTF-8 text to the debugger output (standard error here), unbuffered.
void WriteDebugOutput(std::string_view utf8);

}  // namespace desktop
