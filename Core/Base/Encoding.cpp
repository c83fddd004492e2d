/*
 * Converts text between byte strings and UTF-16 by a numeric selector. The byte selector copies
 * values unit for unit, while the other three share one pair of UTF-8 routines, and the two
 * code-page selectors then cut the result at its first NUL. Malformed input is replaced rather
 * than reported, so callers get no sign that text was altered.
 */
#include "Core/Base/Encoding.h"

#include <utf8.h>

#include <cstdint>
#include <iterator>

namespace base {

namespace {

WString Utf8ToWide(const std::string& text) {
    WString result;
    // The checked utf8to16 throws on malformed input, so bad text is first repaired into a copy;
    // valid text skips that copy.
    if (utf8::is_valid(text.begin(), text.end())) {
        utf8::utf8to16(text.begin(), text.end(), std::back_inserter(result));
    } else {
        std::string repaired;
        utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(repaired));
        utf8::utf8to16(repaired.begin(), repaired.end(), std::back_inserter(result));
    }
    return result;
}

bool IsLeadSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsTrailSurrogate(uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::string WideToUtf8(const WString& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t codePoint = text[i];
        if (IsLeadSurrogate(codePoint) && i + 1 < text.size() && IsTrailSurrogate(text[i + 1])) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra
            // increment keeps the trail half from being read again as unpaired.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (IsLeadSurrogate(codePoint) || IsTrailSurrogate(codePoint)) {
            codePoint = 0xFFFD;  // an unpaired half of a surrogate pair
        }
        utf8::append(codePoint, std::back_inserter(result));
    }
    return result;
}

// The code-page selectors end their result at the first NUL, as the system conversions do.
template <class String>
String UpToFirstNul(String text) {
    const auto nul = text.find(typename String::value_type(0));
    if (nul != String::npos) {
        text.resize(nul);
    }
    return text;
}

}  // namespace

WString ToWideString(const std::string& text, unsigned encoding) {
    switch (encoding) {
        case ENCODING_BYTES: {
            WString result(text.size(), u'\0');
            for (size_t i = 0; i < text.size(); ++i) {
                // Without the unsigned cast, byte 0xE9 would sign-extend to 0xFFE9 where char is
                // signed, instead of giving 0x00E9.
                result[i] = static_cast<unsigned char>(text[i]);
            }
            return result;
        }
        case ENCODING_UTF8:
            return Utf8ToWide(text);
        case ENCODING_ANSI:
        case ENCODING_OEM:
            return UpToFirstNul(Utf8ToWide(text));
        default:
            return {};
    }
}

std::string ToNarrowString(const WString& text, unsigned encoding) {
    switch (encoding) {
        case ENCODING_BYTES: {
            std::string result(text.size(), '\0');
            for (size_t i = 0; i < text.size(); ++i) {
                result[i] = static_cast<char>(text[i] & 0xFF);
            }
            return result;
        }
        case ENCODING_UTF8:
            return WideToUtf8(text);
        case ENCODING_ANSI:
        case ENCODING_OEM:
            return UpToFirstNul(WideToUtf8(text));
        default:
            return {};
    }
}

// Comparison stops at the first mismatch, so a NUL-terminated string shorter than three bytes is
// not read past its terminator.
bool HasUtf8Bom(const char* bytes) {
    return static_cast<unsigned char>(bytes[0]) == 0xEF && static_cast<unsigned char>(bytes[1]) == 0xBB &&
           static_cast<unsigned char>(bytes[2]) == 0xBF;
}

}  // namespace base
