#pragma once

#include "td/sim/TDModifier.h"

#include <vector>

class TDEmitterHandle;
class TDUnitProto;
class TDWaveProto;
struct TDPoint;

// A summoning portal left by a shaman: every period it brings a summon unit (unit 0) onto the map where
// the shaman stood, on its lane and route, for the summon record's cooldown.
class ShamanPortal : public TDModifier {
public:
    ShamanPortal(TDMap& map, const TDEnemy& shaman, const TDUnitProto& summon);
    ~ShamanPortal() override;

    void update(TDEnemy* holder, float dt) override;
    void apply(TDEnemy* holder, float dt) override;

private:
    float mLaneY;
    TDWaveProto* mWave;
    int32_t mRouteIndex;
    float mLinkT;
    TDPoint* mRoutePoint;
    float mLinkLength;
    float mLinkTime;
    std::vector<int32_t> mRoute;
    // In the map's sprite effects; interrupted when the portal closes.
    TDEmitterHandle* mEffect = nullptr;
};
