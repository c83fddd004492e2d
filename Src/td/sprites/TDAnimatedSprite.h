#pragma once

#include "Core/Base/WideString.h"
#include "td/sprites/TDAnimation.h"
#include "td/sprites/TDSprite.h"

#include <memory>
#include <vector>

class TDEnemy;

// A short-lived map effect: a group's top-layer frames played at 20 frames per second, once or looping,
// after an optional delay, at a position or on an enemy it follows; it fades out over its last 0.2 s.
// Its life is counted from the end of the delay, so a delayed effect plays whole however long it waited.
class TDAnimatedSprite : public TDSprite {
public:
    explicit TDAnimatedSprite(const base::WString& groupName);

    void update(float dt) override;
    void draw(render::Graphics& graphics) override;
    // A copy of the current frame, placed as drawn, with the sprite's y as its depth key: sprites of one
    // group share their frames, so each queued entry needs its own placement.
    void queue(TDFrameList& drawList) override;

    float time = 0.0f;
    bool loop = false;
    // Counts down; the sprite shows nothing and stands still while it is above 0.
    float delay = 0.0f;
    // Not owned; the level clears it when the enemy leaves the map.
    TDEnemy* follow = nullptr;
    TDAnimation animation;

private:
    float duration() const;
    // Where it is shown: on the enemy it follows, else at its position.
    math::Point2 position() const;
};

using TDSpriteList = std::vector<std::unique_ptr<TDAnimatedSprite>>;

// Updates every sprite and deletes the ones no longer alive, keeping the order of the rest.
void updateSprites(TDSpriteList& list, float dt);
// Deletes the first entry that is that sprite.
void removeSprite(TDSpriteList& list, const TDAnimatedSprite* sprite);
