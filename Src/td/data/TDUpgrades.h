#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/WideString.h"
#include "td/data/TDAttributes.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

class TDUnitProto;

// Index of the last bought step per upgrade id; an id that is absent (or -1) has nothing bought. The
// player profile fills it (hardcore hands in an empty map: bought upgrades do not apply there).
using TDBoughtSteps = std::map<int, int>;
// Whether an item id is available: in the running level, or by the player's best progress.
using TDUnlockTest = std::function<bool(int id)>;

// The level-wide values of the bought level upgrades.
struct TDLevelBonus {
    int healthBonus = 0;
    float enemyCostBonus = 0.0f;
    float startBudgetBonus = 0.0f;
};

class TDUpgradeStep {
public:
    explicit TDUpgradeStep(const tinyxml2::XMLElement* element);

    // Percent of the named value / 100; a step without attributes reads all zero.
    float percent(const std::string& name) const;
    float value(const std::string& name) const;

    int costG = 0;
    int costR = 0;
    std::unique_ptr<TDAttributes> attributes;
};

class TDUpgrade {
public:
    explicit TDUpgrade(const tinyxml2::XMLElement* element);

    // The step at that index, or null past the last one.
    const TDUpgradeStep* getStep(size_t index) const;
    // True when a target is the level itself (-1) or an item the test accepts.
    bool isAvailable(const TDUnlockTest& unlocked) const;
    bool hasTarget(int recordId) const;

    int id = 0;
    int section = 0;
    int unlockEpisode = 0;
    int unlockLevel = 0;
    base::WString icon;
    std::vector<int> targets;
    std::vector<std::unique_ptr<TDUpgradeStep>> steps;
};

// The permanent upgrades of "td/upgrades.xml", in file order. Only the last bought step of an upgrade
// applies: each step holds the whole effect of its stage.
class TDUpgrades {
public:
    TDUpgrades() = default;
    // Reads the file through the file manager; an unreadable file gives an empty list.
    explicit TDUpgrades(const base::WString& path);

    // Replaces the list with the upgrades of an XML text; fails (empty list) when it does not parse or
    // has no "upgrades" root.
    QVResultEnum loadFromText(const std::string& xml);

    void collectSection(int section, std::vector<const TDUpgrade*>& out) const;
    // Changes a record copy by the bought steps: prices and values the menus show and the build pays.
    void applyToTower(TDUnitProto& record, const TDBoughtSteps& bought, const TDUnlockTest& unlockedInLevel) const;
    // Adds the bought steps to a built tower's per-frame bonus record; current is its tier record. The
    // cooldown bonus is a reduction (positive), which the tower subtracts from its reload.
    void addTowerBonus(const TDUnitProto& current, TDUnitProto& bonus, const TDBoughtSteps& bought,
                       const TDUnlockTest& unlockedInLevel) const;
    // The bought level upgrades; a later step overwrites an earlier one's value, values never add up.
    TDLevelBonus applyToLevel(const TDBoughtSteps& bought) const;

    const std::vector<std::unique_ptr<TDUpgrade>>& upgrades() const { return mUpgrades; }

private:
    // Calls fn with the bought step of every upgrade that is available and targets the record.
    template <class Fn>
    void forEachSelectedStep(int recordId, const TDBoughtSteps& bought, const TDUnlockTest& unlockedInLevel,
                             Fn&& fn) const;

    std::vector<std::unique_ptr<TDUpgrade>> mUpgrades;
};

// The step an upgrade applies: the bought index clamped to its last step (a profile edited by hand may
// name one beyond it), or null when nothing is bought or the upgrade has no steps.
const TDUpgradeStep* boughtStep(const TDUpgrade& upgrade, const TDBoughtSteps& bought);
