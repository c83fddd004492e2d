/*
 * Ages the map's sprites and deletes the finished ones: the sprite's own clock decides when it
 * ends or wraps, while its animation keeps a separate clock for the frame shown.
 */
#include "td/TDAnimatedSprite.h"

#include <algorithm>

TDAnimatedSprite::TDAnimatedSprite(const base::WString& groupName) : animation(groupName, "") {
    animation.frameRate = 20.0f;
}

void TDAnimatedSprite::update(float dt) {
    time += dt;
    delay -= dt;
    const float frames = static_cast<float>(animation.frameCount());
    // With 10 frames at 20 per second this passes beyond 0.45 s, once the last frame is reached; a
    // loop then steps back 0.5 s.
    if (frames - 1.0f < time * animation.frameRate) {
        if (loop) {
            time -= frames / animation.frameRate;
            delay = 0.0f;
        } else {
            alive = false;
        }
    }
    if (delay <= 0.0f) {
        animation.advance(dt);
    }
}

void updateSprites(TDSpriteList& list, float dt) {
    for (auto& sprite : list) {
        sprite->update(dt);
    }
    std::erase_if(list, [](const std::unique_ptr<TDAnimatedSprite>& sprite) { return !sprite->isAlive(); });
}

void removeSprite(TDSpriteList& list, const TDAnimatedSprite* sprite) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [sprite](const std::unique_ptr<TDAnimatedSprite>& s) { return s.get() == sprite; });
    if (found != list.end()) {
        list.erase(found);
    }
}
