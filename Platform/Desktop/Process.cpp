/*
 * Answers questions about the running process through Linux's /proc, main's arguments and chdir.
 */
#include "Platform/Desktop/Process.h"

#include <climits>
#include <unistd.h>

namespace desktop {

std::optional<std::string> ExecutablePath() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
    // readlink neither terminates the text nor reports truncation, so a completely filled buffer
    // is treated as a path cut short.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(buffer)) {
        return std::nullopt;
    }
    return std::string(buffer, static_cast<size_t>(length));
}

std::vector<std::string> Arguments(int argc, const char* const* argv) {
    std::vector<std::string> result;
    for (int i = 1; i < argc; ++i) {
        result.emplace_back(argv[i]);
    }
    return result;
}

bool ChangeCurrentDirectory(const std::string& folder) {
    return chdir(folder.c_str()) == 0;
}

}  // namespace desktop
