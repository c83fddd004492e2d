/*
 * Builds the whole screen once in the constructor and later rebuilds only its plates, because a
 * plate reads the current mode and the profile while it is constructed. The level count of the
 * current mode decides both how many plates there are and which number the profile stores as
 * visited. Frame updates and mouse moves go to the base window, then the plates, then the tabs,
 * while a press goes to the tabs alone. Without a layout there are no plates, tabs or badge, so
 * the tab bar is tested before each use.
 */
#include "ui/HUDLevelSelect.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/ImageInfo.h"
#include "Core/Gui/ImageLayer.h"
#include "Core/Gui/Layer.h"
#include "Core/Gui/TextLayer.h"
#include "Core/Render/DrawImageParam.h"
#include "Core/Render/TextFormat.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/SoundTags.h"
#include "td/TDMap.h"
#include "td/hud/BoardFonts.h"
#include "td/hud/HUD.h"
#include "td/hud/TabBar.h"
#include "td/sprites/TDFrameEntry.h"
#include "ui/LevelPlate.h"

#include <string>

namespace {

constexpr float kTitleWrapWidth = 1024.0f;
constexpr float kBadgeOffsetX = 50.0f;
constexpr float kBadgeOffsetY = -20.0f;

base::WString decimal(int value) {
    return base::ToWideString(std::to_string(value));
}

// Hardcore has a single list of levels, so its tab bar gets no captions, and onMouseDown ignores
// whatever tab it reports.
std::vector<base::WString> tabCaptions(bool hardcore) {
    if (hardcore) {
        return {};
    }
    return {u"level_tab_0", u"level_tab_1", u"level_tab_2"};
}

// A layout without the named button is accepted: the call then does nothing.
void showButton(HUDWindow& window, const char16_t* name, bool visible) {
    if (TDButtonFrame* button = window.findButton(name)) {
        button->visible = visible;
    }
}

}  // namespace

HUDLevelSelect::HUDLevelSelect(TDMap& map)
    : HUDWindow(board_fonts::windowFonts()), mMap(map), mOverlay(std::make_unique<layer::Layer>()) {
    loadLayout(kLayoutPath);
    vx::playMusic(u"td/data/music/main_menu.ogg");
    setFont(board_fonts::get(board_fonts::kMain42_3));
    mMap.mInputContext = u"levels";

    const bool hardcore = mMap.isHardcore();
    const base::WString key = hardcore ? u"episodeHardcore" : u"episode";
    mTitle = std::make_unique<layer::TextLayer>(board_fonts::get(hardcore ? board_fonts::kMain42_3 : board_fonts::kMain80),
                                                LocalStrings::instance()->get(key + decimal(mMap.mEpisode)),
                                                kTitleWrapWidth, 0.0f, render::LINE_ALIGN_CENTER, true);
    mTitle->SetAlignment(render::ALIGN_CENTER, render::ALIGN_CENTER);
    mTitle->InvalidateOwnBox();
    // The title is centre-aligned, so it is placed at the middle of the layout's rectangle: x 200
    // and width 400 put it at 400. If the layer is missing, the title keeps its default position.
    if (const base::ImageInfo* place = layout != nullptr ? findPsdLayer(*layout, u"text/episode") : nullptr) {
        mTitle->SetPosition({place->mRect.x + place->mRect.w / 2.0f, place->mRect.y + place->mRect.h / 2.0f, 0.0f});
    }

    setUpHardcoreEntry();
    setText(u"gems", decimal(mMap.mProfile->getGems()));
    if (layout != nullptr) {
        mTabBar = std::make_unique<TabBar>(*layout, tabCaptions(hardcore), std::vector<bool>(3, true), *mOverlay);
        mTabBar->select(mMap.mMode);
    }
    mOverlay->AddChild(mTitle.get());
    buildPlates();
    // This has to follow buildPlates and setUpHardcoreEntry, which compare the visited count with
    // the levels to place their "new" badges. With 5 visited and 8 levels, the plates of indexes 5
    // to 7 get a badge before 8 is passed on; stored first, it would leave them without one.
    mMap.mProfile->setEpisodeVisited(mMap.mEpisode, mMap.mMode, levelCount());
}

// The plates, the tabs, the badge and the title leave the overlay before it goes; the base closes the layout.
HUDLevelSelect::~HUDLevelSelect() {
    mPlates.clear();
    mTabBar.reset();
    mHardcoreBadge.reset();
    mTitle.reset();
}

// Three cases: in hardcore mode the entry and the upgrade button are hidden; an episode with no
// hardcore levels, or a count of -1, hides the entry; otherwise exactly one of the two entry
// buttons is shown.
void HUDLevelSelect::setUpHardcoreEntry() {
    const int episode = mMap.mEpisode;
    const int hardcoreLevels = mMap.getHardcoreLevelCount(episode);
    if (mMap.isHardcore()) {
        showButton(*this, u"locked_d", false);
        showButton(*this, u"unlocked_d", false);
        showButton(*this, u"upgrade", false);
        return;
    }
    setLayerVisible(u"skulls", false);
    if (hardcoreLevels <= 0) {
        showButton(*this, u"locked_d", false);
        showButton(*this, u"unlocked_d", false);
        return;
    }
    const bool unlocked = mMap.isHardcoreUnlocked(episode);
    for (const char16_t* name : {u"locked_d", u"unlocked_d"}) {
        if (TDButtonFrame* button = findButton(name)) {
            // The view makes this compare characters, not pointers. While the levels are locked,
            // "locked_d" gives false == false and is shown, and "unlocked_d" gives true == false
            // and is hidden.
            button->visible = (name == std::u16string_view(u"unlocked_d")) == unlocked;
            button->x = static_cast<float>(kHardcoreEntryX);
            button->y = static_cast<float>(kHardcoreEntryY);
        }
    }
    // The badge depends on the visited count alone, so a locked entry can carry it too. It sits at
    // 907, 428, the entry's place plus the offsets.
    if (layout != nullptr && mMap.mProfile->getEpisodeVisited(episode, TDMap::kHardcoreMode) < hardcoreLevels) {
        mHardcoreBadge = std::make_unique<NewBadge>(*layout, kHardcoreEntryX + kBadgeOffsetX,
                                                    kHardcoreEntryY + kBadgeOffsetY);
        mOverlay->AddChild(mHardcoreBadge->image.get());
    }
}

void HUDLevelSelect::buildPlates() {
    mPlates.clear();
    if (layout == nullptr) {
        return;
    }
    // A count of -1 for an unknown episode simply runs the loop zero times.
    const int count = levelCount();
    for (int i = 0; i < count; ++i) {
        mPlates.push_back(std::make_unique<LevelPlate>(mMap, mMap.mEpisode, i, *layout));
    }
}

int HUDLevelSelect::levelCount() const {
    return mMap.isHardcore() ? mMap.getHardcoreLevelCount(mMap.mEpisode) : mMap.getLevelCount(mMap.mEpisode);
}

void HUDLevelSelect::draw(render::Graphics& graphics) {
    HUDWindow::draw(graphics);
    for (const auto& plate : mPlates) {
        plate->rootLayer().Draw(&graphics);
    }
    mOverlay->Draw(&graphics);
}

void HUDLevelSelect::update(float dt) {
    HUDWindow::update(dt);
    for (const auto& plate : mPlates) {
        plate->update(dt);
    }
    if (mTabBar != nullptr) {
        mTabBar->update(dt);
    }
    PlayerProfile& profile = *mMap.mProfile;
    if (mMap.isHardcore() && !profile.isEventSeen(kHardcoreDescEvent)) {
        // Written first: the message must not come back should the box fail to open.
        profile.setEventSeen(kHardcoreDescEvent);
        mMap.mHud->showModalMessage(LocalStrings::instance()->get(u"HardcoreTitle"),
                                    LocalStrings::instance()->get(u"HardcoreDescMessage"), mMap.mScreenState);
    }
}

void HUDLevelSelect::onMouseMove(int x, int y) {
    HUDWindow::onMouseMove(x, y);
    for (const auto& plate : mPlates) {
        plate->onMouseMove(x, y);
    }
    if (mTabBar != nullptr) {
        mTabBar->onMouseMove(x, y);
    }
}

void HUDLevelSelect::onMouseDown(int x, int y) {
    if (mTabBar == nullptr) {
        return;
    }
    // The bar answers -1 when the point is on no tab.
    const int tab = mTabBar->onClick(x, y);
    if (tab == -1 || mMap.isHardcore()) {
        return;
    }
    // The mode must be set before buildPlates, since both levelCount and the new plates read it.
    // The old plates are destroyed there, so no pointer to one may be kept across a tab press.
    mMap.mMode = tab;
    mMap.mProfile->setMode(tab);
    vx::SoundTags::instance()->play(u"simple");
    buildPlates();
}

int HUDLevelSelect::hitTest(int x, int y) {
    for (const auto& plate : mPlates) {
        // The edges of a plate do not count as hits, and a locked plate answers like an open one,
        // so the caller has to check whether the level may be played.
        if (plate->contains(x, y)) {
            return plate->level;
        }
    }
    return -1;
}
