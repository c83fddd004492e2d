/*
 * Reads the upgrade list from XML and turns the player's bought steps into changed tower records,
 * per-frame tower bonuses and level-wide bonuses. Loading builds a tree of upgrades, each owning
 * its steps, and a step owns its optional attributes. The tower paths share one walk that keeps
 * upgrades both available and aimed at the record, while the level path looks for the target -1
 * instead. All of them get their step from boughtStep, which handles missing and too large
 * indices.
 */
#include "td/data/TDUpgrades.h"

#include "Core/Base/Encoding.h"
#include "Core/File/ReadTextFile.h"
#include "td/data/TDUnitProto.h"
#include "td/data/TDXml.h"

#include <cmath>

TDUpgradeStep::TDUpgradeStep(const tinyxml2::XMLElement* e) {
    costG = readInt(e, "cost_g");
    costR = readInt(e, "cost_r");
    if (const tinyxml2::XMLElement* a = e->FirstChildElement("attributes")) {
        attributes = std::make_unique<TDAttributes>(a);
    }
}

float TDUpgradeStep::value(const std::string& name) const {
    return attributes ? attributes->getFloat(name) : 0.0f;
}

// An attribute of 15 gives 0.15; a missing one gives 0, so formulas can use every name without
// checking that the step has it.
float TDUpgradeStep::percent(const std::string& name) const {
    return value(name) / 100.0f;
}

TDUpgrade::TDUpgrade(const tinyxml2::XMLElement* e) {
    id = readInt(e, "id");
    section = readInt(e, "section");
    icon = base::ToWideString(readText(e, "icon"), base::ENCODING_UTF8);
    if (const tinyxml2::XMLElement* unlock = e->FirstChildElement("unlock")) {
        unlockEpisode = readInt(unlock, "episode");
        unlockLevel = readInt(unlock, "level");
    }
    forEachListed(e->FirstChildElement("targets"), "target",
                  [this](const tinyxml2::XMLElement* t) { targets.push_back(readInt(t, "id")); });
    forEachListed(e->FirstChildElement("steps"), "step",
                  [this](const tinyxml2::XMLElement* s) { steps.push_back(std::make_unique<TDUpgradeStep>(s)); });
}

const TDUpgradeStep* TDUpgrade::getStep(size_t index) const {
    return index < steps.size() ? steps[index].get() : nullptr;
}

// An upgrade without targets is not available. An empty test is checked before the call, because
// calling an empty std::function throws; then only a target of -1 counts.
bool TDUpgrade::isAvailable(const TDUnlockTest& unlocked) const {
    for (int target : targets) {
        if (target == -1 || (unlocked && unlocked(target))) {
            return true;
        }
    }
    return false;
}

bool TDUpgrade::hasTarget(int recordId) const {
    for (int target : targets) {
        if (target == recordId) {
            return true;
        }
    }
    return false;
}

const TDUpgradeStep* boughtStep(const TDUpgrade& upgrade, const TDBoughtSteps& bought) {
    const auto it = bought.find(upgrade.id);
    // Negative indices must go before the cast to size_t, which would make them huge, and empty
    // lists before size() - 1, which would wrap around. An index of 7 with three steps then
    // selects step 2.
    if (it == bought.end() || it->second < 0 || upgrade.steps.empty()) {
        return nullptr;
    }
    const size_t index = std::min(static_cast<size_t>(it->second), upgrade.steps.size() - 1);
    return upgrade.steps[index].get();
}

TDUpgrades::TDUpgrades(const base::WString& path) {
    loadFromText(file::ReadTextFile(path));
}

QVResultEnum TDUpgrades::loadFromText(const std::string& xml) {
    // Cleared before parsing so that a failure leaves an empty list. This also destroys the
    // upgrades that collectSection handed out as raw pointers.
    mUpgrades.clear();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        return QV_FAIL;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement("upgrades");
    if (root == nullptr) {
        return QV_FAIL;
    }
    forEachListed(root, "upgrade",
                  [this](const tinyxml2::XMLElement* u) { mUpgrades.push_back(std::make_unique<TDUpgrade>(u)); });
    return QV_OK;
}

void TDUpgrades::collectSection(int section, std::vector<const TDUpgrade*>& out) const {
    for (const auto& upgrade : mUpgrades) {
        if (upgrade->section == section) {
            out.push_back(upgrade.get());
        }
    }
}

// Runs on every frame for every tower: it walks the list in place rather than collecting the steps.
template <class Fn>
void TDUpgrades::forEachSelectedStep(int recordId, const TDBoughtSteps& bought, const TDUnlockTest& unlockedInLevel,
                                     Fn&& fn) const {
    for (const auto& upgrade : mUpgrades) {
        // Availability is judged for the upgrade as a whole: with targets 3 and 5 and only 5
        // unlocked, the step still applies to record 3. The match with the record id is exact, so
        // a target of -1 alone does not reach a tower with another id.
        if (!upgrade->isAvailable(unlockedInLevel) || !upgrade->hasTarget(recordId)) {
            continue;
        }
        if (const TDUpgradeStep* step = boughtStep(*upgrade, bought)) {
            fn(*step);
        }
    }
}

void TDUpgrades::applyToTower(TDUnitProto& record, const TDBoughtSteps& bought,
                              const TDUnlockTest& unlockedInLevel) const {
    // Each step works on what the upgrades before it left, so two radius steps of 10 percent turn
    // 100 into about 121. The record must therefore be a fresh copy; applying twice to the same
    // one compounds the effect.
    forEachSelectedStep(record.id, bought, unlockedInLevel, [&record](const TDUpgradeStep& step) {
        record.r = record.r + step.percent("radius") * record.r;
        // The strength gain rounds up: 10 percent of 15 is 1.5, which adds 2 and gives 17.
        record.strength = record.strength + std::ceil(step.percent("strength") * record.strength);
        // Rounding down also holds for negative percentages, where it enlarges the discount: -15
        // percent of 50 is -7.5, which becomes -8 and gives a cost of 42.
        record.cost = record.cost + std::floor(step.percent("cost") * record.cost);
        record.cooldown = record.cooldown - record.cooldown * step.percent("cooldown");
        record.goldIncome =
            record.goldIncome + static_cast<int>(std::trunc(step.percent("goldIncome") * record.goldIncome));
        // A speed of -1 (or any non-positive one) means "hits at once" and is not a rate to scale.
        if (record.speed > 0.0f) {
            record.speed = record.speed + std::floor(step.percent("speed") * record.speed);
        }
    });
}

void TDUpgrades::addTowerBonus(const TDUnitProto& current, TDUnitProto& bonus, const TDBoughtSteps& bought,
                               const TDUnlockTest& unlockedInLevel) const {
    // The shares are taken from the unchanged tier record, so two radius steps of 10 percent on
    // 100 add 20, not 21. The bonus only accumulates and has to be zeroed before each frame's
    // call, or it would keep growing.
    forEachSelectedStep(current.id, bought, unlockedInLevel, [&](const TDUpgradeStep& step) {
        bonus.r += step.percent("radius") * current.r;
        bonus.strength += std::ceil(step.percent("strength") * current.strength);
        bonus.cooldown += step.percent("cooldown") * current.cooldown;
    });
}

TDLevelBonus TDUpgrades::applyToLevel(const TDBoughtSteps& bought) const {
    TDLevelBonus bonus;
    for (const auto& upgrade : mUpgrades) {
        // Only the first target marks a level upgrade; a -1 further back in the list does not
        // count here.
        if (upgrade->targets.empty() || upgrade->targets.front() != -1) {
            continue;
        }
        const TDUpgradeStep* step = boughtStep(*upgrade, bought);
        if (step == nullptr) {
            continue;
        }
        const float maxHP = step->value("maxHP");
        const float enemyCost = step->value("enemyCost");
        const float startBudget = step->value("startBudget");
        // Only a positive value is taken over, so an upgrade that lacks a name leaves what an
        // earlier one set. A maxHP of 5.9 becomes 5, and an enemyCost of 20 becomes 0.2.
        if (maxHP > 0.0f) {
            bonus.healthBonus = static_cast<int>(std::trunc(maxHP));
        }
        if (enemyCost > 0.0f) {
            bonus.enemyCostBonus = enemyCost / 100.0f;
        }
        if (startBudget > 0.0f) {
            bonus.startBudgetBonus = startBudget / 100.0f;
        }
    }
    return bonus;
}
