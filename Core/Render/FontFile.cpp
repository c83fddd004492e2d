/*
 * Parses a bitmap-font XML description into a FontFile, one section at a time, and gives up at the
 * first missing or malformed item. The order of the readers matters: common sizes the page list,
 * pages fills in file names, chars checks its glyphs against those pages, and kernings attach to
 * glyphs already read. The readers look values up through Attributes, which turns a failure into a
 * message in the shared error string and a false that ends the reader's && chain. A failed parse
 * resets the result, so the caller gets no half-filled font.
 */
#include "Core/Render/FontFile.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Path.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace render {

namespace {

using tinyxml2::XMLElement;

// Typed attributes of one element; a missing or malformed one writes why into the error.
class Attributes {
public:
    // The element and the error string are held by reference, and a later failure overwrites an
    // earlier message.
    Attributes(const XMLElement& element, std::string& error) : mElement(element), mError(error) {}

    // An attribute that is present but empty passes.
    bool Text(const char* name, std::string& out) const {
        const char* value = mElement.Attribute(name);
        if (value == nullptr) {
            return Fail(name);
        }
        out = value;
        return true;
    }
    bool Int(const char* name, int& out) const {
        // Fail returns false and runs only when the query did not succeed, so a good value leaves
        // the error alone.
        return mElement.QueryIntAttribute(name, &out) == tinyxml2::XML_SUCCESS || Fail(name);
    }
    bool Bool(const char* name, bool& out) const {
        return mElement.QueryBoolAttribute(name, &out) == tinyxml2::XML_SUCCESS || Fail(name);
    }
    // Finite only, multiplied by the scale.
    bool Float(const char* name, float& out, float scale = 1.f) const {
        // Tests the product and not the value alone, since a finite number can overflow once
        // scaled. On that failure out holds the unscaled value.
        if (mElement.QueryFloatAttribute(name, &out) != tinyxml2::XML_SUCCESS || !std::isfinite(out * scale)) {
            return Fail(name);
        }
        out *= scale;
        return true;
    }
    // A comma-separated list of exactly N numbers.
    template <class T, size_t N>
    bool List(const char* name, std::array<T, N>& out) const {
        std::string text;
        if (!Text(name, text)) {
            return false;
        }
        const char* at = text.data();
        const char* end = text.data() + text.size();
        for (size_t i = 0; i < N; ++i) {
            const auto [next, status] = std::from_chars(at, end, out[i]);
            const bool last = i + 1 == N;
            // A number before the last must be followed directly by a comma, and the last must end
            // the text. For four numbers "1,2,3,4" passes, while "1,2,3", "1,2,3,4,5" and "1,
            // 2,3,4" fail, as from_chars skips no spaces.
            if (status != std::errc() || (last ? next != end : next == end || *next != ',')) {
                return Fail(name);
            }
            at = last ? next : next + 1;
        }
        return true;
    }
    // The attribute must hold that value.
    bool Expect(const char* name, int wanted) const {
        int value = 0;
        if (!Int(name, value)) {
            return false;
        }
        if (value != wanted) {
            mError = Name() + " '" + name + "' is " + std::to_string(value) + ", not " + std::to_string(wanted);
            return false;
        }
        return true;
    }

    bool Fail(const char* name) const {
        mError = Name() + " lacks a valid '" + name + "'";
        return false;
    }

private:
    std::string Name() const { return std::string("'") + mElement.Name() + "'"; }

    const XMLElement& mElement;
    std::string& mError;
};

// Writes the error only when the element is missing, and then returns null.
const XMLElement* Child(const XMLElement& parent, const char* name, std::string& error) {
    const XMLElement* child = parent.FirstChildElement(name);
    if (child == nullptr) {
        error = std::string("no '") + name + "' element";
    }
    return child;
}

bool ReadInfo(const XMLElement& info, float scale, FontFile& out, std::string& error) {
    const Attributes a(info, error);
    bool unicode = false;
    // The second spelling is used when the first is absent, so with neither present the error
    // names the second.
    const char* charset = info.Attribute("charset") != nullptr ? "charset" : "chasrset";
    // Read left to right up to the first failure, so the error names the first bad attribute. Only
    // the size is scaled here.
    if (!(a.Text("face", out.mFace) && a.Float("size", out.mSize, scale) && a.Bool("bold", out.mBold) &&
          a.Bool("italic", out.mItalic) && a.Text(charset, out.mCharset) && a.Bool("unicode", unicode) &&
          a.Float("stretchH", out.mStretchHeight) && a.Bool("smooth", out.mSmooth) && a.Int("aa", out.mAntiAliasing) &&
          a.List("padding", out.mPadding) && a.List("spacing", out.mSpacing) && a.Int("outline", out.mOutline))) {
        return false;
    }
    if (!unicode) {
        error = "not a unicode font";
        return false;
    }
    return true;
}

bool ReadCommon(const XMLElement& common, float scale, FontFile& out, std::string& error) {
    const Attributes a(common, error);
    int pages = 0;
    // The Expect calls admit files with exactly these packing and channel values and refuse
    // others.
    if (!(a.Float("lineHeight", out.mLineHeight, scale) && a.Float("base", out.mBase, scale) &&
          a.Float("scaleW", out.mPageWidth) && a.Float("scaleH", out.mPageHeight) && a.Int("pages", pages) &&
          a.Expect("packed", 0) && a.Expect("alphaChnl", 0) && a.Expect("redChnl", 4) && a.Expect("greenChnl", 4) &&
          a.Expect("blueChnl", 4))) {
        return false;
    }
    // Checked before the count sizes the list, as a negative one would become a huge size_t. Zero
    // is accepted, but then no glyph can name a valid page.
    if (pages < 0 || pages > kMaxFontPages) {
        error = "page count " + std::to_string(pages) + " outside 0.." + std::to_string(kMaxFontPages);
        return false;
    }
    // One empty name per page. A name still empty after ReadPages marks a page that no element
    // described.
    out.mPages.assign(static_cast<size_t>(pages), {});
    return true;
}

bool ReadPages(const XMLElement& pages, FontFile& out, std::string& error) {
    // The id picks the slot, so pages may come in any order and a repeated id replaces the earlier
    // name. A gap is no error until a glyph uses that page.
    for (const XMLElement* page = pages.FirstChildElement("page"); page != nullptr;
         page = page->NextSiblingElement("page")) {
        const Attributes a(*page, error);
        int id = 0;
        std::string file;
        if (!a.Int("id", id) || !a.Text("file", file)) {
            return false;
        }
        if (id < 0 || static_cast<size_t>(id) >= out.mPages.size()) {
            error = "page id " + std::to_string(id) + " beyond the page count";
            return false;
        }
        // Slashes are unified before the check, because IsPathInsideFolder splits at forward
        // slashes only.
        base::WString path = base::ToForwardSlashes(base::ToWideString(file));
        if (!IsPathInsideFolder(path)) {
            error = "page file '" + file + "' leads outside the font's folder";
            return false;
        }
        out.mPages[static_cast<size_t>(id)] = std::move(path);
    }
    return true;
}

bool ReadChars(const XMLElement& chars, float scale, FontFile& out, std::string& error) {
    for (const XMLElement* element = chars.FirstChildElement("char"); element != nullptr;
         element = element->NextSiblingElement("char")) {
        const Attributes a(*element, error);
        int id = 0;
        Glyph glyph;
        if (!(a.Int("id", id) && a.Float("x", glyph.mX, scale) && a.Float("y", glyph.mY, scale) &&
              a.Float("width", glyph.mWidth, scale) && a.Float("height", glyph.mHeight, scale) &&
              a.Float("xoffset", glyph.mXOffset, scale) && a.Float("yoffset", glyph.mYOffset, scale) &&
              a.Float("xadvance", glyph.mXAdvance, scale) && a.Int("page", glyph.mPage) &&
              a.Int("chnl", glyph.mChannel))) {
            return false;
        }
        // A page that no element named would be drawn from an empty image.
        if (glyph.mPage < 0 || static_cast<size_t>(glyph.mPage) >= out.mPages.size() ||
            out.mPages[static_cast<size_t>(glyph.mPage)].empty()) {
            error = "char " + std::to_string(id) + " is on page " + std::to_string(glyph.mPage) + ", which has no file";
            return false;
        }
        // Stored only after every check has passed; a repeated id replaces the earlier glyph.
        out.mGlyphs[static_cast<char16_t>(id)] = std::move(glyph);
    }
    return true;
}

bool ReadKernings(const XMLElement& kernings, float scale, FontFile& out, std::string& error) {
    for (const XMLElement* kerning = kernings.FirstChildElement("kerning"); kerning != nullptr;
         kerning = kerning->NextSiblingElement("kerning")) {
        const Attributes a(*kerning, error);
        int first = 0;
        int second = 0;
        float amount = 0.f;
        if (!a.Int("first", first) || !a.Int("second", second) || !a.Float("amount", amount, scale)) {
            return false;
        }
        // A pair is kept on its second glyph under the first character: A then V with -2 is stored
        // in V's kernings under A. Only the second character needs a glyph.
        const auto glyph = out.mGlyphs.find(static_cast<char16_t>(second));
        if (glyph == out.mGlyphs.end()) {
            error = "kerning pair for char " + std::to_string(second) + ", which has no glyph";
            return false;
        }
        glyph->second.mKernings[static_cast<char16_t>(first)] = amount;
    }
    return true;
}

}  // namespace

QVResultEnum ReadFontFile(std::string_view text, float scale, FontFile& out, std::string& error) {
    // Glyphs are added to what is already there, so leftovers of an earlier read must go first.
    out = FontFile();
    tinyxml2::XMLDocument document;
    // The length is passed because a string_view need not end in a null.
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        error = std::string("not XML: ") + document.ErrorStr();
        return QV_FAIL;
    }
    const XMLElement* font = document.FirstChildElement("font");
    if (font == nullptr) {
        error = "no 'font' element";
        return QV_FAIL;
    }
    // Each lookup runs only if the one before it succeeded, so the error keeps the first missing
    // name. A non-null chars therefore proves that info, common and pages exist too, and the chain
    // below tests it alone before dereferencing them.
    const XMLElement* info = Child(*font, "info", error);
    const XMLElement* common = info != nullptr ? Child(*font, "common", error) : nullptr;
    const XMLElement* pages = common != nullptr ? Child(*font, "pages", error) : nullptr;
    const XMLElement* chars = pages != nullptr ? Child(*font, "chars", error) : nullptr;
    // Optional, so it is looked up without Child and its absence leaves no error.
    const XMLElement* kernings = font->FirstChildElement("kernings");
    const bool read = chars != nullptr && ReadInfo(*info, scale, out, error) &&
                      ReadCommon(*common, scale, out, error) && ReadPages(*pages, out, error) &&
                      ReadChars(*chars, scale, out, error) &&
                      (kernings == nullptr || ReadKernings(*kernings, scale, out, error));
    if (!read) {
        out = FontFile();
        return QV_FAIL;
    }
    return QV_OK;
}

bool IsPathInsideFolder(const base::WString& path) {
    // A colon is refused anywhere in the path, not just after a drive letter.
    if (path.empty() || path.front() == u'/' || path.find(u':') != base::WString::npos) {
        return false;
    }
    size_t start = 0;
    // The bound includes the size itself so that a trailing slash is caught: "a/" has size 2, the
    // second round starts at 2 and finds an empty part. For "a/b" the start ends at 4, past the
    // size of 3, and the loop stops.
    while (start <= path.size()) {
        // With no slash left, find returns npos, the largest value, and min turns it into the end
        // of the path.
        const size_t end = std::min(path.find(u'/', start), path.size());
        const std::u16string_view part(path.data() + start, end - start);
        // Only a whole part equal to ".." is refused; a name such as "a..b" passes. Empty parts
        // also cover doubled slashes.
        if (part.empty() || part == u"..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace render
