/*
 * Plays a list of logos one after another, with current as the index that update, draw and onClick
 * share. The constructor builds the logos from the list file and starts the music; update then
 * runs the current logo's own clock and phase. Once current reaches the end, draw shows nothing
 * and update clears alive. An empty list gets there on the first update.
 */
#include "ui/TDSplashScreens.h"

#include "Core/Base/CsvTokenizer.h"
#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"
#include "Core/File/ReadTextFile.h"
#include "Core/Render/DrawImageParam.h"
#include "Core/Render/Graphics.h"
#include "td/Game.h"
#include "td/SoundTags.h"
#include "td/hud/BoardFonts.h"
#include "td/hud/HUD.h"
#include "td/sprites/TDResources.h"
#include "ui/HUDMainMenu.h"

#include <algorithm>

namespace {

// The factor 2 in veilAlpha is 1 / 0.5, so a change to either fade time needs a change there too.
constexpr float kFadeInTime = 0.5f;
constexpr float kHoldTime = 1.5f;
constexpr float kFadeOutTime = 0.5f;
// The black veil of the fades, wide enough for the visible design area of the usual screens.
const math::RectF kVeilRect{-512.0f, -512.0f, 2048.0f, 2048.0f};

}  // namespace

std::vector<base::WString> readLogoList(std::string_view text) {
    std::vector<base::WString> names;
    CsvTokenizer lines{std::string(text), '\n', true};
    for (std::string line; lines.next(&line);) {
        std::erase(line, ' ');
        const size_t separator = line.find(';');
        // Blank lines and others without a semicolon give no names.
        if (separator == std::string::npos) {
            continue;
        }
        CsvTokenizer list{line.substr(separator + 1), ',', true};
        for (std::string name; list.next(&name);) {
            // Lines are split at '\n' alone, so the last name of a CRLF line still carries the
            // '\r'. In "x;a,\r" nothing is left after the cut, hence the second check for an empty
            // name.
            if (!name.empty() && name.back() == '\r') {
                name.pop_back();
            }
            if (!name.empty()) {
                names.push_back(base::ToWideString(name));
            }
        }
    }
    return names;
}

void TDSplashScreens::Logo::advance(float dt) {
    time += dt;
    const float limit = phase == kFadeIn ? kFadeInTime : phase == kHold ? kHoldTime : kFadeOutTime;
    if (phase != kDone && time > limit) {
        ++phase;
        // The time beyond the limit is dropped: a step of 0.6 in the fade-in starts the hold at 0,
        // not 0.1. In a fade, time thus stays within 0.5 and the veil's alpha between 0 and 1.
        time = 0.0f;
    }
}

float TDSplashScreens::Logo::veilAlpha() const {
    switch (phase) {
        case kFadeIn:
            return 1.0f - 2.0f * time;
        case kFadeOut:
            return 2.0f * time;
        default:
            return 0.0f;
    }
}

TDSplashScreens::TDSplashScreens(HUD& hud) : HUDWindow(board_fonts::windowFonts()), mHud(hud) {
    const std::string list = file::ReadTextFile(kListPath);
    if (list.empty()) {
        QV_LOG(u"splash: no logos in '%s'\n", base::WString(kListPath));
    }
    for (const base::WString& name : readLogoList(list)) {
        auto logo = std::make_unique<Logo>();
        logo->picture = TDResources::instance()->loadImage(u"logo/" + name, nullptr);
        if (logo->picture.IsEmpty()) {
            QV_LOG(u"splash: the logo picture 'logo/%s' cannot be loaded\n", name);
        }
        logos.push_back(std::move(logo));
    }
    vx::playMusic(HUDMainMenu::kMusicPath);
}

TDSplashScreens::~TDSplashScreens() = default;

void TDSplashScreens::update(float dt) {
    if (!alive) {
        return;
    }
    // A click may have moved current past the end since the last update.
    if (current < logos.size()) {
        Logo& logo = *logos[current];
        logo.advance(dt);
        if (logo.phase == Logo::kDone) {
            ++current;
        }
    }
    // Checked after the step above, so the last logo's end closes the window in the same call.
    if (current >= logos.size()) {
        alive = false;
    }
}

void TDSplashScreens::draw(render::Graphics& graphics) {
    if (current >= logos.size()) {
        return;
    }
    const Logo& logo = *logos[current];
    if (!logo.picture.IsEmpty()) {
        const math::RectF screen = Game::visibleDesign();
        auto picture = graphics.DrawImage(logo.picture);
        picture->mHAlign = render::ALIGN_CENTER;
        picture->mVAlign = render::ALIGN_CENTER;
        picture.Translate(screen.x + screen.w / 2.0f, screen.y + screen.h / 2.0f);
    }
    // The veil goes over the picture, so it has to be drawn second.
    if (logo.phase == Logo::kFadeIn || logo.phase == Logo::kFadeOut) {
        graphics.SetColorRGBA(0.0f, 0.0f, 0.0f, logo.veilAlpha());
        graphics.FillRect(kVeilRect);
    }
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

base::WString TDSplashScreens::onClick(int /*x*/, int /*y*/) {
    // The next logo starts at its own fade-in, as phase and time belong to the logo. Closing is
    // left to the next update.
    ++current;
    return current == logos.size() ? u"done" : base::WString();
}

void TDSplashScreens::onClosed() {
    mHud.showMainMenu();
}
