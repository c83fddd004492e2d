// ".fnt" text from arbitrary bytes: a font that reads keeps its pages inside its folder and its glyphs on named
// pages, and laying a text out in it stays within the text.
#include "Core/Render/FontFile.h"
#include "Core/Render/TextLayout.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A refused input ends the run at once; the checks below hold only for a font that ReadFontFile
// accepted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    render::FontFile font;
    std::string error;
    if (render::ReadFontFile(std::string_view(reinterpret_cast<const char*>(data), size), 1.f, font, error) != QV_OK) {
        return 0;
    }
    for (const base::WString& page : font.mPages) {
        // An empty name passes here, since a page may lack one; the glyph loop below then traps if
        // a glyph refers to such a page.
        if (!page.empty() && !render::IsPathInsideFolder(page)) {
            __builtin_trap();
        }
    }
    for (const auto& [c, glyph] : font.mGlyphs) {
        // The sign is tested before the cast, which would turn -1 into a huge index, and the range
        // before mPages is indexed.
        if (glyph.mPage < 0 || static_cast<size_t>(glyph.mPage) >= font.mPages.size() ||
            font.mPages[static_cast<size_t>(glyph.mPage)].empty()) {
            __builtin_trap();
        }
    }
    const std::u16string text = u"AV Ta, to\tthe  end!\nЖук «ёж» — ok… x";
    render::TextFormat format;
    format.mWrapWidth = 40;
    format.mFallbackChar = u'?';
    render::TextLayout layout;
    const auto fallback = font.mGlyphs.find(u'?');
    // The fallback points into font.mGlyphs, or is null when the font has no '?', so both cases
    // get laid out.
    layout.Run(text, format, font.mGlyphs, fallback != font.mGlyphs.end() ? &fallback->second : nullptr);
    size_t glyphs = 0;
    for (size_t i = 0; i < layout.GetRuns().Size(); ++i) {
        glyphs += layout.GetRuns()[i].mGlyphCount;
    }
    for (size_t i = 0; i < layout.GetLines().Size(); ++i) {
        const render::TextLine& line = layout.GetLines()[i];
        if (line.mFirst + line.mCount > text.size()) {
            __builtin_trap();
        }
    }
    // Breaks can make one line more than there are characters: two newlines alone separate three
    // lines.
    if (glyphs > text.size() || layout.GetLines().Size() > text.size() + 1) {
        __builtin_trap();
    }
    return 0;
}
