// The screens over a running level of the sample: the pause menu, the level-name banner and the result
// window, with their rules, their ways through the click dispatch and their looks on an off-screen device.

#include "Core/Base/Encoding.h"
#include "Core/Render/BMFont.h"
#include "GlDrawFixture.h"
#include "ProfileFixture.h"
#include "support/PngImage.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/TDMap.h"
#include "td/data/TDLevelResult.h"
#include "td/hud/BoardFonts.h"
#include "td/hud/HUD.h"
#include "td/sim/TDPlayerStats.h"
#include "ui/HUDIngameMenu.h"
#include "ui/HUDLevelName.h"
#include "ui/HUDLevelResultWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The step of every simulated frame. Frame counts in the tests follow from it: one second is 30
// frames.
constexpr float kFrame = 1.0f / 30.0f;
// The colour behind every frame drawn here, as 0xAARRGGBB.
constexpr uint32_t kGround = 0xFF3C5A32;

std::string narrow(const base::WString& text) {
    return base::ToNarrowString(text);
}

std::string textOf(const HUDWindow& window, const std::u16string& name) {
    const auto found =
        std::find_if(window.texts.begin(), window.texts.end(), [&](const auto& pair) { return pair.first == name; });
    return found != window.texts.end() ? narrow(found->second) : "<none>";
}

// A layer that is missing from the window counts as not shown, so a false answer does not prove
// that the layer exists.
bool shown(const HUDWindow& window, const std::u16string& layer) {
    return std::any_of(window.images.begin(), window.images.end(),
                       [&](const auto& image) { return image->name == layer && image->visible; });
}

// Level 1 of the sample, played on a profile of its own, with the board's fonts loaded.
class IngameScreensTest : public test::GlDrawFixture<1024, 768> {
protected:
    // The device comes first because the fonts need mRender, and the level starts last, when
    // strings and fonts are ready for the windows it opens. The relative paths work because mRoot
    // has already entered the sample's folder.
    void SetUp() override {
        GlDrawFixture::SetUp();
        LocalStrings::instance()->load(u"td/strings.csv");
        for (const char16_t* file : {board_fonts::kMain32_1, board_fonts::kMain80, board_fonts::kMain42_3}) {
            // board_fonts::get hands out a shared font, so the renderer set here also serves the
            // windows that ask for the same file. mFonts keeps the handles for TearDown.
            resource::ResourcePtr font = board_fonts::get(file);
            font.As<render::BMFont>()->SetRender(mRender.get());
            ASSERT_EQ(font.As<render::BMFont>()->Load(), QV_OK);
            mFonts.push_back(font);
        }
        map = std::make_unique<TDMap>(&mProfiles.profiles);
        // The same three numbers address this level's stored result in the profile further down.
        map->startLevel(0, 0, 1);
        ASSERT_EQ(map->mScreenState, TDMap::kPlaying);
    }

    void TearDown() override {
        // The map goes first, together with its windows, then the fonts they draw with, then the
        // device.
        map.reset();
        for (const resource::ResourcePtr& font : mFonts) {
            font.As<render::BMFont>()->UnLoad();
        }
        GlDrawFixture::TearDown();
    }

    // The window the level pushed, once it has joined the stack.
    template <class Window>
    Window& top() {
        // A zero step lets the HUD take in a window that was just pushed without moving that
        // window's clock. The tests can then look at its very first state.
        map->mHud->update(0.0f);
        auto* window = dynamic_cast<Window*>(map->mHud->topWindow());
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // The level won (or lost) with this health left of 20, these scores.
    HUDLevelResultWindow& endLevel(bool won, float health, int kills = 0, int combo = 0) {
        // Health and scores have to be set before levelWon or levelLost, since the result window
        // is built from them in that call. In the figures below each point of health left is worth
        // 100: 12 gives a life bonus of 1200.
        map->mMaxHealth = 20.0f;
        map->mHealth = health;
        map->mPurse->killScore = kills;
        map->mPurse->comboBonus = combo;
        if (won) {
            map->levelWon();
        } else {
            map->levelLost();
        }
        return top<HUDLevelResultWindow>();
    }

    // Frames of the window alone, each an update and a draw, for that long.
    void run(HUDWindow& window, float seconds) {
        // Both calls are needed in each frame: update moves the phases on, and draw counts the
        // rows up. The small margin in the loop absorbs the rounding of the summed steps, so that
        // 0.5 s gives 15 frames and not a sixteenth.
        Frame(math::Point4::FromARGB(kGround), [&](render::Graphics& graphics) {
            for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) {
                window.update(kFrame);
                window.draw(graphics);
            }
        });
    }

    // Frames until the window enters that phase (at most ten seconds).
    void runUntil(HUDLevelResultWindow& window, int phase) {
        // The state is looked at before each single frame, so the window is left at the first
        // frame of the phase. If it is already there, no time passes.
        for (int frame = 0; frame < 300 && window.state != phase; ++frame) {
            run(window, kFrame);
        }
        EXPECT_EQ(window.state, phase);
    }

    // Draws the map with its HUD and no update in between, so two calls in a row can be compared
    // pixel by pixel.
    std::vector<uint32_t> drawLevel() {
        return Frame(math::Point4::FromARGB(kGround), [&](render::Graphics& graphics) { map->draw(graphics); });
    }

    static void save(const std::vector<uint32_t>& pixels, const char* name) {
        // Pictures are written only when the environment names a folder for them; a plain run
        // leaves no files.
        if (const char* folder = std::getenv("QV_SCREENS_PNG")) {
            test::WriteFramePng(kWidth, kHeight, pixels, std::filesystem::path(folder) / name);
        }
    }

    static math::Point2 centreOf(const HUDButtonOver& button) {
        return {button.normalFrame->centerX(), button.normalFrame->centerY()};
    }

    // Searches the menu's ownButtons, the list that the click test also walks. The name must exist
    // there, as the reference is taken from the found entry.
    HUDButtonOver& button(HUDIngameMenu& menu, const std::u16string& name) {
        const auto found = std::find_if(menu.ownButtons.begin(), menu.ownButtons.end(),
                                        [&](const auto& b) { return b->name == name; });
        EXPECT_NE(found, menu.ownButtons.end()) << narrow(name);
        return **found;
    }

    // Sends the click through the map, so the level acts on the answer. Calling the menu's own
    // onClick only returns the button's name.
    void clickOn(HUDIngameMenu& menu, const std::u16string& name) {
        const math::Point2 at = centreOf(button(menu, name));
        map->onClick(static_cast<int>(at.x), static_cast<int>(at.y));
    }

    // The order of these members matters. mRoot comes first so that everything after it can use
    // paths relative to the sample, and map comes last, so it is destroyed before the profiles it
    // was given a pointer to.
    test::ScopedCurrentDirectory mRoot{QV_SAMPLE};
    test::ProfilesFolder mProfiles;
    std::vector<resource::ResourcePtr> mFonts;
    std::unique_ptr<TDMap> map;
};

TEST_F(IngameScreensTest, StarsComeFromTheHealthLeftAndALostLevelStoresNone) {
    // Full health gives three stars, exactly half still gives two, anything less that is above
    // zero gives one, and zero gives none even for a win. A loss gives none whatever the health.
    const struct {
        bool won;
        float health;
        int stars;  // shown and stored
    } cases[] = {
        {true, 20.0f, 3}, {true, 10.0f, 2}, {true, 9.0f, 1}, {true, 0.0f, 0}, {false, 20.0f, 0}, {false, 0.0f, 0},
    };
    for (const auto& c : cases) {
        // One map plays all the cases, so each begins with a restart that clears the outcome of
        // the one before.
        map->restartLevel();
        HUDLevelResultWindow& window = endLevel(c.won, c.health);
        EXPECT_EQ(window.result().stars, c.stars) << c.won << " " << c.health;
        for (int i = 0; i < 3; ++i) {
            // Builds the layer names star0, star1 and star2. With two stars the first two are
            // shown and star2 is hidden.
            const std::u16string layer = u"star" + std::u16string(1, static_cast<char16_t>(u'0' + i));
            EXPECT_EQ(shown(window, layer), i < c.stars) << c.won << " " << c.health << " star" << i;
        }
        EXPECT_EQ(shown(window, u"back_win"), c.won);
        EXPECT_EQ(shown(window, u"back_lose"), !c.won);
        EXPECT_EQ(shown(window, u"diffictly_lose"), !c.won);
        EXPECT_FALSE(shown(window, u"victory_label") || shown(window, u"defeat_label"));
        EXPECT_EQ(map->mScreenState, c.won ? TDMap::kWon : TDMap::kLost);
        EXPECT_EQ(map->mSpeed, 0.0f);
    }
    // The profile keeps the better stars of the runs.
    EXPECT_EQ(map->mProfile->getLevelResult(0, 0, 1).stars, 3);
}

// Each row counts up over a second in draw, one after the other: kills, then life, then the total; the
// combo row keeps the text it was opened with.
TEST_F(IngameScreensTest, TheRowsCountUpOneAfterTheOther) {
    HUDLevelResultWindow& window = endLevel(true, 12.0f, 300, 4);
    // Label and number are joined by a no-break space, so a plain space in the expected text would
    // not match.
    EXPECT_EQ(textOf(window, u"killScore"), "Kill score:\u00a00");
    EXPECT_EQ(textOf(window, u"goldBonus"), "Combo bonus:\u00a00");
    EXPECT_EQ(textOf(window, u"levelResult"), "Victory!");
    EXPECT_EQ(textOf(window, u"levelName"), "Glimmer Vale 1 - 1");
    EXPECT_EQ(textOf(window, u"gameName"), "Normal");
    EXPECT_EQ(window.state, HUDLevelResultWindow::kZoomIn);
    EXPECT_EQ(window.scale, 0.0f);
    runUntil(window, HUDLevelResultWindow::kKillScore);
    // The phase's clock starts from zero when the phase is entered, so after one more frame it
    // reads exactly one step.
    run(window, kFrame);
    EXPECT_EQ(window.scale, 1.0f);
    EXPECT_NEAR(window.time, kFrame, 1e-4f);
    // The frame already run is taken off, which puts the clock at 0.5 s: half of the 300 is 150.
    run(window, 0.5f - kFrame);
    EXPECT_EQ(textOf(window, u"killScore"), "Kill score:\u00a0150");
    EXPECT_EQ(textOf(window, u"lifeBonus"), "Life bonus:\u00a00");
    runUntil(window, HUDLevelResultWindow::kLifeBonus);
    EXPECT_EQ(textOf(window, u"killScore"), "Kill score:\u00a0300");
    // No extra frame was run in this phase, so the full half second is needed here to reach 600 of
    // 1200.
    run(window, 0.5f);
    EXPECT_EQ(textOf(window, u"lifeBonus"), "Life bonus:\u00a0600");
    runUntil(window, HUDLevelResultWindow::kTotalScore);
    EXPECT_EQ(textOf(window, u"lifeBonus"), "Life bonus:\u00a01200");
    EXPECT_EQ(textOf(window, u"totalScore"), "Total:\u00a00");
    runUntil(window, HUDLevelResultWindow::kDone);
    // 300 for kills and 1200 for life make 1500; the combo of 4 adds nothing to it.
    EXPECT_EQ(textOf(window, u"totalScore"), "Total:\u00a01500");
    // The combo row is never counted: it keeps what the level wrote.
    EXPECT_EQ(textOf(window, u"goldBonus"), "Combo bonus:\u00a00");
    // Two further seconds in the last phase must leave the total where it stopped.
    run(window, 2.0f);
    EXPECT_EQ(textOf(window, u"totalScore"), "Total:\u00a01500");
}

// Without kills the kill row is not counted; the combo row is emptied, then the life bonus follows at once
// without a combo bonus, or after a second with one.
TEST_F(IngameScreensTest, WithoutKillsTheKillRowIsPassedOver) {
    const struct {
        int combo;
        int framesInComboPhase;
    } cases[] = {{0, 1}, {5, 31}};
    // With a combo of 5 the phase lasts 30 frames for its second and one more that finds it over.
    // With none it is left on the first frame. The check allows one frame either way for rounding.
    for (const auto& c : cases) {
        map->restartLevel();
        HUDLevelResultWindow& window = endLevel(true, 20.0f, 0, c.combo);
        runUntil(window, HUDLevelResultWindow::kComboBonus);
        int frames = 0;
        // The limit of 60 frames ends the loop if the phase is never left; the state check below
        // then fails.
        for (; frames < 60 && window.state == HUDLevelResultWindow::kComboBonus; ++frames) {
            run(window, kFrame);
        }
        EXPECT_EQ(window.state, HUDLevelResultWindow::kLifeBonus) << c.combo;
        EXPECT_NEAR(frames, c.framesInComboPhase, 1) << c.combo;
        EXPECT_EQ(textOf(window, u"killScore"), "Kill score:\u00a00");
        EXPECT_EQ(textOf(window, u"goldBonus"), "") << c.combo;
    }
}

TEST_F(IngameScreensTest, TheBestScoreNeverDecreases) {
    TDLevelResult stored;
    stored.kills = 5000;  // the profile keeps a result's total as its high score
    stored.stars = 1;
    map->mProfile->saveLevelResult(0, 0, 1, stored);
    // Full health adds 2000 to the kills. The totals are therefore 2100, which stays under the
    // stored 5000, then 6500, which replaces it, then 2010, which leaves 6500 standing. Each row
    // builds on the one before, so their order cannot change.
    const struct {
        int kills;
        const char* best;
        int storedHigh;
    } cases[] = {{100, "Best score:\u00a05000", 5000},
                 {4500, "Best score:\u00a06500", 6500},
                 {10, "Best score:\u00a06500", 6500}};
    for (const auto& c : cases) {
        map->restartLevel();
        HUDLevelResultWindow& window = endLevel(true, 20.0f, c.kills);
        EXPECT_EQ(textOf(window, u"bestScore"), c.best) << c.kills;
        EXPECT_EQ(map->mProfile->getLevelResult(0, 0, 1).high, c.storedHigh) << c.kills;
    }
}

TEST_F(IngameScreensTest, ALostLevelSaysSoAndShowsTheGemsOfTheLevel) {
    // The crystals are added before the level ends, because the window's texts are written when it
    // opens.
    map->mPurse->addCrystals(2);
    HUDLevelResultWindow& window = endLevel(false, 0.0f, 40);
    EXPECT_EQ(textOf(window, u"levelResult"), "Defeat");
    EXPECT_EQ(textOf(window, u"levelName"), "<none>");
    EXPECT_EQ(textOf(window, u"goldBonus"), "");
    // The expected number is read from the purse, so the test holds whatever the level itself has
    // counted.
    EXPECT_EQ(textOf(window, u"gems"), "Gems: " + std::to_string(map->mPurse->levelCrystals));
    EXPECT_EQ(map->mShopReturnAction, 1);
}

TEST_F(IngameScreensTest, TheBannerFadesInHoldsAndFadesOut) {
    HUDLevelName banner(1, 2, 1);
    EXPECT_EQ(narrow(banner.titleLine), "The Ashen Pass");
    // The second number counts from zero: 2 is written as "Level 3".
    EXPECT_EQ(narrow(banner.levelLine), "Level 3");
    EXPECT_EQ(narrow(HUDLevelName(0, 0, 3).titleLine), narrow(LocalStrings::instance()->get(u"episodeHardcore0")));
    // A fade lasts half a second and the hold two seconds. The clock starts again at zero with
    // each phase and the excess is dropped: 0.25 and 0.26 make 0.51, which enters the hold, and
    // the hold then still lasts through 1.99. The step of 0.02 ends it with the opacity at exactly
    // 1.
    const struct {
        float step;
        int phase;
        float opacity;
    } steps[] = {
        {0.0f, HUDLevelName::kFadeIn, 0.0f},   {0.25f, HUDLevelName::kFadeIn, 0.5f},
        {0.26f, HUDLevelName::kHold, 1.0f},    {1.99f, HUDLevelName::kHold, 1.0f},
        {0.02f, HUDLevelName::kFadeOut, 1.0f}, {0.25f, HUDLevelName::kFadeOut, 0.5f},
    };
    for (const auto& s : steps) {
        banner.update(s.step);
        EXPECT_EQ(banner.phase, s.phase) << s.step;
        EXPECT_NEAR(banner.opacity(), s.opacity, 1e-5f) << s.step;
        EXPECT_TRUE(banner.alive);
    }
    // 0.25 and 0.26 again pass the half second, this time at the end of the last fade, and the
    // banner dies.
    banner.update(0.26f);
    EXPECT_FALSE(banner.alive);
}

TEST_F(IngameScreensTest, ThePauseMenuAnswersItsButtonsAndResumesStopped) {
    map->showPauseMenu();
    EXPECT_EQ(map->mScreenState, TDMap::kPaused);
    EXPECT_EQ(map->mSpeed, 0.0f);
    HUDIngameMenu& menu = top<HUDIngameMenu>();
    std::set<std::string> names;
    for (const auto& b : menu.ownButtons) {
        const math::Point2 at = centreOf(*b);
        // Asking the menu directly only names the button and leaves the level paused, so all of
        // them can be tried in one loop.
        EXPECT_EQ(menu.onClick(static_cast<int>(at.x), static_cast<int>(at.y)), b->name);
        EXPECT_EQ(b->labelFont.Get(), board_fonts::get(board_fonts::kMain80).Get());
        names.insert(narrow(b->name));
    }
    // The set sorts the names, so the order of the buttons in the menu does not matter here.
    EXPECT_EQ(names, (std::set<std::string>{"close", "levels", "mmenu", "options", "restart", "resume"}));
    EXPECT_EQ(menu.onClick(2, 2), u"");
    EXPECT_EQ(textOf(menu, u"caption"), "Paused");
    clickOn(menu, u"resume");
    EXPECT_EQ(map->mScreenState, TDMap::kPlaying);
    // Resuming returns to the playing state but leaves the speed at 0, whereas restarting below
    // sets it to 1.
    EXPECT_EQ(map->mSpeed, 0.0f);
    // The closed menu leaves the stack on the HUD's next update, not during the click.
    map->mHud->update(0.0f);
    EXPECT_EQ(map->mHud->topWindow(), nullptr);

    map->showPauseMenu();
    clickOn(top<HUDIngameMenu>(), u"restart");
    map->mHud->update(0.0f);
    EXPECT_EQ(map->mScreenState, TDMap::kPlaying);
    EXPECT_EQ(map->mSpeed, 1.0f);
    EXPECT_EQ(map->mHud->topWindow(), nullptr);
}

// The emblem's frame is hidden, yet the menu draws it, over the buttons and the panel.
TEST_F(IngameScreensTest, ThePauseMenuDrawsItsEmblemThoughItsFrameIsHidden) {
    map->showPauseMenu();
    HUDIngameMenu& menu = top<HUDIngameMenu>();
    const auto icon = std::find_if(menu.images.begin(), menu.images.end(),
                                   [](const auto& image) { return image->name == HUDIngameMenu::kIcon; });
    ASSERT_NE(icon, menu.images.end());
    EXPECT_FALSE((*icon)->visible);
    // The same level is drawn twice, with the emblem's picture and after it is emptied. Nothing is
    // updated in between, so the pixels that differ inside its rectangle are the emblem's own.
    const std::vector<uint32_t> with = drawLevel();
    save(with, "pause_menu.png");
    const int x0 = static_cast<int>((*icon)->x), y0 = static_cast<int>((*icon)->y);
    const int x1 = x0 + static_cast<int>((*icon)->width), y1 = y0 + static_cast<int>((*icon)->height);
    (*icon)->image = {};
    const std::vector<uint32_t> without = drawLevel();
    int changed = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            changed += At(with, x, y) != At(without, x, y) ? 1 : 0;
        }
    }
    // A quarter of the rectangle is enough, which leaves room for transparent parts of the
    // picture.
    EXPECT_GT(changed, (x1 - x0) * (y1 - y0) / 4);
    // The button labels are written: bright ink on the resume plate.
    const HUDButtonOver& resume = button(menu, u"resume");
    EXPECT_GT(Bright(with, static_cast<int>(resume.labelX), static_cast<int>(resume.labelY),
                     static_cast<int>(resume.labelX + resume.labelWidth),
                     static_cast<int>(resume.labelY + resume.labelHeight)),
              100);
}

TEST_F(IngameScreensTest, TheResultWindowOverTheLevel) {
    const struct {
        bool won;
        const char* picture;
    } cases[] = {{true, "level_won.png"}, {false, "level_lost.png"}};
    for (const auto& c : cases) {
        map->restartLevel();
        HUDLevelResultWindow& window = endLevel(c.won, 12.0f, 340, 9);
        // The window is moved on through the map here, not directly. It has to be drawn each time
        // as well, because the rows count up in draw, and four seconds cover the zoom and the
        // counted rows.
        for (float t = 0.0f; t < 4.0f; t += kFrame) {
            map->update(kFrame);
            drawLevel();
        }
        EXPECT_EQ(window.state, HUDLevelResultWindow::kDone);
        const std::vector<uint32_t> pixels = drawLevel();
        save(pixels, c.picture);
        // The total is written in its rectangle.
        const TDFrameEntry& total = *window.textRects.at(u"totalScore");
        EXPECT_GT(Bright(pixels, static_cast<int>(total.x), static_cast<int>(total.y),
                         static_cast<int>(total.x + total.width), static_cast<int>(total.y + total.height)),
                  100)
            << c.won;
    }
}

TEST_F(IngameScreensTest, TheBannerOverTheLevel) {
    HUDLevelName banner(0, 0, 1);
    // One step of 0.6 s passes the half second of the fade, so the banner is drawn at full
    // opacity.
    banner.update(0.6f);
    const std::vector<uint32_t> pixels = Frame(math::Point4::FromARGB(kGround), [&](render::Graphics& graphics) {
        map->draw(graphics);
        // The banner was never pushed to the HUD, so it is drawn by hand, after the map to lie on
        // top of it.
        banner.draw(graphics);
    });
    save(pixels, "level_name.png");
    // The two bands, y 300 to 384 and y 390 to 440, are counted apart, so plenty of ink in one
    // cannot hide that the other is empty.
    EXPECT_GT(Bright(pixels, 200, 300, 824, 384), 500);
    EXPECT_GT(Bright(pixels, 400, 390, 624, 440), 100);
}

}  // namespace
