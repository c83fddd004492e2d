// The logo screens the game opens with: the logo list, each logo's fade in, hold and fade out, clicks that
// skip through the root board's press and release, the main menu afterwards, and the splash as drawn.

#include "ui/TDSplashScreens.h"

#include "Core/Base/Encoding.h"
#include "GlDrawFixture.h"
#include "MapWorld.h"
#include "ProfileFixture.h"
#include "support/LogCapture.h"
#include "support/PngImage.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/GameWindow.h"
#include "td/TDMap.h"
#include "td/hud/HUD.h"
#include "ui/HUDMainMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using test::MapWorld;

std::vector<std::string> narrow(const std::vector<base::WString>& names) {
    std::vector<std::string> out;
    for (const base::WString& name : names) {
        out.push_back(base::ToNarrowString(name));
    }
    return out;
}

TEST(TDSplashScreensList, NamesComeLineByLineAndNameByName) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"studio;a.png,b.png\ngame;c.png\n", {"a.png", "b.png", "c.png"}},
        // Spaces anywhere, tabs at the ends, Windows line ends and empty lines change nothing.
        {"\t studio ; a.png , b .png \r\n\r\n\n \t game;c.png\r\n", {"a.png", "b.png", "c.png"}},
        // The first field never names a picture; a line without the separator names none.
        {"a.png\nx;b.png", {"b.png"}},
        {"x;a.png,,b.png,", {"a.png", "b.png"}},
        {"x;", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(narrow(readLogoList(c.text)), c.names) << c.text;
    }
}

TEST(TDSplashScreensLogo, FadesInHoldsAndFadesOutOnePhaseAFrameAtMost) {
    // Quarter seconds add up exactly: a phase ends on the first frame past its length.
    struct Step {
        int frames;
        int phase;
        float veil;
    };
    const Step steps[] = {
        {1, TDSplashScreens::Logo::kFadeIn, 0.5f},   // 0.25 s into the fade-in
        {1, TDSplashScreens::Logo::kFadeIn, 0.0f},   // 0.5 s: not yet past it
        {1, TDSplashScreens::Logo::kHold, 0.0f},     // 0.75 s
        {6, TDSplashScreens::Logo::kHold, 0.0f},     // 1.5 s of hold
        {1, TDSplashScreens::Logo::kFadeOut, 0.0f},  // past it
        {1, TDSplashScreens::Logo::kFadeOut, 0.5f},
        {1, TDSplashScreens::Logo::kFadeOut, 1.0f},
        {1, TDSplashScreens::Logo::kDone, 0.0f},
        {5, TDSplashScreens::Logo::kDone, 0.0f},
    };
    TDSplashScreens::Logo logo;
    EXPECT_FLOAT_EQ(logo.veilAlpha(), 1.0f);
    int frame = 0;
    for (const Step& step : steps) {
        for (int i = 0; i < step.frames; ++i) {
            logo.advance(0.25f);
        }
        frame += step.frames;
        EXPECT_EQ(logo.phase, step.phase) << "frame " << frame;
        EXPECT_FLOAT_EQ(logo.veilAlpha(), step.veil) << "frame " << frame;
    }
    // A single long frame moves one phase only.
    TDSplashScreens::Logo slow;
    slow.advance(10.0f);
    EXPECT_EQ(slow.phase, TDSplashScreens::Logo::kHold);
}

// The splash on a data root of its own: a list of `logos` pictures that do not load (each still counts).
class TDSplashScreensTest : public testing::Test {
protected:
    void start(int logos) {
        MapWorld::Data data;
        if (logos >= 0) {
            std::string list = "x;";
            for (int i = 0; i < logos; ++i) {
                list += (i > 0 ? "," : "") + std::to_string(i) + ".png";
            }
            data.files["logo/logo.ini"] = list + "\n";
        }
        world = std::make_unique<MapWorld>(data);
        map().mHud->showSplashScreens();
    }
    TDMap& map() { return *world->map; }
    TDSplashScreens* splash() { return dynamic_cast<TDSplashScreens*>(map().mHud->topWindow()); }
    // A press and a release at the same point, as the root board hands them on.
    void click() {
        map().onMouseDown(500, 400);
        map().onClick(500, 400);
    }
    std::unique_ptr<MapWorld> world;
};

TEST_F(TDSplashScreensTest, ShowsEachLogoInTurnUntilTheMainMenu) {
    struct Case {
        const char* what;
        int logos;          // -1: no list at all
        float clickAt;      // seconds; below 0 never
        int clicks;         // in that one frame
        float runFor;       // seconds in all
        int logoAfterward;  // -1: the main menu is up
    };
    const Case cases[] = {
        {"three logos take their time", 3, -1.0f, 0, 6.0f, 2},
        {"and then end", 3, -1.0f, 0, 8.0f, -1},
        {"a click in the second skips to the third", 3, 3.0f, 1, 3.2f, 2},
        {"the third then has its whole time", 3, 3.0f, 1, 5.4f, 2},
        {"a click in the last ends the sequence", 2, 3.0f, 1, 3.2f, -1},
        {"many clicks in one frame cannot pass the end", 2, 0.1f, 6, 0.3f, -1},
        {"an empty list ends at once", 0, -1.0f, 0, 0.05f, -1},
        {"no list at all ends at once", -1, -1.0f, 0, 0.05f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.logos);
        EXPECT_EQ(map().mScreenState, TDMap::kSplashScreens);
        bool clicked = false;
        for (float t = 0.0f; t < c.runFor - 1e-4f; t += MapWorld::kStep) {
            if (!clicked && c.clickAt >= 0.0f && t >= c.clickAt) {
                clicked = true;
                for (int i = 0; i < c.clicks; ++i) {
                    click();
                }
            }
            map().update(MapWorld::kStep);
        }
        if (c.logoAfterward < 0) {
            EXPECT_EQ(map().mScreenState, TDMap::kMainMenu);
            EXPECT_NE(dynamic_cast<HUDMainMenu*>(map().mHud->topWindow()), nullptr);
            EXPECT_EQ(map().mHud->windows.size(), 1u);
        } else {
            ASSERT_NE(splash(), nullptr);
            EXPECT_EQ(map().mScreenState, TDMap::kSplashScreens);
            EXPECT_EQ(splash()->current, static_cast<uint32_t>(c.logoAfterward));
        }
        world.reset();
    }
}

TEST_F(TDSplashScreensTest, OneClickDropsOneLogoAndTheLastAnswersDone) {
    start(3);
    map().update(MapWorld::kStep);
    TDSplashScreens* shown = splash();
    ASSERT_NE(shown, nullptr);
    click();
    EXPECT_EQ(shown->current, 1u) << "the release must not drop a second logo";
    EXPECT_EQ(shown->onClick(0, 0), u"");
    EXPECT_EQ(shown->onClick(0, 0), u"done");
    EXPECT_EQ(shown->onClick(0, 0), u"") << "past the end";
}

TEST_F(TDSplashScreensTest, TheLastClickOpensTheMainMenuOnThePress) {
    start(1);
    map().update(MapWorld::kStep);
    ASSERT_NE(splash(), nullptr);
    map().onMouseDown(10, 10);
    EXPECT_EQ(map().mScreenState, TDMap::kMainMenu);
    map().onClick(10, 10);
    map().update(MapWorld::kStep);
    EXPECT_NE(dynamic_cast<HUDMainMenu*>(map().mHud->topWindow()), nullptr);
    EXPECT_EQ(map().mHud->windows.size(), 1u) << "the splash is gone, and only one menu opened";
}

// The root board opens with the splash; a left press on it reaches the last logo, and the main menu that
// follows takes its cursor from the board.
TEST(TDSplashScreensBoardTest, TheBoardOpensWithTheSplashAndItsPressOpensTheMenu) {
    MapWorld::Data data;
    data.files["logo/logo.ini"] = "x;a.png\n";
    MapWorld world(data);
    GameWindow board(&world.profiles());
    board.Init();
    TDMap& map = *board.getMap();
    EXPECT_EQ(map.mScreenState, TDMap::kSplashScreens);
    board.OnUpdate(MapWorld::kStep);
    ASSERT_NE(dynamic_cast<TDSplashScreens*>(map.mHud->topWindow()), nullptr);
    const math::Point3 point{300.6f, 200.2f, 0.0f};
    board.OnWidgetMouseDown(point, 1);
    board.OnWidgetMouseUp(point, 1);
    EXPECT_EQ(map.mScreenState, TDMap::kMainMenu);
    board.OnUpdate(MapWorld::kStep);
    auto* menu = dynamic_cast<HUDMainMenu*>(map.mHud->topWindow());
    ASSERT_NE(menu, nullptr);
    board.OnWidgetMouseMove(point);
    board.OnUpdate(MapWorld::kStep);
    EXPECT_EQ(menu->cursor.x, 300.0f);
    EXPECT_EQ(menu->cursor.y, 200.0f);
}

// The sample's splash as the game draws it, on the whole design screen.
class TDSplashScreensDrawTest : public test::GlDrawFixture<1024, 768> {
protected:
    void TearDown() override {
        mMap.reset();
        GlDrawFixture::TearDown();
    }

    std::vector<uint32_t> drawn() {
        return Frame({0.2f, 0.2f, 0.2f, 1.0f}, [&](render::Graphics& graphics) { mMap->draw(graphics); });
    }
    // Frames of 50 ms for that long.
    void run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) {
            mMap->update(0.05f);
        }
    }

    test::ScopedCurrentDirectory mRoot{QV_SAMPLE};
    test::ProfilesFolder mProfiles;
    std::unique_ptr<TDMap> mMap;
};

TEST_F(TDSplashScreensDrawTest, TheFirstLogoFadesInFromBlackHoldsAndFadesOut) {
    test::CaptureMainLog().Clear();
    mMap = std::make_unique<TDMap>(&mProfiles.profiles);
    mMap->mHud->showSplashScreens();
    auto* splash = dynamic_cast<TDSplashScreens*>(mMap->mHud->pendingWindows.back().get());
    ASSERT_NE(splash, nullptr);
    ASSERT_EQ(splash->logos.size(), 2u);
    for (const auto& logo : splash->logos) {
        EXPECT_FALSE(logo->picture.IsEmpty());
    }
    // The pixels the veil leaves of the logo: the sum of every channel of the middle of the screen.
    const auto brightness = [](const std::vector<uint32_t>& pixels) {
        long sum = 0;
        for (int y = 150; y < 650; y += 4) {
            for (int x = 200; x < 824; x += 4) {
                const uint32_t p = At(pixels, x, y);
                sum += static_cast<long>((p >> 16) + ((p >> 8) & 0xFF) + (p & 0xFF));
            }
        }
        return sum;
    };
    mMap->update(0.01f);
    const long start = brightness(drawn());
    run(0.25f);
    const long halfway = brightness(drawn());
    run(1.0f);
    const std::vector<uint32_t> held = drawn();
    if (const char* path = std::getenv("QV_SPLASH_PNG")) {
        test::WriteFramePng(kWidth, kHeight, held, path);
    }
    run(1.3f);  // into the fade-out
    const long fading = brightness(drawn());
    EXPECT_LT(start * 10, halfway) << "the veil is all but opaque at first";
    EXPECT_LT(halfway, brightness(held));
    EXPECT_LT(fading, brightness(held));
    // The logo lies centred: its emblem's orange in the middle, black at the corners.
    EXPECT_GT(Count(held, 412, 250, 612, 470, [](uint32_t p) { return (p >> 16) > 0xC0 && (p & 0xFF) < 0x80; }),
              5000);
    const uint32_t corner = At(held, 5, 5);
    EXPECT_LT(std::max({corner >> 16, (corner >> 8) & 0xFF, corner & 0xFF}), 12u);
    for (const std::string& line : test::CaptureMainLog().text) {
        EXPECT_EQ(line.find("splash"), std::string::npos) << line;
    }
}

}  // namespace
