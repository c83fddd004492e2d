/*
 * Shows a two-line banner in the middle of the screen that ends itself after about 3 s (0.5 + 2 +
 * 0.5). The constructor fixes both texts, update counts a timer down and moves from phase to
 * phase, and opacity derives the alpha from phase and timer together. draw paints both lines twice
 * with that alpha, the shadow first.
 */
#include "ui/HUDLevelName.h"

#include "Core/Base/Format.h"
#include "Core/Math/Transform2D.h"
#include "Core/Render/DrawTextParam.h"
#include "Core/Render/Font.h"
#include "Core/Render/Graphics.h"
#include "td/LocalStrings.h"
#include "td/hud/BoardFonts.h"

namespace {

constexpr int kHardcoreMode = 3;
// The middle of the 1024 x 768 design, which every screen shows whole.
constexpr float kCentreX = 512.0f;
constexpr float kCentreY = 384.0f;
constexpr float kLineOffset = 25.0f;
// A soft dark copy under each line keeps the white letters apart from bright level art.
constexpr float kShadowOffset = 3.0f;
constexpr float kShadowOpacity = 0.6f;

void drawCentred(render::Graphics& graphics, const base::WString& fontFile, const base::WString& text, float x,
                 float y) {
    graphics.SetFont(board_fonts::get(fontFile).As<render::Font>());
    auto line = graphics.DrawText(text);
    // With both alignments centred, the transform below puts the middle of the text at (x, y).
    line->mHAlign = render::ALIGN_CENTER;
    line->mVAlign = render::ALIGN_CENTER;
    math::Transform2D at;
    at.Translate(x, y);
    line.Transform(at);
}

void drawLines(render::Graphics& graphics, const HUDLevelName& banner, float dx, float dy) {
    drawCentred(graphics, board_fonts::kMain80, banner.titleLine, kCentreX + dx, kCentreY - kLineOffset + dy);
    drawCentred(graphics, board_fonts::kMain42_3, banner.levelLine, kCentreX + dx, kCentreY + kLineOffset + dy);
}

}  // namespace

base::WString episodeTitle(int episode, int mode) {
    const char16_t* key = mode == kHardcoreMode ? u"episodeHardcore" : u"episode";
    return LocalStrings::instance()->get(key + base::FormatString(u"%d", episode));
}

HUDLevelName::HUDLevelName(int episode, int level, int mode)
    : HUDWindow(board_fonts::windowFonts()),
      titleLine(episodeTitle(episode, mode)),
      levelLine(LocalStrings::instance()->get(u"level_d") + base::FormatString(u" %d", level + 1)) {}

void HUDLevelName::update(float dt) {
    // Each phase starts its timer afresh and drops the overshoot; at exactly 0 the phase lasts one
    // more step.
    timer -= dt;
    if (timer >= 0.0f) {
        return;
    }
    switch (phase) {
        case kFadeIn:
            phase = kHold;
            timer = kHoldTime;
            break;
        case kHold:
            phase = kFadeOut;
            timer = kFadeTime;
            break;
        default:
            alive = false;
            break;
    }
}

float HUDLevelName::opacity() const {
    switch (phase) {
        case kFadeIn:
            // The factor 2 is 1 / kFadeTime, so the two must change together: fading in, timer 0.5
            // gives 0, 0.25 gives 0.5 and 0 gives 1.
            return 1.0f - 2.0f * timer;
        case kHold:
            return 1.0f;
        default:
            return 2.0f * timer;
    }
}

void HUDLevelName::draw(render::Graphics& graphics) {
    // The timer stays negative only after the fade-out has ended, when the formula would give a
    // negative opacity.
    if (timer < 0.0f) {
        return;
    }
    graphics.SetColorRGBA(0.0f, 0.0f, 0.0f, kShadowOpacity * opacity());
    drawLines(graphics, *this, kShadowOffset, kShadowOffset);
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, opacity());
    drawLines(graphics, *this, 0.0f, 0.0f);
    // Puts back opaque white, so the banner's fading alpha does not carry over to what is drawn
    // next.
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}
