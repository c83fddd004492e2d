#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/Stream.h"
#include "Core/Base/WideString.h"

#include <cstdint>
#include <map>

namespace file {

// The pack archive: u32 signature length 6, "qvpack", u32 entry count, the directory, then the bodies back to
// back in directory order. A directory entry is u32 L, L UTF-16LE units of the name (relative, "/"-separated),
// u32 body size, u32 absolute body offset, u8 and u32 reserved (0). All integers little-endian, unaligned.

struct PackEntry {
    base::u32 size = 0;
    base::u32 offset = 0;
    std::uint8_t reserved0 = 0;
    base::u32 reserved1 = 0;
};

// By name in code-unit order, the order of the directory.
using PackEntries = std::map<base::WString, PackEntry>;

inline constexpr char kPackSignature[] = "qvpack";

// Bytes before the first body: 4 + 6 + 4 + the sum of (4 + 2 L + 13).
std::uint64_t GetPackHeaderSize(const PackEntries& entries);

// Reads the directory from the start of the pack. Every length, count and body extent is checked against
// the bytes the pack holds; on the first inconsistency out may hold part of the directory, reason says what
// was wrong and the result is false. A repeated name keeps its first entry.
bool ReadPackDirectory(base::Stream& pack, PackEntries& out, base::WString& reason);
// Writes the header: signature, count and the entries in order.
QVResultEnum WritePackDirectory(base::Stream& pack, const PackEntries& entries);

}  // namespace file
