/*
 * Keeps summoning units from the place where a shaman stood. The constructor copies the shaman's
 * position and progress along its route, so the portal needs no reference to the shaman
 * afterwards. Each apply then spawns one unit and overwrites its path state with those copies. The
 * wave and route point are held as plain pointers and must outlive the portal.
 */
#include "td/sim/TDShamanPortal.h"

#include "td/sim/TDEnemy.h"
#include "td/TDMap.h"
#include "td/data/TDUnitProto.h"
#include "td/data/TDWaveProto.h"

namespace {

constexpr int kSummonUnit = 0;

}  // namespace

ShamanPortal::ShamanPortal(TDMap& map, const TDEnemy& shaman, const TDUnitProto& summon)
    : TDModifier(map, "", 0.0f, summon.cooldown, nullptr),
      mLaneY(shaman.entry.y),
      mWave(shaman.entry.wave),
      mRouteIndex(shaman.routeIndex),
      mLinkT(shaman.linkT),
      mRoutePoint(shaman.routePoint),
      mLinkLength(shaman.linkLength),
      mLinkTime(shaman.linkTime),
      mRoute(shaman.route) {
    period = summon.speed;
    x = shaman.x;
    y = shaman.y;
    if (!summon.onFire.empty()) {
        mEffect = &startEffect(map.mSpriteEffects, summon.onFire, x, y, true);
    }
}

ShamanPortal::~ShamanPortal() {
    // The map's sprite effects hold the emitter, so the portal interrupts it and does not delete
    // it.
    if (mEffect != nullptr) {
        mEffect->interrupt();
    }
}

void ShamanPortal::update(TDEnemy* holder, float dt) {
    TDModifier::update(holder, dt);
    if (mEffect != nullptr) {
        mEffect->update(dt);
    }
}

void ShamanPortal::apply(TDEnemy* /*holder*/, float /*dt*/) {
    // Both are needed: the wave receives the new entry and the route point is where the unit
    // spawns.
    if (mWave == nullptr || mRoutePoint == nullptr) {
        return;
    }
    TDWaveEntry& entry = mWave->appendEntry(kSummonUnit, 1, mLaneY, 1);
    TDEnemy* summoned = mMap.spawnUnit(entry, *mRoutePoint);
    if (summoned == nullptr) {
        return;
    }
    summoned->tier = 0;
    // Replaces whatever path state the spawn set, so that the unit continues from the shaman's
    // progress on the link.
    summoned->routeIndex = mRouteIndex;
    summoned->linkT = mLinkT;
    summoned->routePoint = mRoutePoint;
    summoned->linkLength = mLinkLength;
    summoned->linkTime = mLinkTime;
    summoned->route = mRoute;
    summoned->x = x;
    summoned->y = y;
}
