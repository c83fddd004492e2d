#pragma once

#include "Core/Base/WideString.h"
#include "td/TDAnimation.h"

#include <memory>
#include <vector>

class TDEnemy;

// A short-lived map effect: a group's top-layer frames played at 20 frames per second, once or looping,
// after an optional delay, at a position or on an enemy it follows.
class TDAnimatedSprite {
public:
    explicit TDAnimatedSprite(const base::WString& groupName);

    void update(float dt);
    bool isAlive() const { return alive; }

    float x = 0.0f;
    float y = 0.0f;
    bool alive = true;
    float time = 0.0f;
    bool loop = false;
    float delay = 0.0f;
    // Not owned; the level clears it when the enemy leaves the map.
    TDEnemy* follow = nullptr;
    TDAnimation animation;
};

using TDSpriteList = std::vector<std::unique_ptr<TDAnimatedSprite>>;

// Updates every sprite and deletes the ones no longer alive, keeping the order of the rest.
void updateSprites(TDSpriteList& list, float dt);
// Deletes the first entry that is that sprite.
void removeSprite(TDSpriteList& list, const TDAnimatedSprite* sprite);
