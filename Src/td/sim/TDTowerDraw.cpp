/*
 * Turns a tower's state, angle and animation clock into the one picture queued for this frame.
 * draw asks shownFrame for a frame and stops when there is none; otherwise it places the frame so
 * that the image group's base point lands on drawX, drawY. shownFrame also writes facingStep, so
 * for a rotating tower that field is refreshed by drawing. drawExtras changes nothing in the tower
 * and sets its own marks around x, y instead.
 */
#include "td/sim/TDTower.h"

#include "Core/Render/Graphics.h"
#include "td/data/TDUnitProto.h"
#include "td/sim/TDEnemy.h"
#include "td/sim/TDTowerSpecial.h"
#include "td/sprites/TDDrawQueue.h"
#include "td/sprites/TDImageGroup.h"
#include "td/hud/TDUiSprites.h"
#include "td/TDMap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSector = 11.25f;
constexpr int kDirections = 32;
constexpr int kFramesPerDirection = 4;
constexpr float kBadgeRight = 15.0f;
constexpr float kBoostAbove = 50.0f;

// floor(time x rate) as an index into a list of that many frames, at most its last.
size_t frameAt(float time, float fps, size_t count, int shift = 0) {
    const float index = std::floor(time * fps) + static_cast<float>(shift);
    const size_t i = index > 0.0f ? static_cast<size_t>(index) : 0;
    // count must be at least 1: for 0 the unsigned subtraction would wrap and let any index
    // through.
    return std::min(i, count - 1);
}

}  // namespace

const TDFrameEntry* TDTower::shownFrame() {
    const TDUnitProto& record = currentRecord();
    if (record.imageGroup == nullptr) {
        return nullptr;
    }
    const TDImageGroup& group = *record.imageGroup;
    if (record.rotating) {
        // Frame f of the 32 directions faces step 31 - f; four firing frames per direction.
        int step = kDirections - 1 - static_cast<int>(std::floor(facingAngle / kSector));
        // Angle 0 gives step 31, 90 gives 31 - 8 = 23. A full 360 gives -1, which wraps back to
        // 31.
        step = std::clamp(step < 0 ? step + kDirections : step, 0, kDirections - 1);
        facingStep = step;
        const TDFrameList& frames = group.frames("");
        if (frames.empty()) {
            return nullptr;
        }
        const size_t first = static_cast<size_t>(kFramesPerDirection * step);
        const size_t firing = state == kFiring ? frameAt(animTime, record.fps, kFramesPerDirection) : 0;
        // Step 23 starts at frame 92. A group with fewer frames than 128 falls back to its last
        // one instead of reading past the end.
        return frames[std::min(first + firing, frames.size() - 1)].get();
    }
    if (state == kFiring || state == kFlameInFlight) {
        const TDFrameList& blast = group.frames("blast");
        // In flight the flame has left: the frame before the last blast frame stays.
        return blast.empty() ? nullptr
                             : blast[frameAt(animTime, record.fps, blast.size(), state == kFiring ? 0 : -1)].get();
    }
    const TDFrameList& idle = group.frames("idle");
    if (idle.empty()) {
        return nullptr;
    }
    const float index = std::floor(animTime * record.fps);
    const size_t i = index > 0.0f ? static_cast<size_t>(index) : 0;
    // Past the end the idle list restarts at frame 0, while the blast above holds its last frame.
    return idle[i < idle.size() ? i : 0].get();
}

void TDTower::draw(TDDrawQueue& queue) {
    const TDFrameEntry* frame = shownFrame();
    if (frame == nullptr) {
        return;
    }
    // The group cannot be null here, because shownFrame returns null for a record without one.
    const TDImageGroup& group = *currentRecord().imageGroup;
    // The group's base point stands on the spot; without one the group stands centred on it.
    math::Point2 base{group.extents().x / 2.0f, group.extents().y};
    if (const TDFrameList& points = group.frames("base_point"); !points.empty()) {
        base = {points.front()->x, points.front()->y};
    }
    math::Transform2D at;
    at.Translate(drawX - base.x + frame->centerX(), drawY - base.y + frame->centerY());
    queue.add(frame->image, at, {1.0f, 1.0f, 1.0f, fade}, drawY, false);
}

void TDTower::drawExtras(render::Graphics& graphics, const TDUiSprites& marks) const {
    const int stars = currentRecord().stars;
    // The check also guards the badge array: stars 1 to 3 map to indices 0 to 2.
    if (stars >= 1 && stars <= 3) {
        const render::Image* badges[] = {&marks.l1, &marks.l2, &marks.l3};
        drawImageCentred(graphics, *badges[stars - 1], x + kBadgeRight, y);
    }
    for (const auto& special : specials) {
        special->draw(graphics);
    }
    if (magicBoosted) {
        drawImageCentred(graphics, marks.powerBuff, x, y - kBoostAbove);
    }
    if (mMap.mDebugOverlay && target != nullptr) {
        graphics.SetColorRGBA(1.0f, 0.3f, 0.3f, 1.0f);
        graphics.DrawLine({x, y}, {target->x, target->y});
        // Back to white, so that the line's red does not tint what is drawn next.
        graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    }
}
