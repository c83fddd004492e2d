/*
 * Plays a level of the sample to its win with mouse clicks on a window, and collects whatever goes
 * wrong as lines of text. levelFrame copies the map's state into a snapshot under a mutex, and the
 * player decides from such copies alone, never from the map itself. Each step clicks, then waits
 * until a later snapshot shows the effect. The first tower and the early wave call are done while
 * the level is paused, so that coins and pictures can be compared exactly; the rest runs at the
 * fast speed.
 */
#include "LevelPlayer.h"

#include "support/XvfbSession.h"
#include "td/data/TDBuildSpot.h"
#include "td/hud/TDContextMenu.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDTower.h"
#include "td/sim/TDWaveHints.h"
#include "td/sim/TDWaveManager.h"
#include "td/TDMap.h"

#include <chrono>
#include <cstdio>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace test {

// Fills a local snapshot first and takes the lock only to move it into place, so a reader gets one
// whole frame and never a mix of two. It has to run where the map may be read and its menu laid
// out.
void PlayedGame::levelFrame(TDMap& map) {
    Seen now;
    now.state = map.mScreenState;
    now.speed = map.mSpeed;
    now.coins = map.mPurse->coins;
    now.enemies = static_cast<int>(map.mWaves->enemies.size());
    now.waveTime = map.mWaves->waveTime;
    now.gameTime = map.mGameTime;
    if (TDContextMenu* menu = map.mContextMenu.get()) {
        now.menuKind = menu->kind;
        // The menu counts as answering only when its state is open and its open flag is set, so a
        // menu that is still unfolding or closing does not qualify.
        now.menuAnswers = menu->state == TDContextMenu::kOpen && menu->open;
        // The items are laid out before their positions are read, as these are the points the
        // player will click.
        menu->layout();
        for (const auto& item : menu->items) {
            const math::Point2 at = menu->itemPosition(*item, 1.0f);
            now.items.push_back({item->id, at.x, at.y, item->price});
        }
    }
    if (!map.mWaveHints->hints().empty()) {
        const TDFrameEntry placed = TDWaveHints::placedMarker(map.mWaveHints->hints().front());
        now.hintShown = true;
        // The marker's place is the sum of the two translations in its transform, before and
        // after; either one alone would miss it.
        now.hintX = placed.transform.GetPreTranslate().x + placed.transform.GetPostTranslate().x;
        now.hintY = placed.transform.GetPreTranslate().y + placed.transform.GetPostTranslate().y;
        now.secondsLeft = map.mWaveHints->deadline - map.mWaves->waveTime;
    }
    // Both lists follow the order of the build spots, so an index means the same spot in each. A
    // level of -1 marks an empty spot, as 0 is already a tower.
    for (const auto& spot : map.buildSpots()) {
        const TDTower* tower = map.towerOnSpot(*spot);
        now.towerLevel.push_back(tower != nullptr ? tower->levelid : -1);
        now.towerFade.push_back(tower != nullptr ? tower->fade : 0.0f);
    }
    now.towers = static_cast<int>(map.mTowers.size());
    std::lock_guard lock(mMutex);
    mSeen = std::move(now);
}

namespace {


constexpr const char* kLevelFile = "td/levels_normal/level_01_01.xml";
// The item's number in the build menu. In a tower's own menu the upgrades go by 1 and 2.
constexpr int kDart = 10000;
constexpr int kDartPrice = 70;

// Returns a copy, which stays usable after later frames have replaced the snapshot it came from.
std::optional<Seen::Item> itemOf(const Seen& seen, int id) {
    for (const Seen::Item& item : seen.items) {
        if (item.id == id) {
            return item;
        }
    }
    return std::nullopt;
}

// Runs the steps in a fixed order. A step that returns false has already recorded its failure and
// ends the play, while a mismatch that does not block the next step is only recorded.
class Player {
public:
    Player(PlayedGame& game, Lines& failures) : mGame(game), mFailures(failures) {}

    void play() {
        const std::map<std::string, Rect> layout = test::HudLayout();
        for (const char* name : {"button/pause_btn", "button/play_btn", "button/speed_btn"}) {
            if (layout.count(name) == 0) {
                return fail(std::string("the sample's HUD layout has no ") + name);
            }
        }
        mSpots = test::LevelSpots(kLevelFile, 40);
        // The moves reach up to spot index 10, so eleven spots are the least that will do.
        if (mSpots.size() < 11) {
            return fail("the level file has too few spots");
        }
        mWindow = test::OpenLevelWindow(mScreen, mGame, mFailures);
        if (mWindow == 0) {
            return;
        }
        if (!test::WaitFor([&] { return mGame.seen().state == TDMap::kPlaying; }, 10000)) {
            return fail("the level did not start");
        }
        // Paused, nothing on the map moves: the pictures before and after differ by what the clicks did.
        click(layout.at("button/pause_btn"));
        if (!test::WaitFor([&] { return mGame.seen().speed == 0.0f; })) {
            return fail("the pause button did not stop the level");
        }
        if (!buildTheFirstTower() || !callTheWaveEarly()) {
            return;
        }
        // The level is still paused here: this click takes the speed from 0 straight to 2.
        click(layout.at("button/speed_btn"));
        if (!test::WaitFor([&] { return mGame.seen().speed == 2.0f; })) {
            return fail("the speed button did not run the level fast");
        }
        winTheLevel();
    }

private:
    void fail(const std::string& what) { mFailures.push_back(what); }

    void click(const Rect& r) { test::Click(mGame, r.centerX(), r.centerY()); }
    void click(float x, float y) { test::Click(mGame, static_cast<int>(x), static_cast<int>(y)); }

    // The mouse rests on an empty place of the map, where it lights nothing up.
    void restTheMouse() {
        test::Xdo("mousemove 600 640");
        test::WaitFrames(mGame, 5);
    }

    test::Screenshot capture(const std::string& name) {
        // Three more frames let the last change reach the window before it is captured.
        test::WaitFrames(mGame, 3);
        test::Screenshot shot = mScreen.Capture(mWindow);
        shot.Keep(name);
        return shot;
    }

    // A click on the spot opens a menu of that kind; false (and a failure) when it does not. The last menu
    // has played its closing first: a click while it closes only takes it away.
    bool openMenu(const Rect& spot, int kind) {
        // The outcome is not looked at: if the old menu never closes, the wait for the new one
        // fails and reports it.
        test::WaitFor([&] { return mGame.seen().menuKind == -1; });
        click(spot);
        if (!test::WaitFor([&] {
                const Seen seen = mGame.seen();
                return seen.menuKind == kind && seen.menuAnswers;
            })) {
            fail("a click at (" + std::to_string(spot.centerX()) + ", " + std::to_string(spot.centerY()) +
                 ") did not open the menu of kind " + std::to_string(kind));
            return false;
        }
        return true;
    }

    // Waits until the purse can pay for the item, then clicks it.
    bool buyItem(int id) {
        std::optional<Seen::Item> item = itemOf(mGame.seen(), id);
        if (!item) {
            fail("the open menu has no item " + std::to_string(id));
            return false;
        }
        // The item was copied before the wait, so its price and place stay at hand for up to a
        // minute while the coins come in.
        if (!test::WaitFor([&] { return mGame.seen().coins >= static_cast<int>(item->price); }, 60000)) {
            fail("the purse never paid for item " + std::to_string(id));
            return false;
        }
        click(item->x, item->y);
        return true;
    }

    bool waitForLevel(size_t spot, int level) {
        if (!test::WaitFor([&] { return mGame.seen().towerLevel.at(spot) == level; })) {
            fail("no tower of level " + std::to_string(level) + " on spot " + std::to_string(spot));
            return false;
        }
        return true;
    }

    bool buildTheFirstTower() {
        const Rect& spot = mSpots[0];
        // The mouse goes to the same resting place before the pictures of the empty spot and of
        // the finished tower, so no highlight under it shows up as a difference.
        restTheMouse();
        const test::Screenshot empty = capture("play_empty_spot");
        if (!openMenu(spot, TDContextMenu::kBuildMenu)) {
            return false;
        }
        const std::optional<Seen::Item> dart = itemOf(mGame.seen(), kDart);
        const test::Screenshot menu = capture("play_build_menu");
        if (!dart || dart->price != kDartPrice) {
            fail("the build menu offers no dart tower at its price");
            return false;
        }
        if (test::ChangedPixels(empty, menu, Rect::Around(dart->x, dart->y, 24)) < 400) {
            fail("the build menu shows no dart tower item");
        }
        // Read just before the purchase; with the level paused, the tower's price is the only
        // thing that can change it.
        const int coins = mGame.seen().coins;
        if (!buyItem(kDart) || !waitForLevel(0, 0)) {
            return false;
        }
        if (mGame.seen().coins != coins - static_cast<int>(dart->price)) {
            fail("the tower cost " + std::to_string(coins - mGame.seen().coins) + " coins");
        }
        restTheMouse();
        // The fade and the closing menu must both be over, or the picture would show a half-drawn
        // tower or remains of the menu.
        if (!test::WaitFor([&] { return mGame.seen().towerFade[0] == 1.0f && mGame.seen().menuKind == -1; })) {
            fail("the tower did not fade in or its menu did not close");
        }
        const test::Screenshot built = capture("play_tower_built");
        // The tower stands above its spot's centre; the spot beside it stays as it was.
        const Rect tower{spot.centerX() - 30, spot.centerY() - 70, 60, 80};
        const int changed = test::ChangedPixels(empty, built, tower);
        if (changed < 1000) {
            fail("only " + std::to_string(changed) + " pixels changed where the tower stands");
        }
        const int beside = test::ChangedPixels(empty, built, mSpots[3]);
        // Exactly zero can be asked for because the paused level does not animate between the two
        // pictures.
        if (beside != 0) {
            fail(std::to_string(beside) + " pixels changed at another spot");
        }
        return true;
    }

    bool callTheWaveEarly() {
        const Seen before = mGame.seen();
        // At least one second must be left, so the bonus worked out below is 2 coins or more.
        if (!before.hintShown || before.secondsLeft < 1.0f) {
            fail("the next wave's hint is not shown");
            return false;
        }
        click(before.hintX, before.hintY);
        if (!test::WaitFor([&] { return !mGame.seen().hintShown; })) {
            fail("a click on the wave hint did not call the wave");
            return false;
        }
        capture("play_wave_called");
        const Seen after = mGame.seen();
        // Two coins for every second saved; paused, nothing else pays.
        const int bonus = static_cast<int>(before.secondsLeft * 2.0f);
        if (after.coins != before.coins + bonus) {
            fail("the early call paid " + std::to_string(after.coins - before.coins) + " coins, not " +
                 std::to_string(bonus));
        }
        // The call moves the wave clock forward by the seconds that were left; the hundredth
        // allows for rounding.
        if (after.waveTime < before.waveTime + before.secondsLeft - 0.01f) {
            fail("the wave's clock was not moved to its start");
        }
        return true;
    }

    // One move of the player: on that spot, the menu of that kind and its item, which leaves a tower of that
    // level there.
    struct Move {
        size_t spot;
        int menu;
        int item;
        int level;
    };

    bool perform(const Move& move) {
        // Stops at the first part that fails, so one move leaves one failure line.
        return openMenu(mSpots[move.spot], move.menu) && buyItem(move.item) && waitForLevel(move.spot, move.level);
    }

    // Darts along the first half of the road, raised a level as the gold comes in, and every later wave
    // called as soon as its hint shows: at the fast speed the level is won.
    void winTheLevel() {
        constexpr int kBuild = TDContextMenu::kBuildMenu;
        constexpr int kUpgrade = TDContextMenu::kTowerMenu;
        // The order matters: a spot has to be built on before it is upgraded, and upgrade 1 has to
        // come before 2. Spot 0 starts with an upgrade because its tower stands since the first
        // step.
        const Move moves[] = {{10, kBuild, kDart, 0},  {1, kBuild, kDart, 0},  {2, kBuild, kDart, 0},
                              {0, kUpgrade, 1, 1},     {10, kUpgrade, 1, 1},   {7, kBuild, kDart, 0},
                              {1, kUpgrade, 1, 1},     {2, kUpgrade, 1, 1},    {3, kBuild, kDart, 0},
                              {0, kUpgrade, 2, 2},     {10, kUpgrade, 2, 2},   {7, kUpgrade, 1, 1}};
        const auto started = std::chrono::steady_clock::now();
        size_t next = 0;
        int called = 0;
        bool failed = false;
        // The condition does the playing itself. Each time it is asked it calls a wave or makes
        // one move at most, and it answers false to be asked again.
        const bool ended = test::WaitFor(
            [&] {
                const Seen seen = mGame.seen();
                if (seen.state != TDMap::kPlaying || failed) {
                    return true;
                }
                // A wave hint goes before the next purchase, but only with no menu on screen,
                // since a click during its closing would just take the menu away.
                if (seen.hintShown && seen.menuKind == -1) {
                    click(seen.hintX, seen.hintY);
                    restTheMouse();
                    ++called;
                } else if (next < std::size(moves) && seen.coins >= kDartPrice) {
                    // Having the price of a dart is only the signal to begin; an upgrade that
                    // costs more is waited for in buyItem. The index moves on even when the move
                    // fails, and the next round then ends the wait.
                    failed = !perform(moves[next++]);
                    if (next == std::size(moves)) {
                        restTheMouse();
                        capture("play_towers_built");
                    }
                }
                return false;
            },
            kPlayTimeoutMs);
        // A failed move also makes the wait answer true, so it has to be ruled out before ended is
        // taken to mean that the level is over.
        if (failed) {
            return;
        }
        capture("play_level_over");
        const Seen seen = mGame.seen();
        std::printf("level over in state %d after %.1f s, %.1f s of game time, %zu moves, %d waves called early\n",
                    seen.state, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                    seen.gameTime, next, called);
        if (!ended) {
            // Running out of time and ending in a state other than won are reported apart.
            fail("the level did not end");
        } else if (seen.state != TDMap::kWon) {
            fail("the level ended in state " + std::to_string(seen.state) + ", not won");
        }
    }

    PlayedGame& mGame;
    Lines& mFailures;
    test::XScreen mScreen;
    unsigned long mWindow = 0;
    std::vector<Rect> mSpots;
};

}  // namespace

// The player keeps references to both arguments for the whole call, which returns only when the
// play has ended. An empty list of failures afterwards means that the level was won.
void PlayLevelToItsWin(PlayedGame& game, Lines& failures) {
    Player(game, failures).play();
}

}  // namespace test
