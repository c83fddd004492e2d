#pragma once

#include "Core/Base/Stream.h"
#include "Core/Render/Font.h"
#include "Core/Render/FontFile.h"
#include "Core/Render/GraphicsFriend.h"
#include "Core/Render/Image.h"
#include "Core/Render/TextLayout.h"

#include <vector>

namespace render {

class Render;

// A bitmap font: a ".fnt" description and its page textures. Texts are laid out into lines and drawn as one
// batch of quads per run of glyphs on the same page.
class BMFont : public Font, public GraphicsFriend {
public:
    // Fonts are drawn at their own size.
    static constexpr float kTextScale = 1.f;

    // Loads the pages; set before Load.
    void SetRender(Render* render) { mRender = render; }

    // Reads a ".fnt" file and loads its pages from the folder of the font's name; on failure the font holds
    // nothing and the reason is logged.
    QVResultEnum Parse(base::Stream& stream);

    QVResultEnum Draw(Graphics* graphics, const DrawParam& sink, std::u16string_view text, const TextFormat& format,
                      math::Point2* outSize) override;
    bool HasChar(char16_t c) const override { return mFile.mGlyphs.contains(c); }

    const FontFile& GetFile() const { return mFile; }
    const std::vector<Image>& GetPages() const { return mPages; }
    // The layout of the last text drawn or measured.
    const TextLayout& GetLayout() const { return mLayout; }

protected:
    // The font's name + ".fnt" through the file manager.
    QVResultEnum DoLoad() override;
    QVResultEnum DoUnLoad() override;

private:
    QVResultEnum Fail(const std::string& reason);
    QVResultEnum LoadPages();

    Render* mRender = nullptr;
    FontFile mFile;
    std::vector<Image> mPages;  // by page id
    float mStartY = 0.f;        // the first line's top
    TextLayout mLayout;
};

}  // namespace render
