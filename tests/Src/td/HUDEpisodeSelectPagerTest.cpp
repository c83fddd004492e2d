// The episode select on a data root of its own: pages from the setup sheet with their locks, texts and
// badges, the texts of the screen, the episode a click enters, and swiping through the level controller's
// mouse path.

#include "ui/HUDEpisodeSelectPager.h"

#include "MapWorld.h"
#include "support/LogCapture.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/data/TDLevelResult.h"
#include "td/hud/HUD.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using test::MapWorld;

// Episodes 0, 1 and 2 with ten normal and ten hardcore levels, opened at 0, 12 and 30 stars; episode 3
// has no setup row (coming soon), episode 4 lies beyond the pages.
const char* const kSetupSheet = "0;10;10;0;1\n1;10;10;12;1\n2;10;10;30;1\n4;10;10;0;1\n";

// Builds one self-closing Layer element. The name goes in unescaped, so it has to stay free of
// quotes and angle brackets. The part before a slash is a group: button/play is later found as the
// button "play".
std::string layer(const std::string& name, int x, int y, int w, int h, int index) {
    return "<Layer name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" ind=\"" + std::to_string(index) + "\"/>";
}

// Plates, lock and badge are given at 0,0, while buttons and texts have real places. The click
// coordinates in the tests are chosen from these rectangles, so moving a button here means
// changing the tests too: 900,380 is a point inside arrow_right at 884,344 with 80 x 80.
std::string episodeLayout() {
    std::string xml = "<Layers>" + layer("back", 0, 0, 1024, 768, 1);
    int index = 2;
    xml += layer("button/back", 20, 20, 100, 50, index++);
    xml += layer("button/shop", 900, 20, 100, 50, index++);
    xml += layer("button/play", 437, 600, 150, 60, index++);
    xml += layer("button/arrow_left", 60, 344, 80, 80, index++);
    xml += layer("button/arrow_right", 884, 344, 80, 80, index++);
    xml += layer("text/caption", 312, 20, 400, 60, index++);
    xml += layer("text/levelName", 312, 100, 400, 50, index++);
    xml += layer("text/stars", 800, 700, 200, 40, index++);
    // Plate names count from one, pages from zero, so page 0 wears chapter_01. Five plates are one
    // more than the four pages the tests expect, so the page count cannot simply come from the
    // plates.
    for (int n = 1; n <= 5; ++n) {
        xml += layer("plates/chapter_0" + std::to_string(n), 0, 0, 300, 400, index++);
    }
    xml += layer("plates/lock", 0, 0, 100, 100, index++);
    xml += layer("plates/new", 0, 0, 80, 40, index++);
    return xml + "</Layers>";
}

// The map's keys are paths below the data root. Passing an empty setup sheet gives a world without
// episodes. Only episode 1 has names in the string table, one for each mode, so the tests read
// levelName on that page.
MapWorld::Data episodeData(const std::string& setupSheet = kSetupSheet) {
    MapWorld::Data d;
    d.files["td/setup_sheet.csv"] = setupSheet;
    d.files["td/episode_select/layers.xml"] = episodeLayout();
    d.files["td/strings.csv"] =
        "episode1;The Pass\nepisodeHardcore1;The Pass, hard\nepisodes_caption;Episodes\ncomingSoon;Coming soon\n"
        "unlockEpisodeText;Collect %d stars\nepisodeSelectNew;New\n";
    return d;
}

TDLevelResult withStars(int stars) {
    TDLevelResult result;
    result.stars = stars;
    return result;
}

class HUDEpisodeSelectPagerTest : public testing::Test {
protected:
    // Sets the screen state to playing, so that a later kEpisodeSelect proves that opening the
    // screen changed it.
    void start(const MapWorld::Data& data = episodeData()) {
        // The new world is built before the assignment destroys an older one, so a test that
        // starts twice has to reset the world itself first.
        world = std::make_unique<MapWorld>(data);
        LocalStrings::instance()->load(u"td/strings.csv");
        map().mScreenState = TDMap::kPlaying;
    }
    // Twelve stars, the last one won in episode 1.
    void earnTwelveStars() {
        // Three levels with three stars make 9 and the save below adds 3, exactly the 12 that open
        // episode 1 and short of the 30 for episode 2. Episode 1 has to be saved last, because the
        // screen opens on the episode last played.
        for (int level = 0; level < 3; ++level) {
            profile().saveLevelResult(0, level, 1, withStars(3));
        }
        profile().saveLevelResult(1, 0, 1, withStars(3));
    }
    // Opens the screen through the HUD; the update of zero seconds brings the window up without
    // moving any animation on. The HUD holds the window, so the returned reference must not be
    // used after reopen(), a click that enters an episode, or a reset of the world.
    HUDEpisodeSelectPager& open() {
        map().mHud->showEpisodeSelect();
        map().mHud->update(0.0f);
        auto* screen = dynamic_cast<HUDEpisodeSelectPager*>(map().mHud->topWindow());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    void reopen() {
        map().mHud->clearWindows();
        map().mHud->update(0.0f);
    }
    // The first entry with that name wins. A missing text answers "(none)", which keeps it apart
    // from one that is present but empty.
    static base::WString text(const HUDWindow& window, const base::WString& name) {
        for (const auto& [key, value] : window.texts) {
            if (key == name) {
                return value;
            }
        }
        return u"(none)";
    }
    // Updates in steps of a hundredth of a second, so that fades and slides pass through their
    // states as in play. The added half rounds the count: 0.2 seconds give 20 steps even if the
    // float product falls just below 20.
    static void run(HUDWindow& window, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 100.0f + 0.5f); ++i) {
            window.update(0.01f);
        }
    }

    TDMap& map() { return *world->map; }
    PlayerProfile& profile() { return *world->map->mProfile; }
    std::unique_ptr<MapWorld> world;
};

TEST_F(HUDEpisodeSelectPagerTest, PagesWearLocksTextsAndBadgesByTheStarsAndTheSetupSheet) {
    start();
    earnTwelveStars();
    HUDEpisodeSelectPager& screen = open();
    EXPECT_EQ(map().mScreenState, TDMap::kEpisodeSelect);
    const SwipePager& pager = screen.pager();
    ASSERT_EQ(pager.pageCount(), 4);
    EXPECT_EQ(pager.currentPage(), 1) << "the episode last played";

    // Twelve stars meet episode 1's threshold exactly, so reaching the number is enough. Pages 2
    // and 3 are both locked but say why in different words, and a locked page shows no badge
    // although its levels were not visited either.
    const struct {
        int page;
        bool locked;
        bool badge;
        const char16_t* text;
    } pages[] = {
        {0, false, true, u""},
        {1, false, true, u""},
        {2, true, false, u"Collect 30 stars"},
        {3, true, false, u"Coming soon"},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        const SwipePager::Page& page = pager.page(p.page);
        ASSERT_NE(page.plate, nullptr);
        // The digit is built from the page: page 2 gives '1' + 2 = '3', so plates/chapter_03.
        EXPECT_EQ(page.plate->name, u"plates/chapter_0" + base::WString(1, char16_t(u'1' + p.page)));
        EXPECT_EQ(page.overlay != nullptr, p.locked);
        if (page.overlay != nullptr) {
            EXPECT_EQ(page.overlay->name, u"plates/lock");
        }
        EXPECT_EQ(page.badge != nullptr, p.badge);
        EXPECT_EQ(page.text, p.text);
    }
    // Episodes 0 to 2 have 20 levels each, and 60 levels times 3 stars make 180. The row of
    // episode 4 lies beyond the pages and does not count; with it the total would be 240.
    EXPECT_EQ(text(screen, u"stars"), u"12/180") << "three stars for every level of the offered episodes";
    EXPECT_EQ(text(screen, u"caption"), u"Episodes");
    EXPECT_EQ(text(screen, u"levelName"), u"The Pass");

    // The first screen is closed here, so the references into it end. The mode is changed before
    // the next one opens, which then reads the hardcore name.
    reopen();
    map().mMode = TDMap::kHardcoreMode;
    EXPECT_EQ(text(open(), u"levelName"), u"The Pass, hard");
}

// Episode 0 opens at 0 stars, so no lock can hide its badge. The sheet gives it ten levels in each
// list: one list at 9 keeps the badge, 10 and 10 remove it, and 12 and 12 show that the comparison
// is not for equality.
TEST_F(HUDEpisodeSelectPagerTest, TheNewBadgeStaysUntilBothLevelListsWereOpened) {
    start();
    const struct {
        int normalSeen;
        int hardcoreSeen;
        bool badge;
    } cases[] = {{0, 0, true}, {10, 9, true}, {9, 10, true}, {10, 10, false}, {12, 12, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.normalSeen) + " " + std::to_string(c.hardcoreSeen));
        // The cases share one profile. The third one lowers the normal count from 10 to 9, so it
        // relies on the setter storing the smaller number too.
        profile().setEpisodeVisited(0, 1, c.normalSeen);
        profile().setEpisodeVisited(0, TDMap::kHardcoreMode, c.hardcoreSeen);
        reopen();
        const SwipePager::Page& page = open().pager().page(0);
        EXPECT_EQ(page.badge != nullptr, c.badge);
        if (page.badge != nullptr) {
            EXPECT_EQ(page.badge->name, u"plates/new");
        }
    }
}

// hitTest is more than a query: it answers the episode to enter or -1, and a hit on a visible
// arrow turns the page on the spot. The order of the calls therefore matters, each one starting
// from the page the earlier ones left.
TEST_F(HUDEpisodeSelectPagerTest, AClickEntersOnlyAnUnlockedEpisodeAtRest) {
    start();
    earnTwelveStars();
    HUDEpisodeSelectPager& screen = open();
    EXPECT_EQ(screen.hitTest(512, 384), 1) << "the middle plate";
    EXPECT_EQ(screen.hitTest(323, 201), 1) << "the play area's corner";
    EXPECT_EQ(screen.hitTest(500, 620), 1) << "the play button";
    EXPECT_EQ(screen.hitTest(200, 384), -1) << "a side plate";
    EXPECT_EQ(screen.hitTest(70, 40), -1) << "the back button";

    EXPECT_EQ(screen.hitTest(900, 380), -1) << "the right arrow turns the page";
    // The current page changes at the click, before the plates have finished sliding.
    EXPECT_EQ(screen.pager().currentPage(), 2);
    EXPECT_EQ(screen.hitTest(512, 384), -1) << "the pages slide";
    EXPECT_EQ(screen.hitTest(500, 620), -1) << "a locked episode, even by its play button";
    // One second is enough for the slide to end, so the -1 that follows comes from the lock and
    // not from the movement.
    run(screen, 1.0f);
    EXPECT_EQ(screen.hitTest(512, 384), -1) << "locked by its stars";
    screen.hitTest(900, 380);
    run(screen, 1.0f);
    EXPECT_EQ(screen.pager().currentPage(), 3);
    EXPECT_EQ(screen.hitTest(512, 384), -1) << "coming soon";
    EXPECT_FALSE(screen.findButton(u"arrow_right")->visible) << "the last page";
    EXPECT_TRUE(screen.findButton(u"arrow_left")->visible);
    EXPECT_EQ(screen.hitTest(900, 380), -1);
    EXPECT_EQ(screen.pager().currentPage(), 3) << "a hidden arrow is not clicked";

    // Through the dispatcher: back on episode 1, a click on its plate enters it.
    screen.hitTest(100, 380);
    // Two clicks on the left arrow lead from page 3 over 2 to 1. The runs between them let each
    // slide finish.
    run(screen, 1.0f);
    screen.hitTest(100, 380);
    run(screen, 1.0f);
    ASSERT_EQ(screen.pager().currentPage(), 1);
    EXPECT_EQ(text(screen, u"levelName"), u"The Pass") << "the name follows the page";
    // A press that moved the pointer but not the pages is still a click on the plate.
    map().onMouseDown(512, 384);
    // The move goes to the point of the press: it starts a drag of zero length, which the click
    // must not take for a swipe.
    map().onMouseMove(512, 384);
    ASSERT_EQ(screen.pager().state(), SwipePager::kDragging);
    map().onClick(512, 384);
    EXPECT_EQ(map().mEpisode, 1);
    EXPECT_EQ(map().mHud->topWindow(), nullptr) << "the episode select is closed";
}

TEST_F(HUDEpisodeSelectPagerTest, ASwipeThroughTheMouseTurnsThePageAndFadesThePlayButton) {
    start();
    earnTwelveStars();
    HUDEpisodeSelectPager& screen = open();
    screen.update(0.0f);
    TDButtonFrame& play = *screen.findButton(u"play");
    EXPECT_TRUE(play.visible);

    // The press lies inside button/back, so the later move over the plates must not begin a drag.
    map().onMouseDown(70, 40);
    EXPECT_FALSE(screen.swipeArmed()) << "a press on the back button";
    map().onMouseMove(250, 400);
    EXPECT_EQ(screen.pager().state(), SwipePager::kIdle);
    // The release goes straight to the HUD instead of through onClick, so no click is dispatched
    // and the screen stays open for the second press.
    map().mHud->onMouseUp(250, 400);

    map().onMouseDown(600, 100);
    EXPECT_TRUE(screen.swipeArmed());
    map().onMouseMove(600, 100);
    EXPECT_EQ(screen.pager().state(), SwipePager::kIdle) << "above the plates no drag starts";
    // The drag starts with this move, at x 600. Going on to 400 gives an offset of 600 - 400 =
    // 200, positive to the left.
    map().onMouseMove(600, 400);
    map().onMouseMove(500, 400);
    map().onMouseMove(400, 400);
    EXPECT_EQ(screen.pager().offset(), 200.0f);
    EXPECT_EQ(screen.playPhase(), HUDEpisodeSelectPager::kPlayFadingOut);
    // The alpha falls by 4 a second: 1 - 4 * 0.13 = 0.48. The second step would take it to -0.04,
    // so the button is hidden.
    screen.update(0.13f);
    EXPECT_NEAR(play.color.a, 0.48f, 1e-4f);
    screen.update(0.13f);
    EXPECT_FALSE(play.visible) << "faded out in a quarter second";

    // This click ends the drag. It turns to the next page instead of entering the episode under
    // the pointer, and disarms the swipe.
    map().onClick(400, 400);
    EXPECT_EQ(map().mScreenState, TDMap::kEpisodeSelect) << "a drag over the play area enters nothing";
    EXPECT_EQ(screen.pager().currentPage(), 2);
    EXPECT_FALSE(screen.swipeArmed());
    run(screen, 0.2f);
    EXPECT_EQ(screen.pager().state(), SwipePager::kIdle);
    EXPECT_EQ(screen.playPhase(), HUDEpisodeSelectPager::kPlayFadingIn);
    run(screen, 0.3f);
    EXPECT_EQ(screen.playPhase(), HUDEpisodeSelectPager::kPlayShown);
    EXPECT_TRUE(play.visible);
    EXPECT_EQ(play.color.a, 1.0f);
}

TEST_F(HUDEpisodeSelectPagerTest, NoEpisodesOrARememberedEpisodeBeyondThePagesStayInRange) {
    start();
    // Episode 9 is remembered although the pages end at 3, so the screen has to fall back to the
    // last page.
    profile().saveLevelResult(9, 0, 1, withStars(0));
    ASSERT_EQ(profile().getLastEpisode(), 9);
    HUDEpisodeSelectPager& screen = open();
    EXPECT_EQ(screen.pager().currentPage(), 3);
    screen.update(0.0f);
    EXPECT_FALSE(screen.findButton(u"arrow_right")->visible);

    // The old world goes first, and with it the references taken from its screen.
    world.reset();
    start(episodeData(""));
    HUDEpisodeSelectPager& empty = open();
    EXPECT_EQ(empty.pager().pageCount(), 0);
    EXPECT_EQ(text(empty, u"stars"), u"0/0");
    empty.update(0.0f);
    EXPECT_FALSE(empty.findButton(u"arrow_left")->visible);
    EXPECT_FALSE(empty.findButton(u"arrow_right")->visible);
    // With no pages the drag must leave the offset at 0, and neither the click nor the hit test
    // may find an episode to enter.
    map().onMouseDown(600, 400);
    map().onMouseMove(600, 400);
    map().onMouseMove(300, 400);
    EXPECT_EQ(empty.pager().offset(), 0.0f);
    map().onClick(300, 400);
    EXPECT_EQ(empty.hitTest(512, 384), -1);
    EXPECT_EQ(map().mScreenState, TDMap::kEpisodeSelect);
}

}  // namespace
