#pragma once

#include "Core/Math/Point2.h"

#include <cstddef>
#include <memory>
#include <vector>

class TDAnimatedSprite;
class TDBeamParticle;
class TDDrawQueue;
class TDFrameEntry;
class TDEnemy;
class TDMap;
class TDModifier;
class TDTowerSpecial;
class TDUnitProto;
struct TDBuildSpot;
struct TDUiSprites;
namespace render {
class Graphics;
}

// What the enemies near a tower do to it this frame.
struct TDTowerHindrance {
    bool blocked = false;
    bool debuffed = false;
};

// A tower on a build spot: it picks a target in range, turns toward it in 32 steps, fires and reloads,
// and otherwise looks around. Its numbers are the current tier record of its type plus the per-frame
// bonus that upgrades and boosts raise.
class TDTower {
public:
    enum State {
        kIdle = 0,
        kTurning = 1,
        kFiring = 3,
        kAiming = 4,
        kBeamShown = 5,
        kFlameInFlight = 7,
        kResting = 9,
    };

    explicit TDTower(TDMap& map);
    ~TDTower();
    TDTower(const TDTower&) = delete;
    TDTower& operator=(const TDTower&) = delete;

    // Takes the registry record it is built from (level 0), its size, and its own effects.
    void init(const TDUnitProto& record);
    // Replaces the tower's own effects by those of its current record (income, boost, reveal) and puts
    // boost towers first in the map's list, so that they raise the others before those update.
    void createModifiers();

    // The tier record of the current level (registry record, without the player's upgrades).
    const TDUnitProto& currentRecord() const;
    // (bonus r + current r) x radius_mult / 2, radius_mult 0 counting as 1.
    float range() const;
    // Enemies strictly closer than range + extra that this tower can see and reach, in list order.
    void collectInRange(std::vector<TDEnemy*>& out, float extra) const;
    // The candidates closer than the range and than range + extra (each when asked for) and what the
    // enemies do to the tower: blockers that still move switch it off within half their r, weakeners slow
    // its reload within r.
    TDTowerHindrance scanEnemies(std::vector<TDEnemy*>* inRange, std::vector<TDEnemy*>* nearby, float extra) const;
    TDEnemy* chooseTarget(const std::vector<TDEnemy*>& candidates, TDEnemy* current, bool inRange) const;

    void update(float dt);
    void fire();
    // Drops the target, returns to idle and stops the beam.
    void clearTarget();
    void stopBeam();
    // Opens the gem offer when the gold is short; otherwise pays, moves to that level and resets the
    // bought tier steps.
    void upgrade(int newLevelId, float price);
    void buyTier();
    void payIncome();

    // Stands the tower on a spot (or none) and takes the spot's factors.
    void setSpot(TDBuildSpot* standOn);
    // The spot's value of that name; 0 without a spot or value.
    float spotValue(const char* name) const;
    // The enemy leaves the map: every reference to it is dropped.
    void onEnemyRemoved(const TDEnemy* enemy);
    // The beam is deleted by the map: forget it.
    void onBeamRemoved(const TDBeamParticle* removed);

    // Queues its frame for the level's depth-sorted drawing; a rotating tower shows the direction it faces
    // (facingStep).
    void draw(TDDrawQueue& queue);
    // Its level badge, its collectibles and the boost marker; with the developer flag a line to its target.
    void drawExtras(render::Graphics& graphics, const TDUiSprites& marks) const;

    bool boosted = false;
    float width = 0.0f;
    float height = 0.0f;
    int state = kResting;
    float x = 0.0f;
    float y = 0.0f;
    float drawX = 0.0f;
    float drawY = 0.0f;
    float fade = 0.0f;
    float fadeSpeed = 1.5f;
    int storedIncome = 0;
    TDBeamParticle* beam = nullptr;
    float targetAngle = 0.0f;
    float facingAngle = 0.0f;
    int facingStep = 0;
    float animTime = 0.0f;
    bool disabledShown = false;
    bool debuffed = false;
    bool magicBoosted = false;
    // The markers while blocked or weakened, in the map's decals.
    TDAnimatedSprite* disabledSprite = nullptr;
    TDAnimatedSprite* debuffSprite = nullptr;
    TDEnemy* target = nullptr;
    // The build spot it stands on (owned by the level) and its factors; set through setSpot.
    TDBuildSpot* spot = nullptr;
    float radiusMult = 0.0f;
    float damageMult = 0.0f;
    float incomeMult = 0.0f;
    const TDUnitProto* baseRecord = nullptr;
    std::unique_ptr<TDUnitProto> bonus;
    int tierSteps = 0;
    int levelid = 0;
    std::vector<std::unique_ptr<TDTowerSpecial>> specials;
    std::vector<std::unique_ptr<TDModifier>> modifiers;
    float restTime = 0.0f;
    float reloadTime = 0.0f;

private:
    bool canTarget(const TDEnemy& enemy, bool hitsAir) const;
    void updateTargeting(const std::vector<TDEnemy*>& inRange);
    void updateFacing(float dt, bool targetInRange);
    void updateState(float dt);
    void reload();
    void fireBeam();
    void loopIdle(float dt, const TDUnitProto& framesRecord);
    void refreshSize();
    // The floating text of what an upgrade from one tier record to another changes.
    void showUpgradeInfo(const TDUnitProto& before, const TDUnitProto& after);
    // Shows the looping marker sprite of that group over the tower while `shown`, and removes it after.
    void showMarker(TDAnimatedSprite*& marker, bool shown, const char16_t* group, float frameRate);
    // The frame of the current state and direction, or null.
    const TDFrameEntry* shownFrame();

    TDMap& mMap;
    // The candidates of the running update within the range and within the pre-aim distance, kept to
    // spare allocations per frame.
    std::vector<TDEnemy*> mInRange;
    std::vector<TDEnemy*> mNearby;
};

// A record's sprite geometry; a record without a sprite group has no frames and no size.
size_t recordFrameCount(const TDUnitProto& record, const char* list);
const TDFrameEntry* recordFrame(const TDUnitProto& record, const char* list, size_t index);
math::Point2 recordExtents(const TDUnitProto& record);

// Whole steps of 11.25 degrees, rounded half up: the 32 drawn directions.
int facingSector(float degrees);
// The gameplay angle of a direction: atan2(dx, dy) in degrees, 0 down the screen, 90 right, in 0..360.
float directionAngle(float dx, float dy);
