#pragma once

#include "td/sim/TDGoldSpecial.h"

#include <memory>
#include <vector>

class TDMap;

// A gem dropped by a killed enemy; each collected gem adds one to the purse.
class TDCrystallSpecial : public TDGoldSpecial {
public:
    // From the enemy's position to a random point 50 to 100 pixels away; with the drop override at 1 it
    // lies at once at (200, 200).
    TDCrystallSpecial(const TDMap& map, float enemyX, float enemyY);

    void setState(int s) override;
};

using TDSpecialList = std::vector<std::unique_ptr<TDTowerSpecial>>;

// The first lying collectible whose squared distance from the point is below 1200, or null.
TDGoldSpecial* findCollectibleAt(const TDSpecialList& list, float px, float py);
// Updates every collectible and deletes those no longer alive.
void updateSpecials(TDSpecialList& list, float dt);
