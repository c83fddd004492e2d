/*
 * Derives per-user folders from environment variables, falling back on the home folder; the
 * folders are neither created nor checked for existence.
 */
#include "Platform/Desktop/UserFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace desktop {

namespace {

std::optional<std::string> HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::string(home);
    }
    // Reached when HOME is unset, empty or relative; the string is copied because getpwuid returns
    // static storage.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return std::string(entry->pw_dir);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ApplicationDataFolder() {
    // Relative values are to be ignored by the desktop convention.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
        return std::string(data);
    }
    if (auto home = HomeFolder()) {
        // With HOME=/home/user this gives /home/user/.local/share.
        return *home + "/.local/share";
    }
    return std::nullopt;
}

std::optional<std::string> DocumentsFolder() {
    return HomeFolder();
}

}  // namespace desktop
