/*
 * Keeps the gold, gems, scores and kill combo of a level. A kill pays its gold at once and
 * lengthens the combo, while update closes the combo when its window has run out and pays the
 * bonus. The displayed gold trails the real amount and catches up inside update, so both depend on
 * regular calls to it. Changes reach the screen through a listener, which may be null.
 */
#include "td/sim/TDPlayerStats.h"

#include "td/data/TDLevelResult.h"
#include "td/data/TDXml.h"

#include <cstdlib>

void TDPlayerStats::addCoins(int n) {
    coins += n;
    notifyCoins();
}

void TDPlayerStats::spendCoins(int n) {
    spentCoins += n;
    coins -= n;
    notifyCoins();
}

void TDPlayerStats::addCrystals(int n) {
    crystals += n;
    // Counts only gems gained: spendCrystals leaves this total alone.
    levelCrystals += n;
    notifyCrystals();
}

bool TDPlayerStats::spendCrystals(int n) {
    const bool enough = crystals >= n;
    if (enough) {
        crystals -= n;
    }
    notifyCrystals();
    return enough;
}

void TDPlayerStats::onKill(int award, int x, int y) {
    if (comboTimer <= comboWindow) {
        comboCount += 1;
        lastKillX = x;
        lastKillY = y;
    } else {
        payCombo();
    }
    killScore += award;
    comboTimer = 0.0f;
    coins += award;
    notifyCoins();
}

void TDPlayerStats::update(float dt) {
    if (displayedCoins != coins) {
        const int d = coins - displayedCoins;
        // The step is per call, not scaled by dt, and cannot overshoot: a gap of 10 closes as 4,
        // 4, 1, 1.
        const int step = std::abs(d) >= 4 ? 4 : 1;
        displayedCoins += d > 0 ? step : -step;
        notifyCoins();
    }
    comboTimer += dt;
    if (comboTimer > comboWindow) {
        comboTimer = 0.0f;
        payCombo();
    }
}

// Pays round(1.3 n) for a combo of n >= 2 kills, computed in float as the award table expects
// (in double 5 x 1.3 + 0.5 would fall just short of 7).
void TDPlayerStats::payCombo() {
    if (comboCount > 1) {
        // Adding 0.5 before the cast rounds to nearest: 2 kills give 3.1, so 3, and 3 kills give
        // 4.4, so 4.
        const int bonus = static_cast<int>(static_cast<float>(comboCount) * 1.3f + 0.5f);
        comboBonus += bonus;
        coins += bonus;
    }
    comboCount = 0;
}

TDLevelResult TDPlayerStats::makeLevelResult(float health, int mode) const {
    TDLevelResult result;
    result.kills = killScore;
    result.combo = comboBonus;
    result.healthBonus = truncToInt(health * 100.0f);
    result.stars = 0;
    result.gems = 0;
    result.mode = mode;
    return result;
}

int starsForHealth(float health, float maxHealth) {
    // A maximum of 0 or less counts as no health, which avoids the division and gives no stars.
    const float r = maxHealth > 0.0f ? health / maxHealth : 0.0f;
    if (r == 1.0f) {
        return 3;
    }
    if (r >= 0.5f && r < 1.0f) {
        return 2;
    }
    if (r > 0.0f && r < 0.5f) {
        return 1;
    }
    return 0;
}

void TDPlayerStats::clearLevel() {
    displayedCoins = 0;
    killScore = 0;
    comboBonus = 0;
    spentCoins = 0;
    levelCrystals = 0;
    damageTaken = 0;
    escaped = 0;
    coins = 0;
    comboCount = 0;
    comboTimer = 0.0f;
    lastKillX = 0;
    lastKillY = 0;
    notifyCoins();
}

void TDPlayerStats::addStartingGold(int total) {
    coins += total;
    levelBudget = total;
    // Call this after clearLevel, which would wipe the gold again.
    displayedCoins = coins;
    notifyCoins();
}

void TDPlayerStats::notifyCoins() {
    if (mListener != nullptr) {
        mListener->onCoinsChanged();
    }
}

void TDPlayerStats::notifyCrystals() {
    if (mListener != nullptr) {
        mListener->onCrystalsChanged(crystals);
    }
}
