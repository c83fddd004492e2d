/*
 * Opens the result of a finished level, records it at once and then plays it as a sequence of
 * timed states. The constructor sets the stars, the best score and the profile's entry; after that
 * update runs the zoom and passes over zero rows, while draw counts the current row up and moves
 * on when its time is over. Both share state and time, and a change of state sets time back to 0.
 * The sequence therefore needs draw calls as well as updates to reach kDone.
 */
#include "ui/HUDLevelResultWindow.h"

#include "Core/Base/Format.h"
#include "Core/Render/Graphics.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/TDMap.h"
#include "td/hud/BoardFonts.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sprites/TDEmitterHandle.h"

#include <algorithm>

namespace {

constexpr int kStarLayers = 3;

int roundHalfUp(float value) {
    // Truncation after adding 0.5 turns 37.5 into 38; it rounds correctly only for values from 0
    // up.
    return static_cast<int>(value + 0.5f);
}

}  // namespace

HUDLevelResultWindow::HUDLevelResultWindow(TDMap& map) : HUDWindow(board_fonts::windowFonts(), u"td/ui_levelresult") {
    offset = {};
    scale = 0.0f;
    state = kZoomIn;
    for (auto* effects : {&map.mParticleEffects, &map.mEmitterEffects}) {
        for (const auto& effect : *effects) {
            effect->interrupt();
        }
    }
    const int stars = starsForHealth(map.mHealth, map.mMaxHealth);
    for (int i = 0; i < kStarLayers; ++i) {
        // With 2 stars, star0 and star1 show and star2 is hidden; 0 stars hide all three.
        setLayerVisible(base::FormatString(u"star%d", i), i <= stars - 1);
    }
    // Read before the save below, so the best score compares the old record with the new total.
    const TDLevelResult previous = map.mProfile->getLevelResult(map.mEpisode, map.mLevel, map.mMode);
    mResult = map.mPurse->makeLevelResult(map.mHealth, map.mMode);
    // A level that was not won is recorded with 0 stars, whatever health is left.
    mResult.stars = map.mScreenState == TDMap::kWon ? stars : 0;
    LocalStrings& strings = *LocalStrings::instance();
    setText(u"gems", strings.get(u"gems") + u": 0");
    const int best = std::max(previous.high, mResult.getTotalScore());
    setText(u"bestScore", strings.get(u"game_best_score") + base::FormatString(u"%d", best));
    map.mProfile->saveLevelResult(map.mEpisode, map.mLevel, map.mMode, mResult);
}

void HUDLevelResultWindow::update(float dt) {
    HUDWindow::update(dt);
    switch (state) {
        case kZoomIn:
            if (time > kZoomTime) {
                state = kKillScore;
                time = 0.0f;
            }
            // Grows by 4 per second with no clamp, so the zoom can end off 1; the next state sets
            // the scale exactly.
            scale += 4.0f * dt;
            break;
        case kKillScore:
            scale = 1.0f;
            offset.y = 0.0f;
            if (mResult.kills == 0) {
                time = 0.0f;
                state = kComboBonus;
            }
            break;
        case kComboBonus:
            if (mResult.combo == 0) {
                time = 0.0f;
                state = kLifeBonus;
            }
            break;
        default:
            break;
    }
}

void HUDLevelResultWindow::draw(render::Graphics& graphics) {
    const float t = std::min(time, kRowTime);
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    switch (state) {
        case kZoomIn:
            graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 2.0f * time);
            break;
        case kKillScore:
            // The combo row is passed over: it keeps the text it was opened with.
            countRow(u"killScore", u"game_kill_score", mResult.kills, t, kLifeBonus);
            break;
        case kComboBonus:
            setText(u"goldBonus", {});
            nextPhaseAfterRow(kLifeBonus);
            break;
        case kLifeBonus:
            countRow(u"lifeBonus", u"game_life_bonus", mResult.healthBonus, t, kTotalScore);
            break;
        case kTotalScore:
            countRow(u"totalScore", u"game_total_score", mResult.getTotalScore(), t, kDone);
            break;
        default:
            break;
    }
    HUDWindow::draw(graphics);
}

void HUDLevelResultWindow::countRow(const base::WString& name, const char16_t* key, int value, float t, int next) {
    // Written before the time check, so the frame that ends the row still shows the value at the
    // capped t.
    setText(name,
            LocalStrings::instance()->get(key) + base::FormatString(u"%d", roundHalfUp(static_cast<float>(value) * t)));
    nextPhaseAfterRow(next);
}

void HUDLevelResultWindow::nextPhaseAfterRow(int next) {
    if (time > kRowTime) {
        state = next;
        time = 0.0f;
    }
}
