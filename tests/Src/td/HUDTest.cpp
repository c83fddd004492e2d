// The HUD root window on a level of its own data root: the layout, the spell buttons on their slots, the
// window stack's timing, input through the stack, the status texts, and what it draws per screen state on
// an off-screen OpenGL device.

#include "td/hud/HUD.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Format.h"
#include "Core/Render/BMFont.h"
#include "GlDrawFixture.h"
#include "HudWorld.h"
#include "MapWorld.h"
#include "RecordingWindow.h"
#include "SampleBoardFonts.h"
#include "support/LogCapture.h"
#include "support/PngImage.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/TDMap.h"
#include "td/hud/BoardFonts.h"
#include "td/hud/HUDSpellButton.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDWaveManager.h"
#include "ui/HUDEpisodeSelectPager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::MapWorld;
using test::RecordingWindow;
using test::hudData;
using test::kBarColour;
using test::kMeteorColour;
using test::kOffColour;
using test::kRallyColour;

// Searches the lines captured since the last Clear(), so a message from an earlier world does not
// count once start() has run again.
bool logged(const std::string& part) {
    const auto& lines = test::CaptureMainLog().text;
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

class HUDTest : public test::GlDrawFixture<400, 300> {
protected:
    // The world goes first, while the fonts and the drawing device are still there for whatever it
    // releases; the base class ends the device last.
    void TearDown() override {
        world.reset();
        mFonts.unload();
        GlDrawFixture::TearDown();
    }

    // The board's fonts the HUD writes with, as the root board loads them.
    void loadFonts() { mFonts.load(*mRender, {board_fonts::kMain32_2, board_fonts::kMain42_3}); }

    // The log is cleared before the world is built, so messages from loading the level can be
    // checked. A test that starts a second world resets the first one beforehand, as the
    // assignment alone would build the new world while the old one still lives.
    void start(const MapWorld::Data& data = hudData()) {
        test::CaptureMainLog().Clear();
        world = std::make_unique<MapWorld>(data);
        LocalStrings::instance()->load(u"td/strings.csv");
    }

    TDMap& map() { return *world->map; }
    HUD& hud() { return *world->map->mHud; }
    HUDSpellButton& button(size_t i) { return *hud().hudButtons.at(i); }

    // Returns a copy, so the result outlasts later changes to the HUD's texts. A name that is not
    // there gives (none), which cannot be mistaken for an empty text.
    base::WString text(const base::WString& name) {
        for (const auto& [key, value] : hud().texts) {
            if (key == name) {
                return value;
            }
        }
        return u"(none)";
    }

    std::vector<uint32_t> frame() {
        return Frame({0, 0, 0, 1}, [&](render::Graphics& g) { hud().draw(g); });
    }
    // In quarters of a second, which add up exactly.
    static void runFiveSeconds(HUDSpellButton& spell) {
        // The 20 steps make 5 seconds of frame time. The button applies the map's speed itself, so
        // at speed 2 the same steps take 10 seconds off a cooldown.
        for (int frame = 0; frame < 20; ++frame) {
            spell.update(0.25f);
        }
    }

    std::unique_ptr<MapWorld> world;
    // Recording windows write here even while they are being deleted, so the world that owns them
    // has to go before this list does; TearDown sees to that.
    std::vector<std::string> calls;
    test::SampleBoardFonts mFonts;
};

TEST_F(HUDTest, TheLayoutGivesPicturesButtonsSlotsAndTextsByFullPathAndTheSpeedShowsItsLitButton) {
    start();
    ASSERT_EQ(hud().images.size(), 1u);
    EXPECT_TRUE(hud().images[0]->name.empty());
    EXPECT_EQ(hud().buttons.size(), 8u);
    ASSERT_EQ(hud().spellSlots.size(), 5u);
    // Slot names count from 0, so the fifth and last slot is slot4.
    EXPECT_EQ(hud().spellSlots[4]->name, u"slot4");
    EXPECT_EQ(hud().spellSlots[4]->x, 370.0f);
    EXPECT_TRUE(hud().spellSlots[4]->image.IsEmpty());
    for (const char16_t* name : {u"text/mana", u"text/waves", u"text/coins", u"text/crystals"}) {
        EXPECT_EQ(hud().textRects.count(name), 1u) << base::ToNarrowString(name);
    }
    EXPECT_FALSE(hud().findButton(u"options_btn_ac")->visible);

    const struct {
        float speed;
        const char16_t* lit;
        float effectX;  // the centre of the lit button, whose rectangles are 30 square at y 200
    } cases[] = {
        {0.0f, u"pause_btn", 295.0f}, {1.0f, u"play_btn", 215.0f}, {2.0f, u"speed_btn", 255.0f}, {3.0f, u"", 0.0f}};
    // Exactly one plain button gives way to its twin with the _ac ending. At speed 2 speed_btn
    // hides, speed_btn_ac shows and the effect moves to (255, 215), the middle of a 30 pixel
    // square. Speed 3 has no button, so all plain ones stay and the effect goes to (0, 0).
    for (const auto& c : cases) {
        map().mSpeed = c.speed;
        map().updateSpeedButtons();
        for (const char16_t* plain : {u"pause_btn", u"play_btn", u"speed_btn"}) {
            const bool lit = base::WString(plain) == c.lit;
            EXPECT_EQ(hud().findButton(plain)->visible, !lit) << c.speed;
            EXPECT_EQ(hud().findButton(base::WString(plain) + u"_ac")->visible, lit) << c.speed;
        }
        // The options button has a twin of the same naming, but the speed must not light it.
        EXPECT_FALSE(hud().findButton(u"options_btn_ac")->visible);
        EXPECT_EQ(map().mCursorEffectButton->x(), c.effectX) << c.speed;
        EXPECT_EQ(map().mCursorEffectButton->y(), c.effectX > 0.0f ? 215.0f : 0.0f) << c.speed;
    }
}

TEST_F(HUDTest, SpellButtonsTakeTheSlotsInOrderPassingOverLockedSpellsAndSpellsWithoutIcons) {
    start();
    // The level has five slots but only two usable spells. A spell that is passed over uses up no
    // slot, so spell 4 follows spell 0 directly in slot1, and a button's id counts placed buttons
    // and is not the spell's id.
    ASSERT_EQ(hud().hudButtons.size(), 2u);
    const struct {
        int spellId;
        int id;
        const char16_t* name;
        float x, y;
    } expected[] = {{0, 0, u"slot0", 50.0f, 50.0f}, {4, 1, u"slot1", 140.0f, 50.0f}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(button(i).spellId(), expected[i].spellId);
        EXPECT_EQ(button(i).id, expected[i].id);
        EXPECT_EQ(button(i).name, expected[i].name);
        EXPECT_EQ(button(i).centerX, expected[i].x);
        EXPECT_EQ(button(i).centerY, expected[i].y);
    }
    EXPECT_TRUE(logged("spell 2 has no icon")) << "the ghost spell's icon is missing";

    // A restart builds them again rather than adding more, and disarms the one that waited for a target.
    map().mArmedSpell = &button(0);
    map().restartLevel();
    EXPECT_EQ(hud().hudButtons.size(), 2u);
    // The restart replaces the button objects, so a pointer kept here would refer to a button that
    // no longer exists.
    EXPECT_EQ(map().mArmedSpell, nullptr);

    world.reset();
    // With a single slot the first spell takes it, and the next one is reported in the log and
    // left out.
    start(hudData(1));
    ASSERT_EQ(hud().hudButtons.size(), 1u);
    EXPECT_EQ(button(0).spellId(), 0);
    EXPECT_TRUE(logged("no free slot in 'td/ui' for spell 4"));
}

TEST_F(HUDTest, TheCooldownRunsAtTheGameSpeedAndEndsWithASpark) {
    start();
    const struct {
        float speed;
        float remainingAfterFiveSeconds;
    } cases[] = {{0.0f, 10.0f}, {1.0f, 5.0f}, {2.0f, 0.0f}};
    // The three speeds use up 0, 5 and 10 seconds of the 10, so the last case ends exactly at 0
    // and is no longer cooling.
    for (const auto& c : cases) {
        map().mSpeed = c.speed;
        HUDSpellButton& meteor = button(0);
        meteor.startCooldown();
        EXPECT_FLOAT_EQ(meteor.remaining(), 10.0f);
        EXPECT_FALSE(meteor.hitReady(50, 50));
        runFiveSeconds(meteor);
        EXPECT_EQ(meteor.remaining(), c.remainingAfterFiveSeconds) << c.speed;
        EXPECT_EQ(meteor.isCooling(), c.remainingAfterFiveSeconds > 0.0f) << c.speed;
        // The reset has to clear a cooldown that stands still, one half run and one already over.
        hud().resetSpellCooldowns();
        EXPECT_FALSE(meteor.isCooling());
        EXPECT_EQ(meteor.remaining(), 0.0f);
    }
    HUDSpellButton& meteor = button(0);
    // The cooldown is ended directly, so the spark is checked apart from the timing above.
    meteor.finishCooldown();
    EXPECT_TRUE(meteor.hasSpark());
    meteor.update(MapWorld::kStep);
    EXPECT_FALSE(meteor.hasSpark()) << "played once (no particle file here) and gone";
}

TEST(HUDSpellButtonTest, TheCountdownShowsTheWholeSecondsLeftPlusOne) {
    const struct {
        float remaining;
        int shown;
    } cases[] = {{9.0f, 10}, {9.999f, 10}, {10.0f, 11}, {1.0f, 2}, {0.999f, 1}, {0.001f, 1}};
    // The fraction is cut off before 1 is added: 9.999 gives 10, while an exact 10.0 gives 11. A
    // sliver such as 0.001 still shows 1, so the countdown does not reach 0 while time is left.
    for (const auto& c : cases) {
        EXPECT_EQ(HUDSpellButton::countdownNumber(c.remaining), c.shown) << c.remaining;
    }
}

TEST_F(HUDTest, TheOverlayCoversTheShareOfTheRecordsOwnCooldownWithinTheWholeIcon) {
    MapWorld::Data d = hudData();
    d.upgrades = R"(<upgrades><upgrade id="1"><targets><target id="3000"/></targets><steps>
      <step><attributes><a name="cooldown" value="50"/></attributes></step></steps></upgrade></upgrades>)";
    start(d);
    // The upgrade is bought after start(), since the profile belongs to the map, and before
    // startCooldown(), which sets the shortened time.
    map().mProfile->setUpgradeLevel(1, 0);
    HUDSpellButton& meteor = button(0);
    meteor.startCooldown();
    const float upgraded = meteor.remaining();
    EXPECT_LT(upgraded, 10.0f) << "the bought step shortens the cooldown";
    // Because the divisor stays at the unshortened 10 seconds, an upgraded spell starts with its
    // icon only partly covered.
    EXPECT_FLOAT_EQ(meteor.overlayFraction(), upgraded / 10.0f) << "measured against the record's own 10 s";
    // 25 of 10 seconds would be a share of 2.5, which has to be held at 1 so the overlay stays
    // within the icon.
    meteor.time = 25.0f;
    EXPECT_EQ(meteor.overlayFraction(), 1.0f);
    meteor.time = 0.0f;
    EXPECT_EQ(meteor.overlayFraction(), 0.0f);

    HUDSpellButton& rally = button(1);
    // Without a cooldown in its record the spell has nothing to wait for, so starting leaves 0
    // seconds.
    rally.startCooldown();
    EXPECT_EQ(rally.remaining(), 0.0f);
    // State and time are set by hand, as the start above leaves no time to run, to reach the share
    // with a cooldown of 0 in the record.
    rally.state = 1;
    rally.time = 3.0f;
    EXPECT_EQ(rally.overlayFraction(), 1.0f) << "a record without a cooldown covers the icon, no division by 0";
}

TEST_F(HUDTest, TheHitBoxIsTheIconScaledToSeventyPixelsWideEdgesIncluded) {
    start();
    // The scale is 70 / 64, so the box reaches 35 pixels to each side and 17.5 up and down. That
    // gives x from 15 to 85 and y from 32.5 to 67.5, which is why 33 and 67 hit while 32 and 68
    // miss.
    HUDSpellButton& meteor = button(0);  // 64 x 32: a 70 x 35 box about (50, 50)
    const struct {
        int x, y;
        bool hit;
    } cases[] = {{15, 50, true}, {85, 50, true}, {14, 50, false}, {86, 50, false},
                 {50, 33, true}, {50, 67, true}, {50, 32, false}, {50, 68, false}};
    // A scale of 0.9 would shrink the box to about 18.5 to 81.5 across and make x 15 and 85 miss.
    // The hit box must not follow the hover size.
    meteor.hoverScale = 0.9f;
    for (const auto& c : cases) {
        EXPECT_EQ(meteor.hitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    }
}

TEST_F(HUDTest, ACoolingSpellAnswersMinusTwoAndNoNameAndTheOwnButtonsAnswerTheirs) {
    start();
    EXPECT_EQ(hud().hitTest(50, 50), 0);
    EXPECT_EQ(hud().onClick(50, 50), u"slot0");
    EXPECT_EQ(hud().hitTest(140, 50), 1);
    button(0).startCooldown();
    // The code -2 keeps a spell that is cooling apart from -1, which means nothing was hit.
    EXPECT_EQ(hud().hitTest(50, 50), -2);
    EXPECT_EQ(hud().onClick(50, 50), u"");
    EXPECT_EQ(hud().hitTest(5, 150), -1);
    // At speed 1 the plain play button is hidden under its lit twin: the lit one takes the click, the hit
    // test finds the first listed.
    EXPECT_EQ(hud().hitTest(210, 210), 0);
    EXPECT_EQ(hud().onClick(210, 210), u"play_btn_ac");
}

TEST_F(HUDTest, OnlyTheTopWindowTakesTheClickWhileTheHitTestLooksThroughToTheScreenBelow) {
    start();
    // The HUD takes ownership when the windows are pushed. The raw pointers stay usable here
    // because neither window is closed during the test.
    auto* screen = new RecordingWindow(calls, "screen");
    auto* modal = new RecordingWindow(calls, "modal");
    screen->hit = 3;
    screen->clickName = u"play";
    modal->clickName = u"ok";
    hud().pushWindow(std::unique_ptr<HUDWindow>(screen));
    hud().pushWindow(std::unique_ptr<HUDWindow>(modal));
    EXPECT_EQ(hud().hitTest(50, 50), 0) << "pending windows take no part yet";
    hud().update(MapWorld::kStep);
    // Drops whatever the update recorded, so the list below holds only the input calls.
    calls.clear();

    // The upper window reports no hit yet, so the answer 3 comes from the one beneath; once the
    // upper one has a hit of its own, that wins.
    EXPECT_EQ(hud().hitTest(50, 50), 3);
    modal->hit = 1;
    EXPECT_EQ(hud().hitTest(50, 50), 1);
    modal->hit = screen->hit = -1;
    EXPECT_EQ(hud().hitTest(50, 50), -1) << "the spell button under an open stack does not count";
    // The click reaches the top window although its hit test says -1, so clicks are not filtered
    // by the hit test.
    EXPECT_EQ(hud().onClick(50, 50), u"ok");
    hud().onMouseDown(1, 2);
    hud().onMouseUp(1, 2);
    hud().onMouseMove(3, 4);
    // The lower window does not appear in the list at all: clicks, presses, releases and moves
    // stop at the top one.
    EXPECT_EQ(calls, (std::vector<std::string>{"modal click 50,50", "modal click done", "modal down 1,2",
                                               "modal up 1,2", "modal move 3,4"}));
}

TEST_F(HUDTest, APushedWindowJoinsAtTheEndOfTheNextUpdateAndAClosedOneGoesInTheSameUpdate) {
    start();
    hud().pushWindow(std::make_unique<RecordingWindow>(calls, "A"));
    // State 0 is a closed stack, 1 one that is opening and 2 one that is open.
    EXPECT_EQ(hud().state, 1) << "a push onto an empty stack starts the open timer";
    EXPECT_TRUE(hud().windows.empty());
    hud().update(MapWorld::kStep);
    EXPECT_EQ(calls, std::vector<std::string>{}) << "not updated in the update it joins in";
    ASSERT_EQ(hud().windows.size(), 1u);
    EXPECT_EQ(hud().state, 1);
    hud().update(MapWorld::kStep);
    EXPECT_EQ(hud().state, 2) << "open past 0.1 s, the timer running at twice the frame's pace";

    auto& a = static_cast<RecordingWindow&>(*hud().windows[0]);
    // The push comes while the HUD is going through its windows, so B has to wait in the pending
    // list; adding it at once would change the list being walked.
    a.onUpdate = [&] { hud().pushWindow(std::make_unique<RecordingWindow>(calls, "B")); };
    calls.clear();
    hud().update(MapWorld::kStep);
    EXPECT_EQ(calls, std::vector<std::string>{"A update"});
    EXPECT_EQ(hud().windows.size(), 2u) << "B joined at the end of A's update";

    a.onUpdate = [&] { a.alive = false; };
    a.onClose = [&] { hud().pushWindow(std::make_unique<RecordingWindow>(calls, "C")); };
    calls.clear();
    hud().update(MapWorld::kStep);
    // All windows are updated before the dead one is closed and deleted, so B still gets its
    // update after A has given up.
    EXPECT_EQ(calls, (std::vector<std::string>{"A update", "B update", "A closed", "A deleted"}));
    // Pending windows join after the closing step, which is why C, pushed from A's close, is there
    // in the same update.
    ASSERT_EQ(hud().windows.size(), 2u) << "B, and C opened by A's close";

    for (int i = 0; i < 60; ++i) {
        hud().update(MapWorld::kStep);
    }
    EXPECT_EQ(hud().time, 1.0f) << "the open timer stops at 1";
    hud().resetOpenTimer();
    EXPECT_EQ(hud().state, 0);
    EXPECT_EQ(hud().time, 0.0f);
}

TEST_F(HUDTest, AWindowPoppedOrClearedDuringItsOwnClickLivesUntilTheNextUpdate) {
    start();
    // Popping and refreshing without a window must do nothing, and so must the update that
    // follows.
    hud().popWindow();
    hud().refreshTop();
    hud().update(MapWorld::kStep);  // an empty stack takes it all

    auto* bottom = new RecordingWindow(calls, "A");
    auto* top = new RecordingWindow(calls, "B");
    hud().pushWindow(std::unique_ptr<HUDWindow>(bottom));
    hud().pushWindow(std::unique_ptr<HUDWindow>(top));
    hud().update(MapWorld::kStep);
    // The window removes itself from inside its own click. It has to stay alive until that call
    // returns, or the rest of the click would run on a deleted object; the entry for the click
    // being done shows that it did.
    top->onClickHook = [&] { hud().popWindow(); };
    calls.clear();
    hud().onClick(5, 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"B click 5,5", "B click done"}));
    ASSERT_EQ(hud().windows.size(), 1u);
    // The pop takes effect on the stack at once, only the deletion waits.
    EXPECT_EQ(hud().topWindow(), bottom);
    calls.clear();
    hud().update(MapWorld::kStep);
    // A popped window is deleted at the start of the next update, ahead of the other windows'
    // updates. Unlike one that clears its alive flag, it gets no close call.
    EXPECT_EQ(calls, (std::vector<std::string>{"B deleted", "A update"})) << "deleted without its close";

    // A restart from a click takes the pending windows too.
    bottom->onClickHook = [&] { map().restartLevel(); };
    // C is still pending when the click restarts the level, so both lists have something to give
    // up.
    hud().pushWindow(std::make_unique<RecordingWindow>(calls, "C"));
    calls.clear();
    hud().onClick(5, 5);
    EXPECT_TRUE(hud().windows.empty() && hud().pendingWindows.empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"A click 5,5", "A click done"}));
    hud().update(MapWorld::kStep);
    // The list was not cleared in between, so it shows the full order: both windows outlive the
    // click and go in the next update.
    EXPECT_EQ(calls, (std::vector<std::string>{"A click 5,5", "A click done", "A deleted", "C deleted"}));
}

TEST_F(HUDTest, StatusTexts) {
    start();
    EXPECT_EQ(text(u"text/waves"), u"Wave 1/10");
    EXPECT_EQ(text(u"text/mana"), u"25/25");
    // The mana text shows the map's health over its maximum, so both are set to tell the new text
    // from the 25/25 at the start.
    map().mHealth = map().mMaxHealth = 20.0f;
    // The cursor counts waves from 0, so 2 reads as wave 3.
    map().mWaves->cursor = 2;
    // The coins text follows the purse without an update call, unlike the mana and wave texts,
    // which are refreshed by hand below. The level starts with 100 coins, hence 123.
    map().mPurse->addCoins(23);
    hud().updateManaText();
    hud().updateWavesText();
    EXPECT_EQ(text(u"text/mana"), u"20/20");
    EXPECT_EQ(text(u"text/waves"), u"Wave 3/10");
    EXPECT_EQ(text(u"text/coins"), u"123");
    map().mWaves->cursor = 10;
    hud().updateWavesText();
    // A cursor of 10 would read as wave 11 of 10 without the limit.
    EXPECT_EQ(text(u"text/waves"), u"Wave 10/10") << "past the last wave the number stays at the count";
    map().mPurse->addCrystals(4);
    EXPECT_EQ(text(u"text/crystals"), base::FormatString(u"%d", map().mPurse->crystals));

    world.reset();
    start(hudData(5, 3));
    EXPECT_EQ(text(u"text/mana"), u"1/1");
}

TEST_F(HUDTest, PlayNextLevelStartsTheNextLevelOrAfterTheLastOneOpensTheEpisodeSelect) {
    start();
    hud().playNextLevel();
    EXPECT_EQ(map().mLevel, 1);
    EXPECT_EQ(map().mLevelPath, u"td/levels_normal/level_01_02.xml") << "the next level started";

    const int last = map().getLevelCount(0) - 1;
    // The level number is set by hand, so the path still names the level that was started; its
    // staying the same shows that nothing new was loaded.
    map().mLevel = last;
    const base::WString path = map().mLevelPath;
    test::CaptureMainLog().Clear();
    hud().playNextLevel();
    // The number is raised before the HUD finds that no such level exists, so it ends one past the
    // last.
    EXPECT_EQ(map().mLevel, last + 1);
    EXPECT_EQ(map().mLevelPath, path) << "no level after the last one";
    EXPECT_EQ(map().mScreenState, TDMap::kEpisodeSelect);
    // The pager was only pushed and no update has run, so it is looked for among the pending
    // windows.
    ASSERT_FALSE(hud().pendingWindows.empty());
    EXPECT_NE(dynamic_cast<HUDEpisodeSelectPager*>(hud().pendingWindows.back().get()), nullptr);

    world.reset();
    start(hudData(5, 3));
    map().mProfile->setMode(1);
    // The map's mode differs from the profile's, so the 1 checked afterwards can only have come
    // from the profile.
    map().mMode = 3;
    map().mLevel = map().getHardcoreLevelCount(0) - 1;
    test::CaptureMainLog().Clear();
    hud().playNextLevel();
    EXPECT_EQ(map().mMode, 1) << "hardcore ends in the profile's own mode";
    EXPECT_EQ(map().mScreenState, TDMap::kEpisodeSelect);
}

TEST_F(HUDTest, TheLevelHudIsDrawnUnlessAMenuCoversTheLevel) {
    start();
    const struct {
        int state;
        bool drawn;
    } cases[] = {{TDMap::kPlaying, true},        {TDMap::kWon, true},           {TDMap::kPaused, true},
                 {TDMap::kShop, true},           {TDMap::kUnlockMessage, true}, {TDMap::kModal, true},
                 {TDMap::kEpisodeSelect, false}, {TDMap::kLevelSelect, false},  {TDMap::kMainMenu, false},
                 {TDMap::kSplashScreens, false}};
    for (const auto& c : cases) {
        // The state is set without opening any window, so the HUD's own choice by state decides
        // what appears.
        map().mScreenState = c.state;
        const std::vector<uint32_t> pixels = frame();
        // One point lies on the bar and the other on the first spell icon. Both must be black
        // under a menu, and the mask removes the top byte that the read pixels do not carry.
        EXPECT_EQ(At(pixels, 200, 280), c.drawn ? kBarColour & 0xFFFFFF : 0u) << c.state;
        EXPECT_EQ(At(pixels, 50, 50), c.drawn ? kMeteorColour & 0xFFFFFF : 0u) << c.state;
    }
}

TEST_F(HUDTest, ACoolingIconIsCoveredFromTheTopUnderItsCountdownAndTheRallyWaitsForATower) {
    // The countdown and the coins need fonts to leave bright pixels, so these are loaded before
    // the world is built.
    loadFonts();
    start();
    map().mPurse->addCoins(1234);
    map().mSpeed = 1.0f;
    button(0).startCooldown();
    runFiveSeconds(button(0));  // 5 s of 10 left: the top half covered, the countdown at 6
    std::vector<uint32_t> pixels = frame();
    if (const char* path = std::getenv("QV_HUD_PNG")) {
        EXPECT_TRUE(test::WriteFramePng(kWidth, kHeight, pixels, path));
    }
    // The icon spans about y 32 to 68. At half the cooldown y 36 lies under the overlay and y 64
    // below its edge, and x 20 keeps clear of the digit in the middle.
    EXPECT_EQ(At(pixels, 20, 36), kOffColour & 0xFFFFFF);
    EXPECT_EQ(At(pixels, 20, 64), kMeteorColour & 0xFFFFFF);
    EXPECT_GT(Bright(pixels, 35, 30, 65, 70), 20) << "the 6 over the icon's middle";
    // Nothing bright may fall left of x 15 or right of x 85, where the icon ends.
    EXPECT_EQ(Bright(pixels, 0, 0, 15, 100) + Bright(pixels, 85, 0, 100, 100), 0);
    EXPECT_GT(Bright(pixels, 200, 260, 300, 300), 50) << "the coins in their rectangle";
    EXPECT_EQ(At(pixels, 140, 50), kOffColour & 0xFFFFFF) << "no tower yet";

    // Once a tower stands, the rally icon changes from its off picture to its normal one by the
    // next frame, without an update in between.
    map().buildTower(*map().mUnitDb->findTower(700), *map().buildSpots()[0]);
    pixels = frame();
    EXPECT_EQ(At(pixels, 140, 50), kRallyColour & 0xFFFFFF);
}

TEST_F(HUDTest, WindowsAreDrawnByLayerBottomToTop) {
    start();
    // B is pushed second but has the lower layer, while A and C share a layer, so the order of
    // drawing can tell a sort by layer from the order of pushing.
    for (const auto& [tag, layer] : {std::pair{"A", 1}, std::pair{"B", 0}, std::pair{"C", 1}}) {
        auto window = std::make_unique<RecordingWindow>(calls, tag);
        window->drawLayer = layer;
        hud().pushWindow(std::move(window));
    }
    hud().update(MapWorld::kStep);
    calls.clear();
    Frame({0, 0, 0, 1}, [&](render::Graphics& g) {
        hud().drawWindows(g, 0);
        hud().drawWindows(g, 1);
    });
    // Layer 0 comes out first, and within layer 1 the window lower in the stack is drawn before
    // the one above it.
    EXPECT_EQ(calls, (std::vector<std::string>{"B draw", "A draw", "C draw"}));
}

}  // namespace
