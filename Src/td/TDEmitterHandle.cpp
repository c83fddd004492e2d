/*
 * Keeps an effect's place, clock and state; it counts as playing only when started and looping.
 */
#include "td/TDEmitterHandle.h"

#include <utility>

TDEmitterHandle::TDEmitterHandle(std::string effectName) : mName(std::move(effectName)) {}

void TDEmitterHandle::setPosition(float x, float y) {
    mX = x;
    mY = y;
}

void TDEmitterHandle::setDirection(float degrees) {
    mDirection = degrees;
}

void TDEmitterHandle::setLoop(bool loop) {
    mLoop = loop;
}

void TDEmitterHandle::start() {
    mState = 1;
}

void TDEmitterHandle::interrupt() {
    // A stopped effect stays at 0 here; start returns to 1 from either other state.
    if (mState == 1) {
        mState = 2;
    }
}

void TDEmitterHandle::update(float dt) {
    time += speed * dt;
}

bool TDEmitterHandle::isPlaying() const {
    return mState == 1 && mLoop;
}
