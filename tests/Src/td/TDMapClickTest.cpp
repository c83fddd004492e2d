// The level controller's click dispatch on a level of its own data root: what a release does per screen
// state and button name, on the HUD's spell buttons, on a dropped gem and on a build spot.

#include "Core/Base/Encoding.h"
#include "GlDrawFixture.h"
#include "HudWorld.h"
#include "RecordingWindow.h"
#include "td/hud/HUD.h"
#include "td/hud/HUDSpellButton.h"
#include "td/hud/TDContextMenu.h"
#include "td/LocalStrings.h"
#include "td/sim/TDBullet.h"
#include "td/sim/TDCrystallSpecial.h"
#include "td/sim/TDPlayerStats.h"
#include "td/TDMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::RecordingWindow;

// The slots of the sample HUD of the fixture: 80 square from (10, 10), 90 apart.
constexpr int kSlot0X = 50;
constexpr int kSlot1X = 140;
constexpr int kSlotY = 50;

// The spell icons load through a renderer: the level starts on an off-screen one.
class TDMapClickTest : public test::GlDrawFixture<64, 64> {
protected:
    void SetUp() override {
        GlDrawFixture::SetUp();
        world = std::make_unique<test::MapWorld>(test::hudData());
        LocalStrings::instance()->load(u"td/strings.csv");
    }
    void TearDown() override {
        world.reset();
        GlDrawFixture::TearDown();
    }

    TDMap& map() { return *world->map; }
    HUD& hud() { return *map().mHud; }

    // A screen on top of the stack whose click answers that name (and whose hit test answers hit).
    RecordingWindow& showScreen(const char16_t* name, int hit = -1) {
        auto window = std::make_unique<RecordingWindow>(calls);
        window->clickName = name;
        window->hit = hit;
        RecordingWindow& shown = *window;
        hud().pushWindow(std::move(window));
        hud().update(0.0f);
        calls.clear();
        return shown;
    }
    bool heardRelease() const { return std::count(calls.begin(), calls.end(), "up 300,150") > 0; }

    std::vector<std::string> calls;
    std::unique_ptr<test::MapWorld> world;
};

TEST_F(TDMapClickTest, TheSpeedButtonsFollowTheTutorialLock) {
    const struct {
        const char16_t* name;
        int lock;
        float speedBefore;
        float speedAfter;
        int stateAfter;
    } cases[] = {
        {u"pause_btn", 0, 1.0f, 0.0f, TDMap::kPlaying},   {u"play_btn", 0, 0.0f, 1.0f, TDMap::kPlaying},
        {u"play_btn", 1, 0.0f, 1.0f, TDMap::kPlaying},    {u"play_btn", 2, 0.0f, 0.0f, TDMap::kPlaying},
        {u"speed_btn", 0, 1.0f, 2.0f, TDMap::kPlaying},   {u"speed_btn", 1, 1.0f, 1.0f, TDMap::kPlaying},
        {u"speed_btn_ac", 0, 1.0f, 1.0f, TDMap::kPlaying}, {u"options_btn", 0, 1.0f, 0.0f, TDMap::kPaused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(base::ToNarrowString(c.name, base::ENCODING_UTF8) + " lock " + std::to_string(c.lock));
        map().mScreenState = TDMap::kPlaying;
        map().mSpeed = c.speedBefore;
        hud().tutorialLock = c.lock;
        showScreen(c.name);
        map().onClick(300, 150);
        EXPECT_EQ(map().mSpeed, c.speedAfter);
        EXPECT_EQ(map().mScreenState, c.stateAfter);
        EXPECT_FALSE(heardRelease()) << "a button's click ends the dispatch";
    }
}

TEST_F(TDMapClickTest, OkClosesTheTopScreenAndAnUnknownNameReachesTheMap) {
    showScreen(u"ok");
    map().onClick(300, 150);
    hud().update(0.0f);
    EXPECT_TRUE(hud().windows.empty());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "deleted"), 1);

    showScreen(u"nothing");
    map().onClick(300, 150);
    EXPECT_TRUE(heardRelease()) << "the HUD hears the release of a click the map did not take";
    EXPECT_EQ(calls.back(), "move -1,-1") << "and every hover is cleared";
}

// Slot 0 holds the meteor (10 s), slot 1 the rally, which needs no target.
TEST_F(TDMapClickTest, ASpellIsArmedOnItsButtonCastOnTheMapAndCoolsDown) {
    ASSERT_EQ(hud().hudButtons.size(), 2u);
    HUDSpellButton& meteor = *hud().hudButtons[0];
    HUDSpellButton& rally = *hud().hudButtons[1];
    ASSERT_EQ(rally.spellId(), 4);

    map().onClick(kSlot0X, kSlotY);
    EXPECT_EQ(map().mArmedSpell, &meteor);
    map().onClick(kSlot0X, kSlotY);
    EXPECT_EQ(map().mArmedSpell, nullptr) << "a second click on the armed button disarms it";

    map().onClick(kSlot0X, kSlotY);
    map().onClick(300, 150);
    EXPECT_EQ(map().mArmedSpell, nullptr);
    EXPECT_EQ(map().mBullets->size(), 1u) << "the spell is cast where the map was clicked";
    EXPECT_EQ(map().mBullets->bullets()[0]->x, 300.0f);
    EXPECT_TRUE(meteor.state != 0);
    EXPECT_FLOAT_EQ(meteor.time, 10.0f);

    map().onClick(kSlot0X, kSlotY);
    EXPECT_EQ(map().mArmedSpell, nullptr) << "a cooling button cannot be armed";

    map().onClick(kSlot1X, kSlotY);
    EXPECT_EQ(map().mArmedSpell, nullptr) << "the rally is cast at once";
    EXPECT_EQ(map().mBullets->size(), 2u);
    EXPECT_EQ(map().mBullets->bullets()[1]->x, static_cast<float>(kSlot1X));

    hud().resetSpellCooldowns();
    hud().tutorialLock = 1;
    map().onClick(kSlot0X, kSlotY);
    EXPECT_EQ(map().mArmedSpell, nullptr) << "the tutorial keeps the spells locked";
}

TEST_F(TDMapClickTest, AClickOnALyingGemCollectsItAndEndsThere) {
    map().mDropChanceOverride = 1.0f;  // the gem lies at (200, 200) at once
    map().mSpecials.push_back(std::make_unique<TDCrystallSpecial>(map(), 100.0f, 100.0f));
    const int gems = map().mPurse->crystals;
    showScreen(u"");
    map().onClick(220, 215);
    EXPECT_EQ(map().mPurse->crystals, gems + 1);
    EXPECT_EQ(map().mSpecials[0]->state, TDTowerSpecial::kCollected);
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("up", 0) == 0; }));

    map().onClick(220, 215);
    EXPECT_EQ(map().mPurse->crystals, gems + 1) << "a collected gem is not collected twice";
}

TEST_F(TDMapClickTest, AClickOnABuildSpotOpensItsMenuAndASecondClickClosesIt) {
    map().onClick(200, 250);
    ASSERT_NE(map().mContextMenu, nullptr);
    EXPECT_EQ(map().mContextMenu->spot, map().buildSpots()[0].get());
    map().onClick(200, 250);
    ASSERT_NE(map().mContextMenu, nullptr);
    EXPECT_EQ(map().mContextMenu->state, TDContextMenu::kClosing) << "deleted once its animation has run";
}

// The menus' buttons, by screen state: where each leads and what it sets on the way. Screens that do not
// exist yet leave the state where the button put it.
TEST_F(TDMapClickTest, MenuButtonsLeadByScreenState) {
    const struct {
        int state;
        const char16_t* name;
        int hit;
        const char16_t* context;
        int stateAfter;
        const char16_t* contextAfter;
    } cases[] = {
        {TDMap::kMainMenu, u"play", -1, u"", TDMap::kNameInputNew, u"mmenu"},
        {TDMap::kMainMenu, u"shop", -1, u"", TDMap::kNameInputNew, u"shop"},
        {TDMap::kNameInputNew, u"cancel", -1, u"mmenu", TDMap::kMainMenu, u"mmenu"},
        {TDMap::kNameInputNew, u"cancel", -1, u"shop", TDMap::kMainMenu, u"shop"},
        {TDMap::kNameInputNew, u"cancel", -1, u"", TDMap::kProfiles, u""},
        {TDMap::kNameInputNew, u"cancel", -1, u"profiles", TDMap::kProfiles, u"profiles"},
        // After a name asked for on the main menu, the profiles' own comes back to them.
        {TDMap::kProfiles, u"create", -1, u"mmenu", TDMap::kNameInputNew, u"profiles"},
        {TDMap::kPaused, u"resume", -1, u"", TDMap::kPlaying, u""},
        {TDMap::kEpisodeSelect, u"", 1, u"", TDMap::kEpisodeSelect, u""},
        {TDMap::kGemOffer, u"cancel", -1, u"", TDMap::kPlaying, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " " + base::ToNarrowString(c.name, base::ENCODING_UTF8));
        map().mScreenState = c.state;
        map().mInputContext = c.context;
        map().mSpeed = 0.0f;
        showScreen(c.name, c.hit);
        map().onClick(300, 150);
        EXPECT_EQ(map().mScreenState, c.stateAfter);
        EXPECT_EQ(map().mInputContext, c.contextAfter);
        EXPECT_EQ(map().mSpeed, 0.0f) << "a resumed level stands until play or speed is pressed";
        EXPECT_EQ(map().mEpisode, 0) << "a locked episode is not chosen";
    }
}

TEST_F(TDMapClickTest, AConfirmedMessageReturnsAndTheShopsReturnRestartsALostLevel) {
    map().mScreenState = TDMap::kModal;
    map().mReturnState = TDMap::kLevelSelect;
    showScreen(u"ok");
    map().onClick(300, 150);
    EXPECT_EQ(map().mScreenState, TDMap::kLevelSelect);

    // A plate of a level that is open starts it; the plates of the others do nothing.
    showScreen(u"", 3);
    map().onClick(300, 150);
    EXPECT_EQ(map().mScreenState, TDMap::kLevelSelect);
    showScreen(u"", 0);
    map().onClick(300, 150);
    EXPECT_EQ(map().mScreenState, TDMap::kPlaying);
    EXPECT_EQ(map().mLevel, 0);

    map().mPurse->addCoins(500);
    const int coins = map().mPurse->coins;
    map().mScreenState = TDMap::kShop;
    map().mShopReturnAction = 1;
    showScreen(u"return_ac");
    map().onClick(300, 150);
    EXPECT_EQ(map().mScreenState, TDMap::kPlaying);
    EXPECT_LT(map().mPurse->coins, coins) << "the level started again with its own gold";
    EXPECT_EQ(map().mShopReturnAction, -1);
}

}  // namespace
