#include "Core/Render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// The line being built. Its width is committed + pending blanks + the current word: the pending blank run and
// the word join the committed width when the next blank run starts, so a line cut at a blank run ends before it.
class LineBreaker {
public:
    LineBreaker(std::u16string_view text, const TextFormat& format, InlineList<TextLine, 1024>& lines)
        : mText(text), mFormat(format), mLines(lines) {
        StartParagraph(0);
    }

    void Newline(uint32_t at) {
        EndLine(at);
        StartParagraph(at + 1);
    }

    void Blank(uint32_t at, const Glyph& glyph) {
        if (!mInBlank) {
            mCommitted += mPending + mWord;
            mPending = 0.f;
            mWord = 0.f;
            mWordChars = 0;
            mInBlank = true;
            mHadBlank = true;
            mBlankStart = at;
            mBlankSpaces = 0;
        }
        mPending += mFormat.mLetterSpacing + glyph.mXAdvance;
        ++mLineSpaces;
        ++mBlankSpaces;
        mPrevious = mText[at];
        mAtLineStart = false;
    }

    void Character(uint32_t at, const Glyph& glyph) {
        mInBlank = false;
        const float kerning = mAtLineStart ? 0.f : TextLayout::Kerning(glyph, mPrevious);
        const float advance = mFormat.mLetterSpacing + glyph.mXAdvance + kerning;
        if (mWordChars == 0) {
            mWordStart = at;
            mWordKerning = kerning;
        }
        mWord += advance;
        ++mWordChars;
        if (Overflows() && mHadBlank) {
            CutBeforeLastBlank();
        }
        if (Overflows() && !mHadBlank && mWordChars >= 2) {
            CutBefore(at, advance, glyph);
        }
        mPrevious = mText[at];
        mAtLineStart = false;
    }

    void End() {
        if (mCommitted + mWord > 0.f) {
            EndLine(static_cast<uint32_t>(mText.size()));
        }
    }

private:
    bool Overflows() const { return mFormat.mWrapWidth > 0.f && mFormat.mWrapWidth < mCommitted + mPending + mWord; }

    void StartParagraph(uint32_t at) {
        StartLine(at, mFormat.mFirstLineIndent);
        mWord = 0.f;
        mWordChars = 0;
        mAtLineStart = true;
    }

    void StartLine(uint32_t at, float indent) {
        mLineStart = at;
        mIndent = indent;
        mCommitted = indent;
        mPending = 0.f;
        mInBlank = false;
        mHadBlank = false;
        mLineSpaces = 0;
    }

    void AddLine(float width, uint32_t end, uint32_t innerSpaces, bool wrapped) {
        mLines.Add({width, mLineStart, end - mLineStart, innerSpaces, mIndent, wrapped});
    }

    // A newline or the end of the text; trailing blanks belong to no line.
    void EndLine(uint32_t at) {
        if (mInBlank) {
            AddLine(mCommitted, mBlankStart, mLineSpaces - mBlankSpaces, false);
        } else {
            AddLine(mCommitted + mPending + mWord, at, mLineSpaces, false);
        }
    }

    // The next line starts with the current word, which then stands at a line start and loses its kerning.
    void CutBeforeLastBlank() {
        AddLine(mCommitted, mBlankStart, mLineSpaces - mBlankSpaces, true);
        StartLine(mWordStart, 0.f);
        mWord -= mWordKerning;
        mWordKerning = 0.f;
    }

    // A word wider than the line: the line keeps what fits, at least its first character.
    void CutBefore(uint32_t at, float advance, const Glyph& glyph) {
        AddLine(mCommitted + mWord - advance, at, mLineSpaces, true);
        StartLine(at, 0.f);
        mWord = mFormat.mLetterSpacing + glyph.mXAdvance;
        mWordChars = 1;
        mWordStart = at;
        mWordKerning = 0.f;
    }

    std::u16string_view mText;
    const TextFormat& mFormat;
    InlineList<TextLine, 1024>& mLines;

    uint32_t mLineStart = 0;
    float mIndent = 0.f;
    float mCommitted = 0.f;
    float mPending = 0.f;  // the blank run being read
    float mWord = 0.f;
    uint32_t mWordChars = 0;
    uint32_t mWordStart = 0;
    float mWordKerning = 0.f;  // the kerning the word's first character took
    bool mInBlank = false;
    bool mHadBlank = false;  // the line has a blank run it can be cut at
    uint32_t mBlankStart = 0;
    uint32_t mBlankSpaces = 0;
    uint32_t mLineSpaces = 0;
    char16_t mPrevious = 0;
    bool mAtLineStart = true;
};

}  // namespace

void TextLayout::Run(std::u16string_view text, const TextFormat& format, const GlyphMap& glyphs,
                     const Glyph* fallback) {
    mLines.Clear();
    LineBreaker breaker(text, format, mLines);
    for (uint32_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == format.mNewlineChar) {
            breaker.Newline(i);
            continue;
        }
        const Glyph* glyph = Find(glyphs, fallback, c);
        if (glyph == nullptr) {
            continue;
        }
        if (IsBlank(c)) {
            breaker.Blank(i, *glyph);
        } else {
            breaker.Character(i, *glyph);
        }
    }
    breaker.End();

    mBlockWidth = 0.f;
    for (size_t i = 0; i < mLines.Size(); ++i) {
        mBlockWidth = std::max(mBlockWidth, mLines[i].mWidth);
    }
    if (!format.mFitToLines && format.mWrapWidth > 0.f) {
        mBlockWidth = format.mWrapWidth;
    }
    MakeRuns(text, glyphs, fallback);
}

// From the lines, so that every reserved quad is one the draw writes.
void TextLayout::MakeRuns(std::u16string_view text, const GlyphMap& glyphs, const Glyph* fallback) {
    mRuns.Clear();
    for (size_t i = 0; i < mLines.Size(); ++i) {
        const TextLine& line = mLines[i];
        for (uint32_t at = line.mFirst; at < line.mFirst + line.mCount; ++at) {
            const Glyph* glyph = IsBlank(text[at]) ? nullptr : Find(glyphs, fallback, text[at]);
            if (glyph == nullptr) {
                continue;
            }
            if (!mRuns.IsEmpty() && mRuns.Back().mPage == glyph->mPage && mRuns.Back().mGlyphCount < kMaxRunGlyphs) {
                ++mRuns.Back().mGlyphCount;
            } else {
                mRuns.Add({1, glyph->mPage});
            }
        }
    }
}

LinePlacement TextLayout::Place(const TextLine& line, float blockWidth, const TextFormat& format) {
    LinePlacement placement;
    const float room = blockWidth - line.mWidth;
    switch (format.mLineAlignment) {
        case LINE_ALIGN_RIGHT:
            // The line's box, its indent included, ends at the block's right edge.
            placement.mX = room + line.mIndent;
            break;
        case LINE_ALIGN_CENTER:
            placement.mX = std::ceil(room * 0.5f) + line.mIndent;
            break;
        case LINE_ALIGN_JUSTIFY:
            placement.mX = line.mIndent;
            if (line.mWrapped && line.mInnerSpaces > 0) {
                placement.mExtraPerSpace = room / static_cast<float>(line.mInnerSpaces);
            } else if (line.mWrapped && format.mJustifyByChars && line.mCount >= 2) {
                placement.mExtraPerChar = room / static_cast<float>(line.mCount - 1);
            }
            break;
        default:
            placement.mX = line.mIndent;
            break;
    }
    return placement;
}

}  // namespace render
