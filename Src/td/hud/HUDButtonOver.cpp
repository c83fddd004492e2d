/*
 * Builds a screen button from the layers of a layout and runs it. The mouse handlers set the
 * hovered and pressed flags; update eases the hover scale from the first, and the second picks the
 * frame used for both drawing and hit testing. Both frames copy the rectangle of the "pos" layer,
 * so a press changes the picture but not the clickable area.
 */
#include "td/hud/HUDButtonOver.h"

#include "Core/Base/ImageInfo.h"
#include "Core/Base/Log.h"
#include "Core/Base/TextHelpers.h"
#include "Core/Math/Transform2D.h"
#include "Core/Render/DrawImageParam.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "td/hud/HUDWindow.h"

namespace {

constexpr float kShrinkRate = 0.5f;
constexpr float kGrowRate = 1.0f;

// The frame's picture from that layer of the layout, over the rectangle the frame already has.
std::unique_ptr<TDFrameEntry> pictureFrame(file::ImageContainer& layout, const base::WString& layerPath,
                                           const TDFrameEntry& placement) {
    auto frame = std::make_unique<TDFrameEntry>(placement);
    frame->name = layoutShortName(layerPath);
    // A missing layer still yields a frame, with an empty image: currentFrame dereferences its
    // pointer unchecked, and draw skips an empty image.
    if (findPsdLayer(layout, layerPath) == nullptr) {
        QV_LOG(u"buttons: no picture layer '%s'\n", layerPath);
        return frame;
    }
    frame->image = loadPsdLayerImage(layout, layerPath);
    return frame;
}

// Scaled about its own centre, then moved there.
math::Transform2D centredAt(float x, float y, float scale) {
    math::Transform2D transform;
    transform.Scale(scale, scale);
    transform.Translate(x, y);
    return transform;
}

}  // namespace

HUDButtonSpec splitButtonSpec(base::WString spec) {
    trimSpaces(spec);
    const size_t first = spec.find(u'_');
    if (first == base::WString::npos) {
        return {spec, {}};
    }
    const size_t second = spec.find(u'_', first + 1);
    // The name ends at a second "_". In "play_start_2" the marks are at 4 and 10, so the length is
    // 10 - 4 - 1 = 5: prefix "play", name "start". Without a second mark the name takes the rest.
    const size_t nameLength = second == base::WString::npos ? base::WString::npos : second - first - 1;
    return {spec.substr(0, first), spec.substr(first + 1, nameLength)};
}

HUDButtonOver::HUDButtonOver(file::ImageContainer& layout, const base::WString& spec) {
    const HUDButtonSpec parts = splitButtonSpec(spec);
    name = parts.name;
    // The folder uses the spec exactly as given, with its blanks and any part after a second "_",
    // while the pictures use the trimmed prefix. Buttons with the same prefix thus share pictures
    // but keep their own places.
    const base::WString folder = u"button/" + spec;
    TDFrameEntry placement;
    if (const base::ImageInfo* pos = findPsdLayer(layout, folder + u"/pos")) {
        placement.x = pos->mRect.x;
        placement.y = pos->mRect.y;
        placement.width = pos->mRect.w;
        placement.height = pos->mRect.h;
    } else {
        QV_LOG(u"buttons: no layer '%s/pos' to place the button; it stays hidden\n", base::MakeLogStyle(u"error"),
               folder);
        visible = false;
    }
    if (const base::ImageInfo* rect = findPsdLayer(layout, folder + u"/label")) {
        hasLabel = true;
        labelX = rect->mRect.x;
        labelY = rect->mRect.y;
        labelWidth = rect->mRect.w;
        labelHeight = rect->mRect.h;
    }
    normalFrame = pictureFrame(layout, u"button/" + parts.prefix + u"_normal", placement);
    pressedFrame = pictureFrame(layout, u"button/" + parts.prefix + u"_over", placement);
}

HUDButtonOver::~HUDButtonOver() = default;

void HUDButtonOver::draw(render::Graphics& graphics) {
    if (!visible) {
        return;
    }
    const TDFrameEntry& frame = currentFrame();
    if (!frame.image.IsEmpty()) {
        auto picture = graphics.DrawImage(frame.image);
        picture->mHAlign = render::ALIGN_CENTER;
        picture->mVAlign = render::ALIGN_CENTER;
        picture.Transform(centredAt(frame.centerX() + offset, frame.centerY(), hoverScale));
    }
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    graphics.SetFont(labelFont.As<render::Font>());
    if (hasLabel && !label.empty()) {
        auto text = graphics.DrawText(label);
        text->mHAlign = render::ALIGN_CENTER;
        text->mVAlign = render::ALIGN_CENTER;
        // The label scales about the middle of its rectangle: at x 100, width 40 and offset 10 its
        // centre stays at 130 for any hover scale.
        text.Transform(centredAt(labelX + labelWidth / 2.0f + offset, labelY + labelHeight / 2.0f, hoverScale));
    }
}

void HUDButtonOver::update(float dt) {
    time += dt;
    hoverScale = easeHoverScale(hoverScale, hovered != 0, dt, kShrinkRate, kGrowRate);
}

bool HUDButtonOver::hitTest(int x, int y) {
    if (!visible) {
        return false;
    }
    const TDFrameEntry& frame = currentFrame();
    const auto px = static_cast<float>(x);
    const auto py = static_cast<float>(y);
    const float left = frame.x + offset;
    // The hover scale is left out on purpose of a steady area: the edge does not move as the
    // button grows. With x 100, width 50 and offset 20, hits run from 120 to 170.
    return px >= left && px <= left + frame.width && py >= frame.y && py <= frame.y + frame.height;
}

void HUDButtonOver::onMouseDown(int x, int y) {
    // A press elsewhere clears the flag, so a press always leaves the state matching its own
    // point.
    state = hitTest(x, y) ? 1 : 0;
}

void HUDButtonOver::onMouseUp(int /*x*/, int /*y*/) {
    state = 0;
}

void HUDButtonOver::onMouseMove(int x, int y) {
    hovered = hitTest(x, y) ? 1 : 0;
}
