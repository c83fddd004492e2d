#pragma once

#include "Core/Base/FormatSpec.h"
#include "Core/Base/WideString.h"

#include <climits>
#include <cstddef>
#include <string>
#include <type_traits>

namespace base {

namespace detail {
template <class T>
concept Arithmetic = std::is_arithmetic_v<T>;
}  // namespace detail

// A printf-style formatter fed one argument at a time. Literal text is copied up to the next directive, which
// waits for the next Arg; the argument's type picks the writer, the directive its settings. Surplus arguments
// are ignored; Finish appends whatever is left of the format as it stands. Invalid directives fall back to
// literal text, so formats that come from data are safe.
template <class Char>
class BasicFormat {
public:
    using String = std::basic_string<Char>;

    explicit BasicFormat(const Char* format) : BasicFormat(String(format)) {}
    explicit BasicFormat(const String& format) : mFormat(format) { mDone = Parse(); }

    BasicFormat& Arg(int value);
    BasicFormat& Arg(unsigned value);
    BasicFormat& Arg(float value);
    BasicFormat& Arg(const Char* text, size_t length);
    BasicFormat& Arg(const String& text) { return Arg(text.data(), text.size()); }

    // Every other arithmetic type goes to the writer of its kind. Integers outside the int or unsigned range
    // are clamped to it; doubles are written as floats, like every other float.
    template <detail::Arithmetic T>
    BasicFormat& Arg(T value) {
        if constexpr (std::is_floating_point_v<T>) {
            return Arg(static_cast<float>(value));
        } else if constexpr (std::is_signed_v<T>) {
            const long long wide = value;
            return Arg(static_cast<int>(wide < INT_MIN ? INT_MIN : wide > INT_MAX ? INT_MAX : wide));
        } else {
            const unsigned long long wide = value;
            return Arg(static_cast<unsigned>(wide > UINT_MAX ? UINT_MAX : wide));
        }
    }

    // Appends the rest of the format unparsed; later arguments are ignored.
    void Finish();

    const String& GetOutput() const { return mSpec.GetOutput(); }
    // True when no directive is pending.
    bool IsDone() const { return mDone; }

private:
    // Copies literal text up to the next complete directive; true when the format is used up.
    bool Parse();
    // Writes one argument with the pending directive, unless the format is used up.
    template <class Writer>
    BasicFormat& Feed(Writer write);

    BasicFormatSpec<Char> mSpec;  // the pending directive; owns the output
    String mFormat;
    size_t mPos = 0;
    bool mDone = false;
};

using Format = BasicFormat<char16_t>;
using FormatA = BasicFormat<char>;

extern template class BasicFormat<char16_t>;
extern template class BasicFormat<char>;

template <class Char>
BasicFormat<Char> MakeFormat(const Char* format) {
    return BasicFormat<Char>(format);
}

template <class Char>
BasicFormat<Char> MakeFormat(const std::basic_string<Char>& format) {
    return BasicFormat<Char>(format);
}

namespace detail {

template <class Char, class... Args>
std::basic_string<Char> FormatAll(const std::basic_string<Char>& format, const Args&... args) {
    BasicFormat<Char> formatter(format);
    (formatter.Arg(args), ...);
    formatter.Finish();
    return formatter.GetOutput();
}

}  // namespace detail

template <class... Args>
WString FormatString(const WString& format, const Args&... args) {
    return detail::FormatAll(format, args...);
}

template <class... Args>
std::string FormatStringA(const std::string& format, const Args&... args) {
    return detail::FormatAll(format, args...);
}

}  // namespace base
