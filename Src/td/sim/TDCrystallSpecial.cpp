/*
 * Drops a gem that travels from the killed enemy to a landing point, and steps, finds and deletes
 * the collectibles of the map. The constructor fixes the start, middle and end of the flight and
 * then places the gem; updateSpecials moves it on from there.
 */
#include "td/sim/TDCrystallSpecial.h"

#include "td/sim/RandomPointInRing.h"
#include "td/sprites/TDResources.h"
#include "td/TDMap.h"
#include "ui/TDTutorial.h"

#include <algorithm>

namespace {

// Where a gem dropped with the override set lies.
constexpr float kPlacedX = 200.0f;
constexpr float kPlacedY = 200.0f;
constexpr float kFrameRate = 8.0f;

}  // namespace

TDCrystallSpecial::TDCrystallSpecial(const TDMap& map, float enemyX, float enemyY) {
    animation = std::make_unique<TDAnimation>(u"td/crystall", "");
    animation->frameRate = kFrameRate;
    shadow = TDResources::instance()->findFrame(u"td/shadows", u"shadows/money_shadow", "");
    p0x = enemyX;
    p0y = enemyY;
    if (map.mDropChanceOverride == 1.0f) {
        p2x = kPlacedX;
        p2y = kPlacedY;
        state = kLying;
        // A finished flight time together with kLying puts the gem at its end point without any
        // flight.
        time = 1.0f;
    } else {
        const math::Point2 landing = randomPointInRing(p0x, p0y, 100.0f, 50.0f);
        p2x = landing.x;
        p2y = landing.y;
    }
    p1x = p0x + (p2x - p0x) / 2.0f;
    // Smaller y is higher up: ends at 300 and 260 put the middle point at 235, above both.
    p1y = std::min(p0y, p2y) - 25.0f;
    updatePosition();
}

void TDCrystallSpecial::setState(int s) {
    TDGoldSpecial::setState(s);
    if (s == kCollected) {
        TDTutorial::instance()->onEvent(u"gem_collected");
    }
}

TDGoldSpecial* findCollectibleAt(const TDSpecialList& list, float px, float py) {
    for (const auto& special : list) {
        auto* collectible = dynamic_cast<TDGoldSpecial*>(special.get());
        if (collectible == nullptr || collectible->state != TDTowerSpecial::kLying) {
            continue;
        }
        const float dx = collectible->x - px;
        const float dy = collectible->y - py;
        // Compares squares to avoid a root; 1200 means a reach of about 34.6 pixels.
        if (dx * dx + dy * dy < 1200.0f) {
            return collectible;
        }
    }
    return nullptr;
}

void updateSpecials(TDSpecialList& list, float dt) {
    for (auto& special : list) {
        special->update(dt);
    }
    // Deleting after the loop keeps the list unchanged while it is walked.
    std::erase_if(list, [](const auto& special) { return special->alive == 0; });
}
