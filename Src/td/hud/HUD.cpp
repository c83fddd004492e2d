/*
 * Runs the root window: it builds the level's controls from a layout, keeps a stack of screens
 * over them and routes input between the two. A pushed window waits in a pending list until the
 * end of update, and a popped or cleared one waits in another until the next update starts, so a
 * screen may open or close screens from its own handlers. While the stack holds a window, clicks
 * go to its top and the level's controls do not answer them. Most functions that push a screen
 * also set the map's screen state, which draw reads to decide whether the level's controls show.
 */
#include "td/hud/HUD.h"

#include "Core/Base/Format.h"
#include "Core/Base/Log.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderState.h"
#include "td/Game.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/TDMap.h"
#include "td/data/TDSpellTable.h"
#include "td/hud/BoardFonts.h"
#include "td/hud/HUDSpellButton.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDWaveManager.h"
#include "td/sprites/TDAnimation.h"
#include "ui/HUDEpisodeSelectPager.h"
#include "ui/HUDLevelSelect.h"
#include "ui/HUDMainMenu.h"
#include "ui/HUDModalDialog.h"
#include "ui/HUDModalInput.h"
#include "ui/HUDProfiles.h"
#include "ui/TDSplashScreens.h"

#include <algorithm>
#include <initializer_list>

namespace {

const char16_t* const kLayoutPath = u"td/ui";
constexpr float kOpeningTime = 0.1f;
constexpr float kOpenTimerLimit = 1.0f;

bool isOneOf(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The screens that cover the level: the in-level HUD is not drawn under them.
bool hidesLevelHud(int screenState) {
    return isOneOf(screenState, {TDMap::kEpisodeSelect, TDMap::kLevelSelect, TDMap::kMainMenu, TDMap::kSplashScreens});
}

// The screens that leave the sides of a wide screen bare.
bool showsSideArt(int screenState) {
    return isOneOf(screenState, {TDMap::kEpisodeSelect, TDMap::kLevelSelect, TDMap::kShop, TDMap::kProfiles,
                                 TDMap::kNameInputNew, TDMap::kNameInputRename, TDMap::kModal});
}

std::vector<base::WString> layersIn(file::ImageContainer& layout, const base::WString& folder) {
    std::vector<base::WString> names;
    layout.ListFiles(folder, false, names, false);
    return names;
}

}  // namespace

HUD::HUD(TDMap& map) : HUDWindow(board_fonts::windowFonts()), mMap(map) {
    std::unique_ptr<file::ImageContainer> layout = file::FileManager::GetInstance()->OpenImageContainer(kLayoutPath);
    // The cursor is made before the early return below, because update advances it without a null
    // check even when there is no layout.
    spellCursor = std::make_unique<TDAnimation>(u"td/spell_cast", "");
    setFont(board_fonts::get(board_fonts::kMain42_3));
    if (layout == nullptr) {
        QV_LOG(u"hud: no layout '%s'\n", base::WString(kLayoutPath));
        return;
    }
    buildLayout(*layout);
}

// The layout's pictures keep the listing order and lie above the spell buttons, so the art leaves the slot
// areas clear.
void HUD::buildLayout(file::ImageContainer& layout) {
    for (const base::WString& name : layersIn(layout, u"")) {
        if (auto frame = TDFrameEntry::createFromPsdLayer(layout, name)) {
            frame->name.clear();
            frame->layerIndex = 0;
            images.push_back(std::move(frame));
        }
    }
    for (const base::WString& name : layersIn(layout, u"button")) {
        if (auto button = createButtonFrame(layout, name)) {
            buttons.push_back(std::move(button));
        }
    }
    for (const base::WString& name : layersIn(layout, u"spell")) {
        // A layer that yields no rectangle is skipped without leaving a gap, so the slot index
        // counts usable slots only.
        if (auto slot = createLayerRect(layout, name)) {
            spellSlots.push_back(std::move(slot));
        }
    }
    // The status texts are addressed with their folder: "text/mana".
    for (const base::WString& name : layersIn(layout, u"text")) {
        if (auto rect = createLayerRect(layout, name)) {
            rect->name = name;
            textRects[name] = std::move(rect);
        }
    }
}

// clearWindows only moves the windows to the popped list, so deletePopped has to follow it to
// destroy them while the HUD's members still exist.
HUD::~HUD() {
    spellCursor.reset();
    hudButtons.clear();
    spellSlots.clear();
    clearWindows();
    deletePopped();
}

// Moved out first: a window's destructor may reach the stack.
void HUD::deletePopped() {
    // The windows die when this local goes out of scope. If a destructor pops another window, that
    // one lands in the emptied member list and stays there for the next call.
    std::vector<std::unique_ptr<HUDWindow>> gone = std::move(mPopped);
    mPopped.clear();
}

void HUD::screenMissing(const char16_t* screen) const {
    QV_LOG(u"hud: the screen %s is not built yet; the game stays in screen state %d\n", base::WString(screen),
           mMap.mScreenState);
}

void HUD::showEpisodeSelect() {
    // The state changes before the screen is constructed, so its constructor already runs under
    // the new state. The splash, profile and modal functions construct first and change the state
    // afterwards.
    mMap.mScreenState = TDMap::kEpisodeSelect;
    pushWindow(std::make_unique<HUDEpisodeSelectPager>(mMap));
}

void HUD::showLevelSelect() {
    mMap.mScreenState = TDMap::kLevelSelect;
    pushWindow(std::make_unique<HUDLevelSelect>(mMap));
}

void HUD::showMainMenu() {
    mMap.mScreenState = TDMap::kMainMenu;
    pushWindow(std::make_unique<HUDMainMenu>(mMap));
}

void HUD::showShop(bool /*fromLevel*/) {
    screenMissing(u"HUDShopWindow");
}

// Without its screen the level goes on as the message's "ok" would let it: with its name banner.
void HUD::showUnlockMessage(const std::vector<int>& /*unlockedIds*/) {
    screenMissing(u"HUDUnlockMessage");
    mMap.showLevelNameBanner();
}

void HUD::showSplashScreens() {
    pushWindow(std::make_unique<TDSplashScreens>(*this));
    mMap.mScreenState = TDMap::kSplashScreens;
}

void HUD::showProfiles() {
    pushWindow(std::make_unique<HUDProfiles>(mMap));
    mMap.mScreenState = TDMap::kProfiles;
    mMap.mInputContext.clear();
}

void HUD::showModalInput() {
    // Unlike the other functions that push a screen, this one sets no screen state itself.
    pushWindow(std::make_unique<HUDModalInput>(mMap));
}

void HUD::showModalMessage(const base::WString& caption, const base::WString& message, int returnState) {
    pushWindow(std::make_unique<HUDModalMessage>(mMap, caption, message, returnState));
    mMap.mScreenState = TDMap::kModal;
    mMap.mReturnState = returnState;
}

void HUD::showModalDialog(const base::WString& caption, const base::WString& message, int returnState) {
    pushWindow(std::make_unique<HUDModalDialog>(mMap, caption, message));
    mMap.mScreenState = TDMap::kModal;
    // The dialog is not handed the return state as the message window is; here it is recorded in
    // the map only.
    mMap.mReturnState = returnState;
}

void HUD::pushWindow(std::unique_ptr<HUDWindow> window) {
    if (window == nullptr) {
        return;
    }
    // The opening phase starts only when a window goes onto an empty stack. Pending windows do not
    // count, so two pushes in a row onto an empty stack both restart it.
    if (windows.empty()) {
        state = 1;
        time = 0.0f;
    }
    pendingWindows.push_back(std::move(window));
}

void HUD::popWindow() {
    if (windows.empty()) {
        return;
    }
    // Only joined windows can be popped: a push followed at once by a pop removes the window that
    // was on top before, and the new one still joins.
    mPopped.push_back(std::move(windows.back()));
    windows.pop_back();
}

HUDWindow* HUD::topWindow() const {
    return windows.empty() ? nullptr : windows.back().get();
}

void HUD::refreshTop() {
    if (HUDWindow* top = topWindow()) {
        top->refresh();
    }
}

void HUD::drawWindows(render::Graphics& graphics, int layer) {
    // This loop holds iterators, unlike the input loops below, so a window's draw must not change
    // the stack.
    for (const auto& window : windows) {
        if (window->drawLayer == layer) {
            window->draw(graphics);
        }
    }
}

// By index: a window's handler may pop the top of the stack.
void HUD::sendChar(int character) {
    // Characters, keys and the wheel go through the whole stack from the bottom up, while clicks
    // reach the top window alone.
    for (size_t i = 0; i < windows.size(); ++i) {
        windows[i]->onChar(character);
    }
}

void HUD::sendKeyDown(int key) {
    for (size_t i = 0; i < windows.size(); ++i) {
        windows[i]->onKeyDown(key);
    }
}

void HUD::onMouseWheel(int delta) {
    for (size_t i = 0; i < windows.size(); ++i) {
        windows[i]->onMouseWheel(delta);
    }
}

void HUD::resetOpenTimer() {
    state = 0;
    time = 0.0f;
}

// Deferred like a pop: a restart may come from a window's own click.
void HUD::clearWindows() {
    // Pending windows go too, otherwise a screen pushed just before a restart would still join the
    // stack after it.
    for (auto* list : {&windows, &pendingWindows}) {
        for (auto& window : *list) {
            mPopped.push_back(std::move(window));
        }
        list->clear();
    }
}

void HUD::update(float dt) {
    // This comes first: no window handler is running at this point of the frame, so the windows
    // popped since the last update can be destroyed.
    deletePopped();
    HUDWindow::update(dt);
    spellCursor->advance(dt);
    // State 1 is the opening phase that pushWindow starts; it turns into state 2 once the time
    // passes 0.1 seconds.
    if (state == 1) {
        time += dt;
        if (time > kOpeningTime) {
            state = 2;
        }
    }
    time = std::min(time, kOpenTimerLimit);
    for (const auto& button : hudButtons) {
        button->update(dt);
    }
    // By index: a window's update may pop the top of the stack (the popped one lives on until the next
    // update).
    for (size_t i = 0; i < windows.size(); ++i) {
        windows[i]->update(dt);
    }
    // Every dead window is told before any is removed, so the handlers still see the full stack. A
    // window pushed from one of them goes to the pending list and joins below.
    for (size_t i = 0; i < windows.size(); ++i) {
        if (!windows[i]->alive) {
            windows[i]->onClosed();
        }
    }
    // The partition is stable because the order of the stack is the order of drawing and of hits.
    // With A, B, C stacked, B dead and D pending, the stack ends as A, C, D.
    const auto living = std::stable_partition(windows.begin(), windows.end(),
                                              [](const std::unique_ptr<HUDWindow>& window) { return window->alive; });
    // The dead windows are moved out before the erase, so their destructors run at the clear
    // below, when the stack holds living windows only.
    std::vector<std::unique_ptr<HUDWindow>> closed(std::make_move_iterator(living),
                                                   std::make_move_iterator(windows.end()));
    windows.erase(living, windows.end());
    closed.clear();
    // Joining comes last, so a new window gets its first update in the next call but may be drawn
    // or clicked before that.
    if (!pendingWindows.empty()) {
        std::vector<std::unique_ptr<HUDWindow>> joining = std::move(pendingWindows);
        pendingWindows.clear();
        for (auto& window : joining) {
            windows.push_back(std::move(window));
        }
    }
}

void HUD::draw(render::Graphics& graphics) {
    const int screenState = mMap.mScreenState;
    if (!hidesLevelHud(screenState)) {
        // The spell cursor is drawn first and so lies under the buttons and the layout's pictures.
        if (mMap.mArmedSpell != nullptr) {
            spellCursor->draw(graphics, cursor.x, cursor.y, 0.0f);
        }
        for (const auto& button : hudButtons) {
            button->draw(graphics);
        }
        HUDWindow::draw(graphics);
    }
    if (showsSideArt(screenState) && Game::current() != nullptr) {
        Game::current()->drawSides(&graphics);
    }
    // Leaves alpha blending and opaque white for whatever is drawn next.
    graphics.SetBlendMode(render::BLEND_ALPHA);
    graphics.SetColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

int HUD::hitTest(int x, int y) {
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        const int hit = (*window)->hitTest(x, y);
        if (hit != -1) {
            return hit;
        }
    }
    // An open stack blocks the level's controls even where none of its windows is hit.
    if (!windows.empty()) {
        return -1;
    }
    const int own = HUDWindow::hitTest(x, y);
    if (own != -1) {
        return own;
    }
    for (const auto& button : hudButtons) {
        if (button->hitReady(x, y)) {
            return button->id;
        }
        // Reached only when the button is not ready, so a hit here means a spell that cannot be
        // cast now.
        if (button->hitTest(x, y)) {
            return -2;
        }
    }
    return -1;
}

base::WString HUD::onClick(int x, int y) {
    if (HUDWindow* top = topWindow()) {
        return top->onClick(x, y);
    }
    // Spell buttons are asked before the own buttons here, whereas hitTest asks the own buttons
    // first.
    for (const auto& button : hudButtons) {
        if (button->hitReady(x, y)) {
            return button->name;
        }
    }
    return HUDWindow::onClick(x, y);
}

void HUD::onMouseMove(int x, int y) {
    HUDWindow::onMouseMove(x, y);
    if (HUDWindow* top = topWindow()) {
        top->onMouseMove(x, y);
    }
    // Spell buttons follow the mouse even while a window is open above them.
    for (const auto& button : hudButtons) {
        button->onMouseMove(x, y);
    }
}

void HUD::onMouseDown(int x, int y) {
    if (HUDWindow* top = topWindow()) {
        top->onMouseDown(x, y);
    }
}

void HUD::onMouseUp(int x, int y) {
    if (HUDWindow* top = topWindow()) {
        top->onMouseUp(x, y);
    }
}

void HUD::playNextLevel() {
    // Levels count from 0. With 10 levels, going on from level 8 starts level 9, and going on from
    // level 9 makes 10, which is past the end and opens the episode select.
    ++mMap.mLevel;
    if (mMap.isHardcore()) {
        if (mMap.mLevel >= mMap.getHardcoreLevelCount(mMap.mEpisode)) {
            // Past the last hardcore level the map goes back to the mode stored in the profile
            // before the episode select is built.
            mMap.mMode = mMap.mProfile->getMode();
            showEpisodeSelect();
            return;
        }
    } else if (mMap.mLevel >= mMap.getLevelCount(mMap.mEpisode)) {
        showEpisodeSelect();
        return;
    }
    mMap.startLevel();
}

void HUD::addSpellButton(int spellId) {
    const TDSpellInfo* info = mMap.mSpells.find(spellId);
    if (info == nullptr || !mMap.isUnlockedInLevel(info->protoId)) {
        return;
    }
    // Buttons fill the slots in the order they are added, so the number of buttons so far is the
    // index of the next free slot.
    const size_t slot = hudButtons.size();
    if (slot >= spellSlots.size()) {
        QV_LOG(u"hud: no free slot in '%s' for spell %d\n", base::WString(kLayoutPath), spellId);
        return;
    }
    auto button = std::make_unique<HUDSpellButton>(mMap, spellId);
    // Returning before the push leaves the slot free for the next spell.
    if (!button->hasIcon()) {
        return;  // logged by the button
    }
    const TDFrameEntry& place = *spellSlots[slot];
    // The id and name come from the slot, not from the spell, so a click reports where the button
    // sits.
    button->id = static_cast<int>(slot);
    button->name = place.name;
    button->centerX = place.centerX();
    button->centerY = place.centerY();
    hudButtons.push_back(std::move(button));
}

void HUD::deleteSpellButtons() {
    // Without this, draw would go on showing the cursor for a spell whose button is gone.
    mMap.mArmedSpell = nullptr;
    hudButtons.clear();
}

void HUD::resetSpellCooldowns() {
    for (const auto& button : hudButtons) {
        button->state = 0;
        button->time = 0.0f;
    }
}

void HUD::updateManaText() {
    // The text slot called "mana" shows the map's health. The %g format drops trailing zeros: 17.5
    // of 20 reads "17.5/20".
    setText(u"text/mana", base::FormatString(u"%g/%g", mMap.mHealth, mMap.mMaxHealth));
}

void HUD::updateWavesText() {
    const int count = mMap.mWaves->getWaveCount();
    // The wave number is capped at the count, so a number of 11 with 10 waves still shows as
    // 10/10.
    const float current = static_cast<float>(std::min(mMap.mWaves->currentWaveNumber(), count));
    setText(u"text/waves", LocalStrings::instance()->get(u"game_wave") + base::FormatString(u" %g/%d", current, count));
}

void HUD::updateCoinsText() {
    setText(u"text/coins", base::FormatString(u"%d", mMap.mPurse->coins));
}

void HUD::updateCrystalsText() {
    setText(u"text/crystals", base::FormatString(u"%d", mMap.mPurse->crystals));
}
