/*
 * Tests the ring menu that builds towers, buys spots, and upgrades or sells a tower. Clicking a
 * spot or tower makes the map create mContextMenu; a press on an item pays from mPurse and changes
 * the spot or tower, and the map's update drops the menu once its closing animation has ended.
 * Items answer only while the menu is fully open, so the tests run openFully before pressItem.
 * Other tests use a menu without a level for the price text, the ring's geometry and the
 * animation, or bare records for the cost of a chain of levels.
 */
#include "MapWorld.h"

#include "td/data/TDBuildSpot.h"
#include "td/hud/FloatingTextManager.h"
#include "td/hud/HUD.h"
#include "td/hud/TDContextMenu.h"
#include "td/hud/TDUiSprites.h"
#include "td/PlayerProfile.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDTower.h"
#include "td/sim/TDWaveHints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A dart line that branches after its third level (3 poison, 4 falcon, 5 after the falcon but locked
// here) and a cannon with two tier steps before each upgrade.
test::MapWorld::Data menuLevel() {
    // A row without a parent starts a line at levelid 0. The require column names the levelid that
    // has to come before, not the id of a row, so levels 3 and 4 both asking for 2 make the
    // branch.
    test::MapWorld::Data data;
    data.towers =
        "parent;id;levelid;require;stars;strength;cooldown;r;cost;tierUpdates;tierCost;addons\n"
        ";10000;0;0;0;-1;1;260;70;0;0;aim/air\n"
        "10000;10001;1;0;1;-1;1;280;55;0;0;aim/air\n"
        "10000;10002;2;1;2;-1;1;300;80;0;0;\n"
        "10000;10100;3;2;3;-1;1;300;140;0;0;aim/dot\n"
        "10000;10200;4;2;3;-1;1;380;160;0;0;aimed\n"
        "10000;10300;5;4;3;-1;1;400;200;0;0;\n"
        ";20000;0;0;0;-1;1;240;90;2;15;splash\n"
        "20000;20001;1;0;1;-1;1;250;70;0;0;\n";
    // The towers this level allows. 10300 is not among them, which keeps level 5 of the dart line
    // out of the menus.
    data.unlocks = "0;0;10000,10001,10002,10100,10200,20000,20001\n";
    // 0 free, 1 priced, 2 free near the left edge, 3 priced with the level's own tower on it.
    data.spots = R"(<spot x="400" y="400"><p name="radius_mult" value="1.5"/></spot>
      <spot x="600" y="400"><p name="cost_gold" value="50"/><p name="cost_real" value="2"/></spot>
      <spot x="100" y="400"/>
      <spot x="800" y="500"><p name="cost_gold" value="30"/><p name="tower_id" value="10000"/></spot>)";
    return data;
}

class TDContextMenuTest : public ::testing::Test {
protected:
    TDMap& map() { return *world.map; }
    TDPlayerStats& purse() { return *map().mPurse; }
    TDBuildSpot& spot(size_t i) { return *map().buildSpots().at(i); }
    // Null when no menu is up. The map replaces and drops its menu, so the tests ask again after
    // each action instead of keeping the pointer.
    TDContextMenu* menu() { return map().mContextMenu.get(); }

    // A little more than the animation time, so that rounding cannot leave the menu still opening.
    void openFully() { menu()->update(TDContextMenu::kAnimationTime + 0.01f); }
    // A press on the item with that id of the open menu, in design coordinates.
    void pressItem(int id) {
        // The positions depend on the angles that layout hands out, so it runs before they are
        // asked for.
        menu()->layout();
        for (const auto& item : menu()->items) {
            if (item->id == id) {
                // The factor 1 gives the place of the item in the finished ring, even when the
                // menu is still opening. Rounding to whole pixels does no harm, as an item answers
                // within 32.
                const math::Point2 at = menu()->itemPosition(*item, 1.0f);
                map().onMouseDown(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
                // The press may change the menu, so the loop over its items must not go on.
                return;
            }
        }
        ADD_FAILURE() << "no item " << id;
    }
    std::vector<std::pair<int, int>> itemsAndPrices() {
        std::vector<std::pair<int, int>> out;
        for (const auto& item : menu()->items) {
            out.emplace_back(item->id, static_cast<int>(item->price));
        }
        return out;
    }
    // A tower of that line standing on a free spot at a level, its menu open.
    TDTower& towerWithMenu(int id, int levelid) {
        // Enough for any tower of the table; tests that look at the purse set their own amount
        // afterwards.
        purse().coins = 1000;
        TDTower& tower = *map().buildTower(*map().mUnitDb->find(id), spot(0));
        // The level is set before the click, because the items are made for the level the tower
        // has when its menu opens.
        tower.levelid = levelid;
        map().clickTower(tower);
        openFully();
        return tower;
    }

    test::MapWorld world{menuLevel()};
};

TEST_F(TDContextMenuTest, AFreeSpotOffersTheUnlockedTowerTypesAtTheirPrices) {
    // The click is some 11 pixels off the spot, but the menu centres on the spot itself.
    ASSERT_TRUE(map().clickLevelPoint(405.0f, 410.0f));
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->kind, TDContextMenu::kBuildMenu);
    EXPECT_EQ(menu()->spot, &spot(0));
    EXPECT_EQ(menu()->centerX, 400.0f);
    // Only the first level of each line can be built on a spot; the later ones are unlocked too
    // but belong to the tower's own menu.
    EXPECT_EQ(itemsAndPrices(), (std::vector<std::pair<int, int>>{{10000, 70}, {20000, 90}}));
    ASSERT_NE(menu()->items[0]->record, nullptr);
    EXPECT_EQ(menu()->items[0]->record->addonList, (std::vector<std::string>{"aim", "air"}));
}

// A bought step that takes 10 percent off the dart line's prices (rounded down).
TEST(TDContextMenuUpgraded, PricesAreThoseOfTheUpgradedRecordsAndTheBuildPaysTheSame) {
    test::MapWorld::Data data = menuLevel();
    data.upgrades = R"(<upgrades><upgrade id="1" section="0">
      <targets><target id="10000"/><target id="10001"/><target id="10002"/></targets>
      <steps><step cost_r="1"><attributes><a name="cost" value="-10"/></attributes></step></steps>
    </upgrade></upgrades>)";
    test::MapWorld world(data);
    TDMap& map = *world.map;
    // Step 0 is the first one, so this counts as bought and the 10 percent apply.
    map.mProfile->setUpgradeLevel(1, 0);
    TDBuildSpot& free = *map.buildSpots()[0];
    map.clickSpot(free);
    ASSERT_EQ(map.mContextMenu->items.size(), 2u);
    EXPECT_EQ(map.mContextMenu->items[0]->price, 63.0f);  // 70 - 7
    EXPECT_EQ(map.mContextMenu->items[1]->price, 90.0f);
    map.mContextMenu.reset();

    // Exactly the reduced price: if the build charged the record's plain 70, the purse would not
    // be enough.
    map.mPurse->coins = 63;
    TDTower& tower = *map.buildTower(*map.mUnitDb->find(10000), free);
    EXPECT_EQ(map.mPurse->coins, 0);
    map.clickTower(tower);
    std::vector<std::pair<int, int>> items;
    for (const auto& item : map.mContextMenu->items) {
        items.emplace_back(item->id, static_cast<int>(item->price));
    }
    // 55 - 6, 80 - 8, and the poison level's 140 unchanged.
    EXPECT_EQ(items, (std::vector<std::pair<int, int>>{{0, 0}, {1, 49}, {2, 121}, {3, 261}, {4, 281}}));
}

TEST_F(TDContextMenuTest, ABuildPressPaysAndClosesOrLeavesTheMenuOpenWhenItCannotBePaid) {
    map().clickSpot(spot(0));
    openFully();
    purse().coins = 60;
    // Without crystals the missing 10 gold cannot be offered for gems either, so the press has no
    // effect at all.
    purse().crystals = 0;
    pressItem(10000);
    EXPECT_EQ(map().towerOnSpot(spot(0)), nullptr);
    EXPECT_EQ(menu()->state, TDContextMenu::kOpen);

    purse().coins = 100;
    pressItem(10000);
    const TDTower* built = map().towerOnSpot(spot(0));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->baseRecord, map().mUnitDb->find(10000));  // the registry's record, not the menu's copy
    EXPECT_EQ(purse().coins, 30);
    EXPECT_EQ(menu()->state, TDContextMenu::kClosing);
    // The closing menu still belongs to the map until its animation has run out; this update
    // removes it.
    map().update(TDContextMenu::kAnimationTime + 0.01f);
    EXPECT_EQ(menu(), nullptr);
}

TEST_F(TDContextMenuTest, APressBesideTheItemsOrDuringTheAnimationClosesABuildMenu) {
    map().clickSpot(spot(0));
    purse().coins = 1000;
    pressItem(10000);  // still opening: no item answers
    EXPECT_EQ(map().towerOnSpot(spot(0)), nullptr);
    EXPECT_EQ(menu()->state, TDContextMenu::kClosing);

    map().mContextMenu.reset();
    map().clickSpot(spot(0));
    openFully();
    // The items are 80 pixels from the centre, so a press here is out of reach of them all.
    map().onMouseDown(400, 400);  // the centre, no item
    EXPECT_EQ(menu()->state, TDContextMenu::kClosing);
    EXPECT_EQ(map().towerOnSpot(spot(0)), nullptr);
}

TEST(TDContextMenuBuySpot, ThePriceTextNamesTheGoldAndTheGemsThatAreAsked) {
    const struct {
        int gold;
        int gems;
        const char* text;
    } cases[] = {{50, 2, "$50; #2"}, {50, 0, "$50"}, {0, 2, "#2"}, {0, 0, ""}};
    TDUiSprites sprites;
    TDPlayerStats purse;
    tinyxml2::XMLDocument doc;
    doc.Parse(R"(<spot x="1" y="2"/>)");
    for (const auto& c : cases) {
        TDBuildSpot place(doc.RootElement());
        place.costGold = c.gold;
        place.costReal = c.gems;
        // A menu needs only sprites and a purse, so the text can be checked without a map.
        TDContextMenu menu(sprites, purse);
        menu.openBuySpot(place);
        EXPECT_EQ(menu.kind, TDContextMenu::kBuySpotMenu);
        ASSERT_EQ(menu.items.size(), 1u);
        EXPECT_EQ(menu.items[0]->id, 1);
        // A price of 0 is left out together with its separator, and a spot that costs nothing has
        // an empty text.
        EXPECT_EQ(menu.items[0]->text, c.text);
        EXPECT_EQ(menu.items[0]->label.text, base::ToWideString(c.text));
    }
}

TEST_F(TDContextMenuTest, BuyingASpotTakesBothPricesAndTheProfileKeepsIt) {
    ASSERT_TRUE(map().clickLevelPoint(600.0f, 400.0f));
    EXPECT_EQ(menu()->kind, TDContextMenu::kBuySpotMenu);
    openFully();
    purse().coins = 100;
    // The gold alone would do, but the two prices are taken together or not at all, so the purse
    // keeps its 100.
    purse().crystals = 1;  // two asked
    pressItem(1);
    EXPECT_FALSE(spot(1).open);
    EXPECT_EQ(purse().coins, 100);
    EXPECT_EQ(menu()->state, TDContextMenu::kClosing);  // closes in every case

    map().mContextMenu.reset();
    map().clickSpot(spot(1));
    openFully();
    purse().crystals = 3;
    pressItem(1);
    EXPECT_TRUE(spot(1).open);
    EXPECT_TRUE(spot(1).owned);
    EXPECT_EQ(purse().coins, 50);
    EXPECT_EQ(purse().crystals, 1);
    // The profile knows the spot by its index in the level, written as "#1" for the second one.
    EXPECT_TRUE(map().mProfile->isSpotOwned(u"#1", 0, 0));
    map().mContextMenu.reset();
    // The same click that offered the spot for sale now offers towers, since the spot is open.
    map().clickSpot(spot(1));
    EXPECT_EQ(menu()->kind, TDContextMenu::kBuildMenu);
}

TEST_F(TDContextMenuTest, ATowerOffersSellingAndTheLaterLevelsOfItsBranchPricedWithTheLevelsOnTheWay) {
    using Items = std::vector<std::pair<int, int>>;
    const struct {
        int levelid;
        Items items;
    } cases[] = {
        // Level 5 is locked in this level; 3 and 4 are the two branches after level 2.
        {0, {{0, 0}, {1, 55}, {2, 135}, {3, 275}, {4, 295}}},
        {1, {{0, 0}, {2, 80}, {3, 220}, {4, 240}}},
        {2, {{0, 0}, {3, 140}, {4, 160}}},
        {3, {{0, 0}}},
        {4, {{0, 0}}},
    };
    for (const auto& c : cases) {
        TDTower& tower = towerWithMenu(10000, c.levelid);
        EXPECT_EQ(menu()->kind, TDContextMenu::kTowerMenu) << c.levelid;
        EXPECT_EQ(menu()->tower, &tower);
        // Id 0 is the sale and the other ids are target levels. From level 0 the prices add up as
        // 55, 55 + 80 = 135, then 135 + 140 = 275 or 135 + 160 = 295; from level 1 the 55 is
        // already paid.
        EXPECT_EQ(itemsAndPrices(), c.items) << c.levelid;
        EXPECT_EQ(menu()->items[0]->record, nullptr);  // selling
        // The menu goes before the tower it points to. Removing the tower then frees spot 0 for
        // the next case.
        map().mContextMenu.reset();
        map().removeTower(tower);
    }
}

TEST(TDContextMenuCost, TheChainOfRequiredLevelsIsPaidUpToTheTowersLevel) {
    std::vector<std::unique_ptr<TDUnitProto>> line;
    // Each row is levelid, require and cost. The first four are the dart line with its branch; 6
    // and 7 require each other and never lead down to a level a tower has.
    const int levels[][3] = {{1, 0, 55}, {2, 1, 80}, {3, 2, 140}, {4, 2, 160}, {6, 7, 10}, {7, 6, 10}};
    for (const auto& [levelid, require, cost] : levels) {
        line.push_back(std::make_unique<TDUnitProto>());
        line.back()->levelid = levelid;
        line.back()->require = require;
        line.back()->cost = static_cast<float>(cost);
    }
    EXPECT_EQ(cumulativeCost(2, line, *line[2]), 140.0f);
    // Walks from the wanted level back to the tower's: 160 + 80 + 55.
    EXPECT_EQ(cumulativeCost(0, line, *line[3]), 295.0f);
    // Level 4 leads back over 2 and 1 without meeting 3, and -1 marks a level that cannot be
    // reached.
    EXPECT_EQ(cumulativeCost(3, line, *line[3]), -1.0f);  // the other branch
    EXPECT_EQ(cumulativeCost(0, line, *line[4]), -1.0f);  // a loop of requirements ends
}

TEST_F(TDContextMenuTest, TierStepsComeFirstAndSurviveAnUpgradeThatIsNotCarriedOut) {
    TDTower& tower = towerWithMenu(20000, 0);
    ASSERT_EQ(menu()->kind, TDContextMenu::kTierMenu);
    // The cannon asks for two tier steps at 15 each. Until they are done its menu holds just the
    // next step, with neither selling nor the upgrade.
    EXPECT_EQ(itemsAndPrices(), (std::vector<std::pair<int, int>>{{1, 15}}));
    purse().coins = 10;
    pressItem(1);
    EXPECT_EQ(tower.tierSteps, 0);
    EXPECT_EQ(menu()->state, TDContextMenu::kOpen);  // nothing bought
    purse().coins = 100;
    pressItem(1);
    EXPECT_EQ(tower.tierSteps, 1);
    EXPECT_EQ(purse().coins, 85);
    EXPECT_EQ(menu()->state, TDContextMenu::kClosing);

    // With both steps done the same tower gets its normal menu. The old menu is dropped first, as
    // its items were made for the earlier state.
    tower.tierSteps = 2;
    map().mContextMenu.reset();
    map().clickTower(tower);
    openFully();
    ASSERT_EQ(menu()->kind, TDContextMenu::kTowerMenu);
    EXPECT_EQ(itemsAndPrices(), (std::vector<std::pair<int, int>>{{0, 0}, {1, 70}}));

    // Short of gold with too few gems: nothing happens and the paid steps stay.
    purse().coins = 20;
    // Gold is 50 short of the 70, and crystals could make up for it, so they are set to none to
    // rule out the gem offer.
    purse().crystals = 0;
    pressItem(1);
    EXPECT_EQ(tower.levelid, 0);
    EXPECT_EQ(tower.tierSteps, 2);
    EXPECT_EQ(menu()->state, TDContextMenu::kOpen);
    // Offered for gems and refused: still the same.
    purse().crystals = 5;
    pressItem(1);
    ASSERT_EQ(map().mScreenState, TDMap::kGemOffer);
    map().cancelGemOffer();
    EXPECT_EQ(tower.tierSteps, 2);
    // Paid: the next level, and the steps count again from none.
    map().mContextMenu.reset();
    map().clickTower(tower);
    openFully();
    purse().coins = 100;
    // The upgrade takes 70 of the 100 gold.
    pressItem(1);
    EXPECT_EQ(tower.levelid, 1);
    EXPECT_EQ(tower.tierSteps, 0);
    EXPECT_EQ(purse().coins, 30);
}

TEST_F(TDContextMenuTest, SellingRefundsAndTheSpotOpensItsBuildMenuAgain) {
    TDTower& tower = towerWithMenu(10000, 0);
    EXPECT_EQ(map().spotAt(400.0f, 400.0f), nullptr);  // the tower holds it
    purse().coins = 0;
    pressItem(0);
    EXPECT_TRUE(map().mTowers.size() == 1u && map().mTowers[0].get() != &tower);  // the level's own stays
    // The sale gives back half of the 70 the tower cost.
    EXPECT_EQ(purse().coins, 35);
    // The menu lives on through its closing animation, so it has to let go of the tower that is no
    // longer there.
    EXPECT_EQ(menu()->tower, nullptr);
    EXPECT_EQ(menu()->state, TDContextMenu::kClosing);
    EXPECT_EQ(map().spotAt(400.0f, 400.0f), &spot(0));
}

TEST_F(TDContextMenuTest, TheLevelsOwnTowerStandsOnAPricedSpotAtNoCostAndTheSpotKeepsItsPrice) {
    // The level data names this tower in the spot's tower_id, so it stands there from the start,
    // without a build and although the spot was never bought.
    TDTower* own = map().towerOnSpot(spot(3));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(purse().coins, 100);  // the budget, nothing paid nor gained
    EXPECT_FALSE(spot(3).open);
    EXPECT_EQ(map().towerAt(800.0f, 500.0f), own);
    map().sellTower(*own);
    ASSERT_TRUE(map().clickLevelPoint(800.0f, 500.0f));
    // Selling the tower does not open the spot: the next click offers the spot for its price and
    // not a new tower.
    EXPECT_EQ(menu()->kind, TDContextMenu::kBuySpotMenu);
}

TEST_F(TDContextMenuTest, ClicksToggleTheSpotsMenuAndAnotherSpotOnlyClosesIt) {
    EXPECT_TRUE(map().clickSpot(spot(0)));
    openFully();
    EXPECT_TRUE(map().clickSpot(spot(0)));
    EXPECT_EQ(menu()->state, TDContextMenu::kClosing);

    map().mContextMenu.reset();
    map().clickSpot(spot(0));
    // A click on another spot while a menu is up only takes that menu away, at once and without
    // the closing animation. It takes a second click to open the new one.
    map().clickSpot(spot(2));
    EXPECT_EQ(menu(), nullptr);
    map().clickSpot(spot(2));
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->spot, &spot(2));

    map().mContextMenu.reset();
    map().mTutorialSpot = 2;  // the tutorial lets only spot "#2" open
    map().clickSpot(spot(0));
    EXPECT_EQ(menu(), nullptr);
    map().clickSpot(spot(2));
    EXPECT_NE(menu(), nullptr);
}

TEST_F(TDContextMenuTest, ATowersMenuTogglesAndGoesWithTheLevelState) {
    TDTower& tower = towerWithMenu(10000, 0);
    // The click on the tower whose menu is up starts closing it and returns false, while the click
    // on another tower below returns true.
    EXPECT_FALSE(map().clickTower(tower));
    EXPECT_EQ(menu()->state, TDContextMenu::kClosing);
    map().mContextMenu.reset();
    map().clickTower(tower);
    EXPECT_TRUE(map().clickTower(*map().towerOnSpot(spot(3))));  // another tower: the menu goes
    EXPECT_EQ(menu(), nullptr);

    map().clickTower(tower);
    // A menu does not outlast the running level: the first update in another screen state drops
    // it.
    map().mScreenState = TDMap::kPaused;
    map().update(0.01f);
    EXPECT_EQ(menu(), nullptr);
}

TEST_F(TDContextMenuTest, TowersAndSpotsAreFoundNearTheirCentres) {
    TDTower& tower = towerWithMenu(10000, 0);
    // Without a sprite the tower answers within 50 pixels of its centre, so 49 finds it and 51
    // does not.
    EXPECT_EQ(map().towerAt(400.0f, 449.0f), &tower);
    EXPECT_EQ(map().towerAt(400.0f, 451.0f), nullptr);  // no sprite in this data
    map().removeTower(tower);
    EXPECT_EQ(map().spotAt(400.0f, 425.0f), &spot(0));
    // 18 pixels both ways are about 25.5 in a straight line, just outside the circle around the
    // spot, though each offset alone would be inside.
    EXPECT_EQ(map().spotAt(418.0f, 418.0f), nullptr);
}

TEST_F(TDContextMenuTest, PressesAndMovesUseTheLevelPointOfTheView) {
    map().mViewScale = 2.0f;
    map().mViewOffset = {100.0f, 50.0f};
    map().clickSpot(spot(0));
    openFully();
    menu()->layout();
    const TDContextMenuItem& item = *menu()->items[1];  // 20000, above the spot
    const math::Point2 at = menu()->itemPosition(item, 1.0f);
    // A screen point is the level point times the scale plus the offset. The item is 80 above the
    // spot, at (400, 320), which gives (900, 690) on the screen.
    const int sx = static_cast<int>(at.x * 2.0f + 100.0f);
    const int sy = static_cast<int>(at.y * 2.0f + 50.0f);
    map().onMouseMove(sx, sy);
    EXPECT_EQ(menu()->hoveredId, 20000);
    EXPECT_EQ(menu()->hoveredItem, &item);
    // 80 pixels on the screen are 40 in the level, more than the 32 within which an item answers.
    // Without the conversion back this test and the press below would miss the item.
    map().onMouseMove(sx + 80, sy);
    EXPECT_EQ(menu()->hoveredId, -1);
    EXPECT_EQ(menu()->hoveredItem, nullptr);
    purse().coins = 100;
    map().onMouseDown(sx, sy);
    EXPECT_NE(map().towerOnSpot(spot(0)), nullptr);
}

TEST_F(TDContextMenuTest, AWaveHintCallsTheWavesEarlyForTwoGoldASecondUnlessTheTutorialHoldsIt) {
    // The marker of the spawn point at (0, 300); without its picture it is only that point wide.
    const TDPoint& point = *map().findPoint(1);
    const struct {
        int lock;
        bool called;
    } cases[] = {{2, false}, {1, false}, {3, true}, {0, true}};
    for (const auto& c : cases) {
        // Hints, purse and floating texts are cleared for each case, as a case that is held back
        // leaves its hint standing.
        map().mWaveHints->clear();
        map().mWaveHints->add(point);
        // The wave is 6.3 seconds away. At two gold a second that is 12.6, paid as 12.
        map().mWaveHints->deadline = world.waves().waveTime + 6.3f;
        map().mHud->tutorialLock = c.lock;
        purse().coins = 0;
        map().mFloatingTexts->clear();
        map().onMouseDown(0, 300);
        EXPECT_EQ(map().mWaveHints->isShown(), !c.called) << c.lock;
        if (c.called) {
            EXPECT_EQ(purse().coins, 12);
            // Calling the wave early moves the wave time forward to the deadline.
            EXPECT_NEAR(world.waves().waveTime, map().mWaveHints->deadline, 1e-4f);
            ASSERT_EQ(map().mFloatingTexts->texts().size(), 1u);
            EXPECT_EQ(map().mFloatingTexts->texts()[0]->text, u"+ 12");
            EXPECT_EQ(map().mFloatingTexts->texts()[0]->kind, 4);
        } else {
            EXPECT_EQ(purse().coins, 0);
        }
    }
}

// The ring on its own: sprites and purse without a level.
class TDContextMenuRing : public ::testing::Test {
protected:
    TDContextMenu& menuAt(float x, float y, const std::vector<int>& ids) {
        // Replaces the menu of an earlier call, so a reference returned before must not be used
        // any more.
        mMenu = std::make_unique<TDContextMenu>(mSprites, mPurse);
        mMenu->centerX = x;
        mMenu->centerY = y;
        for (size_t i = 0; i < ids.size(); ++i) {
            TDContextMenuItem& item = mMenu->addItem(static_cast<int>(i), ids[i]);
            // The items get a record with nothing but its id.
            item.record = std::make_unique<TDUnitProto>();
            item.record->id = ids[i];
        }
        mMenu->layout();
        return *mMenu;
    }
    std::vector<std::pair<int, float>> angles() const {
        std::vector<std::pair<int, float>> out;
        for (const auto& item : mMenu->items) {
            // Rounded to two decimals, so that the angles can be compared with exact numbers.
            out.emplace_back(item->id, std::round(item->angle * 100.0f) / 100.0f);
        }
        return out;
    }

    TDUiSprites mSprites;
    TDPlayerStats mPurse;
    std::unique_ptr<TDContextMenu> mMenu;
};

TEST_F(TDContextMenuRing, NearTheEdgesTheItemsSpreadOverTheInwardHalfRing) {
    using Angles = std::vector<std::pair<int, float>>;
    const struct {
        float x;
        float y;
        Angles angles;
    } cases[] = {
        {100.0f, 400.0f, {{1, 0.0f}, {2, 60.0f}, {3, 120.0f}, {4, 180.0f}}},    // left: not reversed
        {500.0f, 100.0f, {{1, 270.0f}, {2, 330.0f}, {3, 390.0f}, {4, 450.0f}}},  // top: not reversed
        {500.0f, 700.0f, {{4, 90.0f}, {3, 150.0f}, {2, 210.0f}, {1, 270.0f}}},   // bottom: reversed
        {950.0f, 400.0f, {{4, 180.0f}, {3, 240.0f}, {2, 300.0f}, {1, 360.0f}}},  // right: reversed
        {100.0f, 100.0f, {{1, 0.0f}, {2, 60.0f}, {3, 120.0f}, {4, 180.0f}}},     // the side wins a corner
        {950.0f, 700.0f, {{4, 180.0f}, {3, 240.0f}, {2, 300.0f}, {1, 360.0f}}},
        {150.0f, 150.0f, {{1, 0.0f}, {2, 90.0f}, {3, 180.0f}, {4, 270.0f}}},     // the zone's bounds are outside it
    };
    for (const auto& c : cases) {
        // Angle 0 is straight below the centre, 90 to the right, 180 above and 270 to the left.
        // Near an edge the items share the half turned to the inside: four items have three gaps
        // of 180 / 3 = 60 degrees, while the full ring has steps of 360 / 4 = 90.
        menuAt(c.x, c.y, {1, 2, 3, 4});
        EXPECT_EQ(angles(), c.angles) << c.x << "," << c.y;
        mMenu->layout();  // reversed once only
        EXPECT_EQ(angles(), c.angles) << c.x << "," << c.y;
    }
    // Further out in the edge layout: 1.3 times the radius.
    const TDContextMenu& left = menuAt(100.0f, 400.0f, {1, 2});
    const math::Point2 first = left.itemPosition(*left.items[0], 1.0f);
    // The first item is at angle 0, so the whole radius of 80 * 1.3 = 104 goes into y and x stays
    // at the centre.
    EXPECT_NEAR(first.x, 100.0f, 1e-3f);
    EXPECT_NEAR(first.y, 400.0f + 104.0f, 1e-3f);
}

TEST_F(TDContextMenuRing, ASingleItemNearAnEdgeSitsInTheMiddleOfTheHalfRing) {
    TDContextMenu& menu = menuAt(100.0f, 400.0f, {7});
    // One item leaves no gap to divide the half ring by; it gets the middle, 90 degrees, which
    // points away from the left edge.
    EXPECT_EQ(angles(), (std::vector<std::pair<int, float>>{{7, 90.0f}}));
    menu.update(0.25f);
    const math::Point2 at = menu.itemPosition(*menu.items[0], 1.0f);
    EXPECT_NEAR(at.x, 100.0f + 104.0f, 0.2f);
    EXPECT_EQ(menu.hitTest(at.x, at.y), 7);
}

TEST_F(TDContextMenuRing, OnTheFullRingTheBaseTowersKeepTheirSides) {
    menuAt(500.0f, 400.0f, {30000, 40000, 10000, 20000, 10100});
    // The four base ids have fixed sides wherever they stand in the list. The others go by their
    // place: 10100 is the fifth of five, 4 * 72 = 288 degrees.
    EXPECT_EQ(angles(), (std::vector<std::pair<int, float>>{
                            {30000, 0.0f}, {40000, 90.0f}, {10000, 270.0f}, {20000, 180.0f}, {10100, 288.0f}}));
}

TEST_F(TDContextMenuRing, ItemsAnswerOnlyOnceFullyOpenAndWithin32Pixels) {
    TDContextMenu& menu = menuAt(500.0f, 400.0f, {30000});  // straight below at 80 pixels
    EXPECT_EQ(menu.hitTest(500.0f, 480.0f), -1);  // opening
    menu.update(0.1f);
    EXPECT_EQ(menu.state, TDContextMenu::kOpening);
    // 0.1 seconds are half of the animation time of 0.2.
    EXPECT_FLOAT_EQ(menu.openingFactor(), 0.5f);
    menu.update(0.11f);
    EXPECT_EQ(menu.state, TDContextMenu::kOpen);
    EXPECT_FLOAT_EQ(menu.openingFactor(), 1.0f);
    EXPECT_EQ(menu.hitTest(500.0f, 480.0f), 30000);
    EXPECT_EQ(menu.hitTest(531.0f, 480.0f), 30000);
    // The limit itself is outside: 31 pixels to the side still hit, 32 do not.
    EXPECT_EQ(menu.hitTest(532.0f, 480.0f), -1);
    EXPECT_EQ(menu.hoveredItem, nullptr);

    menu.close();
    EXPECT_EQ(menu.state, TDContextMenu::kClosing);
    EXPECT_EQ(menu.hitTest(500.0f, 480.0f), -1);
    menu.update(0.05f);
    // Closing runs the factor back from 1: after 0.05 of 0.2 seconds a quarter is gone.
    EXPECT_FLOAT_EQ(menu.openingFactor(), 0.75f);
    menu.close();  // already closing: the animation goes on
    EXPECT_FLOAT_EQ(menu.timer, 0.05f);
    // Together with the 0.05 before this makes 0.21 and ends the animation. Had the second close
    // started the timer again, 0.16 would not be enough and the menu would still be open.
    menu.update(0.16f);
    EXPECT_FALSE(menu.open);
}

TEST(TDUiSpritesTest, AbilityIconsFollowTheExactTowerTags) {
    TDUiSprites sprites;
    sprites.abilityIconsByName = {{"aimed", {}}, {"dot", {}}, {"stars2", {}}};
    TDUnitProto record;
    // "aim" does not pass for "aimed" and "Dot" fails on its capital letter, so neither adds an
    // icon. "star2" is the one tag that finds a picture under another name, "stars2".
    record.addonList = {"aimed", "aim", "dot", "Dot", "star2"};
    std::vector<const render::Image*> icons;
    sprites.abilityIcons(record, icons);
    // The addresses of the stored images are compared, so the list must point into the map itself
    // and not at copies.
    EXPECT_EQ(icons, (std::vector<const render::Image*>{&sprites.abilityIconsByName["aimed"],
                                                        &sprites.abilityIconsByName["dot"],
                                                        &sprites.abilityIconsByName["stars2"]}));
}

}  // namespace
