/*
 * Turns a layered image document into pictures, buttons and text rectangles, then draws and
 * hit-tests from those lists. loadLayout has to open the document first, because the readers use
 * `layout` without checking it, and it sorts the pictures once they are read. Texts are stored
 * apart from their rectangles and matched by name only when drawn, so either may be set first. Hit
 * tests compare the point with the frames' own coordinates and leave the window's zoom out.
 */
#include "td/hud/HUDWindow.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Math/Transform2D.h"
#include "Core/Render/DrawImageParam.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "td/SoundTags.h"

#include <algorithm>

namespace {

// Windows zoom about the design origin.
const math::Point2 kZoomCentre{0.0f, 0.0f};

// A point at (x, y) of the window, zoomed about the zoom centre.
math::Transform2D zoomed(float x, float y, float scale) {
    // The zoom comes after the placement, so distances shrink along with sizes: a picture at (100,
    // 50) with scale 0.5 lands at (50, 25), half as large. The two shifts by the centre add
    // nothing while it is the origin.
    math::Transform2D transform;
    transform.Translate(x - kZoomCentre.x, y - kZoomCentre.y);
    transform.Scale(scale, scale);
    transform.Translate(kZoomCentre.x, kZoomCentre.y);
    return transform;
}

bool contains(const TDFrameEntry& frame, int px, int py) {
    const auto x = static_cast<float>(px);
    const auto y = static_cast<float>(py);
    // Both edges count, so frames that touch share their border, and the callers' list order
    // decides which one answers.
    return x >= frame.x && x <= frame.x + frame.width && y >= frame.y && y <= frame.y + frame.height;
}

bool isCaption(const base::WString& name) {
    return name == u"caption" || name == u"levelResult";
}

}  // namespace

base::WString layoutShortName(const base::WString& layerPath) {
    const size_t slash = layerPath.find_last_of(u"/\\");
    base::WString name = slash == base::WString::npos ? layerPath : layerPath.substr(slash + 1);
    const size_t dot = name.rfind(u'.');
    // "button/play.v2.png" becomes "play.v2", since only the last dot cuts. A name such as ".png"
    // is kept whole, because cutting there would leave nothing.
    if (dot != base::WString::npos && dot > 0) {
        name.erase(dot);
    }
    return name;
}

std::unique_ptr<TDFrameEntry> createLayerRect(const file::ImageContainer& container, const base::WString& layerPath) {
    const base::ImageInfo* layer = findPsdLayer(container, layerPath);
    if (layer == nullptr) {
        return nullptr;
    }
    // The colour is not set here, so drawText writes with the default colour of a new frame unless
    // someone changes it.
    auto rect = std::make_unique<TDFrameEntry>();
    rect->name = layoutShortName(layerPath);
    rect->x = layer->mRect.x;
    rect->y = layer->mRect.y;
    rect->width = layer->mRect.w;
    rect->height = layer->mRect.h;
    return rect;
}

std::unique_ptr<TDButtonFrame> createButtonFrame(file::ImageContainer& container, const base::WString& layerPath) {
    auto frame = TDFrameEntry::createFromPsdLayer(container, layerPath);
    if (frame == nullptr) {
        return nullptr;
    }
    // The button starts as a copy of the frame, and the frame itself goes away on return. Buttons
    // keep the order in which they are read; sortImages orders the pictures alone.
    auto button = std::make_unique<TDButtonFrame>(*frame);
    button->name = layoutShortName(layerPath);
    button->layerIndex = 0;
    return button;
}

HUDWindow::HUDWindow(const HUDFonts& fonts) : font(fonts.body), mCaptionFont(fonts.caption) {}

HUDWindow::HUDWindow(const HUDFonts& fonts, const base::WString& layoutPath) : HUDWindow(fonts) {
    loadLayout(layoutPath);
    time = 0.0f;
    state = 0;
    offset = {};
    scale = 1.0f;
    // From here `layout` is null, so a subclass built this way must call openLayout again before
    // it uses any of the readers.
    layout.reset();
}

HUDWindow::~HUDWindow() = default;

void HUDWindow::loadLayout(const base::WString& path) {
    // The readers below dereference `layout`, so a failed open has to stop here. Nothing is
    // cleared on success: a second load appends its pictures and buttons to those already there.
    if (!openLayout(path)) {
        return;
    }
    readImages();
    std::vector<base::WString> names;
    layout->ListFiles(u"button", true, names, false);
    for (const base::WString& name : names) {
        if (auto button = createButtonFrame(*layout, name)) {
            buttons.push_back(std::move(button));
        }
    }
    readTextRects();
    sortImages();
}

bool HUDWindow::openLayout(const base::WString& path) {
    layout = file::FileManager::GetInstance()->OpenImageContainer(path);
    if (layout == nullptr) {
        QV_LOG(u"screens: no layout '%s'\n", path);
        return false;
    }
    return true;
}

void HUDWindow::readImages() {
    std::vector<base::WString> names;
    layout->ListFiles(u"", false, names, false);
    for (const base::WString& name : names) {
        if (auto frame = TDFrameEntry::createFromPsdLayer(*layout, name)) {
            images.push_back(std::move(frame));
        }
    }
}

void HUDWindow::readTextRects() {
    std::vector<base::WString> names;
    layout->ListFiles(u"text", false, names, false);
    for (const base::WString& name : names) {
        if (auto rect = createLayerRect(*layout, name)) {
            base::WString key = rect->name;
            // Two layers with the same short name, such as "title.a" and "title.b", share one key,
            // and the one read later replaces the rectangle.
            textRects[key] = std::move(rect);
        }
    }
}

void HUDWindow::sortImages() {
    // drawImages goes from the front of the list, so the lowest index ends up underneath. The
    // stable sort keeps pictures of equal index in the order they were added; pictures added later
    // need another sort.
    std::stable_sort(images.begin(), images.end(),
                     [](const auto& a, const auto& b) { return a->layerIndex < b->layerIndex; });
}

void HUDWindow::draw(render::Graphics& graphics) {
    drawImages(graphics);
    drawButtons(graphics);
    drawTexts(graphics);
}

void HUDWindow::update(float dt) {
    time += dt;
    for (const auto& button : buttons) {
        button->update(dt);
    }
}

void HUDWindow::onMouseMove(int x, int y) {
    cursor = {static_cast<float>(x), static_cast<float>(y)};
    for (const auto& button : buttons) {
        button->onMouseMove(x, y);
    }
}

int HUDWindow::hitTest(int x, int y) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        // `visible` is not checked, unlike in onClick, so the index may belong to a hidden button
        // and the caller has to look.
        if (contains(*buttons[i], x, y)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

base::WString HUDWindow::onClick(int x, int y) {
    for (const auto& button : buttons) {
        if (button->visible && contains(*button, x, y)) {
            vx::SoundTags::instance()->play(u"simple");
            return button->name;
        }
    }
    return {};
}

void HUDWindow::setText(const base::WString& name, const base::WString& text) {
    // The list is searched from the front instead of being keyed, which keeps the order in which
    // names were first set. That is also the drawing order, and a replaced text keeps its place.
    const auto found = std::find_if(texts.begin(), texts.end(), [&](const auto& pair) { return pair.first == name; });
    if (found != texts.end()) {
        found->second = text;
    } else {
        texts.emplace_back(name, text);
    }
}

TDButtonFrame* HUDWindow::findButton(const base::WString& name) const {
    const auto found =
        std::find_if(buttons.begin(), buttons.end(), [&](const auto& button) { return button->name == name; });
    // The window keeps ownership: the pointer is good only while the button stays in `buttons`. Of
    // several with one name the first is returned, and null when there is none.
    return found != buttons.end() ? found->get() : nullptr;
}

void HUDWindow::setLayerVisible(const base::WString& name, bool visible) {
    for (const auto& image : images) {
        if (image->name == name) {
            image->visible = visible;
        }
    }
}

void HUDWindow::drawImages(render::Graphics& graphics) {
    for (const auto& frame : images) {
        if (frame->visible) {
            drawImage(graphics, *frame);
        }
    }
}

void HUDWindow::drawImage(render::Graphics& graphics, const TDFrameEntry& frame) const {
    if (!frame.image.IsEmpty()) {
        graphics.DrawImage(frame.image).Transform(zoomed(frame.x + offset.x, frame.y + offset.y, scale));
    }
}

void HUDWindow::drawButtons(render::Graphics& graphics) {
    for (const auto& button : buttons) {
        if (button->visible) {
            button->draw(graphics, scale, kZoomCentre);
        }
    }
    // Puts the colour back to opaque white, so a colour set by a button does not tint what is
    // drawn next.
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

void HUDWindow::drawTexts(render::Graphics& graphics) {
    for (const auto& [name, text] : texts) {
        drawText(graphics, name, text);
    }
}

void HUDWindow::drawText(render::Graphics& graphics, const base::WString& name, const base::WString& text) {
    // When the chosen font cannot be had, the one set before stays in use. The choice comes before
    // the rectangle is looked up, so even a text that is not drawn can change the current font.
    if (auto* chosen = (isCaption(name) ? mCaptionFont : font).As<render::Font>()) {
        graphics.SetFont(chosen);
    }
    const auto found = textRects.find(name);
    if (found == textRects.end()) {
        return;
    }
    const TDFrameEntry& rect = *found->second;
    graphics.SetColor(rect.color);
    // Lines wrap at the rectangle's unscaled width and the zoom is applied afterwards, so the line
    // breaks stay the same while a window grows or shrinks.
    auto draw = graphics.DrawTextWrapped(text, rect.width, 0.0f, render::LINE_ALIGN_CENTER, true);
    draw->mHAlign = render::ALIGN_CENTER;
    draw->mVAlign = render::ALIGN_CENTER;
    draw.Transform(zoomed(rect.centerX() + offset.x, rect.centerY() + offset.y, scale));
}
