#pragma once

#include "Core/Render/Glyph.h"
#include "Core/Render/TextFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace render {

// Up to N records in place and the rest in a list that keeps its room: laying out again never allocates once
// the longest text was seen.
template <class T, size_t N>
class InlineList {
public:
    void Clear() {
        mSize = 0;
        mMore.clear();
    }
    void Add(const T& item) {
        if (mSize < N) {
            mFixed[mSize] = item;
        } else {
            mMore.push_back(item);
        }
        ++mSize;
    }
    T& Back() { return mSize <= N ? mFixed[mSize - 1] : mMore.back(); }
    size_t Size() const { return mSize; }
    bool IsEmpty() const { return mSize == 0; }
    const T& operator[](size_t index) const { return index < N ? mFixed[index] : mMore[index - N]; }

private:
    std::array<T, N> mFixed;
    std::vector<T> mMore;
    size_t mSize = 0;
};

// One laid-out line: characters [mFirst, mFirst + mCount) of the text.
struct TextLine {
    float mWidth;  // including the indent
    uint32_t mFirst;
    uint32_t mCount;
    uint32_t mInnerSpaces;  // blanks inside the line, which a justified line widens
    float mIndent;
    bool mWrapped;  // ended by wrapping, not by a newline or the end of the text
};

// Consecutive drawn glyphs on one page: one batch of quads.
struct PageRun {
    uint32_t mGlyphCount;
    int mPage;
};

// Where a line's pen starts and what justification adds after each blank or glyph.
struct LinePlacement {
    float mX = 0.f;
    float mExtraPerSpace = 0.f;
    float mExtraPerChar = 0.f;
};

// A text laid out into lines and page runs. Advances are letter spacing + x advance + the glyph's kerning for
// the previous laid-out character; the first character of a line takes no kerning, in measuring and in drawing
// alike, since what precedes it lies on another line or is the break itself. Characters with neither a glyph
// nor a fallback take no room and leave the previous character as it was.
class TextLayout {
public:
    // A batch's 6 indices per glyph fit one growth buffer of the 16-bit index cache; longer runs are split.
    static constexpr uint32_t kMaxRunGlyphs = 170;

    void Run(std::u16string_view text, const TextFormat& format, const GlyphMap& glyphs, const Glyph* fallback);

    const InlineList<TextLine, 1024>& GetLines() const { return mLines; }
    const InlineList<PageRun, 256>& GetRuns() const { return mRuns; }
    // The block: as wide as its widest line, or the wrap width when fitting to lines is off.
    float GetBlockWidth() const { return mBlockWidth; }

    // Where the line starts in a block of that width.
    static LinePlacement Place(const TextLine& line, float blockWidth, const TextFormat& format);
    // The glyph drawn for c: its own, else the fallback; null for neither.
    static const Glyph* Find(const GlyphMap& glyphs, const Glyph* fallback, char16_t c) {
        const auto found = glyphs.find(c);
        return found != glyphs.end() ? &found->second : fallback;
    }
    static bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
    static float Kerning(const Glyph& glyph, char16_t previous) {
        if (glyph.mKernings.empty()) {
            return 0.f;
        }
        const auto found = glyph.mKernings.find(previous);
        return found != glyph.mKernings.end() ? found->second : 0.f;
    }

    // Calls fn(glyph, pen x) for every glyph the line draws, blanks excluded, in text order.
    template <class Fn>
    static void ForEachGlyph(std::u16string_view text, const TextLine& line, const LinePlacement& placement,
                             const TextFormat& format, const GlyphMap& glyphs, const Glyph* fallback, Fn fn) {
        float pen = placement.mX;
        char16_t previous = 0;
        bool first = true;
        for (uint32_t i = line.mFirst; i < line.mFirst + line.mCount; ++i) {
            const char16_t c = text[i];
            const Glyph* glyph = Find(glyphs, fallback, c);
            if (glyph == nullptr) {
                continue;
            }
            if (IsBlank(c)) {
                pen += glyph->mXAdvance + format.mLetterSpacing + placement.mExtraPerSpace;
            } else {
                pen += first ? 0.f : Kerning(*glyph, previous);
                fn(*glyph, pen);
                pen += glyph->mXAdvance + format.mLetterSpacing + placement.mExtraPerChar;
            }
            previous = c;
            first = false;
        }
    }

private:
    void MakeRuns(std::u16string_view text, const GlyphMap& glyphs, const Glyph* fallback);

    InlineList<TextLine, 1024> mLines;
    InlineList<PageRun, 256> mRuns;
    float mBlockWidth = 0.f;
};

}  // namespace render
