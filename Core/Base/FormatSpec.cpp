/*
 * Turns one integer, float or string into padded text appended to the spec's output. Numbers are
 * first built as ASCII in a fixed buffer by IntegerText or FloatText, then converted to the target
 * character type while being padded to the field width. Only integers honour zero padding; floats
 * and strings are aligned with spaces. Float digits come from double arithmetic: half a unit of
 * the last kept digit is added to the magnitude, and the rest is cut off.
 */
#include "Core/Base/FormatSpec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace base {
namespace {

// The ASCII text of one number, most significant character first. The lead is the sign or the "0x" prefix,
// which zero padding keeps in front of the zeros.
class NumberText {
public:
    void Append(char c) {
        if (mLength < kCapacity) {
            mChars[mLength++] = c;
        }
    }
    void Append(std::string_view text) {
        for (char c : text) {
            Append(c);
        }
    }
    void AppendRepeated(char c, int count) {
        for (int i = 0; i < count; ++i) {
            Append(c);
        }
    }
    void MarkLead() { mLeadLength = mLength; }

    std::string_view View() const { return {mChars.data(), static_cast<size_t>(mLength)}; }
    std::string_view Lead() const { return View().substr(0, mLeadLength); }
    std::string_view Body() const { return View().substr(mLeadLength); }

private:
    // Far more than needed: a fixed float near 3.4e38 with sign, 39 whole digits, point and 7
    // decimals takes 48 characters.
    static constexpr int kCapacity = 256;
    std::array<char, kCapacity> mChars;
    int mLength = 0;
    int mLeadLength = 0;
};

// Decimal digits of a 64-bit value, most significant first.
struct DecimalDigits {
    // Twenty characters hold the largest 64-bit value, 18446744073709551615.
    std::array<char, 20> chars;
    int count = 0;
};

DecimalDigits ToDecimalDigits(uint64_t value) {
    std::array<char, 20> reversed;
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    DecimalDigits digits;
    while (count > 0) {
        digits.chars[digits.count++] = reversed[--count];
    }
    return digits;
}

void AppendDigits(NumberText& text, const DecimalDigits& digits, int from, int to) {
    for (int i = from; i < to; ++i) {
        text.Append(digits.chars[i]);
    }
}

int FieldWidth(const FormatSettings& settings) {
    // The parser already caps widths, but a width set directly on the settings may be negative or
    // too large.
    return std::clamp(settings.width, 0, kMaxFormatWidth);
}

char SignCharacter(bool negative, const FormatSettings& settings) {
    if (negative) {
        return '-';
    }
    if (settings.plusSign) {
        return '+';
    }
    return settings.spaceSign ? ' ' : 0;
}

unsigned Radix(int base) {
    switch (base) {
        case 1:
            return 16;
        case 2:
            return 8;
        case 3:
            return 2;
        default:
            return 10;
    }
}

// bits is the magnitude for decimal and the 32-bit pattern for the other bases; sign is 0 for none.
NumberText IntegerText(uint32_t bits, char sign, const FormatSettings& settings) {
    const unsigned radix = Radix(settings.base);
    const char* digitSet = settings.upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    // Binary is the longest case, one character for each of the 32 bits.
    std::array<char, 32> reversed;
    int count = 0;
    do {
        reversed[count++] = digitSet[bits % radix];
        bits /= radix;
    } while (bits != 0);

    NumberText text;
    if (sign != 0) {
        text.Append(sign);
    } else if (settings.alternate && radix == 16) {
        text.Append(settings.upperCase ? "0X" : "0x");
    }
    text.MarkLead();
    if (settings.alternate && radix == 8) {
        text.Append('0');
    }
    while (count > 0) {
        text.Append(reversed[--count]);
    }
    return text;
}

// 0 means the default of 6; a float carries no more than 7 significant digits.
int FloatPrecision(int precision) {
    return precision <= 0 ? 6 : std::min(precision, 7);
}

// The power of ten of the first significant digit of a positive value. A float is never an exact negative
// power of ten, so taking one off below 1 is safe.
int DecimalExponent(double magnitude) {
    // For 250, log10 is about 2.4 and gives 2; for 0.05 it is about -1.3, truncated to -1 and
    // lowered to -2.
    const int n = static_cast<int>(std::trunc(std::log10(magnitude)));
    return magnitude < 1.0 ? n - 1 : n;
}

// Writes three exponent digits, zeros included: -7 gives "e-007".
void AppendExponent(NumberText& text, int exponent, bool upperCase) {
    const int magnitude = std::abs(exponent);
    text.Append(upperCase ? 'E' : 'e');
    text.Append(exponent < 0 ? '-' : '+');
    text.Append(magnitude >= 1000 ? '9' : static_cast<char>('0' + magnitude / 100));
    text.Append(static_cast<char>('0' + magnitude / 10 % 10));
    text.Append(static_cast<char>('0' + magnitude % 10));
}

// Cuts without rounding, so callers add the half unit beforehand. A fraction of 0.75 gives 7, then
// 5 from the remaining 0.5; the cap at 9 keeps the character a digit.
void AppendDecimals(NumberText& text, double fraction, int count) {
    for (int i = 0; i < count; ++i) {
        const int digit = std::min(static_cast<int>(fraction * 10.0), 9);
        text.Append(static_cast<char>('0' + digit));
        fraction = fraction * 10.0 - digit;
    }
}

// Integer parts beyond 64 bits keep the leading digits a double holds and end in zeros: a float holds fewer.
void AppendWholeNumber(NumberText& text, double whole) {
    constexpr double kTwoTo64 = 18446744073709551616.0;
    int zeros = 0;
    // Casting a double beyond the 64-bit range is undefined, so 1e20 is divided once to about 1e19
    // and gets one zero appended.
    while (whole >= kTwoTo64) {
        whole = std::trunc(whole / 10.0);
        ++zeros;
    }
    const DecimalDigits digits = ToDecimalDigits(static_cast<uint64_t>(whole));
    AppendDigits(text, digits, 0, digits.count);
    text.AppendRepeated('0', zeros);
}

void AppendGeneral(NumberText& text, double magnitude, int precision, bool upperCase) {
    int n = DecimalExponent(magnitude);
    // Adds half a unit of the last kept digit. For 1234.567 at precision 6, n is 3, so 0.005 is
    // added and the sum scaled by 100, which leaves 123457 and prints "1234.57".
    const double rounded = magnitude + 5.0 * std::pow(10.0, n - precision);
    const auto significant = static_cast<uint64_t>(rounded * std::pow(10.0, precision - n - 1));
    DecimalDigits digits = ToDecimalDigits(significant);
    // 999999.5 at precision 6 rounds to 1000000, seven digits, so n goes from 5 to 6 and the
    // exponent form "1e+006" is chosen below.
    if (digits.count > precision) {
        ++n;  // rounding carried into an extra digit
    }
    while (digits.count > 1 && digits.chars[digits.count - 1] == '0') {
        --digits.count;
    }

    if (n >= precision || n < -4) {
        text.Append(digits.chars[0]);
        if (digits.count > 1) {
            text.Append('.');
            AppendDigits(text, digits, 1, digits.count);
        }
        AppendExponent(text, n, upperCase);
    } else if (n < 0) {
        text.Append("0.");
        text.AppendRepeated('0', -n - 1);
        AppendDigits(text, digits, 0, digits.count);
    } else {
        for (int i = 0; i <= n; ++i) {
            // Trailing zeros were trimmed above, so whole places are filled again: 100 has the
            // single digit 1 and n = 2.
            text.Append(i < digits.count ? digits.chars[i] : '0');
        }
        if (digits.count > n + 1) {
            text.Append('.');
            AppendDigits(text, digits, n + 1, digits.count);
        }
    }
}

void AppendExponentStyle(NumberText& text, double magnitude, int precision, bool upperCase) {
    int n = DecimalExponent(magnitude);
    double mantissa = magnitude * std::pow(10.0, -n) + 0.5 * std::pow(10.0, -precision);
    // Rounding can carry out of the single whole digit: 9.999 at precision 2 becomes 10.004, then
    // 1.0004 with n raised to 1, and prints "1.00e+001".
    if (mantissa >= 10.0) {
        mantissa /= 10.0;
        ++n;
    }
    const double whole = std::trunc(mantissa);
    AppendWholeNumber(text, whole);
    text.Append('.');
    AppendDecimals(text, mantissa - whole, precision);
    AppendExponent(text, n, upperCase);
}

void AppendFixed(NumberText& text, double magnitude, int precision) {
    // Rounding before the split lets a carry reach the whole part: 1.996 at precision 2 becomes
    // 2.001 and prints "2.00".
    const double rounded = magnitude + 0.5 * std::pow(10.0, -precision);
    const double whole = std::trunc(rounded);
    AppendWholeNumber(text, whole);
    text.Append('.');
    AppendDecimals(text, rounded - whole, precision);
}

NumberText FloatText(float value, const FormatSettings& settings) {
    const double x = value;
    NumberText text;
    // NaN and infinities must leave before the logarithm and digit loops, which need finite
    // values; infinity carries its sign whatever the flags say.
    if (std::isnan(x)) {
        text.Append("NaN");
        return text;
    }
    if (std::isinf(x)) {
        text.Append(x < 0 ? "-INF" : "+INF");
        return text;
    }
    const int precision = FloatPrecision(settings.precision);
    // Zero has no logarithm, so its text is built directly; negative zero compares equal and
    // prints without a sign.
    if (x == 0.0) {
        if (settings.floatStyle == 0) {
            text.Append('0');
            return text;
        }
        text.Append("0.");
        text.AppendRepeated('0', precision);
        if (settings.floatStyle == 1) {
            AppendExponent(text, 0, settings.upperCase);
        }
        return text;
    }
    if (char sign = SignCharacter(x < 0, settings); sign != 0) {
        text.Append(sign);
    }
    const double magnitude = std::fabs(x);
    switch (settings.floatStyle) {
        case 1:
            AppendExponentStyle(text, magnitude, precision, settings.upperCase);
            break;
        case 2:
            AppendFixed(text, magnitude, precision);
            break;
        default:
            AppendGeneral(text, magnitude, precision, settings.upperCase);
            break;
    }
    return text;
}

// Pads to the width by the alignment; a text at least as wide as the field is written unchanged.
template <class Char, class Source>
void AppendAligned(std::basic_string<Char>& out, const FormatSettings& settings, std::basic_string_view<Source> text) {
    const size_t width = static_cast<size_t>(FieldWidth(settings));
    const size_t gap = width > text.size() ? width - text.size() : 0;
    // Centring puts the odd space on the right: three characters in a field of 8 get 2 before and
    // 3 after.
    const size_t before = settings.align == 1 ? 0 : settings.align == 2 ? gap / 2 : gap;
    out.append(before, Char(' '));
    out.append(text.begin(), text.end());
    out.append(gap - before, Char(' '));
}

template <class Char>
void AppendInteger(std::basic_string<Char>& out, const FormatSettings& settings, const NumberText& text) {
    const size_t width = static_cast<size_t>(FieldWidth(settings));
    const std::string_view chars = text.View();
    if (chars.size() >= width || !settings.zeroPad) {
        AppendAligned(out, settings, chars);
        return;
    }
    // Zeros go between lead and body, so -42 in a field of 6 becomes "-00042"; alignment plays no
    // part when zeros fill the field.
    const std::string_view lead = text.Lead();
    const std::string_view body = text.Body();
    out.append(lead.begin(), lead.end());
    out.append(width - chars.size(), Char('0'));
    out.append(body.begin(), body.end());
}

}  // namespace

template <class Char>
void BasicFormatSpec<Char>::WriteInt(int value) {
    // Only decimal shows a sign; in the other bases -1 prints its bit pattern, "ffffffff" in
    // hexadecimal.
    const bool decimal = Radix(base) == 10;
    const bool negative = value < 0;
    // The magnitude in unsigned arithmetic also covers the most negative value.
    const uint32_t bits = decimal && negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    AppendInteger(mOutput, *this, IntegerText(bits, decimal ? SignCharacter(negative, *this) : 0, *this));
}

template <class Char>
void BasicFormatSpec<Char>::WriteUnsigned(unsigned value) {
    // Passing 0 as the sign means that the plus and space flags have no effect on unsigned values.
    AppendInteger(mOutput, *this, IntegerText(value, 0, *this));
}

template <class Char>
void BasicFormatSpec<Char>::WriteFloat(float value) {
    // The temporary text lives until the end of the full expression, so the view into it stays
    // valid during the call.
    AppendAligned(mOutput, *this, FloatText(value, *this).View());
}

template <class Char>
void BasicFormatSpec<Char>::WriteString(const Char* text, size_t length) {
    AppendAligned(mOutput, *this, std::basic_string_view<Char>(text, length));
}

template class BasicFormatSpec<char16_t>;
template class BasicFormatSpec<char>;

}  // namespace base
