#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace fuzz {

// A fresh folder of the target's own under the temporary folder, removed when the process ends.
inline const std::filesystem::path& MakeWorkFolder(const std::string& target) {
    static std::filesystem::path folder;
    folder = std::filesystem::temp_directory_path() / ("qvfuzz-" + target + "-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return folder;
}

}  // namespace fuzz
