/*
 * Loads one small upgrade list from text and checks what bought upgrades do to tower records and
 * to the level's bonuses. The fixture parses the same list before each of its tests; a test then
 * passes a map from upgrade id to bought step index, for towers also a predicate telling which
 * unit ids are unlocked, and compares the results. Tower upgrades change a record in place or fill
 * a separate bonus record, while level upgrades come back as a TDLevelBonus. The last test parses
 * unusable text without the fixture.
 */
#include "td/data/TDUpgrades.h"

#include "td/data/TDUnitProto.h"

#include <gtest/gtest.h>

namespace {

// Upgrade 1 serves towers 10000 and 20000, 2 serves another tower, 3 and 4 have the target -1 and
// carry the level attributes, 5 has neither targets nor steps. Values are percentages, except
// maxHP, which is a plain amount. Steps are addressed from 0.
const char* kUpgrades = R"(<upgrades>
  <note>not an upgrade: the list starts at the first "upgrade"</note>
  <upgrade id="1" section="0" icon="dart_power">
    <unlock episode="0" level="2"/>
    <targets><target id="10000"/><target id="20000"/></targets>
    <steps>
      <step cost_g="0" cost_r="5"><attributes><a name="strength" value="15"/><a name="cost" value="-10"/></attributes></step>
      <step cost_r="9"><attributes><a name="strength" value="30"/><a name="radius" value="10"/>
        <a name="cooldown" value="20"/><a name="goldIncome" value="50"/><a name="speed" value="10"/></attributes></step>
    </steps>
  </upgrade>
  <upgrade id="2" section="1" icon="spare"><targets><target id="30000"/></targets><steps><step cost_r="1"/></steps></upgrade>
  <other id="3" section="2"><targets><target id="-1"/></targets>
    <steps><step cost_r="4"><attributes><a name="maxHP" value="5"/><a name="startBudget" value="10"/></attributes></step></steps>
  </other>
  <upgrade id="4" section="2"><targets><target id="-1"/></targets>
    <steps><step cost_r="8"><attributes><a name="maxHP" value="10"/><a name="enemyCost" value="25"/></attributes></step></steps>
  </upgrade>
  <upgrade id="5" section="0"/>
</upgrades>)";

TDUnitProto tower(int id, float strength, float cost) {
    TDUnitProto record;
    record.id = id;
    record.strength = strength;
    record.cost = cost;
    record.r = 200.0f;
    record.cooldown = 1.0f;
    record.speed = 400.0f;
    record.goldIncome = 10;
    return record;
}

// Upgrade 1 targets both towers, so with this predicate it reaches a record of tower 10000 too:
// one unlocked target is enough.
bool only20000(int id) {
    return id == 20000;
}

class TDUpgradesTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp skips the test body, so no test indexes into a list that failed to
    // load.
    void SetUp() override { ASSERT_EQ(upgrades.loadFromText(kUpgrades), QV_OK); }
    TDUpgrades upgrades;
};

TEST_F(TDUpgradesTest, FileIsReadInOrderWithItsSections) {
    ASSERT_EQ(upgrades.upgrades().size(), 5u);  // "other" counts, "note" does not
    const TDUpgrade& first = *upgrades.upgrades()[0];
    EXPECT_EQ(first.icon, u"dart_power");
    EXPECT_EQ(first.unlockLevel, 2);
    EXPECT_EQ(first.targets, (std::vector<int>{10000, 20000}));
    EXPECT_EQ(first.getStep(1)->costR, 9);
    // The lookup does not clamp: two steps have the indexes 0 and 1, and 2 gives null. Applying an
    // upgrade treats too high an index differently.
    EXPECT_EQ(first.getStep(2), nullptr);
    std::vector<const TDUpgrade*> section2;
    upgrades.collectSection(2, section2);
    ASSERT_EQ(section2.size(), 2u);
    EXPECT_EQ(section2[0]->id, 3);
    EXPECT_FALSE(upgrades.upgrades()[4]->isAvailable([](int) { return true; }));  // no targets
}

TEST_F(TDUpgradesTest, BoughtStepChangesARecordCopy) {
    TDUnitProto record = tower(10000, 10.0f, 75.0f);
    // Both roundings favour the player: strength gains 2 instead of 1.5, and the price drops by 8
    // instead of 7.5.
    upgrades.applyToTower(record, {{1, 0}}, only20000);
    EXPECT_EQ(record.strength, 12.0f);  // 10 + ceil(1.5)
    EXPECT_EQ(record.cost, 67.0f);      // 75 + floor(-7.5)

    TDUnitProto full = tower(20000, 10.0f, 100.0f);
    upgrades.applyToTower(full, {{1, 1}}, only20000);  // only the last bought step applies
    // Step 1 alone gives 30 percent of 10. Adding step 0 as well would give 15, and its price cut
    // would make the cost 90 instead of 100.
    EXPECT_EQ(full.strength, 13.0f);
    EXPECT_EQ(full.cost, 100.0f);
    EXPECT_FLOAT_EQ(full.r, 220.0f);
    EXPECT_FLOAT_EQ(full.cooldown, 0.8f);
    EXPECT_EQ(full.goldIncome, 15);
    EXPECT_EQ(full.speed, 440.0f);
}

TEST_F(TDUpgradesTest, NothingAppliesWithoutABoughtStepOrAnUnlockedTarget) {
    const TDUnitProto before = tower(10000, 10.0f, 75.0f);
    struct Case {
        TDBoughtSteps bought;
        TDUnlockTest unlocked;
    } cases[] = {
        {{}, only20000},                      // nothing bought (hardcore hands in no steps)
        {{{1, -1}}, only20000},               // explicitly not bought
        {{{1, 0}}, [](int) { return false; }},  // no target of the upgrade is unlocked
        {{{2, 0}}, only20000},                // an upgrade for another tower
    };
    for (const Case& c : cases) {
        TDUnitProto record = tower(10000, 10.0f, 75.0f);
        upgrades.applyToTower(record, c.bought, c.unlocked);
        EXPECT_EQ(record.strength, before.strength);
        EXPECT_EQ(record.cost, before.cost);
    }
}

TEST_F(TDUpgradesTest, StepIndexBeyondTheLastStepUsesTheLastStep) {
    TDUnitProto record = tower(10000, 10.0f, 100.0f);
    // Index 7 is taken as 1, the last one: 10 + 3. Step 0 would have given 12.
    upgrades.applyToTower(record, {{1, 7}}, only20000);
    EXPECT_EQ(record.strength, 13.0f);
}

TEST_F(TDUpgradesTest, InstantShotsKeepTheirSpeed) {
    TDUnitProto record = tower(10000, 10.0f, 100.0f);
    // A speed of -1 marks an instant shot and must survive as it is; the step's 10 percent would
    // turn it into -1.1.
    record.speed = -1.0f;
    upgrades.applyToTower(record, {{1, 1}}, only20000);
    EXPECT_EQ(record.speed, -1.0f);
}

TEST_F(TDUpgradesTest, TowerBonusShortensTheReload) {
    const TDUnitProto current = tower(20000, 10.0f, 100.0f);
    TDUnitProto bonus;
    // The bonus record receives the differences instead of the new values: 10 percent of 200 and
    // 30 percent of 10. The cooldown is stored as a positive saving, and the cost stays 0 because
    // step 1 has no cost attribute.
    upgrades.addTowerBonus(current, bonus, {{1, 1}}, only20000);
    EXPECT_FLOAT_EQ(bonus.r, 20.0f);
    EXPECT_EQ(bonus.strength, 3.0f);
    // The tower reloads in cooldown - bonus.cooldown: 1.0 - 0.2.
    EXPECT_FLOAT_EQ(current.cooldown - bonus.cooldown, 0.8f);
    EXPECT_EQ(bonus.cost, 0.0f);
}

TEST_F(TDUpgradesTest, LevelUpgradesOverwriteRatherThanAdd) {
    // Both upgrades set maxHP, and adding them would give 15. The start budget of upgrade 3
    // survives because upgrade 4 does not mention it. Percentages become fractions here, 25 to
    // 0.25.
    const TDLevelBonus bonus = upgrades.applyToLevel({{3, 0}, {4, 0}});
    EXPECT_EQ(bonus.healthBonus, 10);  // 10 comes later in the file than 5
    EXPECT_FLOAT_EQ(bonus.enemyCostBonus, 0.25f);
    EXPECT_FLOAT_EQ(bonus.startBudgetBonus, 0.1f);
    const TDLevelBonus none = upgrades.applyToLevel({});
    EXPECT_EQ(none.healthBonus, 0);
    EXPECT_EQ(none.startBudgetBonus, 0.0f);
}

TEST(TDUpgradesFileTest, BadFilesGiveAnEmptyList) {
    TDUpgrades upgrades;
    // The three failures differ: an element left open, well-formed text under the wrong root, and
    // no text at all. The upgrade read before the break in the first one must not stay in the
    // list.
    EXPECT_EQ(upgrades.loadFromText("<upgrades><upgrade id=\"1\">"), QV_FAIL);
    EXPECT_TRUE(upgrades.upgrades().empty());
    EXPECT_EQ(upgrades.loadFromText("<shop><upgrade id=\"1\"/></shop>"), QV_FAIL);
    EXPECT_TRUE(upgrades.upgrades().empty());
    EXPECT_EQ(upgrades.loadFromText(""), QV_FAIL);
}

}  // namespace
