/*
 * Checks the conversions between narrow and UTF-16 strings for each kind of selector: bytes, the
 * default UTF-8, and code pages. The tests fix what happens to input that does not fit, which is
 * cut, replaced or turned into an empty string depending on the selector.
 */
#include "Core/Base/Encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(Encoding, ByteSelectorMapsEachByteToOneCodeUnitAndBack) {
    EXPECT_EQ(base::ToWideString("\xE9", base::ENCODING_BYTES), base::WString(u"\u00E9"));
    // Only the low byte of a code unit is kept: 0x20AC becomes 0xAC.
    EXPECT_EQ(base::ToNarrowString(u"\u20AC", base::ENCODING_BYTES), std::string("\xAC"));
    // The length is given because a string built from the bare literal would end at the NUL.
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(base::ToWideString(withNul, base::ENCODING_BYTES).size(), 3u);
}

TEST(Encoding, Utf8RoundTripsEveryPlane) {
    // The last character lies above U+FFFF, so it is a surrogate pair in UTF-16 and has to become
    // one sequence of four bytes.
    const base::WString text = u"Glimmerholt \u00E9\u20AC \U0001F600";
    const std::string narrow = base::ToNarrowString(text);
    EXPECT_EQ(narrow, "Glimmerholt \xC3\xA9\xE2\x82\xAC \xF0\x9F\x98\x80");
    EXPECT_EQ(base::ToWideString(narrow), text);
}

TEST(Encoding, InvalidInputIsReplacedNeverThrown) {
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(base::ToWideString("a\xFF" "b"), base::WString(u"a\uFFFDb"));
    EXPECT_EQ(base::ToWideString("\xC3"), base::WString(u"\uFFFD")) << "a sequence cut short";
    // A literal cannot name a lone surrogate, so the string is built from code units. It comes out
    // as EF BF BD, which is U+FFFD in UTF-8.
    const base::WString loneSurrogate{u'x', char16_t(0xD800), u'y'};
    EXPECT_EQ(base::ToNarrowString(loneSurrogate), "x\xEF\xBF\xBDy");
}

TEST(Encoding, CodePageSelectorsEndAtFirstNulAndUnknownSelectorIsEmpty) {
    const std::string withNul("ab\0cd", 5);
    EXPECT_EQ(base::ToWideString(withNul, base::ENCODING_ANSI), base::WString(u"ab"));
    EXPECT_EQ(base::ToNarrowString(base::WString(u"ab\0cd", 5), base::ENCODING_OEM), "ab");
    EXPECT_EQ(base::ToWideString("abc", 7), base::WString());
    EXPECT_EQ(base::ToNarrowString(u"abc", 4), std::string());
}

TEST(Encoding, RecognisesTheUtf8ByteOrderMark) {
    EXPECT_TRUE(base::HasUtf8Bom("\xEF\xBB\xBFx"));
    EXPECT_FALSE(base::HasUtf8Bom("abc"));
}

}  // namespace
