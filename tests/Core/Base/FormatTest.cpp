/*
 * Checks the printf-like formatter and the buffer beneath it, mostly through tables of format,
 * argument and expected text. Each table row runs through both the char and the char16_t
 * formatter, and both must give the same ASCII text. A formatter takes its arguments one by one
 * with Arg and needs Finish to add the text that remains. The type of the argument picks the
 * writer, while the directive supplies width, precision and flags. The later tests cover what the
 * tables cannot hold: non-ASCII text, too few or too many arguments, extreme widths, and further
 * number types.
 */
#include "Core/Base/Format.h"
#include "Core/Base/FormatBuffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

namespace {

// Marks a row that makes no Arg call at all, so that just Finish works on the format.
struct NoArgument {};
using Argument = std::variant<NoArgument, int, unsigned, float, std::string>;

struct Row {
    const char* format;
    Argument argument;
    std::string expected;
};

// Copies character by character without decoding, which is right for ASCII only. The same goes for
// the narrowing below.
template <class Char>
std::basic_string<Char> Convert(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

std::string Narrow(const std::u16string& text) {
    return {text.begin(), text.end()};
}
std::string Narrow(const std::string& text) {
    return text;
}

// Visitor that passes the value held by the row to Arg with its own type. Strings are first
// converted to the formatter's character type, and numbers go through the template unchanged.
template <class Char>
struct ArgumentFeeder {
    base::BasicFormat<Char>& format;

    void operator()(NoArgument) const {}
    void operator()(const std::string& text) const { format.Arg(Convert<Char>(text)); }
    template <class T>
    void operator()(T value) const {
        format.Arg(value);
    }
};

// Formats one row with the formatter over Char and returns the output as ASCII.
template <class Char>
std::string FormatRow(const Row& row) {
    base::BasicFormat<Char> format(Convert<Char>(row.format));
    std::visit(ArgumentFeeder<Char>{format}, row.argument);
    format.Finish();
    return Narrow(format.GetOutput());
}

void ExpectRows(std::initializer_list<Row> rows) {
    for (const Row& row : rows) {
        // Names the format in a failure message, as all rows share the same two checks.
        SCOPED_TRACE(row.format);
        EXPECT_EQ(FormatRow<char>(row), row.expected);
        EXPECT_EQ(FormatRow<char16_t>(row), row.expected);
    }
}

// The width includes sign and prefix: "%#08X" of 255 is "0X" and six digits, eight characters in
// all. Precision is capped at 7, so "%.9f" of 1 has seven decimals. Exponents have at least three
// digits. A flag after the width, as in "%5-d", ends the directive: the argument is used up
// without output and "-d" stays as text.
TEST(Format, DocumentedEdgeCases) {
    ExpectRows({
        {"text/b_%02d_text", 7, "text/b_07_text"},
        {"%5d", -42, "  -42"},
        {"%05d", -42, "-0042"},
        {"%-5d|", 42, "42   |"},
        {"%=6d", 42, "  42  "},
        {"%#x", 255, "0xff"},
        {"%#X", 255, "0XFF"},
        {"%#08X", 255, "0X0000FF"},
        {"% 05d", 42, " 0042"},
        {"%b", 5, "101"},
        {"%b", -1, std::string(32, '1')},
        {"%g", 0.5f, "0.5"},
        {"%g", 100.f, "100"},
        {"%g", 1234567.f, "1.23457e+006"},
        {"%g", 0.0001f, "0.0001"},
        {"%g", 0.00001f, "1e-005"},
        {"%g", 9.999999f, "10"},
        {"%.2f", 3.14159f, "3.14"},
        {"%.2f", -2.5f, "-2.50"},
        {"%f", 0.f, "0.000000"},
        {"%.9f", 1.f, "1.0000000"},
        {"%e", 1234.5f, "1.234500e+003"},
        {"%E", 1234.5f, "1.234500E+003"},
        {"100%%", NoArgument{}, "100%"},
        {"%y", NoArgument{}, "y"},
        {"%5-d", 1, "-d"},
    });
}

// INT_MIN is listed because its magnitude, 2147483648, does not fit in an int. A width only pads:
// five digits in "%2d" stay whole.
TEST(Format, IntegerWriters) {
    ExpectRows({
        {"%d", INT_MIN, "-2147483648"},
        {"%+d", 5, "+5"},
        {"%+d", 0, "+0"},
        {"% d", -5, "-5"},
        {"%+05d", 7, "+0007"},
        {"%x", -1, "ffffffff"},
        {"%+x", 255, "ff"},  // sign flags are decimal only
        {"%#o", 8, "010"},
        {"%o", 8, "10"},
        {"%#b", 5, "101"},
        {"%c", 65, "65"},  // the argument's type picks the writer, not the letter
        {"%ld", 5, "5"},
        {"%-05d", 42, "00042"},  // zero padding wins over alignment
        {"%2d", 12345, "12345"},
        {"%u", 4294967295u, "4294967295"},
        {"%+u", 5u, "5"},
        {"%#x", 255u, "0xff"},
        {"%08u", 42u, "00000042"},
    });
}

// Precision cuts a string and width does not. Odd padding in centred text puts the extra space on
// the right: "ab" in five gets one space before and two after. The zero flag still pads with
// spaces.
TEST(Format, StringWriter) {
    ExpectRows({
        {"%5s", std::string("ab"), "   ab"},
        {"%-5s|", std::string("ab"), "ab   |"},
        {"%=5s", std::string("ab"), " ab  "},
        {"%.1s", std::string("abc"), "abc"},
        {"%2s", std::string("abcdef"), "abcdef"},
        {"%05s", std::string("ab"), "   ab"},
        {"[%s]", std::string(""), "[]"},
    });
}

// For "%g" the precision counts significant digits, and trailing zeros are dropped. The cap of 7
// shows in "%.9g" of 0.1f, where nine digits would print 0.100000001. Infinity carries a plus sign
// even when the flag asks for a space.
TEST(Format, FloatWriter) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    ExpectRows({
        {"%.0f", 0.5f, "0.500000"},     // precision 0 means the default
        {"%05.1f", 3.14159f, "  3.1"},  // floats are never zero-padded
        {"%+.1f", 2.f, "+2.0"},
        {"%=7.1f", 2.5f, "  2.5  "},
        {"%g", nan, "NaN"},
        {"%+5f", inf, " +INF"},
        {"%g", -inf, "-INF"},
        {"% e", inf, "+INF"},
        {"%g", 0.f, "0"},
        {"%e", 0.f, "0.000000e+000"},
        {"%+g", 1.5f, "+1.5"},
        {"% g", 1.5f, " 1.5"},
        {"%g", -1.5f, "-1.5"},
        {"%g", 123456.f, "123456"},
        {"%g", 1234.5678f, "1234.57"},
        {"%g", 0.000123456f, "0.000123456"},
        {"%.3g", 3.14159f, "3.14"},
        {"%.9g", 0.1f, "0.1"},
        {"%g", 3e38f, "3e+038"},
        {"%G", 1e-10f, "1E-010"},
        {"%e", 1e-30f, "1.000000e-030"},
        {"%.3e", 9.9996f, "1.000e+001"},  // rounding carries into the exponent
        {"%.1f", 0.96f, "1.0"},
        {"%f", 1e-30f, "0.000000"},
    });
}

TEST(Format, FixedStyleBeyondSixtyFourBitsKeepsLeadingDigits) {
    const std::string text = FormatRow<char>({"%.1f", std::numeric_limits<float>::max(), ""});
    // FLT_MAX is 340282346638528859811704183484516925440: 39 digits.
    ASSERT_EQ(text.size(), 39u + 2u);
    // Compares just the leading ten digits, with the length checked separately, so the digits
    // after them may differ from the exact value.
    EXPECT_EQ(text.substr(0, 10), "3402823466");
    EXPECT_EQ(text.substr(39), ".0");
}

// Literal text resumes at the character that stopped the directive, and what came before it is
// dropped: "%5.2.1f" leaves ".1f". In "%+%d" the second percent sign is that character, so it is
// plain text and opens no directive. If the format ends inside a directive, its last character
// remains.
TEST(Format, InvalidDirectivesFallBackToLiteralText) {
    ExpectRows({
        {"%", NoArgument{}, "%"},
        {"abc%5", NoArgument{}, "abc5"},
        {"%.", NoArgument{}, "."},
        {"%*d", 3, "*d"},
        {"%l5d", 9, "5d"},
        {"%5.2.1f", 1.f, ".1f"},
        {"%-y%5d", 1, "y    1"},  // the stopped directive's "-" does not leak into the next
        {"%+%d", -3, "%d"},
    });
}

// In UTF-8 the stopping character is a byte above 0x7F, which is negative where char is signed. It
// has to come out unchanged along with the bytes that follow it.
TEST(Format, NonAsciiCharactersStopADirectiveAndSurviveIntact) {
    base::FormatA narrow("%\xC3\xA9 caf\xC3\xA9 %d");
    narrow.Arg(1).Finish();
    EXPECT_EQ(narrow.GetOutput(), "\xC3\xA9 caf\xC3\xA9 1");

    base::Format wide(u"%\u00E9 \u4E2D%d");
    wide.Arg(2).Finish();
    EXPECT_EQ(wide.GetOutput(), u"\u00E9 \u4E2D2");
}

TEST(Format, MissingAndSurplusArguments) {
    base::FormatA one("a %d b %d c");
    one.Arg(1).Finish();
    // After the first argument the formatter already stands at the second directive. Finish drops
    // that one and copies the rest.
    EXPECT_EQ(one.GetOutput(), "a 1 b  c");

    base::Format none(u"a %d b %d c");
    EXPECT_FALSE(none.IsDone());
    none.Finish();
    // Only the directive being waited for is dropped. The text after it is copied unread, so the
    // second "%d" appears as it is.
    EXPECT_EQ(none.GetOutput(), u"a  b %d c");

    base::FormatA surplus("%d-%d");
    surplus.Arg(1).Arg(2);
    EXPECT_TRUE(surplus.IsDone());
    // Arguments beyond the last directive are ignored, whatever their type.
    surplus.Arg(3).Arg(4.f).Arg(std::string("x")).Finish();
    EXPECT_EQ(surplus.GetOutput(), "1-2");
}

TEST(Format, FinishTwiceAddsTheRestOnce) {
    base::FormatA format("x%dy%dz");
    // The output is now "x1y" with the second directive waiting. The first Finish adds "z", and
    // neither the second Finish nor the late argument changes anything.
    format.Arg(1);
    format.Finish();
    format.Finish();
    format.Arg(2);
    EXPECT_EQ(format.GetOutput(), "x1yz");
}

TEST(Format, HugeWidthsAndPrecisionsAreClamped) {
    // The number in the format is larger than an int can hold, so the limit must apply while the
    // digits are being read.
    const std::string padded = FormatRow<char>({"%99999999999d", 1, ""});
    ASSERT_EQ(padded.size(), static_cast<size_t>(base::kMaxFormatWidth));
    // The first character that is not a space is the last one, so the digit stands at the right
    // edge.
    EXPECT_EQ(padded.find_first_not_of(' '), padded.size() - 1);

    const std::string zeros = FormatRow<char16_t>({"%0999999999999999999999u", 5u, ""});
    EXPECT_EQ(zeros, std::string(base::kMaxFormatWidth - 1, '0') + "5");

    EXPECT_EQ(FormatRow<char>({"%.99999999999f", 1.f, ""}), "1.0000000");

    // The limit also holds for a width given straight to the buffer, without a format to parse.
    base::FormatBufferA buffer(INT_MAX, 0);
    buffer.WriteString("ab", 2);
    EXPECT_EQ(buffer.GetOutput().size(), static_cast<size_t>(base::kMaxFormatWidth));
}

TEST(Format, OtherArithmeticTypesRouteToTheirWriter) {
    const auto text = [](auto value) {
        base::FormatA format("%d");
        format.Arg(value).Finish();
        return format.GetOutput();
    };
    EXPECT_EQ(text(static_cast<short>(-3)), "-3");
    EXPECT_EQ(text(-7L), "-7");
    // Values outside the range of the 32-bit writer stop at its nearest end and do not wrap
    // around: 5000000000 gives INT_MAX, and 2 to the power 40 gives UINT_MAX below.
    EXPECT_EQ(text(5000000000LL), "2147483647");
    EXPECT_EQ(text(-5000000000LL), "-2147483648");
    EXPECT_EQ(text(static_cast<std::size_t>(12)), "12");
    EXPECT_EQ(text(std::size_t{1} << 40), "4294967295");
    // An 8-bit value is written as a number, not as the character with that code.
    EXPECT_EQ(text(static_cast<std::uint8_t>(200)), "200");
    EXPECT_EQ(text(true), "1");
    EXPECT_EQ(text(0.1), "0.1");
    EXPECT_EQ(text(2.5L), "2.5");

    // Unsigned types keep the unsigned writer: no sign even with "+".
    base::FormatA plus("%+d");
    plus.Arg(std::size_t{9}).Finish();
    EXPECT_EQ(plus.GetOutput(), "9");
}

TEST(Format, FormatStringAndMakeFormat) {
    EXPECT_EQ(base::FormatString(u"%s has %d of %u (%g)", u"Ann", 3, std::size_t{7}, 0.5), u"Ann has 3 of 7 (0.5)");
    EXPECT_EQ(base::FormatStringA("%s=%d%%", std::string("k"), 5LL), "k=5%");
    // Too few arguments behave as with Finish: the second directive disappears and the space
    // before it stays.
    EXPECT_EQ(base::FormatStringA("left %d %d", 1), "left 1 ");
    EXPECT_EQ(base::FormatString(u"plain"), u"plain");

    // The character type follows from the argument, so the same function gives a 16-bit formatter
    // here and a narrow one from the std::string below.
    auto format = base::MakeFormat(u"%03d");
    format.Arg(4).Finish();
    EXPECT_EQ(format.GetOutput(), u"004");
    auto narrow = base::MakeFormat(std::string("%x"));
    narrow.Arg(171u).Finish();
    EXPECT_EQ(narrow.GetOutput(), "ab");
}

TEST(FormatBuffer, WritesSingleValuesWithItsWidthAndPrecision) {
    base::FormatBufferA attribute;
    attribute.WriteFloat(0.25f);
    EXPECT_EQ(attribute.GetOutput(), "0.25");

    base::FormatBufferA name;
    name.WriteString("event", 5);
    name.WriteInt(12);
    EXPECT_EQ(name.GetOutput(), "event12");

    base::FormatBuffer padded(4, 2);
    padded.WriteFloat(3.14159f);
    padded.WriteUnsigned(7);
    EXPECT_EQ(padded.GetOutput(), u" 3.1   7");
}

}  // namespace
