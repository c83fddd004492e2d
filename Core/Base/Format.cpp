/*
 * Expands a printf-style format as arguments arrive. Parsing runs from the constructor up to the
 * first conversion character and leaves the directive's settings in the spec; an argument is then
 * written with those settings, and parsing resumes up to the next directive. Directive characters
 * are looked up in a table of handlers, which change the settings and return a stage that may stay
 * level or rise but not fall. Finish copies the unparsed rest.
 */
#include "Core/Base/Format.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>

namespace base {
namespace {

// A directive stops at a character that is invalid or belongs to an earlier stage than one already read.
enum Stage { kInvalid = 0, kFlag = 1, kNumber = 2, kLength = 4, kConversion = 5 };

struct DirectiveState {
    bool digitSeen = false;
    bool precisionMode = false;  // a "." was read
    Stage highestStage = kInvalid;
};

using Handler = Stage (*)(DirectiveState&, FormatSettings&, unsigned code);

// Saturates at the width limit, so no run of digits can overflow.
int AddDigit(int value, unsigned digit) {
    // With the value capped at 4096, the largest intermediate is 4096 * 10 + 9 = 40969, well
    // inside an int.
    return std::min(value * 10 + static_cast<int>(digit), kMaxFormatWidth);
}

Stage Invalid(DirectiveState&, FormatSettings&, unsigned) {
    return kInvalid;
}

Stage Digit(DirectiveState& state, FormatSettings& settings, unsigned code) {
    state.digitSeen = true;
    int& target = state.precisionMode ? settings.precision : settings.width;
    target = AddDigit(target, code - '0');
    return kNumber;
}

Stage Zero(DirectiveState& state, FormatSettings& settings, unsigned code) {
    // In "%010d" the first 0 is the padding flag, while the second follows a digit and so makes
    // the width 10.
    if (state.digitSeen || state.precisionMode) {
        return Digit(state, settings, code);
    }
    settings.zeroPad = true;
    return kFlag;
}

Stage Point(DirectiveState& state, FormatSettings&, unsigned) {
    if (state.precisionMode) {
        return kInvalid;
    }
    state.precisionMode = true;
    return kNumber;
}

// Accepted and otherwise ignored, since the argument's own type picks the writer.
Stage LengthModifier(DirectiveState&, FormatSettings&, unsigned) {
    return kLength;
}

Stage PlainConversion(DirectiveState&, FormatSettings&, unsigned) {
    return kConversion;
}

// Covers ASCII only; characters with no entry of their own keep the Invalid handler and end the
// directive as literal text.
std::array<Handler, 128> BuildDirectiveTable() {
    std::array<Handler, 128> table;
    table.fill(Invalid);
    table[' '] = [](DirectiveState&, FormatSettings& s, unsigned) {
        s.spaceSign = true;
        return kFlag;
    };
    table['#'] = [](DirectiveState&, FormatSettings& s, unsigned) {
        s.alternate = true;
        return kFlag;
    };
    table['+'] = [](DirectiveState&, FormatSettings& s, unsigned) {
        s.plusSign = true;
        return kFlag;
    };
    table['-'] = [](DirectiveState&, FormatSettings& s, unsigned) {
        s.align = 1;
        return kFlag;
    };
    table['='] = [](DirectiveState&, FormatSettings& s, unsigned) {
        s.align = 2;
        return kFlag;
    };
    table['0'] = Zero;
    for (unsigned c = '1'; c <= '9'; ++c) {
        table[c] = Digit;
    }
    table['.'] = Point;
    for (char c : std::string_view("hlL")) {
        table[static_cast<unsigned char>(c)] = LengthModifier;
    }
    for (char c : std::string_view("cdinpsu")) {
        table[static_cast<unsigned char>(c)] = PlainConversion;
    }
    table['e'] = [](DirectiveState&, FormatSettings& s, unsigned) {
        s.floatStyle = 1;
        return kConversion;
    };
    table['E'] = [](DirectiveState&, FormatSettings& s, unsigned) {
        s.floatStyle = 1;
        s.upperCase = true;
        return kConversion;
    };
    table['f'] = [](DirectiveState&, FormatSettings& s, unsigned) {
        s.floatStyle = 2;
        return kConversion;
    };
    table['g'] = [](DirectiveState&, FormatSettings& s, unsigned) {
        s.floatStyle = 0;
        return kConversion;
    };
    table['G'] = [](DirectiveState&, FormatSettings& s, unsigned) {
        s.upperCase = true;
        return kConversion;
    };
    table['x'] = [](DirectiveState&, FormatSettings& s, unsigned) {
        s.base = 1;
        return kConversion;
    };
    table['X'] = [](DirectiveState&, FormatSettings& s, unsigned) {
        s.base = 1;
        s.upperCase = true;
        return kConversion;
    };
    table['o'] = [](DirectiveState&, FormatSettings& s, unsigned) {
        s.base = 2;
        return kConversion;
    };
    table['b'] = [](DirectiveState&, FormatSettings& s, unsigned) {
        s.base = 3;
        return kConversion;
    };
    return table;
}

const std::array<Handler, 128>& DirectiveTable() {
    // Built once, on first use, and shared by both character types.
    static const std::array<Handler, 128> table = BuildDirectiveTable();
    return table;
}

}  // namespace

template <class Char>
bool BasicFormat<Char>::Parse() {
    const std::array<Handler, 128>& table = DirectiveTable();
    String& out = mSpec.mOutput;
    while (mPos < mFormat.size()) {
        const Char c = mFormat[mPos++];
        if (c != Char('%')) {
            out.push_back(c);
            continue;
        }
        // Cleared at every directive, so the flags of one that stopped do not leak into the next.
        mSpec.ClearSettings();
        DirectiveState state;
        // Starts as the percent sign, so a lone one at the end of the format is still printed.
        Char last = c;
        while (mPos < mFormat.size()) {
            last = mFormat[mPos++];
            const auto code = static_cast<std::make_unsigned_t<Char>>(last);
            const Stage stage = code < table.size() ? table[code](state, mSpec, code) : kInvalid;
            if (stage == kConversion) {
                // mPos is already past the conversion character, and the settings stay in mSpec
                // for the next argument.
                return false;
            }
            // Equal stages may repeat, as in several digits or flags. In "%5-d" the flag comes
            // after a number, so the directive is dropped and "-d" is printed.
            if (stage == kInvalid || stage < state.highestStage) {
                break;
            }
            state.highestStage = stage;
        }
        // The character that stopped the directive, or the last one of the format, stands as literal text.
        out.push_back(last);
    }
    return true;
}

template <class Char>
template <class Writer>
BasicFormat<Char>& BasicFormat<Char>::Feed(Writer write) {
    if (!mDone) {
        // The write must come first, because Parse clears the settings it depends on. For "%d of
        // %d", the first argument is written, then " of " is copied and the second directive is
        // left pending.
        write(mSpec);
        mDone = Parse();
    }
    return *this;
}

template <class Char>
BasicFormat<Char>& BasicFormat<Char>::Arg(int value) {
    return Feed([value](BasicFormatSpec<Char>& spec) { spec.WriteInt(value); });
}

template <class Char>
BasicFormat<Char>& BasicFormat<Char>::Arg(unsigned value) {
    return Feed([value](BasicFormatSpec<Char>& spec) { spec.WriteUnsigned(value); });
}

template <class Char>
BasicFormat<Char>& BasicFormat<Char>::Arg(float value) {
    return Feed([value](BasicFormatSpec<Char>& spec) { spec.WriteFloat(value); });
}

template <class Char>
BasicFormat<Char>& BasicFormat<Char>::Arg(const Char* text, size_t length) {
    // The text is captured by pointer but appended before this returns, so it need not outlive the
    // call.
    return Feed([text, length](BasicFormatSpec<Char>& spec) { spec.WriteString(text, length); });
}

template <class Char>
void BasicFormat<Char>::Finish() {
    // A pending directive is already behind mPos, so it leaves no text, while later ones appear
    // raw: "%d/%d" finished without arguments gives "/%d".
    mSpec.mOutput.append(mFormat, mPos);
    mPos = mFormat.size();
    mDone = true;
}

// The member bodies live in this source file, so only the character types instantiated here can
// link.
template class BasicFormat<char16_t>;
template class BasicFormat<char>;

}  // namespace base
