#pragma once

#include "td/sim/TDModifier.h"
#include "Core/Render/Image.h"
#include "td/data/TDPathCache.h"

#include <cstdint>
#include <memory>
#include <vector>

class TDBullet;
class TDDrawQueue;
class TDMap;
class TDUnitProto;
class TDFrameEntry;
struct TDLink;
struct TDPoint;
struct TDWaveEntry;
namespace render {
class Graphics;
}

// The hit rectangle of an enemy: centre and size of its current frame.
struct TDHitRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// One live enemy: walks its route link by link on its lane, carries its timed effects, takes damage and,
// when it dies, pays the kill award. Owned by the wave manager, which deletes it once `alive` drops.
class TDEnemy {
public:
    enum State : int32_t {
        kWalking = 1,
        kDying = 2,
        kSpecial = 4,  // standing in its "special" animation
        kBeamHeld = 5,
        kDead = 6,  // no longer drawn, fading out
    };

    TDEnemy(TDMap& map, TDWaveEntry& entry, const TDUnitProto& base);
    TDEnemy(const TDEnemy&) = delete;
    TDEnemy& operator=(const TDEnemy&) = delete;
    ~TDEnemy();

    // Once per simulation frame, after the enemies' modifiers ran.
    void update(float dt);

    // The record of the entry's unit id.
    const TDUnitProto& baseProto() const { return *mBase; }
    // The record of its tier.
    const TDUnitProto& getProto() const;
    float maxHealth() const;
    bool isDying() const { return state == kDying || state == kDead; }
    bool flies() const;

    // `upper` from the route point it now starts from.
    void readUpper();
    // A negative amount heals. Ignored while dying or dead.
    void applyDamage(float amount);
    // A bullet's hit: damage, immunities and effects (with the bullets).
    void onHit(TDBullet& bullet, bool direct);
    // After the death animation a nearby necromancer may raise the unit again as unit 39.
    void tryRaiseDead();

    // Hit effects from one tower do not stack: none may come while another from that source lasts.
    bool canAddModifier(const TDTower* source) const;
    void addModifier(std::unique_ptr<TDModifier> modifier);
    void removeModifiersFrom(const TDTower* source);
    // Every modifier hears that a tower left.
    void onTowerRemoved(const TDTower& tower);

    TDHitRect hitRect() const;
    bool containsPoint(float px, float py) const;

    // Queues its sprite, and a flyer's shadow under it, for the level's depth-sorted drawing; nothing once
    // dead.
    void draw(TDDrawQueue& queue) const;
    // The health bar in the map's bar picture while it shows; with the developer flag the health numbers
    // and the hit rectangle as well.
    void drawOverlay(render::Graphics& graphics, const render::Image& bar) const;

    // Takes over another unit's place on its route (a raised, carried or summoned unit).
    void copyRouteState(const TDEnemy& other);
    // Back to the start of its route (the teleport).
    void returnToRouteStart();
    // The lane offset of its entry.
    int lane() const;

    TDWaveEntry& entry;

    float spinAngle = 0.0f;
    float fallOffset = 0.0f;
    float alpha = 1.0f;
    float alphaTarget = 1.0f;
    float invisibleTime = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int32_t state = kWalking;
    int32_t alive = 1;
    int32_t escaped = 0;
    float upper = 0.0f;
    float fade = 0.0f;
    float fadeSpeed = 1.5f;
    bool facingLeft = false;
    int32_t tier;
    float animTime = 0.0f;
    const TDFrameEntry* currentFrame = nullptr;
    TDPoint* routePoint = nullptr;
    float linkLength = 0.0f;
    float linkTime = 0.0f;
    float linkT = 0.0f;
    std::vector<int32_t> route;
    int32_t routeIndex = 0;
    float prevX = 0.0f;
    float prevY = 0.0f;
    float dirX = 0.0f;
    float dirY = 0.0f;
    float slow = 0.0f;  // speed taken away this frame; reset by the map at the end of every frame
    float health = 0.0f;
    float healthBarTime = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    // The shadow some flying units cast; empty for the others.
    render::Image shadow;
    std::vector<std::unique_ptr<TDModifier>> modifiers;
    float speedEffectTime = 0.0f;
    float speedFactor = 1.0f;
    float speedFactorTarget = 1.0f;

private:
    void die();
    float killAward() const;
    void explode();
    // Advances the animation of the state; false when the update of this frame ends there.
    bool animate(float dt);
    void move(float dt);
    void moveStraight(float dt);
    void walkRoute(float dt);
    void enterNextLink();
    void reachGoal();
    // The link from the route point at routeIndex to the next one, or null at the end of the route.
    const TDLink* currentLink() const;
    // Whether the current link is walked from its eid end.
    bool walksLinkBackwards() const;
    const TDSampleList* currentPath() const;
    void updateCurrentFrame();
    // The frame drawn this frame: the current one, or for a unit stunned in the beam a random one of the
    // first death frames.
    const TDFrameEntry* shownFrame() const;
    void drawDebug(render::Graphics& graphics) const;
    float animationLength(const char* list) const;

    TDMap& mMap;
    const TDUnitProto* mBase;
};
