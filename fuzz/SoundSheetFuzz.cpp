// Sound sheets from arbitrary bytes: rows in order, none a comment, no space left in a name or file name.
#include "td/SoundTags.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const vx::SoundSheetRow& row : vx::readSoundSheet(text)) {
        if (row.name.starts_with('#') || row.name.find(' ') != std::string::npos ||
            row.file.find(' ') != std::string::npos || row.name.find(';') != std::string::npos ||
            row.file.find('\n') != std::string::npos) {
            __builtin_trap();
        }
    }
    return 0;
}
