#pragma once

#include "Core/Base/FormatSpec.h"

namespace base {

// Formats single values without a format string: the writers of a spec with a fixed width and precision and
// every flag cleared (so floats use the general style).
template <class Char>
class BasicFormatBuffer : public BasicFormatSpec<Char> {
public:
    explicit BasicFormatBuffer(int width = 0, int precision = 0) {
        this->width = width;
        this->precision = precision;
    }
};

using FormatBuffer = BasicFormatBuffer<char16_t>;
using FormatBufferA = BasicFormatBuffer<char>;

}  // namespace base
