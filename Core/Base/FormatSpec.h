#pragma once

#include <cstddef>
#include <string>

namespace base {

template <class Char>
class BasicFormat;

// Widths and precisions beyond this are clamped: a width read from data must not overflow the digit
// accumulator or make the output allocate gigabytes.
inline constexpr int kMaxFormatWidth = 4096;

// The settings of one conversion directive.
struct FormatSettings {
    int width = 0;
    int precision = 0;  // floats only
    bool zeroPad = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool upperCase = false;
    bool alternate = false;
    int floatStyle = 0;  // 0 general, 1 exponent, 2 fixed
    int align = 0;       // 0 right, 1 left, 2 centre
    int base = 0;        // 0 decimal, 1 hexadecimal, 2 octal, 3 binary

    void ClearSettings() { *this = FormatSettings(); }
};

// A directive's settings and the writers that append one value to the spec's own output. The argument's type
// picks the writer; the settings pick only base, float style, sign, padding and alignment.
template <class Char>
class BasicFormatSpec : public FormatSettings {
public:
    using String = std::basic_string<Char>;

    void WriteInt(int value);
    void WriteUnsigned(unsigned value);
    void WriteFloat(float value);
    // Precision never cuts a string.
    void WriteString(const Char* text, size_t length);

    const String& GetOutput() const { return mOutput; }

protected:
    friend class BasicFormat<Char>;  // appends the literal text between directives

    String mOutput;
};

using FormatSpec = BasicFormatSpec<char16_t>;
using FormatSpecA = BasicFormatSpec<char>;

extern template class BasicFormatSpec<char16_t>;
extern template class BasicFormatSpec<char>;

}  // namespace base
