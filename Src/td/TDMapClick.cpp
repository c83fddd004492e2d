// The level controller's click dispatch: a released mouse button becomes an action by screen state and by
// the name of the button under it in the topmost screen.
#include "td/TDMap.h"

#include "Core/App/Application.h"
#include "Core/Base/Log.h"
#include "td/GameWindow.h"
#include "td/hud/HUD.h"
#include "td/hud/HUDSpellButton.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/sim/TDCrystallSpecial.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDSpell.h"
#include "td/SoundTags.h"
#include "ui/HUDLevelName.h"
#include "ui/TDTutorial.h"

#include <cmath>

namespace {

// The shop's way back: where it was opened from.
base::WString sShopReturnContext;

// Checked before a name is added: with four names the input opens, with five clickOnProfiles shows
// the profiles_maxcount message instead.
constexpr int kMaxProfiles = 5;
// This spell needs no target: it is cast where its button was clicked.
constexpr int kInstantSpellId = 4;

// True when the name equals one of the candidates exactly, case included; an empty list gives
// false.
bool is(const base::WString& name, std::initializer_list<std::u16string_view> names) {
    for (std::u16string_view candidate : names) {
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The context is one file-wide value, not a field, so every TDMap reads and writes the same one.
// clickInShop compares it with "mmenu", "levels" and "episodes" to choose the screen behind the
// shop.
const base::WString& TDMap::shopReturnContext() {
    return sShopReturnContext;
}

void TDMap::setShopReturnContext(const base::WString& context) {
    sShopReturnContext = context;
}

void TDMap::onClick(int x, int y) {
    // The state and the name are taken once: the actions below change both. The splash screens take their
    // click on the press (TDMapInput.cpp); asking them again on the release would drop a second logo.
    const int32_t state = mScreenState;
    // The HUD is asked first in every state but the splash screens. An empty name means no named
    // button took the click, and some handlers below then fall back on hitTest.
    const base::WString name = state != kSplashScreens ? mHud->onClick(x, y) : base::WString();
    // Two coordinate pairs go on from here: x and y as received for HUD hit tests, and point in
    // level coordinates for gems, spells and the ground.
    const math::Point2 point = levelPoint(x, y);
    bool ended = false;
    switch (state) {
        case kPlaying:
            ended = clickInLevel(x, y, name, point);
            break;
        case kWon:
        case kLost:
            ended = clickOnResult(name);
            break;
        case kPaused:
            ended = clickOnPauseMenu(name);
            break;
        case kEpisodeSelect:
            ended = clickOnEpisodeSelect(x, y, name);
            break;
        case kLevelSelect:
            ended = clickOnLevelSelect(x, y, name);
            break;
        case kMainMenu:
            clickOnMainMenu(name);
            break;
        case kShop:
            ended = clickInShop(name);
            break;
        case kUnlockMessage:
            clickOnUnlockMessage(name);
            break;
        case kProfiles:
            clickOnProfiles(name);
            break;
        case kNameInputNew:
            if (name == u"cancel") {
                mHud->popWindow();
                // Cancel returns to whoever asked for the name. The contexts "mmenu" and "shop"
                // are both set on the main menu, so both lead there; "profiles" leads back to the
                // profile list.
                mScreenState = mInputContext == u"mmenu" || mInputContext == u"shop" ? kMainMenu : kProfiles;
            }
            break;
        case kModal:
            if (name == u"ok") {
                mHud->popWindow();
                mScreenState = mReturnState;
            }
            break;
        case kGemOffer:
            ended = clickOnGemOffer(name);
            break;
        default:
            break;
    }
    // A handler returns true when the click is used up, and the HUD then gets no release. States
    // whose handlers return nothing leave ended false, so the release is passed on, followed by a
    // move to (-1, -1), outside the screen.
    if (!ended) {
        mHud->onMouseUp(x, y);
        mHud->onMouseMove(-1, -1);
    }
}

// The order decides who gets a click: an armed spell on open ground, a gem, a named button, a
// spell button, and last the level itself. Moving a step changes what wins where things overlap.
bool TDMap::clickInLevel(int x, int y, const base::WString& name, const math::Point2& point) {
    const int hit = mHud->hitTest(x, y);
    // A hit of -1 means no HUD item with a number lies under the pointer. Over such an item the
    // armed spell is kept, so that its own button can still disarm it below.
    if (mArmedSpell != nullptr && hit == -1) {
        castArmedSpell(point.x, point.y);
        return true;
    }
    // The point is cut toward zero to whole units before the search, so 12.7 becomes 12. A null
    // result means no gem is there and the click goes on.
    if (TDGoldSpecial* gem = findCollectibleAt(mSpecials, std::trunc(point.x), std::trunc(point.y))) {
        collectSpecial(*gem);
        return true;
    }
    if (!name.empty()) {
        if (name == u"ok") {
            mHud->popWindow();
            return true;
        }
        if (name == u"options_btn") {
            showPauseMenu();
            return true;
        }
        // These four names swallow the click: nothing changes, and it does not fall through to the
        // level under the button.
        if (is(name, {u"pause_btn_ac", u"play_btn_ac", u"options_btn_ac", u"speed_btn_ac"})) {
            return true;
        }
        if (name == u"pause_btn") {
            mSpeed = 0.0f;
            updateSpeedButtons();
            return true;
        }
        if (name == u"play_btn") {
            // The tutorial lock has grades: play works at 0 and 1, speed only at 0, and pause
            // ignores it. A refused click still returns true, so it never reaches the ground.
            if (mHud->tutorialLock <= 1) {
                mSpeed = 1.0f;
                updateSpeedButtons();
                TDTutorial::instance()->onEvent(u"game_play");
            }
            return true;
        }
        if (name == u"speed_btn") {
            if (mHud->tutorialLock == 0) {
                mSpeed = 2.0f;
                updateSpeedButtons();
            }
            return true;
        }
    }
    if (hit != -1) {
        // A second click on the armed button disarms it without a cast, so no cooldown starts.
        // This comes before the lock test, which means disarming works during a locked tutorial
        // step too.
        if (mArmedSpell != nullptr && mArmedSpell->id == hit) {
            mArmedSpell = nullptr;
            return true;
        }
        const auto& spellButtons = mHud->hudButtons;
        // The hit is used below as an index into hudButtons, so anything outside the list must
        // stop here. With three buttons, 0 to 2 pass and 3 is swallowed.
        if (mHud->tutorialLock != 0 || hit < 0 || hit >= static_cast<int>(spellButtons.size())) {
            return true;
        }
        armSpell(*spellButtons[static_cast<size_t>(hit)]);
        // The spell is recognised by spellId(), not by the button's id that was compared with the
        // hit above. Casting clears mArmedSpell, so an instant spell never waits for a second
        // click.
        if (mArmedSpell != nullptr && mArmedSpell->spellId() == kInstantSpellId) {
            castArmedSpell(static_cast<float>(x), static_cast<float>(y));
        }
    }
    return clickLevelPoint(point.x, point.y);
}

// Keeps a plain pointer to a button that the HUD holds, so the button must outlive the arming.
// Arming another button simply replaces the pointer, and the first one gets no cooldown.
void TDMap::armSpell(HUDSpellButton& button) {
    mArmedSpell = &button;
    vx::SoundTags::instance()->play(u"simple");
    mCursorEffect->setPosition(button.centerX, button.centerY);
}

// Needs an armed button, since the pointer is used without a test. It is copied and cleared before
// the cast, so the spell is already disarmed while castSpell runs.
void TDMap::castArmedSpell(float x, float y) {
    HUDSpellButton* button = mArmedSpell;
    mArmedSpell = nullptr;
    if (const TDSpellInfo* spell = mSpells.find(button->spellId())) {
        castSpell(*this, *spell, x, y);
    }
    // The cooldown starts even when mSpells has no entry for the id and nothing was cast.
    button->startCooldown();
}

bool TDMap::clickOnResult(const base::WString& name) {
    if (name == u"done" || name == u"close") {
        mHud->popWindow();
        mHud->showShop(true);
        sShopReturnContext = u"game";
        return true;
    }
    if (name == u"restart") {
        restartLevel();
        return false;
    }
    if (name == u"menu") {
        mHud->popWindow();
        mHud->showLevelSelect();
        return true;
    }
    return false;
}

// Resume wakes the tutorial again, while restart, main menu and levels hide its current step
// because the level it belongs to is being left. The options branch leaves both window and state
// alone.
bool TDMap::clickOnPauseMenu(const base::WString& name) {
    if (name == u"resume" || name == u"close") {
        TDTutorial::instance()->resume();
        mHud->popWindow();
        mHud->resetOpenTimer();
        mScreenState = kPlaying;
        return true;
    }
    if (name == u"restart") {
        TDTutorial::instance()->hideStep();
        mHud->popWindow();
        restartLevel();
        return true;
    }
    if (name == u"mmenu") {
        TDTutorial::instance()->hideStep();
        mHud->popWindow();
        mHud->showMainMenu();
        return true;
    }
    if (name == u"options") {
        showOptionsDialog();
        return true;
    }
    if (name == u"levels") {
        TDTutorial::instance()->hideStep();
        mHud->popWindow();
        mHud->showLevelSelect();
        return true;
    }
    return false;
}

bool TDMap::clickOnEpisodeSelect(int x, int y, const base::WString& name) {
    if (name == u"back") {
        mHud->popWindow();
        mHud->showMainMenu();
        return true;
    }
    if (name == u"shop") {
        mHud->popWindow();
        mHud->showShop(false);
        sShopReturnContext = u"episodes";
        return true;
    }
    const int index = mHud->hitTest(x, y);
    // The hit number is the episode index. A miss (-1) and a locked episode both return false, and
    // the screen stays.
    if (index >= 0 && isEpisodeUnlocked(index)) {
        // Set before the level list is shown, because clickOnLevelSelect checks levels and
        // hardcore counts against mEpisode.
        mEpisode = index;
        mHud->popWindow();
        mHud->showLevelSelect();
        return true;
    }
    return false;
}

bool TDMap::clickOnLevelSelect(int x, int y, const base::WString& name) {
    if (name == u"back") {
        mHud->popWindow();
        // Back from hardcore goes one step only: the mode is taken from the profile again and the
        // level list reopens for the same episode. From another mode it goes up to the episodes.
        if (isHardcore()) {
            mMode = mProfile->getMode();
            mHud->showLevelSelect();
        } else {
            mHud->showEpisodeSelect();
        }
        return false;
    }
    if (name == u"upgrade") {
        mHud->popWindow();
        mHud->showShop(false);
        sShopReturnContext = u"levels";
        return true;
    }
    if (name == u"unlocked_d") {
        mHud->popWindow();
        // The same level list is reopened with the mode switched, so the open-level test below
        // then asks about hardcore levels.
        mMode = kHardcoreMode;
        mHud->showLevelSelect();
        return true;
    }
    if (name == u"locked_d") {
        mHud->showModalMessage(LocalStrings::instance()->get(u"HardcoreTitle"),
                               LocalStrings::instance()->get(u"HardcoreUnlockMessage"), kLevelSelect);
        mProfile->setEpisodeVisited(mEpisode, kHardcoreMode, getHardcoreLevelCount(mEpisode));
        return true;
    }
    // Any other named button ends here, so a click on it is not also taken for a level plate.
    if (!name.empty()) {
        return false;
    }
    const int plate = mHud->hitTest(x, y);
    // The plate number is the level index, and it must be open for this episode in this mode; a
    // level open in normal mode may be refused in hardcore.
    if (plate >= 0 && mProfile->isLevelOpen(mEpisode, plate, mMode)) {
        mLevel = plate;
        mHud->popWindow();
        startLevel();
        return true;
    }
    return false;
}

void TDMap::clickOnMainMenu(const base::WString& name) {
    // Play and shop both need a current profile name. Without one they open the name input, each
    // with its own context.
    const bool named = !mProfile->getCurrentName().empty();
    if (name == u"play") {
        if (named) {
            mHud->popWindow();
            mHud->showEpisodeSelect();
        } else {
            askForProfileName(u"mmenu");
        }
    } else if (name == u"cloze") {
        app::Application::GetInstance()->FinishAll();
    } else if (name == u"options") {
        showOptionsDialog();
    } else if (name == u"shop") {
        if (named) {
            mHud->popWindow();
            mHud->showShop(false);
            sShopReturnContext = u"mmenu";
        } else {
            askForProfileName(u"shop");
        }
    } else if (name == u"profile") {
        mHud->popWindow();
        mHud->showProfiles();
    }
}

// The asker's window is not popped: the input goes on top, and cancel pops only the input. The
// context must be stored for that cancel to find its way back.
void TDMap::askForProfileName(const base::WString& context) {
    mInputContext = context;
    mScreenState = kNameInputNew;
    mHud->showModalInput();
}

bool TDMap::clickInShop(const base::WString& name) {
    if (name == u"back_ac") {
        TDTutorial::instance()->onEvent(u"shop_state_changed");
        if (sShopReturnContext == u"mmenu") {
            mHud->popWindow();
            mHud->showMainMenu();
        } else if (sShopReturnContext == u"levels") {
            mHud->popWindow();
            mHud->showLevelSelect();
        } else if (sShopReturnContext == u"episodes") {
            mHud->popWindow();
            mHud->showEpisodeSelect();
        }
        return true;
    }
    if (name == u"return_ac") {
        TDTutorial::instance()->onEvent(u"shop_state_changed");
        mHud->popWindow();
        const int32_t action = mShopReturnAction;
        // Copied and reset to -1 before it is acted on, so one stored action runs once. 1 restarts
        // the level, 2 plays the next, and any other value only closes the shop.
        mShopReturnAction = -1;
        if (action == 1) {
            restartLevel();
        } else if (action == 2) {
            mHud->playNextLevel();
        }
    }
    return false;
}

void TDMap::clickOnUnlockMessage(const base::WString& name) {
    if (name != u"ok") {
        return;
    }
    mHud->popWindow();
    mHud->resetOpenTimer();
    mScreenState = kPlaying;
    showLevelNameBanner();
    // The level goes on at normal speed, whatever speed was set before the message.
    mSpeed = 1.0f;
    TDTutorial::instance()->onEvent(u"unlock_window_close");
}

void TDMap::clickOnProfiles(const base::WString& name) {
    if (name.empty()) {
        return;
    }
    if (name == u"create") {
        if (mProfile->getNames().size() < kMaxProfiles) {
            // A name asked for here comes back here, whatever asked for the last one.
            askForProfileName(u"profiles");
        } else {
            mHud->showModalMessage(LocalStrings::instance()->get(u"profiles_error"),
                                   LocalStrings::instance()->get(u"profiles_maxcount"), kProfiles);
        }
    }
    if (name == u"back" || name == u"confirm") {
        mHud->popWindow();
        mHud->showMainMenu();
    }
    // Rename needs a current name. It has a screen state of its own and leaves mInputContext
    // untouched.
    if (name == u"rename" && !mProfile->getCurrentName().empty()) {
        mScreenState = kNameInputRename;
        mHud->showModalInput();
    }
}

bool TDMap::clickOnGemOffer(const base::WString& name) {
    if (name == u"ok") {
        confirmGemOffer();
    } else if (name == u"cancel") {
        cancelGemOffer();
    } else {
        // A click on neither answer must leave before the shared closing steps below, or the offer
        // would vanish undecided.
        return false;
    }
    mHud->popWindow();
    mHud->resetOpenTimer();
    mScreenState = kPlaying;
    return true;
}

void TDMap::showOptionsDialog() {
    QV_LOG(u"screens: the options dialog is not built yet; the game stays in screen state %d\n", mScreenState);
}

// Without a current GameWindow nothing is shown. The banner is handed over as a unique_ptr, so the
// board owns it afterwards.
void TDMap::showLevelNameBanner() {
    if (GameWindow* board = GameWindow::current()) {
        board->showBanner(std::make_unique<HUDLevelName>(mEpisode, mLevel, mMode));
    }
}
