// The screen change from the level select into a running level: from the click on level 1's plate to the
// first frame drawn in the playing state (target: under 300 ms), in one game on the loose sample and an
// empty user folder, repeated level select -> level -> pause menu -> level select. The game is reached as a
// player reaches it: logos clicked away, play, a name typed and confirmed, episode 1. The split shows the
// click itself (the level's load happens in it) apart from the first frame; the baselines are one ordinary
// frame of the level select and of the running level in the same run.
#include "DrivenGame.h"
#include "Spread.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "ui/HUDIngameMenu.h"
#include "ui/HUDLevelSelect.h"
#include "ui/HUDMainMenu.h"
#include "ui/HUDModalInput.h"
#include "ui/LevelPlate.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

namespace {

constexpr int kChanges = 25;
// Frames a screen is left alone before the player acts on it: it has slid in and counts as settled.
constexpr int kSettleFrames = 20;
// The first frames of a screen still make its pictures and texts: ordinary frames come after them.
constexpr int kOrdinaryFrom = 5;
// A walk that is stuck on one screen this long has failed.
constexpr int kStuckFrames = 2000;

using bench::MonotonicNs;
using bench::Spread;
using bench::SpreadOf;

double Ms(int64_t ns) {
    return static_cast<double>(ns) * 1e-6;
}

// What a run measured; it outlives the game, which goes with the process-wide objects.
struct Results {
    // Click to the first playing frame, and the click alone, per change; the first is the cold one.
    std::vector<double> changeMs;
    std::vector<double> clickMs;
    // Whole frames by screen state, the frames with a click left out.
    std::map<int32_t, std::vector<double>> frameMs;
    bool failed = false;
};

class ChangingGame : public bench::DrivenGame {
public:
    explicit ChangingGame(Results& results) : mResults(results) {}

    QVResultEnum UpdateFrame(float dt) override {
        mClickedThisFrame = false;
        const int32_t state = screenState();
        const bool settled = frames() >= mSince + kOrdinaryFrom;
        const int64_t start = MonotonicNs();
        const QVResultEnum result = DrivenGame::UpdateFrame(dt);
        if (!mClickedThisFrame && settled && screenState() == state) {
            mResults.frameMs[state].push_back(Ms(MonotonicNs() - start));
        }
        return result;
    }

protected:
    void act() override {
        if (skipLogo() || frames() < mSince + kSettleFrames) {
            return;
        }
        HUDWindow* top = topWindow();
        switch (screenState()) {
            case TDMap::kMainMenu:
                if (dynamic_cast<HUDMainMenu*>(top) != nullptr) {
                    press(u"play");
                }
                break;
            case TDMap::kNameInputNew:
                if (auto* input = dynamic_cast<HUDModalInput*>(top); input != nullptr) {
                    if (input->name().empty()) {
                        for (char16_t c : std::u16string_view(u"Bench")) {
                            OnChar(c);
                        }
                    }
                    press(u"ok");
                }
                break;
            case TDMap::kEpisodeSelect:
                press(u"play");
                break;
            case TDMap::kLevelSelect:
                if (auto* select = dynamic_cast<HUDLevelSelect*>(top); select != nullptr && !select->plates().empty()) {
                    const LevelPlate& plate = *select->plates().front();
                    mClickedThisFrame = true;
                    mClickAt = MonotonicNs();
                    click(static_cast<float>(plate.x + plate.w / 2), static_cast<float>(plate.y + plate.h / 2));
                    mClickDone = MonotonicNs();
                }
                break;
            case TDMap::kPlaying:
                // The HUD's button that pauses into the pause menu.
                press(u"options_btn", map()->mHud.get());
                break;
            case TDMap::kPaused:
                if (dynamic_cast<HUDIngameMenu*>(top) != nullptr) {
                    press(u"levels");
                }
                break;
            default:
                break;
        }
    }

    void drawn() override {
        const int32_t state = screenState();
        if (state == TDMap::kPlaying && mClickAt != 0) {
            mResults.changeMs.push_back(Ms(MonotonicNs() - mClickAt));
            mResults.clickMs.push_back(Ms(mClickDone - mClickAt));
            mClickAt = 0;
        }
        if (state != mState) {
            mState = state;
            mSince = frames();
        }
        mResults.failed = mResults.failed || frames() > mSince + kStuckFrames;
        if (mResults.failed || mResults.changeMs.size() >= static_cast<size_t>(kChanges)) {
            quit();
        }
    }

private:
    void press(std::u16string_view button, HUDWindow* window = nullptr) {
        mClickedThisFrame = true;
        mResults.failed = !clickButton(button, window) || mResults.failed;
    }

    Results& mResults;
    int32_t mState = TDMap::kConstructed;
    int mSince = 0;
    bool mClickedThisFrame = false;
    int64_t mClickAt = 0;
    int64_t mClickDone = 0;
};

void PrintRow(const char* what, const Spread& spread, double baseline) {
    std::printf("%-44s %9.2f %9.2f %9.2f %8.1f\n", what, spread.median, spread.fastest, spread.slowest,
                spread.median / baseline);
}

}  // namespace

int main() {
    const test::TempDir user;
    const test::ScopedEnvironment video("SDL_VIDEODRIVER", "offscreen");
    const test::ScopedEnvironment audio("SDL_AUDIODRIVER", "dummy");
    const test::ScopedEnvironment data("XDG_DATA_HOME", user.Path().string());
    Results results;
    if (!bench::DrivenGame::Run(new ChangingGame(results), QV_SAMPLE) || results.failed ||
        results.changeMs.size() < 2) {
        std::fprintf(stderr, "the walk to the level and back did not finish\n");
        return 1;
    }
    const std::vector<double> warm(results.changeMs.begin() + 1, results.changeMs.end());
    const std::vector<double> warmClicks(results.clickMs.begin() + 1, results.clickMs.end());
    const double playingFrame = SpreadOf(results.frameMs[TDMap::kPlaying]).median;
    std::printf("%zu changes, milliseconds; ratio: median against one frame of the running level\n",
                results.changeMs.size());
    std::printf("%-44s %9s %9s %9s %8s\n", "moment", "median", "fastest", "slowest", "ratio");
    PrintRow("frame: level select", SpreadOf(results.frameMs[TDMap::kLevelSelect]), playingFrame);
    PrintRow("frame: running level", SpreadOf(results.frameMs[TDMap::kPlaying]), playingFrame);
    PrintRow("first change: click to first playing frame", SpreadOf({results.changeMs.front()}), playingFrame);
    PrintRow("first change: the click (level load)", SpreadOf({results.clickMs.front()}), playingFrame);
    PrintRow("change: click to first playing frame", SpreadOf(warm), playingFrame);
    PrintRow("change: the click (level load)", SpreadOf(warmClicks), playingFrame);
    std::printf("level select to the level running: %.1f ms (first), %.1f ms (median after; target under 300 ms)\n",
                results.changeMs.front(), SpreadOf(warm).median);
    return 0;
}
