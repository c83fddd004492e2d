#pragma once

#include "Core/Base/WideString.h"

#include <string>

namespace base {

// Encoding selectors of the text conversions.
enum : unsigned {
    ENCODING_BYTES = 0,  // one byte per code unit and back (the low byte)
    ENCODING_UTF8 = 1,
    ENCODING_ANSI = 2,  // the system code page: UTF-8 on this platform
    ENCODING_OEM = 3,   // the console code page: UTF-8 on this platform
};

// Any selector other than the four gives an empty result. Invalid UTF-8 or UTF-16 never throws: each bad
// sequence becomes U+FFFD (UTF-16) or its UTF-8 form, so user-edited files cannot stop the program.
WString ToWideString(const std::string& text, unsigned encoding = ENCODING_UTF8);
std::string ToNarrowString(const WString& text, unsigned encoding = ENCODING_UTF8);

// The three bytes are the UTF-8 byte-order mark EF BB BF.
bool HasUtf8Bom(const char* bytes);

}  // namespace base
