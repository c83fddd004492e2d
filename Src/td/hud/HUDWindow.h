#pragma once

#include "Core/Base/WideString.h"
#include "Core/Math/Point2.h"
#include "Core/Resource/ResourcePtr.h"
#include "td/sprites/TDFrameEntry.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace file {
class ImageContainer;
}
namespace render {
class Font;
class Graphics;
}  // namespace render

// The fonts of the root board that windows write with: every text in the body font, the texts "caption"
// and "levelResult" in the caption font.
struct HUDFonts {
    resource::ResourcePtr body;
    resource::ResourcePtr caption;
};

// The base of every screen, dialog and overlay: a plain object the HUD keeps on its stack. Its look comes
// from a layered document whose root layers are pictures, whose "button" folder holds buttons and whose
// "text" folder holds the rectangles texts are written into. A click answers the name of the button hit.
class HUDWindow {
public:
    explicit HUDWindow(const HUDFonts& fonts);
    // Builds the frames of the layout and lets the document go.
    HUDWindow(const HUDFonts& fonts, const base::WString& layoutPath);
    virtual ~HUDWindow();

    // Pictures, then buttons, then texts.
    virtual void draw(render::Graphics& graphics);
    virtual void update(float dt);
    // Rebuilds what the window shows after a change made elsewhere.
    virtual void refresh() {}
    // Just before the HUD deletes a window that cleared its alive flag.
    virtual void onClosed() {}
    virtual void onMouseMove(int x, int y);
    virtual void onMouseUp(int /*x*/, int /*y*/) {}
    virtual void onMouseDown(int /*x*/, int /*y*/) {}
    virtual void onMouseWheel(int /*delta*/) {}
    virtual void onChar(int /*character*/) {}
    virtual void onKeyDown(int /*key*/) {}
    // The index of the first button whose rectangle holds the point, edges included, shown or not; -1.
    virtual int hitTest(int x, int y);
    // The name of the first shown button whose rectangle holds the point, with the "simple" sound; empty
    // and silent when none is hit.
    virtual base::WString onClick(int x, int y);

    // Opens the document and builds its frames; the document stays in `layout` for the caller. A path that
    // names no document leaves the window without frames.
    void loadLayout(const base::WString& path);
    // The parts of loadLayout for screens that build their buttons themselves: the document into `layout`
    // (false, logged, when the path names none), its root pictures, its text rectangles, the pictures'
    // order.
    bool openLayout(const base::WString& path);
    void readImages();
    // The rectangles of the open layout's "text" folder.
    void readTextRects();
    // Pictures in the order of their layers.
    void sortImages();
    // Replaces the text of that name, or appends it; the rectangle need not exist.
    void setText(const base::WString& name, const base::WString& text);
    TDButtonFrame* findButton(const base::WString& name) const;
    // Every picture of that name; buttons are left alone.
    void setLayerVisible(const base::WString& name, bool visible);
    void setFont(resource::ResourcePtr newFont) { font = std::move(newFont); }

    void drawImages(render::Graphics& graphics);
    // A picture at its place slid by the offset, zoomed with the window, whether it is shown or not.
    void drawImage(render::Graphics& graphics, const TDFrameEntry& frame) const;
    void drawButtons(render::Graphics& graphics);
    void drawTexts(render::Graphics& graphics);
    void drawText(render::Graphics& graphics, const base::WString& name, const base::WString& text);

    int drawLayer = 0;
    std::unique_ptr<file::ImageContainer> layout;
    std::vector<std::unique_ptr<TDButtonFrame>> buttons;
    std::map<base::WString, std::unique_ptr<TDFrameEntry>> textRects;
    std::vector<std::unique_ptr<TDFrameEntry>> images;
    std::vector<std::pair<base::WString, base::WString>> texts;
    resource::ResourcePtr font;
    float time = 0.0f;
    math::Point2 offset;
    float scale = 1.0f;
    math::Point2 cursor;
    bool alive = true;
    int state = 0;

private:
    resource::ResourcePtr mCaptionFont;
};

// The name a layout gives a layer: its last path component, cut at its last "." when that comes after the
// first character.
base::WString layoutShortName(const base::WString& layerPath);
// A rectangle-only frame of that layer (no picture), named by its short name; null without such a layer.
std::unique_ptr<TDFrameEntry> createLayerRect(const file::ImageContainer& container, const base::WString& layerPath);
// A button of that layer with its picture, named by its short name; null without such a layer.
std::unique_ptr<TDButtonFrame> createButtonFrame(file::ImageContainer& container, const base::WString& layerPath);
