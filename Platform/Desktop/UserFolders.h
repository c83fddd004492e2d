#pragma once

#include <optional>
#include <string>

namespace desktop {

// The per-user application-data folder: $XDG_DATA_HOME, else ~/.local/share. Nothing when neither is known.
std::optional<std::string> ApplicationDataFolder();

// The user's documents folder (the home folder on this platform).
std::optional<std::string> DocumentsFolder();

}  // namespace desktop
