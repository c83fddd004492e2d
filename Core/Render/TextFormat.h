#pragma once

#include <cstdint>

namespace render {

// Line alignments of a text block.
enum : int {
    LINE_ALIGN_LEFT = 0,
    LINE_ALIGN_RIGHT = 1,
    LINE_ALIGN_CENTER = 2,
    LINE_ALIGN_JUSTIFY = 3,
};

// How a text is laid out into lines.
struct TextFormat {
    float mLetterSpacing = 0.f;  // added to every advance
    float mWrapWidth = 0.f;      // lines are wrapped to this width when above 0
    int mLineAlignment = LINE_ALIGN_LEFT;
    char16_t mNewlineChar = u'\n';  // ends a line
    char16_t mFallbackChar = 0;     // drawn for characters the font lacks; 0: none
    float mLineSpacing = 0.f;       // added to the line height between lines
    float mFirstLineIndent = 0.f;   // x offset of the first line of every paragraph
    bool mJustifyByChars = true;    // a justified wrapped line without spaces spreads its characters
    bool mFitToLines = true;        // the block is as wide as its widest line, else (wrapped) the wrap width
};

}  // namespace render
