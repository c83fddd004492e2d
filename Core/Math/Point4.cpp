#include "Core/Math/Point4.h"

#include <cmath>

namespace math {
namespace {

// The low byte of trunc(value x 255), taken modulo 256 in floating point so that no value is out of range
// for an integer conversion. Not-a-number gives 0.
uint32_t ChannelByte(float value) {
    const float scaled = std::trunc(value * 255.f);
    if (!std::isfinite(scaled)) {
        return 0;
    }
    float wrapped = std::fmod(scaled, 256.f);
    if (wrapped < 0.f) {
        wrapped += 256.f;
    }
    return static_cast<uint32_t>(wrapped);
}

}  // namespace

uint32_t Point4::ToARGB() const {
    return ChannelByte(a) << 24 | ChannelByte(r) << 16 | ChannelByte(g) << 8 | ChannelByte(b);
}

Point4 Point4::FromARGB(uint32_t argb) {
    const auto channel = [argb](int shift) { return static_cast<float>(argb >> shift & 0xFF) / 255.f; };
    return {channel(16), channel(8), channel(0), channel(24)};
}

}  // namespace math
