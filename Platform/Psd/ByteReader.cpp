/*
 * Reads big-endian integers, sections and tags, moving one position forward through Take, whose
 * failure is permanent.
 */
#include "Platform/Psd/ByteReader.h"

#include <algorithm>

namespace psd {

std::span<const std::uint8_t> ByteReader::Take(std::size_t count) {
    // Comparing with what is left, rather than adding to mPos, cannot overflow for a huge count.
    if (mFailed || count > mBytes.size() - mPos) {
        mFailed = true;
        return {};
    }
    const auto taken = mBytes.subspan(mPos, count);
    mPos += count;
    return taken;
}

std::uint8_t ByteReader::U8() {
    const auto b = Take(1);
    return b.empty() ? 0 : b[0];
}

std::uint16_t ByteReader::U16() {
    const auto b = Take(2);
    return b.empty() ? 0 : static_cast<std::uint16_t>(b[0] << 8 | b[1]);
}

std::uint32_t ByteReader::U32() {
    const auto b = Take(4);
    if (b.empty()) {
        return 0;
    }
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

ByteReader ByteReader::Section(std::size_t count) {
    ByteReader section(Take(count));
    // Hands on the failure, since an empty section would otherwise look valid.
    section.mFailed = mFailed;
    return section;
}

bool ByteReader::TakeTag(const char (&tag)[5]) {
    // A mismatch consumes nothing and does not fail the reader.
    if (Remaining() < 4 || !std::equal(tag, tag + 4, mBytes.begin() + mPos)) {
        return false;
    }
    mPos += 4;
    return true;
}

}  // namespace psd
