/*
 * Runs the parts of the map that surround its waves: ambient effects, calling waves early for
 * coins, and two text displays. callWavesEarly pays for the time left on the hints' deadline,
 * moves the wave clock there and clears the hints. Both displays read the same waveTime, one for a
 * countdown beside each marker and the other for a listing of every wave's entries. They write
 * with a font that is swapped in for the length of the call.
 */
#include "Core/Base/Format.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "td/hud/BoardFonts.h"
#include "td/hud/FloatingTextManager.h"
#include "td/sim/TDAmbientEffect.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDWaveHints.h"
#include "td/sim/TDWaveManager.h"
#include "td/SoundTags.h"
#include "td/TDMap.h"
#include "ui/TDTutorial.h"

#include <algorithm>

namespace {

constexpr int kMoneyText = 4;
constexpr float kScheduleLine = 20.0f;
const math::Point4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The graphics' font while a scope writes with another one.
class ScopedFont {
public:
    // The old font is read before the body installs the new one. The handle is a member because
    // the graphics gets only a raw pointer, so the font has to stay held for the whole scope.
    ScopedFont(render::Graphics& graphics, const base::WString& file)
        : mGraphics(graphics), mPrevious(graphics.GetFont()), mHandle(board_fonts::get(file)) {
        graphics.SetFont(mHandle.As<render::Font>());
    }
    // The destructor body runs before the members are destroyed, so the graphics has its old font
    // back before the handle lets go of the new one.
    ~ScopedFont() { mGraphics.SetFont(mPrevious); }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;

private:
    render::Graphics& mGraphics;
    render::Font* mPrevious;
    resource::ResourcePtr mHandle;
};

}  // namespace

// Adds to the effects already present, so a second call with the same points would double them.
void TDMap::createAmbientEffects(const std::vector<math::Point2>& points) {
    for (const math::Point2& point : points) {
        mAmbientEffects.push_back(std::make_unique<TDAmbientEffect>(*this, point.x, point.y));
    }
}

void TDMap::updateAmbientEffects(float dt) {
    for (const auto& effect : mAmbientEffects) {
        effect->update(dt);
    }
}

int TDMap::callWavesEarly(float x, float y) {
    TDTutorial::instance()->onEvent(u"wave_forced");
    vx::SoundTags::instance()->play(u"simple");
    const float deadline = mWaveHints->deadline;
    // Two coins per unit of wave time left, cut to a whole number: deadline 30 and waveTime 22.4
    // give 15.2, so 15 coins. It is worked out before setElapsed is given the deadline.
    const int bonus = static_cast<int>((deadline - mWaves->waveTime) * 2.0f);
    mPurse->addCoins(bonus);
    mWaves->setElapsed(deadline);
    mFloatingTexts->add(x, y, kMoneyText).text = base::FormatString(u"+ %d", bonus);
    mWaveHints->clear();
    return bonus;
}

void TDMap::drawWaveHintTexts(render::Graphics& graphics) const {
    const std::vector<TDFrameEntry>& markers = mWaveHints->hints();
    if (markers.empty()) {
        return;
    }
    ScopedFont font(graphics, board_fonts::kMain42_3);
    graphics.SetColor(kWhite);
    const base::WString& text = mWaveHints->countdownText(mWaves->waveTime);
    for (size_t k = 0; k < markers.size(); ++k) {
        const TDFrameEntry& m = markers[k];
        // Texts of markers raised off the bottom edge stack upwards.
        const float rise = m.y > 700.0f ? -m.height - 15.0f - 25.0f * static_cast<float>(k) : 0.0f;
        // Markers up to x = 600 have their text on the right, the others on the left. The
        // alignment below makes it grow away from the marker: at x = 100 and width 40 it starts at
        // 152.
        const bool right = m.x <= 600.0f;
        const float x = right ? m.x + m.width / 2.0f + 32.0f : m.x - m.width / 2.0f - 32.0f;
        auto draw = graphics.DrawText(text);
        draw->mHAlign = right ? render::ALIGN_START : render::ALIGN_END;
        draw->mVAlign = render::ALIGN_CENTER;
        draw.Translate(x * mViewScale + mViewOffset.x, (m.y + rise) * mViewScale + mViewOffset.y);
    }
}

void TDMap::drawWaveSchedule(render::Graphics& graphics, const TDWaveManager& waves) const {
    ScopedFont font(graphics, board_fonts::kMain32_1);
    const render::Font* used = graphics.GetFont();
    // The line height is a divisor below, so a missing font or a height of zero draws nothing.
    if (used == nullptr || used->GetLineHeight() <= 0.0f) {
        return;
    }
    // The board's smallest font is taller than a schedule line: it is shrunk to fit.
    const float shrink = std::min(1.0f, kScheduleLine / used->GetLineHeight());
    const std::vector<std::unique_ptr<TDWaveProto>>& list = waves.getWaves();
    for (size_t i = 0; i < list.size(); ++i) {
        const TDWaveProto& wave = *list[i];
        base::WString line;
        for (const auto& entry : wave.entries) {
            // Time until the entry appears: its x at 45 per unit of time, one wavesTimeout per
            // earlier wave and the wave's own timeout, less the time already run. Adding 0.5 makes
            // the cast round: x = 90, i = 1, wavesTimeout 20, timeout 5 and waveTime 12.4 give
            // 15.1, shown as 15.
            const float eta = entry->x / 45.0f + waves.wavesTimeout * static_cast<float>(i) +
                              static_cast<float>(wave.timeout) - waves.waveTime + 0.5f;
            line += base::FormatString(u"%d(%d), ", entry->state, static_cast<int>(eta));
        }
        math::Transform2D placed;
        placed.Scale(shrink, shrink);
        placed.Translate(0.0f, kScheduleLine * static_cast<float>(i));
        graphics.DrawText(std::move(line)).Transform(placed);
    }
}
