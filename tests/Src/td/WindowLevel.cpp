/*
 * Runs the game in a real window while a second thread plays it through X input. RunWithPlayer
 * keeps the game's loop on the calling thread, and when the player returns, the window is asked to
 * close, which ends the loop. The two sides meet in the frame counter: UpdateGame raises it, and
 * the wait functions poll it so that input has time to take effect. The layout readers supply
 * screen areas from the sample's files, and WindowUser provides the data folder.
 */
#include "WindowLevel.h"

#include "Core/Base/Encoding.h"
#include "Core/File/Profiles.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "support/XvfbSession.h"
#include "td/TDMap.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

namespace test {

// An unreadable file gives an empty map instead of a failure. When a name occurs twice, the later
// layer wins. Each Layer needs a name, since it becomes the key.
std::map<std::string, Rect> Layout(const std::string& folder) {
    std::map<std::string, Rect> rects;
    tinyxml2::XMLDocument document;
    if (document.LoadFile((std::string(QV_SAMPLE) + "/" + folder + "/layers.xml").c_str()) != tinyxml2::XML_SUCCESS) {
        return rects;
    }
    for (const tinyxml2::XMLElement* layer = document.RootElement()->FirstChildElement("Layer"); layer != nullptr;
         layer = layer->NextSiblingElement("Layer")) {
        rects[layer->Attribute("name")] = {layer->IntAttribute("x"), layer->IntAttribute("y"),
                                           layer->IntAttribute("width"), layer->IntAttribute("height")};
    }
    return rects;
}

std::map<std::string, Rect> HudLayout() {
    return Layout("td/ui");
}

std::vector<Rect> LevelSpots(const std::string& relativePath, int half) {
    std::vector<Rect> spots;
    tinyxml2::XMLDocument document;
    if (document.LoadFile((std::string(QV_SAMPLE) + "/" + relativePath).c_str()) != tinyxml2::XML_SUCCESS) {
        return spots;
    }
    // A level without a "spots" element yields an empty list. Otherwise each spot's centre becomes
    // an area reaching "half" around it.
    const tinyxml2::XMLElement* list = document.RootElement()->FirstChildElement("spots");
    for (const tinyxml2::XMLElement* spot = list != nullptr ? list->FirstChildElement("spot") : nullptr;
         spot != nullptr; spot = spot->NextSiblingElement("spot")) {
        spots.push_back(Rect::Around(spot->FloatAttribute("x"), spot->FloatAttribute("y"), half));
    }
    return spots;
}

QVResultEnum WindowLevelGame::UpdateGame(float dt) {
    if (TDMap* map = getMap()) {
        // The level is started in the very first frame only. The counter also rises without a map,
        // so a map that appears later is not started here.
        if (frames == 0 && mStartsLevel) {
            map->startLevel(0, 0, 0);
        }
        levelFrame(*map);
    }
    ++frames;
    return Game::UpdateGame(dt);
}

void Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Only the pauses count towards the limit, so a slow condition makes the wait longer. The final
// check catches a condition that comes true during the last pause, and with a limit of 0 the
// condition is still tested once.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (condition()) {
            return true;
        }
        Pause(10);
    }
    return condition();
}

bool WaitFrames(const WindowLevelGame& game, int count) {
    // The goal is fixed when the call begins, so frames drawn earlier do not count. The result is
    // false if the loop stalls until the time runs out.
    const int until = game.frames + count;
    return WaitFor([&] { return game.frames >= until; });
}

int ChangedPixels(const Screenshot& a, const Screenshot& b, const Rect& r) {
    int changed = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            // The comparison is exact, so a slight change of colour counts as well. The area has
            // to lie inside both pictures.
            changed += a.At(x, y) != b.At(x, y) ? 1 : 0;
        }
    }
    return changed;
}

void Click(const WindowLevelGame& game, int x, int y) {
    Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
    // Gives the game five frames to take in the click before the player looks at the result.
    WaitFrames(game, 5);
}

// Returns 0 after noting the first step that failed, so a player has to stop on 0. The steps build
// on each other: the window must exist before its size is awaited, and it gets the focus before
// frames are awaited.
unsigned long OpenLevelWindow(XScreen& screen, const WindowLevelGame& game, Lines& failures) {
    const unsigned long window = screen.FindWindow("Glimmerholt", 10000);
    if (window == 0) {
        failures.push_back("no window");
        return 0;
    }
    if (!screen.WaitForSize(window, 1024, 768, 5000)) {
        failures.push_back("not full screen");
        return 0;
    }
    screen.Focus(window);
    if (!WaitFor([&] { return game.frames > 30; }, 10000)) {
        failures.push_back("the game does not run");
        return 0;
    }
    return window;
}

struct WindowUser::Impl {
    // An empty path makes a temporary folder of its own. Initialisers run in the order of
    // declaration, so "own" has to stay before "path", which may fill it, and "data" after the
    // path it reads.
    explicit Impl(std::filesystem::path shared) : path(shared.empty() ? own.emplace().Path() : std::move(shared)) {}

    std::optional<TempDir> own;
    std::filesystem::path path;
    ScopedEnvironment data{"XDG_DATA_HOME", path.string().c_str()};
};

WindowUser::WindowUser() : mImpl(std::make_unique<Impl>(std::filesystem::path())) {}

// A given folder is not owned and outlives this object, so several users can follow each other on
// the same saved data.
WindowUser::WindowUser(const std::string& folder) : mImpl(std::make_unique<Impl>(folder)) {}

WindowUser::~WindowUser() {
    // The destructor's body runs before mImpl is destroyed, so the environment variable and the
    // folder are both still in place.
    if (file::Profiles::Exists()) {
        delete file::Profiles::GetInstance();  // saves while its folder is still there
    }
}

void WindowUser::ExpectNothingMissingInLog() const {
    const std::string log = TempDir::ReadFile(mImpl->path / "Brisko" / "Glimmerholt-KV" / "log.html");
    // An empty log would pass all the searches below, so it has to count as a failure.
    ASSERT_FALSE(log.empty());
    for (const char* missing : {"no layout", "no layer", "no picture", "no frame", "no button", "no icon",
                                "no free slot", "is missing", "cannot be loaded", "???", "no sound"}) {
        EXPECT_EQ(log.find(missing), std::string::npos) << missing << " in\n" << log;
    }
}

void RunWithPlayer(WindowLevelGame& game, const std::function<void(Lines&)>& player) {
    game.SetArguments({u"--data_path", base::ToWideString(QV_SAMPLE, base::ENCODING_UTF8)});
    // This may leave the function, so it has to stand before the thread starts: destroying a
    // thread that was not joined ends the program.
    ASSERT_EQ(game.InitPlatform(), QV_OK);
    Lines failures;
    std::thread playing([&] {
        player(failures);
        // However the player ended, the game's loop ends: the window is asked to close.
        XScreen screen;
        // If no window turns up within this wait, there is nothing to close and the thread simply
        // ends.
        if (const unsigned long window = screen.FindWindow("Glimmerholt", 1000)) {
            screen.RequestClose(window);
        }
    });
    const QVResultEnum result = game.RunApp();
    // The player writes to "failures" from its own thread; after the join the list can be read
    // without a race.
    playing.join();
    EXPECT_EQ(result, QV_OK);
    EXPECT_TRUE(failures.empty()) << testing::PrintToString(failures);
}

}  // namespace test
