#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/WideString.h"
#include "Core/Render/Glyph.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace render {

// What a ".fnt" file says: the XML bitmap-font description of a font's metrics, pages and glyphs.
struct FontFile {
    // info
    std::string mFace;
    bool mBold = false;
    bool mItalic = false;
    std::string mCharset;
    float mStretchHeight = 0.f;
    bool mSmooth = false;
    int mAntiAliasing = 0;
    std::array<int, 4> mPadding{};
    std::array<float, 2> mSpacing{};
    int mOutline = 0;
    float mSize = 0.f;
    // common
    float mLineHeight = 0.f;
    float mBase = 0.f;
    float mPageWidth = 0.f;
    float mPageHeight = 0.f;
    // Page file names by page id, relative to the font's folder; empty where no page element names one.
    std::vector<base::WString> mPages;
    GlyphMap mGlyphs;
};

// The most pages a font may declare.
inline constexpr int kMaxFontPages = 256;

// Parses the text of a ".fnt" file, sizes and positions multiplied by the scale. Every required element and
// attribute must be there; a glyph must name a page that a page element names, a kerning pair a glyph that
// exists, and a page file must stay inside the font's folder. On failure, error says why.
QVResultEnum ReadFontFile(std::string_view text, float scale, FontFile& out, std::string& error);

// A relative path that stays below its folder: no root, no drive, no "..", no empty name.
bool IsPathInsideFolder(const base::WString& path);

}  // namespace render
