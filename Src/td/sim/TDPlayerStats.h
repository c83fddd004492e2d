#pragma once

struct TDLevelResult;

// Who hears of purse changes: the HUD's gold and gem texts and the profile's gem total. The level
// controller implements it.
class TDPurseListener {
public:
    virtual ~TDPurseListener() = default;
    virtual void onCoinsChanged() = 0;
    // The gem count changed or was confirmed; the profile stores it.
    virtual void onCrystalsChanged(int gems) = 0;
};

// The purse and the statistics of the running level: gold, gems, scores and the kill combo.
class TDPlayerStats {
public:
    static constexpr float kComboWindow = 1.0f;

    explicit TDPlayerStats(TDPurseListener* listener = nullptr) : mListener(listener) {}

    void addCoins(int n);
    // No check against going below 0: callers test the price first.
    void spendCoins(int n);
    void addCrystals(int n);
    // Spends only when there are enough gems; true when it did. The count is refreshed either way.
    bool spendCrystals(int n);

    // A kill by the player's towers or spells; kills at most the combo window apart form a combo.
    void onKill(int award, int x, int y);
    // Follows the displayed gold and pays a combo whose window has passed.
    void update(float dt);

    // Kill score, combo bonus, life bonus (health x 100 truncated) and the game mode; no stars or gems.
    TDLevelResult makeLevelResult(float health, int mode) const;

    // The level start: the level's gold, scores and combo go back to 0; gems and the budget stay.
    void clearLevel();
    // The level's starting gold: added at once and shown without counting up.
    void addStartingGold(int total);

    int displayedCoins = 0;
    int killScore = 0;
    int comboBonus = 0;
    int spentCoins = 0;
    int levelCrystals = 0;
    int damageTaken = 0;
    int escaped = 0;
    int levelBudget = 0;
    int coins = 0;
    int crystals = 0;
    float comboWindow = kComboWindow;
    int comboCount = 0;
    float comboTimer = 0.0f;
    int lastKillX = 0;
    int lastKillY = 0;

private:
    void payCombo();
    void notifyCoins();
    void notifyCrystals();

    TDPurseListener* mListener;
};

// The stars of a won level from the health left: 3 for all of it, 2 from half, 1 for any, else 0.
int starsForHealth(float health, float maxHealth);
