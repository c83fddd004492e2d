/*
 * Runs a tower from targeting to shot, together with its upgrades and income. Each update scans
 * the enemies once, picks a target, turns towards it and then advances the state: aiming leads to
 * firing, and firing back to idle or into the beam or flame state. With nobody near, the tower
 * turns to a random angle, rests and becomes idle again. Target, beam and marker sprites are plain
 * pointers to objects held elsewhere, so they have to be cleared when those objects go. init must
 * come first, since range and reload read the records it sets.
 */
#include "td/sim/TDTower.h"

#include "Core/Base/Format.h"
#include "Core/Math/Random.h"
#include "td/hud/FloatingTextManager.h"
#include "td/LocalStrings.h"
#include "td/SoundTags.h"
#include "td/data/TDBuildSpot.h"
#include "td/sim/TDBullet.h"
#include "td/sim/TDEnemy.h"
#include "td/sprites/TDAnimatedSprite.h"
#include "td/sprites/TDFrameEntry.h"
#include "td/sprites/TDImageGroup.h"
#include "td/TDMap.h"
#include "td/sim/TDParticle.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDTowerModifiers.h"
#include "td/sim/TDTowerSpecial.h"
#include "td/data/TDUnitDB.h"
#include "td/sim/TDWaveManager.h"
#include "td/data/TDXml.h"
#include "ui/TDTutorial.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Splits the circle into 32 facing directions.
constexpr float kSector = 11.25f;
constexpr float kTurnSpeed = 360.0f;  // degrees per second
// Added to the range in the scan, so a tower already turns towards enemies that it cannot hit yet.
constexpr float kPreAimDistance = 100.0f;
// Multiplies the reload time, so a weakened tower waits half as long again.
constexpr float kDebuffFactor = 1.5f;
constexpr float kUpgradeInfoTime = 2.5f;
constexpr float kUpgradeInfoAbove = 30.0f;
constexpr float kMarkerFrameRate = 20.0f;
constexpr float kDebuffFrameRate = 10.0f;

bool contains(const std::vector<TDEnemy*>& list, const TDEnemy* enemy) {
    return std::find(list.begin(), list.end(), enemy) != list.end();
}

float squaredDistance(float ax, float ay, float bx, float by) {
    const float dx = bx - ax;
    const float dy = by - ay;
    return dx * dx + dy * dy;
}

// Seconds an animation of that many frames lasts; none without a positive frame rate.
float animationLength(size_t frames, float fps) {
    return fps > 0.0f ? static_cast<float>(frames) / fps : 0.0f;
}

// The signed turn from one angle to another the shorter way; exactly opposite turns positive when the
// target is not below the current angle.
float shortestTurn(float from, float to) {
    // The remainder lies between -360 and 360, so one correction is enough: from 350 to 10 gives
    // -340, which becomes 20.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    } else if (delta < -180.0f) {
        delta += 360.0f;
    }
    // Both directions are equally long here, so the sign follows the order of the angles: 0 to 180
    // turns by 180, 270 to 90 by -180.
    if (std::fabs(delta) == 180.0f) {
        delta = to >= from ? 180.0f : -180.0f;
    }
    return delta;
}

}  // namespace

size_t recordFrameCount(const TDUnitProto& record, const char* list) {
    return record.imageGroup != nullptr ? record.imageGroup->frameCount(list) : 0;
}

// Null when the record has no images or the list is too short, so callers must check the result
// before reading a point from it.
const TDFrameEntry* recordFrame(const TDUnitProto& record, const char* list, size_t index) {
    if (record.imageGroup == nullptr) {
        return nullptr;
    }
    const TDFrameList& frames = record.imageGroup->frames(list);
    return index < frames.size() ? frames[index].get() : nullptr;
}

math::Point2 recordExtents(const TDUnitProto& record) {
    return record.imageGroup != nullptr ? record.imageGroup->extents() : math::Point2{};
}

int facingSector(float degrees) {
    // Rounds to the nearest sector: 5 degrees gives 0 and 6 gives 1. Angles just under 360 give
    // 32, not 0, so they compare as different from angle 0.
    return static_cast<int>(degrees / kSector + 0.5f);
}

float directionAngle(float dx, float dy) {
    // The arguments are swapped against the usual atan2(y, x), so 0 degrees points along +y and 90
    // along +x. A direction of (-1, 0) gives -90 and is returned as 270.
    float angle = std::atan2(dx, dy) * 180.0f / 3.14159265f;
    if (angle < 0.0f) {
        angle += 360.0f;
    }
    return angle;
}

TDTower::TDTower(TDMap& map) : mMap(map) {}

TDTower::~TDTower() {
    // The map's decals own the two marker sprites, so they would stay on the map if the tower did
    // not take them out.
    removeSprite(mMap.mDecals, disabledSprite);
    removeSprite(mMap.mDecals, debuffSprite);
}

// Called with the present condition on each update, but acts only when it changes. The marker is a
// reference to the tower's own pointer: null means not shown, which prevents a second sprite.
void TDTower::showMarker(TDAnimatedSprite*& marker, bool shown, const char16_t* group, float frameRate) {
    if (shown && marker == nullptr) {
        auto sprite = std::make_unique<TDAnimatedSprite>(group);
        sprite->x = x;
        sprite->y = y;
        sprite->loop = true;
        sprite->animation.frameRate = frameRate;
        marker = sprite.get();
        mMap.mDecals.push_back(std::move(sprite));
    } else if (!shown && marker != nullptr) {
        removeSprite(mMap.mDecals, marker);
        marker = nullptr;
    }
}

void TDTower::init(const TDUnitProto& record) {
    baseRecord = &record;
    // Must be set before refreshSize and createModifiers, because both look up the current record
    // by this level.
    levelid = 0;
    // Starts as an empty record; range and reload read it without a null check.
    bonus = std::make_unique<TDUnitProto>();
    refreshSize();
    createModifiers();
}

void TDTower::refreshSize() {
    const math::Point2 size = recordExtents(currentRecord());
    width = size.x;
    height = size.y;
}

const TDUnitProto& TDTower::currentRecord() const {
    const TDUnitProto* tier = baseRecord->findTierByLevelId(levelid);
    // A level without a tier of its own falls back to the base record.
    return tier != nullptr ? *tier : *baseRecord;
}

void TDTower::createModifiers() {
    // Starting from an empty list keeps an upgraded tower from carrying the modifiers of its old
    // level as well.
    modifiers.clear();
    const TDUnitProto& record = currentRecord();
    if (record.goldIncome > 0) {
        modifiers.push_back(std::make_unique<GoldIncomerModifier>(mMap, this, record.cooldown));
    }
    if (record.boostTower) {
        modifiers.push_back(std::make_unique<MagicTowerBoost>(mMap, this));
    }
    if (record.showInvisible) {
        modifiers.push_back(std::make_unique<ShowInvisible>(mMap, this));
    }
    auto& towers = mMap.mTowers;
    // Puts the boosting towers first and keeps the order otherwise. This reorders the map's list,
    // so it must not run inside a loop over that list, and each tower in it needs its base record
    // set.
    std::stable_sort(towers.begin(), towers.end(), [](const auto& a, const auto& b) {
        return a->currentRecord().boostTower && !b->currentRecord().boostTower;
    });
}

void TDTower::setSpot(TDBuildSpot* standOn) {
    spot = standOn;
    // A level's spots keep their factors while it is played.
    radiusMult = spotValue("radius_mult");
    damageMult = spotValue("damage_mult");
    incomeMult = spotValue("income_mult");
}

float TDTower::spotValue(const char* name) const {
    return spot != nullptr ? spot->attributes.getFloat(name) : 0.0f;
}

float TDTower::range() const {
    // A factor of 0 stands for no change, which is also what a tower without a spot gets.
    const float factor = radiusMult == 0.0f ? 1.0f : radiusMult;
    // The record's r acts as a diameter: 200 with a bonus of 20 and a factor of 1.5 gives a range
    // of 165.
    return (bonus->r + currentRecord().r) * factor / 2.0f;
}

void TDTower::collectInRange(std::vector<TDEnemy*>& out, float extra) const {
    // Adds to the list without clearing it; hindrances are worked out too but dropped.
    scanEnemies(nullptr, &out, extra);
}

bool TDTower::canTarget(const TDEnemy& enemy, bool hitsAir) const {
    return enemy.invisibleTime <= 0.0f && !enemy.isDying() && (hitsAir || !enemy.baseProto().air);
}

// One pass over the enemies: the candidates closer than the range and than range + extra (when asked
// for), and what the moving blockers and weakeners around do to the tower (a boosted tower minds neither).
TDTowerHindrance TDTower::scanEnemies(std::vector<TDEnemy*>* inRange, std::vector<TDEnemy*>* nearby,
                                      float extra) const {
    TDTowerHindrance hindrance;
    // A reach of 0 or less becomes 0, and since no squared distance is below 0, such a tower finds
    // nobody. Without this, squaring would turn a negative reach into a positive one.
    const auto squared = [](float reach) { return reach > 0.0f ? reach * reach : 0.0f; };
    const float rangeSquared = squared(range());
    const float reachSquared = squared(range() + extra);
    const bool hitsAir = currentRecord().air;
    for (const auto& enemy : mMap.mWaves->enemies) {
        const float d2 = squaredDistance(x, y, enemy->x, enemy->y);
        if ((inRange != nullptr || nearby != nullptr) && (d2 < rangeSquared || d2 < reachSquared) &&
            canTarget(*enemy, hitsAir)) {
            if (inRange != nullptr && d2 < rangeSquared) {
                inRange->push_back(enemy.get());
            }
            if (nearby != nullptr && d2 < reachSquared) {
                nearby->push_back(enemy.get());
            }
        }
        // Only the hindrance part is skipped; the enemy has already been considered as a target
        // above.
        if (boosted) {
            continue;
        }
        const TDUnitProto& record = enemy->tier == 0 ? enemy->baseProto() : enemy->getProto();
        // An enemy slowed by exactly its record's speed hinders nobody, while one that is only
        // partly slowed still does.
        if ((!record.blocktower && !record.debufftower) || enemy->slow == record.speed) {
            continue;
        }
        const float d = std::sqrt(d2);
        // Blocking reaches half of r and weakening all of it: with r at 100, a tower 70 away can
        // be weakened but not blocked.
        hindrance.blocked = hindrance.blocked || (record.blocktower && d <= record.r / 2.0f);
        hindrance.debuffed = hindrance.debuffed || (record.debufftower && d <= record.r);
    }
    return hindrance;
}

TDEnemy* TDTower::chooseTarget(const std::vector<TDEnemy*>& candidates, TDEnemy* current, bool inRange) const {
    // The old target is only compared by address here; once it is no longer a candidate it is
    // forgotten and a new choice is made.
    if (current != nullptr && !contains(candidates, current)) {
        current = nullptr;
    }
    // The hovered enemy wins even over the current target, but only among enemies in range, not
    // while aiming ahead.
    TDEnemy* marked = mMap.mHoverTarget;
    if (inRange && marked != nullptr && contains(candidates, marked)) {
        return marked;
    }
    // Staying with the current target keeps the tower from switching whenever another enemy
    // becomes weaker or comes closer.
    if (current != nullptr) {
        return current;
    }
    // The nearest of the candidates that pass the filter; the first in list order on a tie.
    const auto nearestOf = [&](auto&& passes) {
        TDEnemy* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        for (TDEnemy* enemy : candidates) {
            const float d = squaredDistance(x, y, enemy->x, enemy->y);
            if (passes(*enemy) && (best == nullptr || d < bestDistance)) {
                best = enemy;
                bestDistance = d;
            }
        }
        return best;
    };
    if (!inRange) {
        return nearestOf([](const TDEnemy&) { return true; });
    }
    // Flying candidates compete alone when there are any; of the pool, the weakest (exactly), then the
    // nearest of those. Every tower does this every frame: no lists are built.
    const bool anyFlies =
        std::any_of(candidates.begin(), candidates.end(), [](const TDEnemy* enemy) { return enemy->getProto().air; });
    const auto inPool = [anyFlies](const TDEnemy& enemy) { return !anyFlies || enemy.getProto().air; };
    float lowest = std::numeric_limits<float>::infinity();
    for (const TDEnemy* enemy : candidates) {
        if (inPool(*enemy)) {
            lowest = std::min(lowest, enemy->health);
        }
    }
    // The exact comparison works because lowest is a copy of one of these health values. With a
    // ground enemy at 5 and flyers at 40 and 30, the flyer at 30 is chosen.
    return nearestOf([&](const TDEnemy& enemy) { return inPool(enemy) && enemy.health == lowest; });
}

void TDTower::update(float dt) {
    if (fadeSpeed != 0.0f) {
        // The fade runs on the map's last time step, not on dt, and comes before the blocked
        // check, so it goes on while the tower is blocked.
        fade += mMap.mLastDt * fadeSpeed;
        if (fade >= 1.0f || fade <= 0.0f) {
            fade = std::clamp(fade, 0.0f, 1.0f);
            fadeSpeed = 0.0f;
        }
    }
    // The candidate lists are members that keep their memory between frames, so they must be
    // emptied before each scan.
    std::vector<TDEnemy*>& inRange = mInRange;
    inRange.clear();
    mNearby.clear();
    const TDTowerHindrance hindrance = scanEnemies(&inRange, &mNearby, kPreAimDistance);
    // A blocked tower does nothing else this frame.
    disabledShown = hindrance.blocked;
    showMarker(disabledSprite, hindrance.blocked, u"td/disabletower", kMarkerFrameRate);
    // Leaving here freezes reloading, animation, specials and modifiers until the blocker is gone.
    if (hindrance.blocked) {
        return;
    }
    debuffed = hindrance.debuffed;
    showMarker(debuffSprite, hindrance.debuffed, u"td/tower_debuff", kDebuffFrameRate);
    restTime = std::max(0.0f, restTime - dt);
    reloadTime = std::max(0.0f, reloadTime - dt);
    for (auto& special : specials) {
        special->update(dt);
    }
    std::erase_if(specials, [](const auto& special) { return special->alive == 0; });

    // A strength of -1 marks a tower that does not attack. Clearing the list also makes
    // updateFacing see no target in range, so it cannot start a shot.
    if (currentRecord().strength == -1.0f) {
        target = nullptr;
        inRange.clear();
    } else {
        updateTargeting(inRange);
    }
    // Targeting must come first, as facing uses its target and state; a shot started here is
    // advanced by updateState in the same frame.
    updateFacing(dt, !inRange.empty());
    updateState(dt);
    if (facingAngle < 0.0f) {
        facingAngle += 360.0f;
    } else if (facingAngle > 360.0f) {
        facingAngle -= 360.0f;
    }
    for (auto& modifier : modifiers) {
        if (modifier->active) {
            modifier->update(nullptr, dt);
        }
    }
    // Finished modifiers are removed after the loop, because erasing inside it would invalidate
    // the iteration.
    std::erase_if(modifiers, [](const auto& modifier) { return !modifier->active; });
    if (beam != nullptr && !beam->isAlive()) {
        beam = nullptr;
    }
}

void TDTower::updateTargeting(const std::vector<TDEnemy*>& inRange) {
    if (!inRange.empty()) {
        target = chooseTarget(inRange, target, true);
        // Only an idle tower starts aiming, so a shot in progress is not interrupted; a turning or
        // resting tower first finishes that.
        if (state == kIdle) {
            state = kAiming;
        }
        return;
    }
    if (!mNearby.empty()) {
        target = chooseTarget(mNearby, target, false);
        // Set whatever the state was: if the last enemy in range steps out during the firing
        // animation, the shot is dropped and the tower goes back to aiming.
        state = kAiming;
        return;
    }
    if (target != nullptr) {
        // Leaves the state idle, so the check below starts the random turn in the same call.
        clearTarget();
    }
    if (state == kIdle) {
        state = kTurning;
        targetAngle = math::Random() * 360.0f;
    }
}

void TDTower::updateFacing(float dt, bool targetInRange) {
    // While the beam or the flame is out, the wanted angle stays fixed and the tower does not
    // follow its target.
    if (target != nullptr && state != kBeamShown && state != kFlameInFlight) {
        const float wanted = directionAngle(target->x - x, target->y - y);
        // The wanted angle is replaced only when the enemy enters another sector, which avoids
        // small corrections on every frame. With the old angle at 30 (sector 2), an enemy at 47.8
        // (sector 4) sets it to 47.
        if (std::floor(wanted / kSector) != std::floor(targetAngle / kSector)) {
            targetAngle = std::floor(wanted);
        }
    }
    if (facingSector(facingAngle) != facingSector(targetAngle)) {
        const float turn = shortestTurn(facingAngle, targetAngle);
        const float step = kTurnSpeed * dt;
        // The last step lands exactly on the wanted angle, so the tower cannot swing past it. At a
        // dt of 0.02 a step is 7.2 degrees.
        facingAngle = step >= std::fabs(turn) ? targetAngle : facingAngle + (turn > 0.0f ? step : -step);
    }
    // A shot needs a matching sector, a target in range and the aiming state. The facing snaps to
    // the wanted angle even while the tower is still reloading.
    if (facingSector(facingAngle) == facingSector(targetAngle) && targetInRange && state == kAiming) {
        facingAngle = targetAngle;
        if (reloadTime <= 0.0f) {
            animTime = 0.0f;
            state = kFiring;
        }
    }
}

void TDTower::loopIdle(float dt, const TDUnitProto& framesRecord) {
    if (currentRecord().rotating) {
        return;
    }
    animTime += dt;
    // The frame count comes from the record passed in, but the rate from the current level.
    if (animTime > animationLength(recordFrameCount(framesRecord, "idle"), currentRecord().fps)) {
        animTime = 0.0f;
    }
}

void TDTower::updateState(float dt) {
    const TDUnitProto& record = currentRecord();
    switch (state) {
        case kIdle:
            loopIdle(dt, record);
            break;
        case kTurning:
            if (facingSector(facingAngle) == facingSector(targetAngle)) {
                state = kResting;
                restTime = 3.0f;
            }
            break;
        case kResting:
            restTime -= dt;
            if (restTime <= 0.0f) {
                restTime = 0.0f;
                state = kIdle;
            }
            break;
        case kFiring:
            animTime += dt;
            if (record.rotating) {
                // Rotating towers use a fixed length of 4 frames, which is 0.2 s at 20 frames per
                // second, instead of counting a blast list.
                if (animTime > animationLength(4, record.fps)) {
                    animTime = 0.0f;
                    fire();
                    state = kIdle;
                    reload();
                }
            } else {
                const float blast = animationLength(recordFrameCount(record, "blast"), record.fps);
                if (animTime > blast) {
                    // The shot leaves at the end of the blast animation, and must do so before the
                    // target is cleared below, since fire does nothing without one.
                    fire();
                    reload();
                    if (record.ammoid == TDBullet::kFlameAmmo) {
                        state = kFlameInFlight;
                        target = nullptr;
                        // Holds the animation time at the end of the blast instead of starting
                        // over.
                        animTime = blast;
                    } else {
                        animTime = 0.0f;
                        state = record.teleportEnemy ? kBeamShown : kIdle;
                    }
                }
            }
            break;
        case kAiming:
            loopIdle(dt, *baseRecord);
            break;
        case kBeamShown:
            animTime += dt;
            if (animTime > 0.2f) {
                stopBeam();
            }
            break;
        default:
            break;
    }
}

void TDTower::reload() {
    const float k = debuffed ? kDebuffFactor : 1.0f;
    // The bought cooldown bonus is a reduction: the tower reloads faster, as the menus show.
    reloadTime = std::max(0.0f, k * (currentRecord().cooldown - bonus->cooldown));
}

void TDTower::fire() {
    // The target can vanish during the animation, through onEnemyRemoved for example, and
    // payIncome starts the firing state without choosing one.
    if (target == nullptr) {
        return;
    }
    const TDUnitProto& record = currentRecord();
    vx::SoundTags::instance()->play(vx::soundTag(u"tower%dshot", record.id));
    // Only a record with both a speed of -1 and teleportEnemy uses the beam; otherwise a bullet is
    // launched.
    if (record.speed != -1.0f || !record.teleportEnemy) {
        mMap.mBullets->add(std::make_unique<TDBullet>(mMap, *this, *target));
        return;
    }
    fireBeam();
}

// The teleport beam: shown from the muzzle to the target, and an instant direct hit whose hold keeps
// the enemy in place.
void TDTower::fireBeam() {
    // One beam at a time, and none at an enemy that a beam already holds.
    if (beam != nullptr || target->state == TDEnemy::kBeamHeld) {
        return;
    }
    const TDUnitProto& record = currentRecord();
    float startX = x;
    float startY = y;
    const TDFrameEntry* s = recordFrame(record, "s_point", 0);
    const TDFrameEntry* b = recordFrame(record, "base_point", 0);
    if (s != nullptr && b != nullptr) {
        const float w = recordExtents(record).x;
        // Shifts the start by the offset between the two points: with a width of 100, base x at 50
        // and muzzle x at 60, the beam starts at x + 10.
        startX = x - ((w / 2.0f - b->x) + (w / 2.0f - s->x));
        startY = y - b->y + s->y;
    }
    auto shown = std::make_unique<TDBeamParticle>(startX, startY, target, "t_line");
    // The map's particle list takes ownership on the next line; the tower keeps a plain pointer so
    // that it can stop the beam.
    beam = shown.get();
    mMap.mParticles.push_back(std::move(shown));
    // A temporary bullet that never enters the map's list; it only carries the tower's hit into
    // onHit.
    TDBullet shot(mMap, *this, *target);
    target->onHit(shot, true);
    // Only a hold that took effect holds the enemy: an immune one walks on.
    if (!target->canAddModifier(this)) {
        target->state = TDEnemy::kBeamHeld;
        target->animTime = 0.0f;
    }
}

void TDTower::clearTarget() {
    target = nullptr;
    state = kIdle;
    stopBeam();
}

// The map deletes a stopped beam in its next update.
void TDTower::stopBeam() {
    if (beam != nullptr) {
        beam->stop();
        // Forgotten at once, because the pointer would dangle after the deletion and a set pointer
        // also blocks the next beam.
        beam = nullptr;
    }
}

void TDTower::upgrade(int newLevelId, float price) {
    const TDUnitProto* next = baseRecord->findTierByLevelId(newLevelId);
    if (next == nullptr) {
        return;
    }
    TDPlayerStats& purse = *mMap.mPurse;
    if (price > static_cast<float>(purse.coins)) {
        // One gem covers 50 gold, rounded up: a price of 120 needs 3 gems. The offer is made only
        // when the player has them, and the level stays unchanged on this path.
        const int gems = static_cast<int>(std::ceil(price / 50.0f));
        if (purse.crystals >= gems) {
            mMap.offerGemsForUpgrade(*this, newLevelId, price);
        }
        return;
    }
    purse.spendCoins(truncToInt(price));
    // Has to run before levelid changes, while currentRecord still returns the old level.
    showUpgradeInfo(currentRecord(), *next);
    animTime = 0.0f;
    levelid = newLevelId;
    state = kIdle;
    target = nullptr;
    // The bought steps led to this upgrade; they count again from 0 only now that it is carried out.
    tierSteps = 0;
    // Needs the new levelid, as does refreshSize, since both read the current record.
    createModifiers();
    refreshSize();
    mMap.startParticleEffect("upgrade", drawX, drawY + 15.0f);
    vx::SoundTags::instance()->play(u"upgradeTower");
    TDTutorial::instance()->onEvent(u"tower_upgraded");
}

// What the new level changes, in percent, one localized line per value that changes and can be compared.
void TDTower::showUpgradeInfo(const TDUnitProto& before, const TDUnitProto& after) {
    base::WString lines;
    const auto addLine = [&lines](const char16_t* key, float ratio) {
        if (!lines.empty()) {
            lines += u"\n";
        }
        // Turns a ratio into a whole percentage: 1.5 becomes 50, and a ratio below 1 gives a
        // negative number.
        lines += base::FormatString(LocalStrings::instance()->get(key), static_cast<int>((ratio - 1.0f) * 100.0f));
    };
    if (after.r != before.r && before.r != 0.0f) {
        addLine(u"towerUpgradeInfoRange", after.r / before.r);
    }
    // Requires a positive old strength, which rules out a division by 0 and the -1 of towers that
    // do not attack.
    if (after.strength != before.strength && before.strength > 0.0f) {
        addLine(u"towerUpgradeInfoDamage", after.strength / before.strength);
    }
    if (after.cooldown != before.cooldown && after.cooldown != 0.0f) {
        // The ratio is inverted because a shorter cooldown means faster fire: going from 1.5 s to
        // 1.0 s shows 50.
        addLine(u"towerUpgradeInfoRof", before.cooldown / after.cooldown);
    }
    if (after.goldIncome != before.goldIncome && before.goldIncome != 0) {
        addLine(u"towerUpgradeInfoIncome", static_cast<float>(after.goldIncome) / static_cast<float>(before.goldIncome));
    }
    if (lines.empty()) {
        return;
    }
    FloatingText& info = mMap.mFloatingTexts->add(drawX, drawY - kUpgradeInfoAbove, FloatingTextManager::kUpgradeInfo);
    info.text = lines;
    info.lifetime = kUpgradeInfoTime;
}

void TDTower::buyTier() {
    // The limit comes from the base record, while the price below belongs to the current level.
    // Steps leave levelid alone, so the tower's values change only with upgrade.
    if (tierSteps >= baseRecord->tierUpdates) {
        return;
    }
    TDPlayerStats& purse = *mMap.mPurse;
    const float price = currentRecord().tierCost;
    if (price > static_cast<float>(purse.coins)) {
        return;
    }
    purse.spendCoins(truncToInt(price));
    tierSteps += 1;
    animTime = 0.0f;
    state = kIdle;
}

void TDTower::payIncome() {
    const TDUnitProto& record = currentRecord();
    if (record.goldIncome < 1) {
        return;
    }
    vx::SoundTags::instance()->play(vx::soundTag(u"tower%dshot", record.id));
    const std::unique_ptr<TDUnitProto> upgraded = mMap.makeUpgradedProto(record.id);
    // Uses the income with the player's upgrades when that record can be made, else the plain one.
    const float income = static_cast<float>(upgraded != nullptr ? upgraded->goldIncome : record.goldIncome);
    // Fractions are cut off: 10 at a factor of 1.25 pays 12.
    const int paid = truncToInt(income * incomeMult);
    mMap.mFloatingTexts->add(x, y, FloatingTextManager::kMoney).text = base::FormatString(u"+%d", paid);
    mMap.mPurse->addCoins(paid);
    // Plays the firing animation for the payout; without a target, fire returns at once and the
    // tower becomes idle again.
    state = kFiring;
}

void TDTower::onEnemyRemoved(const TDEnemy* enemy) {
    // Must be called before the enemy is destroyed, or the next use of target would read freed
    // memory. The state is kept, since fire copes with a null target.
    if (target == enemy) {
        target = nullptr;
    }
}

void TDTower::onBeamRemoved(const TDBeamParticle* removed) {
    // The comparison matters because a stopped beam may be removed after the tower has already
    // shown a new one, which must be kept.
    if (beam == removed) {
        beam = nullptr;
    }
}
