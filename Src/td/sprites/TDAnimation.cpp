/*
 * Turns elapsed time into one frame of a group's list and writes the placement into that shared
 * frame. A placed frame must therefore be drawn or copied before another animation of the group
 * places it again.
 */
#include "td/sprites/TDAnimation.h"

#include "td/sprites/TDResources.h"

#include <cmath>

// The anchor is read through mGroup, so mGroup must stay declared before it.
TDAnimation::TDAnimation(const base::WString& groupName, std::string animationName)
    : mGroup(&TDResources::instance()->getGroup(groupName)),
      mName(std::move(animationName)),
      mAnchor(mGroup->anchor()) {}

size_t TDAnimation::frameCount() const {
    return mGroup->frameCount(mName);
}

void TDAnimation::advance(float dt) {
    time += dt;
    if (time >= static_cast<float>(frameCount()) / frameRate) {
        time = 0.0f;
    }
}

const TDFrameEntry* TDAnimation::currentFrame() const {
    return frameAtTime();
}

TDFrameEntry* TDAnimation::frameAtTime() const {
    const TDFrameList& list = mGroup->frames(mName);
    if (list.empty()) {
        return nullptr;
    }
    // The product can round up to the count itself just below the end of the list.
    const float index = std::floor(time * frameRate);
    // A negative time gives frame 0, as casting a negative float to size_t is undefined.
    const size_t i = index > 0.0f ? static_cast<size_t>(index) : 0;
    return list[std::min(i, list.size() - 1)].get();
}

TDFrameEntry* TDAnimation::currentFrame(float x, float y, float angle) {
    TDFrameEntry* frame = frameAtTime();
    if (frame == nullptr) {
        return nullptr;
    }
    frame->transform.Reset();
    frame->transform.RotateDegrees(angle);
    // With anchor (50, 30) and frame centre (60, 40), showing at (200, 100) puts the centre at
    // (210, 110).
    frame->transform.Translate(x - mAnchor.x + frame->centerX(), y - mAnchor.y + frame->centerY());
    return frame;
}

void TDAnimation::draw(render::Graphics& graphics, float x, float y, float angle) {
    if (const TDFrameEntry* frame = currentFrame(x, y, angle)) {
        frame->drawPlaced(graphics);
    }
}
