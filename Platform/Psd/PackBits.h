#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace psd {

// Unpacks one PackBits-compressed row of exactly width bytes into out, or only checks it when out is null.
// False when the packets do not fill the row exactly with the bytes given, so a lying row count is caught.
bool UnpackBitsRow(std::span<const std::uint8_t> packed, std::size_t width, std::uint8_t* out);

}  // namespace psd
