/*
 * Turns elapsed time into a frame of one named list, asking the group for that list at each call.
 */
#include "td/TDAnimation.h"

#include "td/TDResources.h"

#include <cmath>

TDAnimation::TDAnimation(const base::WString& groupName, std::string animationName)
    : mGroup(&TDResources::instance()->getGroup(groupName)), mName(std::move(animationName)) {}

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
    const TDFrameList& list = mGroup->frames(mName);
    if (list.empty()) {
        return nullptr;
    }
    const float index = std::floor(time * frameRate);
    // A negative float has no defined conversion to size_t, so it becomes frame 0; a time past the
    // end gives the last frame.
    const size_t i = index > 0.0f ? static_cast<size_t>(index) : 0;
    return list[std::min(i, list.size() - 1)].get();
}
