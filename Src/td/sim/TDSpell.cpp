/*
 * Carries out a spell in two phases. Casting reads the record with upgrades and sets off the area
 * modifiers, the instant splash and the visuals; update then uses the plain registry record to
 * hurt enemies found in the area until the lifetime ends. Both phases share hitList, which keeps
 * an enemy from being hurt twice by the same spell. The position must be set before the cast,
 * because the effects are created at it.
 */
#include "td/sim/TDSpell.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Format.h"
#include "td/sim/RandomPointInRing.h"
#include "td/sprites/TDAnimatedSprite.h"
#include "td/SoundTags.h"
#include "td/sim/TDEnemy.h"
#include "td/TDMap.h"
#include "td/sim/TDAreaModifiers.h"
#include "td/sim/TDHitModifiers.h"
#include "td/sim/TDTowerModifiers.h"
#include "td/data/TDSpellTable.h"
#include "td/data/TDUnitDB.h"
#include "td/sim/TDWaveManager.h"
#include "ui/TDTutorial.h"

#include <algorithm>
#include <cmath>

TDSpell::TDSpell(TDMap& map, int protoId) : TDBullet(map), spellProtoId(protoId) {}

const TDUnitProto* TDSpell::record() const {
    return mMap.mUnitDb->find(spellProtoId);
}

void TDSpell::cast() {
    const std::unique_ptr<TDUnitProto> p = mMap.makeUpgradedProto(spellProtoId);
    const TDUnitProto* q = record();
    if (p == nullptr || q == nullptr) {
        return;
    }
    auto& mapModifiers = mMap.mMapModifiers;
    if (p->firesplash) {
        mapModifiers.push_back(std::make_unique<FireSplashModifier>(mMap, x, y, p->r, p->strength, p->speed));
    }
    if (p->splash) {
        std::vector<TDEnemy*> inArea;
        mMap.mWaves->enemiesInRadius(x, y, p->r, inArea);
        for (TDEnemy* enemy : inArea) {
            enemy->applyDamage(p->strength);
            // Marks the enemy as already hurt, so update skips it while the spell lasts.
            hitList.push_back(enemy);
        }
    }
    if (p->hold) {
        mapModifiers.push_back(std::make_unique<MapImpassableArea>(mMap, x, y, p->r, p->speed));
    }
    if (p->dot) {
        mapModifiers.push_back(std::make_unique<DotModifierArea>(mMap, x, y, p->r, p->strength, p->speed));
    }
    if (p->boostTower) {
        // The record holds a percentage: a strength of 25 is passed on as 0.25.
        mapModifiers.push_back(std::make_unique<TowersBoost>(mMap, p->strength / 100.0f, p->speed));
    }
    if (!p->onAmmo.empty()) {
        // A lengthened spell plays its effect slower; a spell without lifetime at the normal rate.
        const float rate = p->speed > 0.0f ? q->speed / p->speed : 1.0f;
        startEffect(mMap.mSpriteEffects, p->onAmmo, x, y, false).speed = rate;
    }
    if (!p->psd.empty()) {
        addCastSprites(*p);
    }
    TDTutorial::instance()->onEvent(u"spell_casted");
}

// Three plays of the spell's picture: at the cast point, then after 0.5 and 0.75 s at random points 25 to
// 50 pixels around it.
void TDSpell::addCastSprites(const TDUnitProto& p) {
    const base::WString group = u"td/" + base::ToWideString(p.psd);
    const float delays[] = {0.0f, 0.5f, 0.75f};
    for (size_t i = 0; i < 3; ++i) {
        auto sprite = std::make_unique<TDAnimatedSprite>(group);
        // Drops the fraction of the rate: 12.5 plays at 12.
        sprite->animation.frameRate = std::trunc(p.fps);
        sprite->delay = delays[i];
        sprite->x = x;
        sprite->y = y;
        if (i > 0) {
            const math::Point2 around = randomPointInRing(x, y, 25.0f, 50.0f);
            sprite->x = around.x;
            sprite->y = around.y;
        }
        mMap.mDecals.push_back(std::move(sprite));
    }
}

void TDSpell::update(float dt) {
    const TDUnitProto* q = record();
    animTime += dt;
    // A missing record ends the spell at once, as does reaching the lifetime; the update that ends
    // it deals no damage.
    alive = q != nullptr && animTime < q->speed ? 1 : 0;
    if (alive == 0) {
        return;
    }
    std::vector<TDEnemy*> inArea;
    mMap.mWaves->enemiesInRadius(x, y, q->r, inArea);
    for (TDEnemy* enemy : inArea) {
        // The list is searched by pointer, so an enemy that leaves the area and returns is not
        // hurt again.
        if (std::find(hitList.begin(), hitList.end(), enemy) != hitList.end()) {
            continue;
        }
        enemy->health -= q->strength;
        if (q->stun) {
            enemy->addModifier(std::make_unique<StunModifier>(mMap, nullptr, 0.0f, q->speed));
        }
        hitList.push_back(enemy);
    }
}

void castSpell(TDMap& map, const TDSpellInfo& spell, float x, float y) {
    vx::SoundTags::instance()->play(vx::soundTag(u"spell%d", spell.spellId));
    auto cast = std::make_unique<TDSpell>(map, spell.protoId);
    cast->x = x;
    cast->y = y;
    // Taken before the move, because cast is empty afterwards while the spell itself stays at the
    // same address.
    TDSpell& placed = *cast;
    map.mBullets->add(std::move(cast));
    placed.cast();
}
