/*
 * Measures distances along the level's links and paints the roads. Both jobs use one walker that
 * samples a link's curve in small steps of t. The brush is stamped along each link into an
 * off-screen picture by renderRoadLayer, and drawRoadLayer then shows that picture with a pulsing
 * tint. Until the picture has been made, drawRoadLayer draws nothing.
 */
#include "Core/Base/Log.h"
#include "Core/Math/Transform3D.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Render.h"
#include "Core/Render/RenderTarget.h"
#include "td/data/TDBezier.h"
#include "td/Game.h"
#include "td/sprites/TDResources.h"
#include "td/TDMap.h"

#include <cmath>
#include <optional>

namespace {

constexpr float kStampSpacing = 25.0f;
// A step in t, not in length: finer steps overshoot the distance less but sample the curve more
// often, up to about 1000 times for a whole one.
constexpr float kWalkStep = 0.001f;

math::Point2 curveNormal(const TDCurve& curve, float t) {
    // Past the end, the direction is still measured from t = 1 to 1.01.
    t = std::min(t, 1.0f);
    const math::Point2 a = curve.point(t);
    const math::Point2 b = curve.point(t + 0.01f);
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::hypot(dx, dy);
    // Avoids a division by zero; the zero normal then puts the lane on the centre line.
    if (length == 0.0f) {
        return {};
    }
    return {-dy / length, dx / length};
}

math::Point2 lanePoint(const TDCurve& curve, float t, float lane) {
    const math::Point2 p = curve.point(t);
    const math::Point2 n = curveNormal(curve, t);
    return {p.x + lane * n.x, p.y + lane * n.y};
}

// Walks the lane's own line rather than the centre line, so the same distance takes less t on the
// outside of a bend than on the inside. The result is the first sample at or beyond the distance,
// or exactly 1 when the curve ends first.
float advanceOnCurve(const TDCurve& curve, float t, float distance, float lane) {
    if (distance <= 0.0f) {
        return t;
    }
    float walked = 0.0f;
    math::Point2 previous = lanePoint(curve, t, lane);
    while (true) {
        t += kWalkStep;
        if (t > 1.0f) {
            return 1.0f;
        }
        const math::Point2 p = lanePoint(curve, t, lane);
        walked += std::hypot(p.x - previous.x, p.y - previous.y);
        if (walked >= distance) {
            return t;
        }
        previous = p;
    }
}

}  // namespace

math::Point2 TDMap::linkNormal(const TDLink& link, float t) const {
    const std::optional<TDCurve> curve = mLevelData.linkCurve(link);
    return curve ? curveNormal(*curve, t) : math::Point2{};
}

float TDMap::advanceOnLink(const TDLink& link, float t, float distance, float lane) const {
    const std::optional<TDCurve> curve = mLevelData.linkCurve(link);
    // A link without a curve counts as already walked to its end.
    return curve ? advanceOnCurve(*curve, t, distance, lane) : 1.0f;
}

void TDMap::drawLinkRoad(const TDLink& link, render::Graphics& graphics, const render::Image& brush) const {
    const std::optional<TDCurve> curve = mLevelData.linkCurve(link);
    if (!curve) {
        return;
    }
    float t = 0.0f;
    // The first stamp sits at the start, and the loop ends when the walker returns 1, so a curve
    // 60 long gets stamps near 0, 25 and 50.
    do {
        const math::Point2 p = curve->point(t);
        auto draw = graphics.DrawImage(brush);
        draw->mHAlign = render::ALIGN_CENTER;
        draw->mVAlign = render::ALIGN_CENTER;
        draw.Translate(p.x, p.y);
        t = advanceOnCurve(*curve, t, kStampSpacing, 0.0f);
    } while (t < 1.0f);
}

void TDMap::drawRoads(render::Graphics& graphics, const render::Image& brush) const {
    for (const auto& link : mLevelData.links()) {
        drawLinkRoad(*link, graphics, brush);
    }
}

void TDMap::renderRoadLayer() {
    mLevelPicture.reset();
    mRoadRect = Game::visibleDesign();
    render::Render* render = TDResources::instance()->getRender();
    if (render == nullptr) {
        return;  // headless: nothing shows the roads
    }
    if (mRoadBrush == nullptr) {
        mRoadBrush = TDResources::instance()->findFrame(u"td/ui", u"ui/brush", "");
    }
    // Negative sizes are cut to 0 first, because converting a negative float to an unsigned
    // integer is undefined.
    const auto width = static_cast<uint32_t>(std::max(mRoadRect.w, 0.0f));
    const auto height = static_cast<uint32_t>(std::max(mRoadRect.h, 0.0f));
    if (render->CreateRenderTarget(width, height, mLevelPicture, true) != QV_OK) {
        QV_LOG(u"the road layer of %dx%d cannot be created\n", static_cast<int>(width), static_cast<int>(height));
        mLevelPicture.reset();
        return;
    }
    render::Graphics graphics(mLevelPicture.get());
    graphics.Clear(render::CLEAR_TARGET, math::Point4{0.0f, 0.0f, 0.0f, 0.0f}, 1.0f, 0);
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    math::Transform3D shift;
    // Moves the visible left edge to column 0: with a left edge at -100, level x 0 lands at column
    // 100.
    shift.Translate(math::Point3{-mRoadRect.x, 0.0f, 0.0f});
    graphics.SetWorldTransform(&shift);
    if (mRoadBrush != nullptr && !mRoadBrush->image.IsEmpty()) {
        drawRoads(graphics, mRoadBrush->image);
    } else {
        QV_LOG(u"the road brush \"ui/brush\" of \"td/ui\" is missing: the road layer stays empty\n");
    }
    graphics.Flush();
    graphics.SetWorldTransform(nullptr);
}

void TDMap::drawRoadLayer(render::Graphics& graphics) const {
    if (mLevelPicture == nullptr) {
        return;
    }
    // Brings the sine from -1..1 to an opacity between 0.2 and 0.4, repeating about every 1.26
    // units of mGameTime.
    const float pulse = (std::sin(5.0f * mGameTime) + 1.0f) * 0.5f * 0.2f + 0.2f;
    if (mEpisode == 0) {
        graphics.SetColorRGBA(0.171f, 0.804f, 0.75f, pulse);
    } else {
        graphics.SetColorRGBA(1.0f, 0.0f, 0.98f, pulse);
    }
    auto draw = graphics.DrawImage(*mLevelPicture);
    draw->mHAlign = render::ALIGN_CENTER;
    draw->mVAlign = render::ALIGN_CENTER;
    draw.Translate(512.0f, 384.0f - mRoadRect.y);
    // Back to white, so that later drawing does not take on the tint.
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}
