// The game as a player sees it: the real program's game object in a real window under Xvfb on sample/, a
// level started as the level choice starts one, its HUD drawn and answering the mouse.
#include "Core/Base/Encoding.h"
#include "td/Game.h"
#include "td/sim/TDPlayerStats.h"
#include "td/TDMap.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "support/XvfbSession.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int centerX() const { return x + width / 2; }
    int centerY() const { return y + height / 2; }
};

// The rectangles of the sample's HUD layout by layer name.
std::map<std::string, Rect> HudLayout() {
    std::map<std::string, Rect> rects;
    tinyxml2::XMLDocument document;
    if (document.LoadFile((std::string(QV_SAMPLE) + "/td/ui/layers.xml").c_str()) != tinyxml2::XML_SUCCESS) {
        return rects;
    }
    for (const tinyxml2::XMLElement* layer = document.RootElement()->FirstChildElement("Layer"); layer != nullptr;
         layer = layer->NextSiblingElement("Layer")) {
        rects[layer->Attribute("name")] = {layer->IntAttribute("x"), layer->IntAttribute("y"),
                                           layer->IntAttribute("width"), layer->IntAttribute("height")};
    }
    return rects;
}

// Level 1 of episode 1 starts on the first frame; the main thread publishes what the player's side reads.
class LevelGame : public Game {
public:
    std::atomic<int> frames{0};
    std::atomic<int> coins{-1};
    std::atomic<float> speed{-1.0f};
    std::atomic<int> state{-2};
    std::atomic<bool> giveCoins{false};

protected:
    QVResultEnum UpdateGame(float dt) override {
        if (TDMap* map = getMap()) {
            if (frames == 0) {
                map->startLevel(0, 0, 0);
            }
            if (giveCoins.exchange(false)) {
                map->mPurse->addCoins(1000);
            }
            coins = map->mPurse->coins;
            speed = map->mSpeed;
            state = map->mScreenState;
        }
        ++frames;
        return Game::UpdateGame(dt);
    }
};

void Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (condition()) {
            return true;
        }
        Pause(10);
    }
    return condition();
}

// How many pixels of the rectangle differ between two pictures of the same window.
int ChangedPixels(const test::Screenshot& a, const test::Screenshot& b, const Rect& r) {
    int changed = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            changed += a.At(x, y) != b.At(x, y) ? 1 : 0;
        }
    }
    return changed;
}

void PlayTheLevel(LevelGame& game, Lines& failures) {
    auto fail = [&](const std::string& what) { failures.push_back(what); };
    const std::map<std::string, Rect> layout = HudLayout();
    for (const char* name : {"text/coins", "button/pause_btn", "button/play_btn", "button/speed_btn"}) {
        if (layout.count(name) == 0) {
            return fail(std::string("the sample's HUD layout has no ") + name);
        }
    }
    test::XScreen screen;
    const unsigned long window = screen.FindWindow("Glimmerholt", 10000);
    if (window == 0) {
        return fail("no window");
    }
    if (!screen.WaitForSize(window, 1024, 768, 5000)) {
        return fail("not full screen");
    }
    screen.Focus(window);
    if (!WaitFor([&] { return game.state == TDMap::kPlaying && game.frames > 30; }, 10000)) {
        return fail("the level did not start");
    }
    auto waitFrames = [&](int count) {
        const int until = game.frames + count;
        return WaitFor([&] { return game.frames >= until; });
    };
    auto click = [&](const Rect& r) {
        test::Xdo("mousemove " + std::to_string(r.centerX()) + " " + std::to_string(r.centerY()) + " click 1");
        waitFrames(5);
    };

    // The coin count is written where the layout puts it: changing the count changes those pixels.
    const Rect coins = layout.at("text/coins");
    const test::Screenshot before = screen.Capture(window);
    before.Keep("level_hud");
    const int coinsBefore = game.coins;
    game.giveCoins = true;
    if (!WaitFor([&] { return game.coins == coinsBefore + 1000; }) || !waitFrames(5)) {
        return fail("the coins were not given");
    }
    const test::Screenshot after = screen.Capture(window);
    after.Keep("level_hud_more_coins");
    if (ChangedPixels(before, after, coins) < 20) {
        fail("the coin count did not change where the layout writes it");
    }

    // The speed buttons answer the mouse: pause stops the level, play and fast run it again.
    click(layout.at("button/pause_btn"));
    if (!WaitFor([&] { return game.speed == 0.0f; })) {
        fail("the pause button did not stop the level");
    }
    screen.Capture(window).Keep("level_paused");
    click(layout.at("button/play_btn"));
    if (!WaitFor([&] { return game.speed == 1.0f; })) {
        fail("the play button did not run the level");
    }
    click(layout.at("button/speed_btn"));
    if (!WaitFor([&] { return game.speed == 2.0f; })) {
        fail("the speed button did not run the level fast");
    }
    screen.RequestClose(window);
}

TEST(GameRealWindow, ALevelShowsItsHudAndItsButtonsAnswer) {
    if (!test::InsideXvfb()) {
        GTEST_SKIP() << "runs under Xvfb, started by GameRealWindow.UnderXvfb";
    }
    test::TempDir user;
    test::ScopedEnvironment data("XDG_DATA_HOME", user.Path().string());
    LevelGame game;
    game.SetArguments({u"--data_path", base::ToWideString(QV_SAMPLE, base::ENCODING_UTF8)});
    ASSERT_EQ(game.InitPlatform(), QV_OK);
    Lines failures;
    std::thread player(PlayTheLevel, std::ref(game), std::ref(failures));
    const QVResultEnum result = game.RunApp();
    player.join();
    EXPECT_EQ(result, QV_OK);
    EXPECT_TRUE(failures.empty()) << testing::PrintToString(failures);

    // Nothing the level and its HUD show is missing from the sample: no layer, picture, font, text or sound.
    const std::string log = test::TempDir::ReadFile(user.Path() / "Brisko" / "Glimmerholt-KV" / "log.html");
    ASSERT_FALSE(log.empty());
    for (const char* missing : {"no layout", "no layer", "no picture", "no frame", "no button", "no icon",
                                "no free slot", "is missing", "cannot be loaded", "???", "no sound"}) {
        EXPECT_EQ(log.find(missing), std::string::npos) << missing << " in\n" << log;
    }
}

TEST(GameRealWindow, UnderXvfb) {
    if (!test::HasXvfb()) {
        GTEST_SKIP() << "no xvfb-run or xdotool";
    }
    const test::XvfbRun level = test::RunSelfUnderXvfb("GameRealWindow.ALevelShowsItsHudAndItsButtonsAnswer", "1024x768");
    EXPECT_TRUE(level.passed) << level.output;
}

}  // namespace
