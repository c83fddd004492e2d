#pragma once

#include "td/data/TDLevelResult.h"
#include "td/hud/HUDWindow.h"

class TDMap;

// The window that ends a level, won or lost: it zooms in, counts the kill score, the life bonus and the
// total up one row after the other, shows the earned stars and the best score, and stores the result in the
// profile once, when it opens. Its `state` is the counting phase and `time` the phase's clock; some phase
// changes happen in draw, so a window only counts while it is drawn.
class HUDLevelResultWindow : public HUDWindow {
public:
    enum Phase { kZoomIn = 0, kKillScore = 1, kComboBonus = 2, kLifeBonus = 3, kTotalScore = 4, kDone = 5 };
    static constexpr float kZoomTime = 0.25f;
    static constexpr float kRowTime = 1.0f;

    // Reads the level's end from the controller (its screen state says won or lost) and stores it.
    explicit HUDLevelResultWindow(TDMap& map);

    void draw(render::Graphics& graphics) override;
    void update(float dt) override;

    // What this level's run scored, with the stars it earned (none for a loss).
    const TDLevelResult& result() const { return mResult; }

private:
    // The row's text counted up to the share t of its value; after its second, the next phase.
    void countRow(const base::WString& name, const char16_t* key, int value, float t, int next);
    void nextPhaseAfterRow(int next);

    TDLevelResult mResult;
};
