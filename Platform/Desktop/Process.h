#pragma once

#include <optional>
#include <string>
#include <vector>

namespace desktop {

// The full path of the running executable (UTF-8), or nothing when the system cannot tell.
std::optional<std::string> ExecutablePath();

// The arguments of main without the program's own name, in order.
std::vector<std::string> Arguments(int argc, const char* const* argv);

// Makes the folder the process's current directory; false when it does not exist or cannot be entered.
bool ChangeCurrentDirectory(const std::string& folder);

}  // namespace desktop
