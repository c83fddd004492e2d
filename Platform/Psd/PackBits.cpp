/*
 * Walks the packets of one row with two counters, packed bytes read and row bytes written, and
 * checks each packet against both before it touches memory. The checks do not depend on out, so a
 * row that passes with a null out also unpacks.
 */
#include "Platform/Psd/PackBits.h"

#include <cstring>

namespace psd {

bool UnpackBitsRow(std::span<const std::uint8_t> packed, std::size_t width, std::uint8_t* out) {
    std::size_t in = 0;
    std::size_t written = 0;
    while (in < packed.size()) {
        const int header = static_cast<std::int8_t>(packed[in++]);
        if (header == -128) {
            continue;  // no-op packet
        }
        if (header >= 0) {
            const std::size_t count = static_cast<std::size_t>(header) + 1;
            if (count > packed.size() - in || count > width - written) {
                return false;
            }
            if (out != nullptr) {
                std::memcpy(out + written, packed.data() + in, count);
            }
            in += count;
            written += count;
        } else {
            // Headers -1 to -127 repeat the next byte 2 to 128 times: -3 gives 1 - (-3) = 4
            // copies.
            const std::size_t count = static_cast<std::size_t>(1 - header);
            if (in >= packed.size() || count > width - written) {
                return false;
            }
            if (out != nullptr) {
                std::memset(out + written, packed[in], count);
            }
            in += 1;
            written += count;
        }
    }
    return written == width;
}

}  // namespace psd
