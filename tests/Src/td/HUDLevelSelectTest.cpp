// The level select on a data root of its own: where the plates stand and what they show from the profile,
// hover, the level to play next, the "new" badges, the tabs and modes, the hardcore entry, the indices the
// click dispatch acts on; and the sample's screen drawn through the real renderer.

#include "ui/HUDLevelSelect.h"

#include "Core/Gui/ImageLayer.h"
#include "Core/Gui/ParticlesLayer.h"
#include "Core/Gui/TextLayer.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/Font.h"
#include "Core/Render/ParticleSystem.h"
#include "GlDrawFixture.h"
#include "MapWorld.h"
#include "ProfileFixture.h"
#include "support/PngImage.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/TDMap.h"
#include "td/data/TDLevelResult.h"
#include "td/hud/BoardFonts.h"
#include "td/hud/HUD.h"
#include "td/hud/TabBar.h"
#include "td/hud/TabButton.h"
#include "ui/LevelPlate.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::MapWorld;

// Open plates are 110 square, the locked one 100 x 96: a plate's rectangle takes its own picture's size.
const char* kLayout = R"(<Layers>
  <Layer name="skulls" x="0" y="0" width="50" height="50" ind="1"/>
  <Layer name="button/back" x="10" y="700" width="60" height="60" ind="2"/>
  <Layer name="button/upgrade" x="950" y="700" width="60" height="60" ind="3"/>
  <Layer name="button/locked_d" x="500" y="600" width="100" height="100" ind="4"/>
  <Layer name="button/unlocked_d" x="500" y="600" width="100" height="100" ind="5"/>
  <Layer name="text/episode" x="212" y="20" width="600" height="90" ind="6"/>
  <Layer name="text/gems" x="400" y="700" width="100" height="40" ind="7"/>
  <Layer name="plate/complete" x="0" y="0" width="110" height="110" ind="8"/>
  <Layer name="plate/super" x="0" y="0" width="110" height="110" ind="9"/>
  <Layer name="plate/incomplete" x="0" y="0" width="110" height="110" ind="10"/>
  <Layer name="plate/locked" x="0" y="0" width="100" height="96" ind="11"/>
  <Layer name="plate/new" x="0" y="0" width="41" height="21" ind="12"/>
  <Layer name="stars_plate/plate" x="0" y="0" width="99" height="30" ind="13"/>
  <Layer name="stars_plate/star" x="0" y="0" width="33" height="30" ind="14"/>
  <Layer name="tabs/up_button_ac" x="246" y="120" width="180" height="50" ind="15"/>
  <Layer name="tabs/up_button_in" x="246" y="120" width="180" height="50" ind="16"/>
</Layers>)";

// Episode 0: ten normal and four hardcore levels; episode 1: four normal, no hardcore.
MapWorld::Data selectData() {
    MapWorld::Data d;
    // The first three fields are the episode, its normal and its hardcore levels; the fourth is
    // the stars that open it. Episode 1 has no hardcore levels, which is the case where the entry
    // to them must stay away.
    d.files["td/setup_sheet.csv"] = "0;10;4;0;1\n1;4;0;8;1\n";
    d.files["td/level_select/layers.xml"] = kLayout;
    d.files["td/strings.csv"] =
        "episode0;Vale\nepisodeHardcore0;Vale Hardcore\nepisode1;Pass\nlevel_tab_0;Easy\nlevel_tab_1;Normal\n"
        "level_tab_2;Hard\nepisodeSelectNew;New\n";
    // The only level file: file names count from one, so this is level 1 of episode 0. Starting
    // another level finds no file, which the dispatcher test makes use of.
    d.files["td/levels_normal/level_01_02.xml"] = MapWorld::level(d);
    return d;
}

// A particle effect of the level-to-play glow, as the sample's effect files give it.
void loadActiveEffect() {
    static const std::string kEffects = R"(<effects name="select">
  <atlas file="none.png" width="32" height="32"><frame name="dot" x="0" y="0" w="32" h="32"/></atlas>
  <emitter name="active_lvl" interval2="500"><stream frame="dot" rate="100" life="100" capacity="64"/></emitter>
</effects>)";
    // The particle system is shared by the whole process, so the effect is loaded only if it is
    // not there yet. The null stands where the draw fixture passes its renderer; these tests have
    // none.
    render::ParticleSystem& particles = *render::ParticleSystem::GetInstance();
    if (!particles.HasPrototype(LevelPlate::kActiveEffect)) {
        particles.LoadFromMemory({reinterpret_cast<const uint8_t*>(kEffects.data()), kEffects.size()}, nullptr);
    }
}

// The effects go with the process's particle system: the tests after these expect none loaded.
void dropParticleSystem() {
    // Asking first avoids creating the system just to delete it. The atlas images are released
    // before the object goes, and the next GetInstance() starts an empty system. Screens with
    // particle layers have to be gone by then.
    if (render::ParticleSystem::Exists()) {
        render::ParticleSystem::GetInstance()->ReleaseAtlasImages();
        delete render::ParticleSystem::GetInstance();
    }
}

// The pointer does not own the font; it serves to compare which font a text layer uses.
render::Font* font(const char16_t* name) {
    return board_fonts::get(name).As<render::Font>();
}

// Holds a world and one screen that is built directly on its map, without the HUD's window list.
// Episode, mode and stars have to be set before open(), because the screen reads them while it is
// built.
class HUDLevelSelectTest : public testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<MapWorld>(selectData());
        LocalStrings::instance()->load(u"td/strings.csv");
        // The tests start in episode 0 and mode 1. The effect has to be loaded before a screen is
        // built, since the plate to play next takes its glow from it then.
        map().mEpisode = 0;
        map().mMode = 1;
        loadActiveEffect();
    }
    void TearDown() override {
        // The screen refers to the map and its plates to particle effects, so the screen goes
        // first, then the world, then the particle system.
        screen.reset();
        world.reset();
        dropParticleSystem();
    }
    // A fresh data root and profile for the next case of a table.
    void restart() {
        TearDown();
        SetUp();
    }

    TDMap& map() { return *world->map; }
    PlayerProfile& profile() { return *map().mProfile; }
    // Replaces the screen: the new one is built while the old one still exists, and references
    // into the old one end when this returns.
    HUDLevelSelect& open() {
        screen = std::make_unique<HUDLevelSelect>(map());
        return *screen;
    }
    // at() throws on a missing plate, so a wrong plate count ends the test instead of reading past
    // the list.
    const LevelPlate& plate(size_t i) const { return *screen->plates().at(i); }
    // Stars of levels 0, 1, ... of episode 0 in the current mode.
    void win(const std::vector<int>& stars, int mode = 1) {
        // The index in the list is the level. A 0 is saved as a result as well: the level was
        // played but not won.
        for (size_t level = 0; level < stars.size(); ++level) {
            TDLevelResult result;
            result.stars = stars[level];
            result.mode = mode;
            profile().saveLevelResult(0, static_cast<int>(level), mode, result);
        }
    }

    std::unique_ptr<MapWorld> world;
    std::unique_ptr<HUDLevelSelect> screen;
};

// Plates stand 130 apart in both directions from 77,188. Level 6 is at 77 + 6 * 130 = 857, level 7
// begins the second row at 188 + 130 = 318, and level 9 is its third, at 77 + 2 * 130 = 337.
TEST_F(HUDLevelSelectTest, PlatesStandSevenToARowCentredOnTheirPictures) {
    win({3, 3, 3, 3, 3, 3, 2});  // levels 0..7 open, 8 and 9 locked
    open();
    ASSERT_EQ(screen->plates().size(), 10u);
    const struct {
        size_t level;
        int x, y, w, h;
    } cases[] = {
        {0, 77, 188, 110, 110}, {6, 857, 188, 110, 110}, {7, 77, 318, 110, 110}, {9, 337, 318, 100, 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const LevelPlate& p = plate(c.level);
        EXPECT_EQ(p.level, static_cast<int>(c.level));
        EXPECT_EQ((std::vector<int>{p.x, p.y, p.w, p.h}), (std::vector<int>{c.x, c.y, c.w, c.h}));
        // The root layer stands at the plate's centre and the picture is moved back by half its
        // size, so that scaling the root shrinks the plate about its middle. Level 0 has its root
        // at 77 + 55 = 132.
        EXPECT_EQ(p.rootLayer().GetPosition(), (math::Point3{c.x + c.w / 2.0f, c.y + c.h / 2.0f, 0}));
        EXPECT_EQ(p.plateLayer().GetPosition(), (math::Point3{-c.w / 2.0f, -c.h / 2.0f, 0}));
        EXPECT_EQ(p.numberText().GetText(), base::ToWideString(std::to_string(c.level + 1)));
        EXPECT_EQ(p.numberText().GetPosition(), (math::Point3{c.w / 2.0f, c.h / 2.0f, 0}));
    }
}

// A level opens when the one before it has stars. Level 3 is open because level 2 has one; its own
// result of 0 stars leaves level 4 locked. The number is missing on the locked picture and on the
// one for three stars.
TEST_F(HUDLevelSelectTest, EachPlateShowsItsStoredStarsAndWhetherItIsOpen) {
    win({3, 2, 1, 0});
    open();
    const struct {
        size_t level;
        bool open;
        int stars;
        const char16_t* picture;
        bool numberShown;
    } cases[] = {
        {0, true, 3, u"plate/super", false},     {1, true, 2, u"plate/complete", true},
        {2, true, 1, u"plate/complete", true},   {3, true, 0, u"plate/incomplete", true},
        {4, false, 0, u"plate/locked", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const LevelPlate& p = plate(c.level);
        EXPECT_EQ(p.open, c.open);
        EXPECT_EQ(p.stars, c.stars);
        EXPECT_EQ(p.completed, c.stars > 0);
        EXPECT_EQ(p.platePicture(), c.picture);
        EXPECT_EQ(p.numberText().IsVisible(), c.numberShown);
        // There is one layer for each star won; stars not won get no layer of their own.
        ASSERT_EQ(p.starLayers().size(), static_cast<size_t>(c.stars));
        for (int k = 0; k < c.stars; ++k) {
            // The step is the star's own width, so three stars fill the plate: 3 * 33 = 99.
            EXPECT_EQ(p.starLayers()[k]->GetPosition(), (math::Point3{k * 33.0f, 0, -1}));
            EXPECT_EQ(p.starLayers()[k]->GetParent(), p.starsPlateLayer());
        }
        if (c.stars > 0) {
            ASSERT_NE(p.starsPlateLayer(), nullptr);
            // The left edge is (110 - 99) / 2 = 5.5 and the top is 110 - 30 + 16 = 96, measured
            // from the plate's corner because the star plate is a child of the picture.
            EXPECT_EQ(p.starsPlateLayer()->GetPosition(), (math::Point3{5.5f, 96, 0})) << "centred, 16 below";
            EXPECT_EQ(p.starsPlateLayer()->GetParent(), &p.plateLayer());
        } else {
            EXPECT_EQ(p.starsPlateLayer(), nullptr);
        }
    }
    // Another mode keeps its own results.
    map().mMode = 2;
    // The screen has to be built again to see the new mode. There nothing is stored, so level 0
    // alone is open.
    open();
    EXPECT_EQ(plate(0).stars, 0);
    EXPECT_FALSE(plate(1).open);
}

// The search goes from the first level and stops at the first one without stars: with 3, 0, 2 it
// is level 1, although level 2 has stars already. Ten won levels leave nothing to glow.
TEST_F(HUDLevelSelectTest, TheFirstLevelWithoutStarsGlowsGreenUntilEveryLevelHasStars) {
    const struct {
        std::vector<int> stars;
        int active;  // -1: none
    } cases[] = {
        {{}, 0},
        {{3, 1}, 2},
        {{3, 0, 2}, 1},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, -1},  // the last level is the first unplayed, but completed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        // Results stay in the profile, so each case needs a fresh one; otherwise stars from an
        // earlier row would move the active level.
        restart();
        win(c.stars);
        open();
        ASSERT_EQ(screen->plates().size(), 10u);
        for (size_t i = 0; i < screen->plates().size(); ++i) {
            const LevelPlate& p = plate(i);
            const bool active = static_cast<int>(i) == c.active;
            EXPECT_EQ(p.isActive(), active) << i;
            const math::Point4& colour = p.numberText().GetColor();
            EXPECT_EQ((std::vector<float>{colour.r, colour.g, colour.b, colour.a}),
                      (active ? std::vector<float>{0, 1, 0, 1} : std::vector<float>{1, 1, 1, 1}))
                << i;
            EXPECT_EQ(p.activeParticles() != nullptr, active) << i;
            if (active) {
                EXPECT_EQ(p.activeParticles()->GetParent(), &p.plateLayer());
                // Half of the plate's 110 x 110, in the picture's own coordinates.
                EXPECT_EQ(p.activeParticles()->GetPosition(), (math::Point3{55, 55, 0}));
                EXPECT_EQ(p.activeParticles()->GetEmitter()->GetState(), 1);
            }
        }
    }
}

// Plate 0 covers x 77 to 187 and y 188 to 298. The points at 78,189 and on the four borders show
// that the borders do not belong to it.
TEST_F(HUDLevelSelectTest, AnOpenPlateShrinksWhileHoveredAtHalfTheRateItGrowsBack) {
    open();  // level 0 open, level 1 locked
    LevelPlate& first = *screen->plates()[0];
    const struct {
        int x, y;
        bool hovered;
    } points[] = {
        {132, 243, true}, {78, 189, true}, {77, 243, false}, {187, 243, false}, {132, 188, false}, {132, 298, false},
    };
    for (const auto& p : points) {
        screen->onMouseMove(p.x, p.y);
        EXPECT_EQ(first.hover, p.hovered) << p.x << ", " << p.y;
    }
    screen->onMouseMove(262, 243);
    EXPECT_FALSE(screen->plates()[1]->hover) << "a locked plate does not react";

    screen->onMouseMove(132, 243);
    // The steps build on each other, the scale carrying over. Shrinking runs at 0.5 a second, so
    // 0.1 s takes 0.05 away; growing runs at 1, so 0.05 s gives it back. The long steps show the
    // stops at 0.9 and 1.0.
    const struct {
        bool hover;
        float dt;
        float scale;
    } steps[] = {{true, 0.1f, 0.95f}, {true, 0.1f, 0.9f}, {true, 1.0f, 0.9f}, {false, 0.05f, 0.95f}, {false, 1.0f, 1.0f}};
    for (const auto& s : steps) {
        // x 5 is left of the first plate, so the hover ends.
        screen->onMouseMove(s.hover ? 132 : 5, 243);
        screen->update(s.dt);
        EXPECT_NEAR(first.scale, s.scale, 1e-5f);
        EXPECT_EQ(first.rootLayer().GetScale(), (math::Point3{s.scale, s.scale, 0}));
    }
}

// Plate 9 is locked and 100 wide, so it ends at 337 + 100 = 437 and that x is already outside; an
// open plate there would reach 447. The other misses are a left border, the gap between two
// columns, the gap between two rows, and the back button.
TEST_F(HUDLevelSelectTest, HitTestAnswersThePlateUnderThePointOpenOrNot) {
    open();
    const struct {
        int x, y;
        int index;
    } cases[] = {
        {132, 243, 0}, {262, 243, 1}, {900, 243, 6}, {100, 350, 7}, {380, 360, 9}, {437, 360, -1},  // beyond the
        {77, 243, -1},  {190, 243, -1}, {132, 310, -1}, {20, 720, -1},                              // 100-wide locked
    };
    for (const auto& c : cases) {
        EXPECT_EQ(screen->hitTest(c.x, c.y), c.index) << c.x << ", " << c.y;
    }
    // The index alone does not say that a level may be played; whoever acts on it has to look at
    // open as well.
    EXPECT_FALSE(plate(9).open);
}

// Stars on levels 0 and 1 open levels 0 to 2, so three plates wear the badge and the locked fourth
// does not.
TEST_F(HUDLevelSelectTest, OpenPlatesCarryTheNewBadgeOnlyOnTheFirstVisit) {
    win({2, 2});
    open();
    for (size_t i = 0; i < 4; ++i) {
        const NewBadge* badge = plate(i).badge();
        EXPECT_EQ(badge != nullptr, i < 3) << i;
        if (badge != nullptr) {
            EXPECT_EQ(badge->image->GetPosition(), (math::Point3{50, -20, -1}));
            EXPECT_EQ(badge->text->GetPosition(), (math::Point3{20, 10, 0})) << "whole halves of 41 x 21";
            EXPECT_EQ(badge->text->GetText(), u"New");
        }
    }
    // Building the screen already stores the visit, without an update or a click. The second
    // open() therefore finds all ten levels seen and adds no badge.
    EXPECT_EQ(profile().getEpisodeVisited(0, 1), 10) << "the visit records the level count";
    open();
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(plate(i).badge(), nullptr) << i;
    }
}

// The stars are won in mode 2 while the map is in mode 1, so level 1 is locked at first and its
// opening proves that the plates were rebuilt. A tab's index is the mode it selects.
TEST_F(HUDLevelSelectTest, ATabPressChangesTheModeKeepsItAndRebuildsThePlates) {
    win({3, 3}, 2);
    open();
    const TabBar& tabs = screen->tabBar();
    ASSERT_EQ(tabs.tabs().size(), 3u);
    EXPECT_TRUE(tabs.tabs()[1]->selected) << "the current mode's tab";
    EXPECT_EQ(tabs.tabs()[0]->labelLayer().GetText(), u"Easy");
    EXPECT_FALSE(plate(1).open);

    screen->onMouseDown(716, 150);  // the third tab
    // The mode goes into the map for the running game and into the profile to be kept. The tab bar
    // is still the same object afterwards, but the plates are new and have to be fetched again.
    EXPECT_EQ(map().mMode, 2);
    EXPECT_EQ(profile().getMode(), 2);
    EXPECT_TRUE(tabs.tabs()[2]->selected);
    ASSERT_EQ(screen->plates().size(), 10u);
    EXPECT_EQ(plate(0).stars, 3);
    EXPECT_TRUE(plate(2).open);

    screen->onMouseDown(600, 400);  // no tab
    EXPECT_EQ(map().mMode, 2);
}

// The hardcore entry needs three stars on each of the ten normal levels; the third row misses one
// star and stays locked. Mode 3 shows the skulls and no entry, upgrade button or tabs. Episode 1
// has no hardcore levels, so it offers neither form of the entry.
TEST_F(HUDLevelSelectTest, TheHardcoreEntryAndTitleFollowTheModeAndTheStars) {
    const struct {
        int episode;
        int mode;
        std::vector<int> stars;
        bool locked, unlocked, upgrade, skulls;
        size_t plates;
        const char16_t* title;
        const char16_t* titleFont;
    } cases[] = {
        {0, 1, {}, true, false, true, false, 10, u"Vale", board_fonts::kMain80},
        {0, 1, std::vector<int>(10, 3), false, true, true, false, 10, u"Vale", board_fonts::kMain80},
        {0, 1, {3, 3, 3, 3, 3, 3, 3, 3, 3, 2}, true, false, true, false, 10, u"Vale", board_fonts::kMain80},
        {0, 3, {}, false, false, false, true, 4, u"Vale Hardcore", board_fonts::kMain42_3},
        {1, 1, {}, false, false, true, false, 4, u"Pass", board_fonts::kMain80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(base::ToNarrowString(c.title));
        restart();
        // Saves to episode 0 in mode 1 whatever the row says; the rows with another episode or
        // mode have no stars to save.
        win(c.stars);
        map().mEpisode = c.episode;
        map().mMode = c.mode;
        open();
        // Both buttons exist in each case and just change their visibility, so being found says
        // nothing about being shown.
        ASSERT_NE(screen->findButton(u"locked_d"), nullptr);
        EXPECT_EQ(screen->findButton(u"locked_d")->visible, c.locked);
        EXPECT_EQ(screen->findButton(u"unlocked_d")->visible, c.unlocked);
        EXPECT_EQ(screen->findButton(u"upgrade")->visible, c.upgrade);
        ASSERT_EQ(screen->images.size(), 1u);
        EXPECT_EQ(screen->images[0]->visible, c.skulls);
        EXPECT_EQ(screen->plates().size(), c.plates);
        EXPECT_EQ(screen->title().GetText(), c.title);
        EXPECT_EQ(screen->title().GetFont(), font(c.titleFont));
        // The layer is 600 x 90 at 212,20, so its centre is 212 + 300 = 512 and 20 + 45 = 65.
        EXPECT_EQ(screen->title().GetPosition(), (math::Point3{512, 65, 0})) << "the centre of text/episode";
        EXPECT_EQ(screen->tabBar().tabs().size(), c.mode == 3 ? 0u : 3u);
        if (c.episode == 0 && c.mode != 3) {
            for (const char16_t* name : {u"locked_d", u"unlocked_d"}) {
                // The screen moves the entry away from its layout place at 500,600 into the plate
                // grid: last column, 77 + 6 * 130 = 857, and third row, 188 + 2 * 130 = 448, below
                // the two rows of plates.
                EXPECT_EQ(screen->findButton(name)->x, 857.0f);
                EXPECT_EQ(screen->findButton(name)->y, 448.0f);
            }
            ASSERT_NE(screen->hardcoreBadge(), nullptr) << "the hardcore levels were never visited";
            // The badge has the same offset from the button as from a plate, 50 to the right and
            // 20 up: 857 + 50 = 907 and 448 - 20 = 428.
            EXPECT_EQ(screen->hardcoreBadge()->image->GetPosition(), (math::Point3{907, 428, -1}));
        } else {
            EXPECT_EQ(screen->hardcoreBadge(), nullptr);
        }
        EXPECT_EQ(map().mInputContext, u"levels");
    }
}

// Building the screen leaves the event alone; the first update marks it, even with no time passed.
TEST_F(HUDLevelSelectTest, TheHardcoreDescriptionIsMarkedSeenOnceAndTabsDoNothingThere) {
    map().mMode = 3;
    open();
    EXPECT_FALSE(profile().isEventSeen(HUDLevelSelect::kHardcoreDescEvent));
    screen->update(0.0f);
    EXPECT_TRUE(profile().isEventSeen(HUDLevelSelect::kHardcoreDescEvent));
    // The point lies inside the first tab's layout rectangle, but this mode has no tabs, so the
    // press must not change it.
    screen->onMouseDown(336, 150);
    EXPECT_EQ(map().mMode, 3);
    // Visits are counted for each mode: mode 3 stores the four hardcore levels, not the ten normal
    // ones.
    EXPECT_EQ(profile().getEpisodeVisited(0, 3), 4);
}

// Without a row in the sheet the level count is zero. The screen still opens, a click where the
// first plate would stand finds nothing, and the title shows the text for a missing string.
TEST_F(HUDLevelSelectTest, AnEpisodeWithoutASetupRowHasNoPlates) {
    map().mEpisode = 5;
    open();
    EXPECT_TRUE(screen->plates().empty());
    EXPECT_EQ(screen->hitTest(132, 243), -1);
    EXPECT_EQ(screen->title().GetText(), LocalStrings::kMissingText);
}

// Here the screen belongs to the HUD and the clicks go through the map, so this covers the path
// from the plate's index to the started level. The fixture's own screen stays empty.
TEST_F(HUDLevelSelectTest, TheDispatcherStartsAnOpenPlateAndLeavesALockedOne) {
    win({2});
    HUD& hud = *map().mHud;
    const auto show = [&] {
        hud.clearWindows();
        hud.showLevelSelect();
        hud.update(0.0f);
        ASSERT_NE(dynamic_cast<HUDLevelSelect*>(hud.topWindow()), nullptr);
    };
    show();
    EXPECT_EQ(map().mScreenState, TDMap::kLevelSelect);
    map().onClick(262, 243);  // level 1: open
    EXPECT_EQ(map().mLevel, 1);
    EXPECT_EQ(map().mScreenState, TDMap::kPlaying);
    EXPECT_EQ(hud.topWindow(), nullptr);

    show();
    // Set back to 0, so that a level taken over from the locked plate would show.
    map().mLevel = 0;
    map().onClick(392, 243);  // level 2: locked
    EXPECT_EQ(map().mLevel, 0);
    EXPECT_EQ(map().mScreenState, TDMap::kLevelSelect);

    // A level whose file is missing is not entered: the level select comes back.
    win({2, 2});
    show();
    map().onClick(392, 243);
    // The level select that comes back is looked for after an update, in the same way as show()
    // does it.
    hud.update(0.0f);
    EXPECT_EQ(map().mScreenState, TDMap::kLevelSelect);
    EXPECT_NE(dynamic_cast<HUDLevelSelect*>(hud.topWindow()), nullptr);
}

// The sample's level select over a profile with some progress, drawn at the design size.
class HUDLevelSelectDrawTest : public test::GlDrawFixture<1024, 768> {
protected:
    void SetUp() override {
        GlDrawFixture::SetUp();
        // Each font needs its renderer before it can load its textures, so this runs after the
        // base class has made one. The list keeps the fonts, so that TearDown can unload the same
        // ones.
        for (const char16_t* file : {board_fonts::kMain42_1, board_fonts::kMain42_2, board_fonts::kMain42_3,
                                     board_fonts::kMain80}) {
            resource::ResourcePtr loaded = board_fonts::get(file);
            loaded.As<render::BMFont>()->SetRender(mRender.get());
            ASSERT_EQ(loaded.As<render::BMFont>()->Load(), QV_OK);
            mFonts.push_back(loaded);
        }
        LocalStrings::instance()->load(u"td/strings.csv");
        render::ParticleSystem* particles = render::ParticleSystem::GetInstance();
        // The folder has to be set before the file is loaded by its bare name. Like the fonts and
        // strings it is relative to the sample folder, the current directory here.
        particles->SetFolder("td/fx/");
        ASSERT_EQ(particles->Load("fx2.ptc", mRender.get()), QV_OK);
        mMap = std::make_unique<TDMap>(&mProfiles.profiles);
    }
    void TearDown() override {
        // The order is the reverse of the setup: the map first, then the effects and the fonts,
        // and the renderer in the base class last, since both were loaded with it.
        mMap.reset();
        dropParticleSystem();
        for (const resource::ResourcePtr& loaded : mFonts) {
            loaded.As<render::BMFont>()->UnLoad();
        }
        GlDrawFixture::TearDown();
    }

    // Comes first among the members, so the sample is the current directory before the others are
    // made. The profiles stand before the map, which keeps a pointer to them.
    test::ScopedCurrentDirectory mRoot{QV_SAMPLE};
    test::ProfilesFolder mProfiles;
    std::unique_ptr<TDMap> mMap;
    std::vector<resource::ResourcePtr> mFonts;
};

// Stars on levels 0 and 1 leave level 2 as the one to play next and level 3 locked, so the four
// plates of the sample show four different looks in one picture.
TEST_F(HUDLevelSelectDrawTest, PlatesStarsTabsAndTitleReadOverTheBackdrop) {
    mMap->mEpisode = 0;
    mMap->mMode = 1;
    for (const auto& [level, stars] : {std::pair{0, 3}, std::pair{1, 2}}) {
        TDLevelResult result;
        result.stars = stars;
        mMap->mProfile->saveLevelResult(0, level, 1, result);
    }
    HUDLevelSelect screen(*mMap);
    ASSERT_EQ(screen.plates().size(), 4u);
    // Two thirds of a second in small steps give the moving parts, such as the glow, time to get
    // going before the frame is taken.
    for (int i = 0; i < 20; ++i) {
        screen.update(1.0f / 30.0f);
    }
    const std::vector<uint32_t> pixels = Frame({0, 0, 0, 1}, [&](render::Graphics& g) { screen.draw(g); });
    if (const char* path = std::getenv("QV_LEVEL_SELECT_PNG")) {
        test::WriteFramePng(kWidth, kHeight, pixels, path);
    }
    // Three gold stars under the first plate, two under the second.
    const auto gold = [](uint32_t p) { return (p >> 16) > 0xD0 && ((p >> 8) & 0xFF) > 0xA0 && (p & 0xFF) < 0x80; };
    for (const auto& [plateX, stars] : {std::pair{77, 3}, std::pair{207, 2}}) {
        for (int k = 0; k < 3; ++k) {
            // The window lies inside one star: 5 for the centred star plate, 33 for each star
            // before it, 8 more to stay off the edge. The first star of plate 0 gives 77 + 5 + 0 +
            // 8 = 90, so x 90 to 108. The star plate begins at y 188 + 96 = 284.
            const int x0 = plateX + 5 + k * 33 + 8;
            const int lit = Count(pixels, x0, 286, x0 + 18, 304, gold);
            // The third place is checked under both plates: beneath the second one it must stay
            // without gold, which proves that two stars are drawn and not three.
            EXPECT_EQ(lit > 40, k < stars) << plateX << " star " << k << ": " << lit;
        }
    }
    // The numbers of the open plates in white (green on the next level), none on the locked one.
    const auto green = [](uint32_t p) { return ((p >> 8) & 0xFF) > 0xC0 && (p >> 16) < 0x60 && (p & 0xFF) < 0x60; };
    // Each window starts 10 to the right of its plate and 20 below its top: the plates are at x
    // 207, 337 and 467, which gives 217, 347 and 477. This keeps the plate's edge and the stars
    // out of the count.
    EXPECT_GT(Bright(pixels, 217, 208, 297, 278), 50) << "the 2 of the second plate";
    EXPECT_GT(Count(pixels, 347, 208, 427, 278, green), 50) << "the 3 of the level to play";
    EXPECT_EQ(Bright(pixels, 477, 208, 557, 278), 0) << "the locked plate has no number";
    // The title and the selected tab's caption.
    EXPECT_GT(Bright(pixels, 232, 23, 792, 109), 200);
    EXPECT_GT(Bright(pixels, 436, 112, 616, 166), 30);
}

}  // namespace
