/*
 * Sets up the title screen in its constructor, then adds the particle emitters to what the base
 * window draws and updates. The greeting is the one text that depends on the profile; refresh
 * rebuilds it and can be called again after the name changes. Clicks are first tested against the
 * profile band and only then passed to the buttons.
 */
#include "ui/HUDMainMenu.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/SoundTags.h"
#include "td/TDMap.h"
#include "td/hud/BoardFonts.h"
#include "td/sprites/TDEmitterHandle.h"

namespace {

// These are layer names as well as language codes: the constructor shows the layer equal to the
// map's language and hides the others. A language not listed here leaves all three hidden.
const char16_t* const kLanguages[] = {u"ru", u"en", u"de"};

struct Effect {
    const char* name;
    float x;
    float y;
};
const Effect kEffects[] = {{"fog_01", 401.0f, 263.0f}, {"blik_1", 335.0f, 28.0f}, {"blik_2", 509.0f, 100.0f},
                           {"blik_4", 380.0f, 615.0f}};

}  // namespace

HUDMainMenu::HUDMainMenu(TDMap& map) : mMap(map) {
    vx::playMusic(kMusicPath);
    loadOwnLayout(kLayoutPath);
    mMap.mInputContext = u"mmenu";
    startEffects();
    setFont(board_fonts::get(board_fonts::kMain42_3));
    refresh();
    for (const char16_t* language : kLanguages) {
        setLayerVisible(language, mMap.mLanguage == language);
    }
}

HUDMainMenu::~HUDMainMenu() = default;

void HUDMainMenu::startEffects() {
    for (const Effect& effect : kEffects) {
        auto emitter = std::make_unique<TDEmitterHandle>(effect.name);
        // A missing effect is only logged; its handle is still started and kept in the list.
        if (!emitter->hasEmitter()) {
            QV_LOG(u"main menu: no particle effect '%s'\n", base::ToWideString(effect.name));
        }
        emitter->setPosition(effect.x, effect.y);
        emitter->setLoop(true);
        emitter->start();
        emitters.push_back(std::move(emitter));
    }
}

void HUDMainMenu::refresh() {
    const base::WString& name = mMap.mProfile->getCurrentName();
    const base::WString shown = name.empty() ? LocalStrings::instance()->get(u"unnamed_player") : name;
    // Joined, never formatted: a '%' in the texts or the name is shown as it stands.
    setText(u"greet", LocalStrings::instance()->get(u"greet_1") + shown + LocalStrings::instance()->get(u"greet_2"));
}

void HUDMainMenu::draw(render::Graphics& graphics) {
    HUDOwnButtonWindow::draw(graphics);
    for (const auto& emitter : emitters) {
        emitter->draw(graphics);
    }
}

void HUDMainMenu::update(float dt) {
    HUDOwnButtonWindow::update(dt);
    for (const auto& emitter : emitters) {
        emitter->update(dt);
    }
}

base::WString HUDMainMenu::onClick(int x, int y) {
    // Only y is tested and both limits count, so 721 and 1023 answer "profile" at any x. The band
    // wins over a button lying in it and plays no click sound.
    if (y >= kProfileBandTop && y <= kProfileBandBottom) {
        return u"profile";
    }
    return HUDOwnButtonWindow::onClick(x, y);
}
