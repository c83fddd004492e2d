/*
 * Walks an enemy along its route and takes it through damage, death and removal. update runs the
 * timers, then checks for death, then lets animate decide whether move may run, and last picks the
 * frame to show. applyDamage only lowers the health, and die follows in the unit's own next
 * update, so loops over the wave can deal damage without triggering deaths midway. Progress on the
 * route is routeIndex, the point the current link starts from, plus linkT from 0 to 1 along that
 * link.
 */
#include "td/sim/TDEnemy.h"

#include "Core/Base/Format.h"
#include "Core/Math/MathFunctions.h"
#include "Core/Math/Random.h"
#include "td/hud/FloatingTextManager.h"
#include "td/SoundTags.h"
#include "td/sprites/TDImageGroup.h"
#include "td/sprites/TDResources.h"
#include "td/TDMap.h"
#include "td/sim/TDPlayerStats.h"
#include "td/data/TDPoint.h"
#include "td/data/TDRoutes.h"
#include "td/sim/TDTower.h"
#include "td/data/TDUnitProto.h"
#include "td/sim/TDWaveManager.h"
#include "td/data/TDWaveProto.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kInvisibleAlpha = 0.4f;
constexpr float kFadeSpeed = 1.5f;
constexpr float kHealthBarTime = 2.5f;
constexpr float kGoalReach = 50.0f;

const TDFrameList& framesOf(const TDUnitProto& record, const char* list) {
    // Static because a reference to it is returned; a record without an image group then simply
    // has empty lists.
    static const TDFrameList kNone;
    return record.imageGroup != nullptr ? record.imageGroup->frames(list) : kNone;
}

float distanceBetween(float ax, float ay, float bx, float by) {
    return std::hypot(bx - ax, by - ay);
}

// The shadow picture of the flying units that cast one.
const char16_t* shadowPath(int id) {
    switch (id) {
        case 3:
        case 30:
        case 31:
        case 38:
            return u"td/data/ui_parts/shadows/wywern_shadow";
        case 10:
        case 32:
        case 33:
            return u"td/data/ui_parts/shadows/dragon_shadow";
        default:
            return nullptr;
    }
}

// Round as the award does it: add 0.5 and truncate.
float roundHalfUp(float value) {
    // 2.4 gives 2 and 2.5 gives 3.
    return std::trunc(value + 0.5f);
}

}  // namespace

// Tiers count from 0 and upgrades from 1. Tier and base record are set before the body runs, so
// getProto and maxHealth can already be used in it.
TDEnemy::TDEnemy(TDMap& map, TDWaveEntry& waveEntry, const TDUnitProto& base)
    : entry(waveEntry), tier(waveEntry.upgrade - 1), mMap(map), mBase(&base) {
    const TDUnitProto& record = getProto();
    health = maxHealth();
    if (record.imageGroup != nullptr) {
        const math::Point2 size = record.imageGroup->extents();
        width = size.x;
        height = size.y;
    }
    // A crowd does not walk in step.
    const float walkLength = animationLength("walk");
    animTime = math::Random() * walkLength;
    updateCurrentFrame();
    if (const char16_t* path = shadowPath(record.id)) {
        shadow = TDResources::instance()->loadImage(path, nullptr);
    }
}

TDEnemy::~TDEnemy() = default;

const TDUnitProto& TDEnemy::getProto() const {
    return mBase->resolveTier(tier);
}

float TDEnemy::maxHealth() const {
    // With a difficulty factor of 0.5, a record health of 100 and a bonus of 20 this is 1.5 * 100
    // + 10 = 160; the difficulty does not scale the bonus.
    return (1.0f + mMap.difficultyFactor()) * getProto().health + static_cast<float>(entry.bonusHealth) / 2.0f;
}

bool TDEnemy::flies() const {
    return getProto().air;
}

int TDEnemy::lane() const {
    return laneFromY(entry.y);
}

float TDEnemy::animationLength(const char* list) const {
    const TDUnitProto& record = getProto();
    if (!(record.fps > 0.0f)) {
        return 0.0f;  // a record without a frame rate has no animation to wait for
    }
    return static_cast<float>(framesOf(record, list).size()) / record.fps;
}

void TDEnemy::update(float dt) {
    invisibleTime -= dt;
    alphaTarget = invisibleTime > 0.0f ? kInvisibleAlpha : 1.0f;
    math::Approach(alpha, dt, alphaTarget);

    speedEffectTime -= dt;
    // Only the target jumps back to 1 when the effect runs out; the factor itself eases towards it
    // below.
    if (speedEffectTime <= 0.0f) {
        speedEffectTime = 0.0f;
        speedFactorTarget = 1.0f;
    }
    math::Approach(speedFactor, dt, speedFactorTarget);

    healthBarTime = std::max(healthBarTime - dt, 0.0f);

    if (fadeSpeed != 0.0f) {
        fade += dt * fadeSpeed;
        if (fade > 1.0f) {
            fade = 1.0f;
            fadeSpeed = 0.0f;
        } else if (fade < 0.0f) {
            fade = 0.0f;
            fadeSpeed = 0.0f;
        }
    }

    // The second test makes die run once, since the health stays at or below zero through the
    // whole death.
    if (health <= 0.0f && !isDying()) {
        die();
        updateCurrentFrame();
        return;
    }
    // A unit held in place freezes its walk, but a dying one must keep its clock running or its
    // death would never finish.
    if (getProto().speed - slow > 0.0f || isDying()) {
        animTime += dt;
    }
    if (animate(dt)) {
        move(dt);
    }
    updateCurrentFrame();
}

void TDEnemy::die() {
    const TDUnitProto& record = getProto();
    if (record.carrier) {
        mMap.spawnCarrierChildren(*this, 3);
    }
    state = kDying;
    vx::SoundTags::instance()->play(vx::soundTag(u"enemy%ddie", record.id));
    const int award = static_cast<int>(killAward());
    mMap.mPurse->onKill(award, static_cast<int>(x), static_cast<int>(y - 50.0f));
    mMap.mFloatingTexts->add(x, y, FloatingTextManager::kMoney).text = base::FormatString(u"+ %d", award);
    // The clock is shared by the frame lists, so the death has to start again from 0.
    animTime = 0.0f;
    if (record.explodeStr > 0.0f) {
        explode();
    }
}

float TDEnemy::killAward() const {
    const float cost = getProto().cost;
    float goldBonus = 0.0f;
    for (const auto& tower : mMap.mTowers) {
        const TDUnitProto& record = tower->currentRecord();
        if (record.goldIncome > 0 && tower->range() >= distanceBetween(tower->x, tower->y, x, y)) {
            // A gold tower's health field serves as its bonus in percent, and the towers in range
            // add up.
            goldBonus += record.health / 100.0f;
        }
    }
    // With cost 10, a cost bonus of 0.25 and one tower of 30 percent in range: ceil(2.5) = 3, plus
    // 3, plus the cost itself, gives 16.
    return std::trunc(std::ceil(mMap.mEnemyCostBonus * cost) + roundHalfUp(goldBonus * cost) + cost);
}

void TDEnemy::explode() {
    const TDUnitProto& record = getProto();
    startEffect(mMap.mEmitterEffects, "mg_00", x, y, false);
    // The damage may kill others, whose deaths come in their own updates.
    for (const auto& other : mMap.mWaves->enemies) {
        // Units already dying are passed over, so explosions cannot set each other off in circles.
        if (other.get() != this && other->alive != 0 && !other->isDying() &&
            distanceBetween(x, y, other->x, other->y) <= record.explodeRadius) {
            other->applyDamage(record.explodeStr);
        }
    }
}

bool TDEnemy::animate(float dt) {
    switch (state) {
        case kDying: {
            if (flies()) {
                spinAngle += 50.0f * dt;
                fallOffset += 80.0f * dt;
            }
            const float length = animationLength("death");
            // Without death frames there is nothing to wait for, so the unit goes at once and
            // skips kDead and the fade.
            if (framesOf(getProto(), "death").empty() || length <= 0.0f) {
                if (alive != 0) {
                    alive = 0;
                    tryRaiseDead();
                }
            } else if (animTime >= length) {
                animTime = length;
                state = kDead;
                // From full opacity the fade takes 1 / 1.5, about 0.67 seconds; the unit stays in
                // the list until then.
                fadeSpeed = -kFadeSpeed;
            }
            return false;
        }
        case kDead:
            // The test of alive makes sure that one body is offered for raising only once.
            if (fade <= 0.0f && alive != 0) {
                alive = 0;
                tryRaiseDead();
                animTime = 0.0f;
            }
            return false;
        case kSpecial:
            // A group without "special" frames ends the pose at once instead of standing for good.
            if (animTime >= animationLength("special")) {
                state = kWalking;
                animTime = 0.0f;
            }
            break;
        default: {
            const float length = animationLength("walk");
            if (animTime >= length) {
                animTime = 0.0f;
            }
            break;
        }
    }
    // Dying and dead units have returned above, so their finished modifiers stay until the unit
    // itself is deleted.
    std::erase_if(modifiers, [](const std::unique_ptr<TDModifier>& modifier) { return !modifier->active; });
    return state != kSpecial;
}

void TDEnemy::move(float dt) {
    if (state != kWalking && state != kBeamHeld) {
        return;
    }
    linkTime += dt;
    if (getProto().straight) {
        moveStraight(dt);
    } else {
        walkRoute(dt);
    }
}

void TDEnemy::moveStraight(float dt) {
    const TDPoint* goal = mMap.findGoalPoint();
    if (goal != nullptr && distanceBetween(x, y, goal->x, goal->y) <= kGoalReach) {
        reachGoal();
        return;
    }
    const size_t next = static_cast<size_t>(routeIndex) + 1;
    // Heads for the next point of the route in a direct line, or for the goal when the route has
    // no further point.
    const TDPoint* target = next < route.size() ? mMap.findPoint(route[next]) : goal;
    if (target == nullptr) {
        return;
    }
    const float dx = target->x - x;
    const float dy = target->y - y;
    const float length = std::hypot(dx, dy);
    // Standing exactly on the target would otherwise divide by zero below.
    if (!(length > 0.0f)) {
        return;
    }
    // Limited to the remaining distance, so that a long frame cannot overshoot the target.
    const float step = std::min(getProto().speed * dt, length);
    prevX = x;
    prevY = y;
    x += dx / length * step;
    y += dy / length * step;
    dirX = dx / length;
    dirY = dy / length;
    facingLeft = dx < 0.0f;
}

void TDEnemy::walkRoute(float dt) {
    const TDSampleList* path = currentPath();
    // A speed loss larger than the speed holds the unit; it never walks backwards.
    const float distance = std::max(dt * (getProto().speed - slow) * speedFactor, 0.0f);
    // A missing path counts as already walked, so the unit moves on to the next link instead of
    // getting stuck.
    linkT = path != nullptr ? advanceProgress(*path, linkT, distance) : 1.0f;
    if (linkT >= 1.0f) {
        enterNextLink();
        return;
    }
    const bool backwards = walksLinkBackwards();
    // The samples run in the link's own direction; a unit walking it the other way at linkT 0.25
    // is at 0.75 of them.
    const float t = backwards ? 1.0f - linkT : linkT;
    // With 11 samples, t = 0.75 gives 7.5, cut to sample 7.
    const size_t index = static_cast<size_t>(static_cast<float>(path->size() - 1) * t);
    const float normalY = (*path)[std::min(index, path->size() - 1)].ny;
    // The sign of the normal's y tells left from right, and it flips when the link is walked
    // backwards. The small threshold makes nearly vertical stretches face right.
    facingLeft = (backwards ? -normalY : normalY) <= -0.05f;
    prevX = x;
    prevY = y;
    const math::Point2 position = positionOnSamples(*path, t);
    x = position.x;
    y = position.y;
    const float mx = x - prevX;
    const float my = y - prevY;
    const float length = std::hypot(mx, my);
    // A unit that did not move keeps its last direction.
    if (length > 0.0f) {
        dirX = mx / length;
        dirY = my / length;
    }
}

void TDEnemy::enterNextLink() {
    ++routeIndex;
    linkT = 0.0f;
    linkTime = 0.0f;
    // A link needs a point at both ends: a route of 4 points has links at index 0, 1 and 2, and
    // index 3 means the goal is reached.
    if (static_cast<size_t>(routeIndex) + 1 < route.size()) {
        readUpper();
        linkLength = mMap.linkLength(currentLink());
    } else {
        reachGoal();
    }
}

void TDEnemy::reachGoal() {
    mMap.unitReachedGoal(*this);
    // Ends the unit without passing through die, so it brings no award and is not offered for
    // raising.
    alive = 0;
}

const TDLink* TDEnemy::currentLink() const {
    const size_t from = static_cast<size_t>(routeIndex);
    // The negative case needs its own test: -1 cast to size_t wraps, and adding 1 gives 0, which
    // would pass the size check.
    if (routeIndex < 0 || from + 1 >= route.size()) {
        return nullptr;
    }
    const TDPoint* a = mMap.findPoint(route[from]);
    const TDPoint* b = mMap.findPoint(route[from + 1]);
    return a != nullptr && b != nullptr ? mMap.findLink(*a, *b) : nullptr;
}

bool TDEnemy::walksLinkBackwards() const {
    const TDLink* link = currentLink();
    // One link serves both directions; if it does not start at the point the unit came from, the
    // unit walks it in reverse. A non-null link also proves that the index is valid.
    return link != nullptr && link->sid != route[static_cast<size_t>(routeIndex)];
}

const TDSampleList* TDEnemy::currentPath() const {
    const TDLink* link = currentLink();
    return link != nullptr ? mMap.samplesOf(*link, lane()) : nullptr;
}

void TDEnemy::readUpper() {
    const size_t from = static_cast<size_t>(routeIndex);
    TDPoint* point = routeIndex >= 0 && from < route.size() ? mMap.findPoint(route[from]) : nullptr;
    upper = point != nullptr ? point->properties.getFloat("upper") : 0.0f;
}

void TDEnemy::applyDamage(float amount) {
    // A NaN would make the health NaN, and the test for health <= 0 could then never succeed.
    if (isDying() || !std::isfinite(amount)) {
        return;
    }
    healthBarTime = kHealthBarTime;
    health -= amount;
    // Real damage reveals an invisible unit; an amount of zero does not.
    if (amount > 0.0f) {
        invisibleTime = 0.0f;
        alphaTarget = 1.0f;
    }
    vx::SoundTags::instance()->play(vx::soundTag(u"enemy%dhit", entry.unitId));
}

void TDEnemy::tryRaiseDead() {
    constexpr int kRaisedUnit = 39;
    // A raised unit is not raised a second time, which would otherwise go on for as long as a
    // raiser stands near.
    if (entry.unitId == kRaisedUnit || entry.wave == nullptr || routePoint == nullptr) {
        return;
    }
    for (const auto& candidate : mMap.mWaves->enemies) {
        TDEnemy& raiser = *candidate;
        const TDUnitProto& record = raiser.getProto();
        // A raiser whose slow equals its speed is held and cannot act. The distance must be
        // strictly below its radius.
        if (&raiser == this || raiser.state == kDying || !record.raiseDead || raiser.slow == record.speed ||
            !(distanceBetween(raiser.x, raiser.y, x, y) < record.r)) {
            continue;
        }
        TDWaveEntry& raisedEntry = entry.wave->appendEntry(kRaisedUnit, 1, entry.y, -1);
        TDEnemy* raised = mMap.spawnUnit(raisedEntry, *routePoint);
        if (raised != nullptr) {
            // Comes after the spawn and overrides the place given there, so the raised unit goes
            // on from where the body fell.
            raised->copyRouteState(*this);
            // It does not walk until this pose has ended, because animate returns false in this
            // state.
            raised->state = kSpecial;
            raised->animTime = 0.0f;
        }
        // A raiser already in its pose is not restarted, so several bodies in a row do not prolong
        // it.
        if (raiser.state != kSpecial) {
            raiser.state = kSpecial;
            raiser.animTime = 0.0f;
        }
        // One body is raised once, by the first raiser that fits. Leaving here also means the loop
        // does not go on over a list that the spawn may have changed.
        return;
    }
}

void TDEnemy::copyRouteState(const TDEnemy& other) {
    // Copies only the place on the route; health, tier and modifiers remain the unit's own.
    routeIndex = other.routeIndex;
    linkT = other.linkT;
    routePoint = other.routePoint;
    route = other.route;
    linkLength = other.linkLength;
    linkTime = other.linkTime;
    x = other.x;
    y = other.y;
    prevX = other.prevX;
    prevY = other.prevY;
}

void TDEnemy::returnToRouteStart() {
    linkTime = 0.0f;
    linkT = 0.0f;
    routeIndex = 0;
    if (!route.empty()) {
        if (TDPoint* start = mMap.findPoint(route.front())) {
            routePoint = start;
            x = start->x;
            y = start->y;
        }
    }
    // Must follow the reset of routeIndex, since currentLink reads it. Straight walkers use no
    // links.
    if (!getProto().straight) {
        linkLength = mMap.linkLength(currentLink());
    }
    state = kWalking;
}

bool TDEnemy::canAddModifier(const TDTower* source) const {
    return std::none_of(modifiers.begin(), modifiers.end(), [source](const std::unique_ptr<TDModifier>& modifier) {
        // Modifiers with another ability, or from another tower, do not stand in the way.
        return modifier->source == source && modifier->ability == 0;
    });
}

void TDEnemy::addModifier(std::unique_ptr<TDModifier> modifier) {
    modifiers.push_back(std::move(modifier));
}

void TDEnemy::removeModifiersFrom(const TDTower* source) {
    std::erase_if(modifiers,
                  [source](const std::unique_ptr<TDModifier>& modifier) { return modifier->source == source; });
}

void TDEnemy::onTowerRemoved(const TDTower& tower) {
    for (auto& modifier : modifiers) {
        modifier->onObjectRemoved(tower);
    }
}

void TDEnemy::updateCurrentFrame() {
    const char* list = "walk";
    // A beam-held unit shows its death frames, except for ice and stone units, which keep the
    // walk.
    if (state == kDying || (state == kBeamHeld && !getProto().ice && !getProto().stone)) {
        list = "death";
    } else if (state == kSpecial) {
        list = "special";
    } else if (state == kDead) {
        // Without a frame hitRect stays empty and containsPoint answers false, so a dead unit
        // cannot be picked.
        currentFrame = nullptr;
        return;
    }
    const TDUnitProto& record = getProto();
    const TDFrameList& frames = framesOf(record, list);
    if (frames.empty()) {
        return;  // keeps the last frame shown
    }
    const float index = std::floor(animTime * record.fps);
    const size_t i = index > 0.0f ? static_cast<size_t>(index) : 0;
    // Stops at the last frame: 10 frames at 20 per second and a clock of 0.5 give index 10, shown
    // as 9.
    currentFrame = frames[std::min(i, frames.size() - 1)].get();
}

TDHitRect TDEnemy::hitRect() const {
    TDHitRect rect;
    if (currentFrame == nullptr) {
        return rect;
    }
    // Frames keep their place in the document; the anchor is the point that lands on (x, y), as drawn.
    const math::Point2 anchor =
        getProto().imageGroup != nullptr ? getProto().imageGroup->anchor() : math::Point2{50.0f, 30.0f};
    // The pictures face left and are mirrored about the anchor for the right: at x 100, with
    // anchor 50 and frame centre 60, the rectangle's centre is 110 facing left and 90 facing
    // right.
    const float side = facingLeft ? 1.0f : -1.0f;
    rect.x = x + side * (currentFrame->centerX() - anchor.x);
    rect.y = y + fallOffset + currentFrame->centerY() - anchor.y;
    rect.width = currentFrame->width;
    rect.height = currentFrame->height;
    return rect;
}

bool TDEnemy::containsPoint(float px, float py) const {
    if (currentFrame == nullptr) {
        return false;
    }
    const TDHitRect rect = hitRect();
    // The rectangle's x and y are its centre, not a corner, hence the comparison with half the
    // size.
    return std::abs(px - rect.x) <= rect.width / 2.0f && std::abs(py - rect.y) <= rect.height / 2.0f;
}
