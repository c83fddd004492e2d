/*
 * Carries a shot from the muzzle to its impact and deals out the hit. TDBulletList::update steps
 * the bullets, and TDBullet::update picks the way of flying; a flight that connects ends in
 * TDEnemy::onHit, which checks immunity, attaches effects and applies the damage last. A bullet
 * finishes by setting alive to 0, and the list deletes it only after the whole pass. Bullets hold
 * plain pointers to their tower and target, so forgetEnemy and removeForTower have to run before
 * those objects are freed.
 */
#include "td/sim/TDBullet.h"

#include "td/hud/FloatingTextManager.h"
#include "td/SoundTags.h"
#include "Core/Render/Graphics.h"
#include "td/sprites/TDAnimation.h"
#include "td/sprites/TDEmitterHandle.h"
#include "td/sim/TDEnemy.h"
#include "td/sprites/TDFrameEntry.h"
#include "td/TDMap.h"
#include "td/sim/TDAreaModifiers.h"
#include "td/sim/TDHitModifiers.h"
#include "td/sim/TDTower.h"
#include "td/data/TDUnitDB.h"
#include "td/sim/TDWaveManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float kFlameRiseTime = 0.5f;
// updateFlame uses the flight time itself as the curve parameter from 0 to 1, so a value other
// than 1 would also need a division there.
constexpr float kFlameArcTime = 1.0f;
constexpr float kFlameRaise = 15.0f;

float distance(float ax, float ay, float bx, float by) {
    const float dx = bx - ax;
    const float dy = by - ay;
    return std::sqrt(dx * dx + dy * dy);
}

bool isFireAmmo(int ammoId) {
    // These are the ammunitions that can hurt a fire_dmg_only unit; kFlameAmmo is the last of the
    // range.
    return ammoId >= 2001 && ammoId <= 2003;
}

// The splash fall-off of an indirect hit at distance d from the burst; an ammunition without radius
// reaches no one indirectly.
float splashFactor(float radius, float d) {
    if (radius <= 0.0f) {
        return 0.0f;
    }
    // With radius 80, a burst 20 away leaves (80 - 20) / 80 = 0.75 of the damage; at 80 or farther
    // the result is 0, never negative.
    return std::max(0.0f, (radius - d) / radius);
}

// A kept list lent for the span of one hit, empty; a hit within it would find the home empty and take a new one.
class BorrowedList {
public:
    // The move takes over the home's capacity, which is what saves the allocation; the clear
    // guarantees an empty start whatever the home held.
    explicit BorrowedList(std::vector<TDEnemy*>& home) : list(std::move(home)), mHome(home) { list.clear(); }
    ~BorrowedList() {
        list.clear();
        // With nested hits the outer list is returned last and replaces the one the inner hit left
        // in the home.
        mHome = std::move(list);
    }
    BorrowedList(const BorrowedList&) = delete;
    BorrowedList& operator=(const BorrowedList&) = delete;

    std::vector<TDEnemy*> list;

private:
    std::vector<TDEnemy*>& mHome;
};

}  // namespace

TDBullet::TDBullet(TDMap& map) : mMap(map) {}

TDBullet::TDBullet(TDMap& map, TDTower& firingTower, TDEnemy& aimedAt) : mMap(map) {
    towerRecord = &firingTower.currentRecord();
    tower = &firingTower;
    target = &aimedAt;
    // A straight shot flies to this copy of the position at firing time, so a moving enemy can
    // walk away from it. A homing shot reads the live target instead.
    aimX = aimedAt.x;
    aimY = aimedAt.y;

    // The clamp is written back to the tower. It keeps the subtraction below within 1 to 32, so
    // the cast to size_t cannot wrap.
    firingTower.facingStep = std::clamp(firingTower.facingStep, 0, 31);
    // The frames run against the facing steps: step 0 uses frame 0, step 1 frame 31 and step 31
    // frame 1.
    const size_t muzzle = static_cast<size_t>((32 - firingTower.facingStep) % 32);
    x = firingTower.x;
    y = firingTower.y;
    if (towerRecord->rotating) {
        const TDFrameEntry* s = recordFrame(*towerRecord, "s_point", muzzle);
        const TDFrameEntry* b = recordFrame(*towerRecord, "base_point", 0);
        if (s != nullptr && b != nullptr) {
            const float w = recordExtents(*towerRecord).x;
            // Both horizontal offsets are measured from the middle of the picture and added: width
            // 100, base 50 and muzzle 30 move the start by 0 + 20 = 20. Vertically the plain
            // difference of the two points is used.
            x += (w / 2.0f - b->x) + (w / 2.0f - s->x);
            y = y - b->y + s->y;
        }
    }
    // Comes after the muzzle shift, so that the line of flight runs from the muzzle and not from
    // the tower's centre.
    setDirection(aimX - x, aimY - y);
    speed = towerRecord->speed;
    if (towerRecord->ammoid == kFlameAmmo) {
        y -= kFlameRaise;
        flame = std::make_unique<TDAnimation>(u"td/tower3_1b", "fire");
    }
}

TDBullet::~TDBullet() = default;

const TDUnitProto* TDBullet::ammoRecord() const {
    return towerRecord != nullptr ? mMap.mUnitDb->find(towerRecord->ammoid) : nullptr;
}

float TDBullet::hitDamage() const {
    if (tower == nullptr || towerRecord == nullptr) {
        return 0.0f;
    }
    // damageMult is added like the other two and multiplies nothing: bonus 2, record 10 and
    // damageMult 3 give 15.
    return tower->bonus->strength + towerRecord->strength + tower->damageMult;
}

void TDBullet::forgetEnemy(const TDEnemy* enemy) {
    // A null target ends a rising flame and makes a homing shot blast where it is; a straight shot
    // still has its stored aim.
    if (target == enemy) {
        target = nullptr;
    }
    std::erase(hitList, enemy);
}

void TDBullet::setDirection(float dx, float dy) {
    const float length = std::hypot(dx, dy);
    // With no distance to cover the old direction stays, which avoids a division by zero.
    if (length > 0.0f) {
        dirX = dx / length;
        dirY = dy / length;
    }
}

void TDBullet::setAngleFrom(float dx, float dy) {
    // The arguments of atan2 are swapped on purpose of the angle's origin: (0, -1) gives 180 + 180
    // = 360, wrapped to 0, while (1, 0) gives 270 and (0, 1) gives 180.
    angle = std::atan2(dx, dy) * 180.0f / 3.14159265f + 180.0f;
    if (angle >= 360.0f) {
        angle -= 360.0f;
    } else if (angle < 0.0f) {
        angle += 360.0f;
    }
}

float TDBullet::towerRange() const {
    return tower != nullptr ? tower->range() : 0.0f;
}

void TDBullet::update(float dt) {
    animTime += dt;
    flightTime += dt;
    if (flame != nullptr) {
        flame->advance(dt);
    }
    if (towerRecord == nullptr) {
        alive = 0;
        return;
    }
    if (towerRecord->ammoid == kFlameAmmo && updateFlame(dt)) {
        moveTrail(dt);
        return;
    }
    // A speed of exactly -1 marks a shot without flight: it hits in its first update from where it
    // was created, and the list then drops it.
    if (towerRecord->speed == -1.0f) {
        if (target != nullptr) {
            target->onHit(*this, true);
        }
        alive = 0;
        return;
    }
    const float step = speed * dt;
    if (towerRecord->aimed) {
        updateHoming(step);
    } else {
        updateStraight(step);
    }
    moveTrail(dt);
}

void TDBullet::moveTrail(float dt) {
    if (trail != nullptr) {
        trail->update(dt);
        trail->setPosition(x, y);
    }
}

// The flame's own flight: true while it rises or arcs (a landed flame goes on as an ordinary shot).
bool TDBullet::updateFlame(float dt) {
    if (phase == kRising) {
        // Without a target there is no landing point yet, so the shot ends with no hit. Once the
        // arc has begun, losing the target no longer matters.
        if (target == nullptr) {
            alive = 0;
            return true;
        }
        if (flightTime < kFlameRiseTime) {
            y -= dt * speed;
            return true;
        }
        flightTime = 0.0f;
        phase = kArcing;
        p0x = x;
        p0y = y;
        // The landing point is fixed here; the flame comes down on it even if the enemy walks on.
        p2x = target->x;
        p2y = target->y;
        const float dx = p2x - p0x;
        const float dy = p2y - p0y;
        p1x = x + dx / 2.0f;
        // The middle point of a quadratic Bezier curve. From y 200 to a target at y 300 it lies at
        // 200 - 50 - 35 = 115, above both ends, so the flame climbs before it falls.
        p1y = y - dy / 2.0f - 35.0f;
        return true;
    }
    if (phase == kArcing) {
        if (flightTime <= kFlameArcTime) {
            const float t = flightTime;
            const float u = 1.0f - t;
            const float nx = u * u * p0x + 2.0f * t * u * p1x + t * t * p2x;
            const float ny = u * u * p0y + 2.0f * t * u * p1y + t * t * p2y;
            // Must come before x and y are overwritten, because the heading is the difference
            // between the new and the old position.
            setAngleFrom(nx - x, ny - y);
            x = nx;
            y = ny;
            return true;
        }
        flightTime = 0.0f;
        phase = kLanded;
        x = p2x;
        y = p2y;
        // The aim now equals the position, so a record that is not aimed goes on to updateStraight
        // and bursts within this same update.
        aimX = p2x;
        aimY = p2y;
    }
    return false;
}

void TDBullet::updateHoming(float step) {
    // The range is measured from the tower to the target, not to the shot, so a target that walks
    // out of range ends the flight at once.
    if (target == nullptr || tower == nullptr || distance(tower->x, tower->y, target->x, target->y) > towerRange()) {
        const TDUnitProto* ammo = ammoRecord();
        mMap.mMapModifiers.push_back(std::make_unique<BlastModifier>(
            mMap, x, y, ammo != nullptr ? ammo->r : 0.0f, towerRecord->strength,
            ammo != nullptr ? ammo->onHit : std::string()));
        alive = 0;
        return;
    }
    const float d = distance(x, y, target->x, target->y);
    // A step that reaches the target hits it, however fast the shot or long the frame.
    if (d < kHitDistance || d <= step) {
        // The bullet moves onto the target first, because onHit measures the splash fall-off of
        // the neighbours from the bullet's position.
        x = target->x;
        y = target->y;
        target->onHit(*this, true);
        playHitEffect(x, y);
        alive = 0;
        return;
    }
    setDirection(target->x - x, target->y - y);
    setAngleFrom(dirX, dirY);
    x += dirX * step;
    y += dirY * step;
}

void TDBullet::updateStraight(float step) {
    // Without this snap a fast shot would jump over its aim: with 30 left and a step of 50 it is
    // put on the aim and bursts below.
    if (distance(x, y, aimX, aimY) <= step) {
        x = aimX;
        y = aimY;
    } else {
        x += dirX * step;
        y += dirY * step;
        // A shot that leaves the tower's range short of its aim disappears without a burst.
        if (tower == nullptr || distance(tower->x, tower->y, x, y) > towerRange()) {
            alive = 0;
            return;
        }
    }
    if (distance(x, y, aimX, aimY) < kHitDistance) {
        burst();
    }
}

void TDBullet::burst() {
    const TDUnitProto* ammo = ammoRecord();
    const float radius = ammo != nullptr ? ammo->r : 0.0f;
    BorrowedList hit(mMap.mBullets->hitList());
    // The lookup reaches half the radius it is given, so doubling makes the burst cover the full
    // ammunition radius, the distance at which splashFactor falls to 0.
    mMap.mWaves->enemiesInRadius(x, y, radius * 2.0f, hit.list);
    for (TDEnemy* enemy : hit.list) {
        playHitEffect(enemy->x, enemy->y);
        // Even the enemy aimed at is hit indirectly here, so the fall-off applies to it and the
        // splash branch of onHit does not spread the hit again.
        enemy->onHit(*this, false);
    }
    playHitEffect(x, y);
    alive = 0;
}

void TDBullet::playHitEffect(float px, float py) {
    const TDUnitProto* ammo = tower != nullptr ? ammoRecord() : nullptr;
    if (ammo == nullptr || ammo->onHit.empty()) {
        return;
    }
    vx::SoundTags::instance()->play(vx::soundTag(u"ammo%dhit", ammo->id));
    startEffect(mMap.mSpriteEffects, ammo->onHit, px, py, false);
}

void TDEnemy::onHit(TDBullet& bullet, bool direct) {
    // The lists of enemies in reach can hold units whose health is already used up; they take no
    // further effects.
    if (health <= 0.0f || bullet.towerRecord == nullptr) {
        return;
    }
    const TDUnitProto& shooter = *bullet.towerRecord;
    const TDUnitProto* ammo = bullet.ammoRecord();
    const float radius = ammo != nullptr ? ammo->r : 0.0f;
    float damage = bullet.hitDamage();
    if (!direct) {
        damage *= splashFactor(radius, distance(bullet.x, bullet.y, x, y));
    }

    const TDUnitProto& base = baseProto();
    // Immunity cancels the whole hit, damage included: a stone unit takes nothing from a tower
    // that poisons or stuns, however strong its shot.
    const bool immune = ((base.ice || base.stone) && (shooter.dot || shooter.stun)) ||
                        (base.poisonImmun && shooter.hold) || (base.fire_dmg_only && !isFireAmmo(shooter.ammoid));
    if (immune) {
        mMap.mFloatingTexts->add(x, y - 20.0f, FloatingTextManager::kImmune);
        return;
    }

    TDTower* source = bullet.tower;
    const auto addHitEffect = [this, source](std::unique_ptr<TDModifier> modifier) {
        // While a modifier of the same tower with ability 0 is present, new ones are refused, so
        // repeated hits do not stack. When a record sets several flags, the order of the tests
        // below can therefore decide which effect gets in.
        if (canAddModifier(source)) {
            addModifier(std::move(modifier));
        }
    };
    if (shooter.teleportEnemy) {
        addHitEffect(std::make_unique<HoldAndTeleport>(mMap, source));
    }
    if (shooter.dot) {
        addHitEffect(std::make_unique<DotModifier>(mMap, source));
    }
    if (shooter.stun) {
        addHitEffect(std::make_unique<StunModifier>(mMap, source));
    }
    if (shooter.hold) {
        addHitEffect(std::make_unique<HoldModifier>(mMap, source));
    }
    if (shooter.firesplash) {
        // The lookup halves the 64, so the fire reaches 32 from the enemy. canAddModifier is not
        // asked, so every such hit lays its own fire.
        mMap.mMapModifiers.push_back(std::make_unique<FireSplashModifier>(mMap, x, y, 64.0f, 1.0f, 10.0f));
    }
    // Neighbours are hit with direct false, which keeps a splash from setting off further splashes
    // without end.
    if (shooter.splash && direct) {
        mMap.mMapModifiers.push_back(std::make_unique<AreaDamageModifier>(mMap, x, y));
        BorrowedList around(mMap.mBullets->hitList());
        // The radius is not doubled as in burst, so the neighbours lie within half of it. After a
        // homing hit, where the bullet stands on this enemy, they keep at least half the damage.
        mMap.mWaves->enemiesInRadius(x, y, radius, around.list);
        for (TDEnemy* other : around.list) {
            if (other != this) {
                other->onHit(bullet, false);
            }
        }
    }
    // Only lowers the health; the death itself follows in the enemy's own update.
    applyDamage(damage);
}

void TDBulletList::add(std::unique_ptr<TDBullet> bullet) {
    const TDUnitProto* ammo = bullet->tower != nullptr ? bullet->ammoRecord() : nullptr;
    if (ammo != nullptr && !ammo->onFire.empty()) {
        startEffect(mMap.mEmitterEffects, ammo->onFire, bullet->x, bullet->y, false)
            .setDirection(bullet->tower->facingAngle - 180.0f);
    }
    if (ammo != nullptr && !ammo->onAmmo.empty()) {
        std::string name = ammo->onAmmo;
        // A carriage return left at the end of the field would make it a different effect name.
        if (name.back() == '\r') {
            name.pop_back();
        }
        bullet->trail = std::make_unique<TDEmitterHandle>(name);
        bullet->trail->setPosition(bullet->x, bullet->y);
        bullet->trail->start();
    }
    mBullets.push_back(std::move(bullet));
}

void TDBulletList::update(float dt) {
    const size_t count = mBullets.size();
    // Bullets added during the pass wait for the next update, and the second bound covers a list
    // that shrinks meanwhile. Indexing also survives a reallocation, which an iterator would not.
    for (size_t i = 0; i < count && i < mBullets.size(); ++i) {
        mBullets[i]->update(dt);
    }
    std::erase_if(mBullets, [](const std::unique_ptr<TDBullet>& bullet) {
        if (bullet->alive != 0) {
            return false;
        }
        // The tower stays in this state until its flame is gone, whether it landed or was lost on
        // the way.
        if (bullet->tower != nullptr && bullet->tower->state == TDTower::kFlameInFlight) {
            bullet->tower->state = TDTower::kIdle;
            bullet->tower->animTime = 0.0f;
        }
        return true;
    });
}

void TDBulletList::forgetEnemy(const TDEnemy* enemy) {
    for (const auto& bullet : mBullets) {
        bullet->forgetEnemy(enemy);
    }
}

void TDBulletList::removeForTower(const TDTower& tower) {
    std::erase_if(mBullets, [&tower](const std::unique_ptr<TDBullet>& bullet) { return bullet->tower == &tower; });
    // Effects on enemies also remember their source tower, so they have to learn of its removal as
    // well.
    for (const auto& enemy : mMap.mWaves->enemies) {
        enemy->onTowerRemoved(tower);
    }
}

void TDBulletList::clear() {
    mBullets.clear();
}

void TDBulletList::draw(render::Graphics& graphics) const {
    for (const auto& bullet : mBullets) {
        bullet->draw(graphics);
    }
}

void TDBullet::draw(render::Graphics& graphics) const {
    if (trail != nullptr) {
        trail->draw(graphics);
    }
    const TDUnitProto* ammo = tower != nullptr ? ammoRecord() : nullptr;
    if (ammo == nullptr || ammo->imageGroup == nullptr) {
        return;
    }
    if (ammo->imageGroup->hasDocument) {
        if (flame != nullptr) {
            flame->draw(graphics, x, y, angle);
        }
    } else {
        math::Transform2D at;
        at.RotateDegrees(angle);
        at.Translate(x, y);
        drawImageCentred(graphics, ammo->imageGroup->picture, at);
    }
}
