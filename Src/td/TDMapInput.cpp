// The level controller's input: presses, moves and wheel turns on the map, the wave hints' early call,
// and the context menus of build spots and towers with what their items do.
#include "td/TDMap.h"

#include "Core/Base/Encoding.h"
#include "Core/Base/Format.h"
#include "td/data/TDBuildSpot.h"
#include "td/data/TDUnitDB.h"
#include "td/hud/FloatingTextManager.h"
#include "td/hud/HUD.h"
#include "td/hud/TDContextMenu.h"
#include "td/hud/TDUiSprites.h"
#include "td/PlayerProfile.h"
#include "td/sim/TDEnemy.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDTower.h"
#include "td/sim/TDWaveHints.h"
#include "td/sim/TDWaveManager.h"
#include "td/SoundTags.h"
#include "td/sprites/TDFrameEntry.h"
#include "ui/TDTutorial.h"

#include <cmath>
#include <string>

namespace {

// Distances are in level units and within() includes the limit, so a click exactly 50 from a
// tower's foot still picks it.
constexpr float kTowerPickDistance = 50.0f;
constexpr float kSpotPickDistance = 25.0f;

bool within(float ax, float ay, float bx, float by, float distance) {
    return std::hypot(ax - bx, ay - by) <= distance;
}

// The tower's picture as it stands: its base point on the tower's foot, else centred above it.
bool spriteContains(const TDTower& tower, float x, float y) {
    float left = tower.drawX - tower.width / 2.0f;
    float top = tower.drawY - tower.height;
    if (const TDFrameEntry* base = recordFrame(tower.currentRecord(), "base_point", 0)) {
        left = tower.drawX - base->x;
        top = tower.drawY - base->y;
    }
    // The left and top edges belong to the picture, the right and bottom ones do not. Without a
    // base point, a tower drawn at 100, 200 and sized 40 by 60 takes x from 80 up to but not
    // including 120, and y from 140 up to but not including 200.
    return x >= left && x < left + tower.width && y >= top && y < top + tower.height;
}

}  // namespace

// Has to run before input arrives: pressWaveHint and openContextMenu dereference these objects
// without a null check.
void TDMap::loadUiSprites() {
    mUiSprites = std::make_unique<TDUiSprites>();
    mUiSprites->load();
    mWaveHints = std::make_unique<TDWaveHints>();
    mFloatingTexts = std::make_unique<FloatingTextManager>();
}

// Undoes the view's scaling and shift: with an offset of 100 and a scale of 2, screen x 300
// becomes level x 100. The scale must not be zero.
math::Point2 TDMap::levelPoint(int x, int y) const {
    return {(static_cast<float>(x) - mViewOffset.x) / mViewScale, (static_cast<float>(y) - mViewOffset.y) / mViewScale};
}

void TDMap::onMouseDown(int x, int y) {
    mHud->onMouseMove(x, y);
    const math::Point2 point = levelPoint(x, y);
    if (mScreenState == kPlaying) {
        // The hint does not use up the press, so the same press can also mark an enemy and reach
        // an open menu.
        pressWaveHint(point);
        if (TDEnemy* enemy = mWaves->enemyAt(point.x, point.y)) {
            mHoverTarget = enemy;
        }
        if (pressContextMenu(point)) {
            // An open menu takes the press even where it hits no item, so the HUD's onMouseDown is
            // not called for it.
            return;
        }
    } else if (mScreenState == kSplashScreens && mHud->onClick(x, y) == u"done") {
        mHud->popWindow();
        mHud->showMainMenu();
    }
    mHud->onMouseDown(x, y);
}

void TDMap::onMouseMove(int x, int y) {
    if (mContextMenu != nullptr) {
        // The menu is tested in level coordinates, while the HUD takes the raw screen position.
        const math::Point2 point = levelPoint(x, y);
        mContextMenu->hoveredId = mContextMenu->hitTest(point.x, point.y);
    }
    mHud->onMouseMove(x, y);
}

void TDMap::onMouseWheel(int delta) {
    mHud->onMouseWheel(delta);
}

// Calling the next waves early pays two gold for every second left before they were due.
void TDMap::pressWaveHint(const math::Point2& point) {
    if (!mWaveHints->isShown() || !mWaveHints->hitTest(static_cast<int>(point.x), static_cast<int>(point.y))) {
        return;
    }
    // Only lock values 0 and 3 let the early call through; under any other value the press on the
    // hint does nothing.
    if (mHud->tutorialLock != 0 && mHud->tutorialLock != 3) {
        return;
    }
    callWavesEarly(point.x, point.y);
}

// Returns true whenever a menu is open, hit or miss, and leaves it to the handler to decide what a
// miss means. Tier and tower menus share the default branch.
bool TDMap::pressContextMenu(const math::Point2& point) {
    if (mContextMenu == nullptr) {
        return false;
    }
    const int id = mContextMenu->hitTest(point.x, point.y);
    switch (mContextMenu->kind) {
        case TDContextMenu::kBuildMenu:
            pressBuildItem(id);
            break;
        case TDContextMenu::kBuySpotMenu:
            pressBuySpotItem(id);
            break;
        default:
            pressTowerItem(id);
            break;
    }
    return true;
}

// A build that cannot be paid leaves the menu open (or the gem offer takes over).
void TDMap::pressBuildItem(int id) {
    TDContextMenu& menu = *mContextMenu;
    if (id < 1 || menu.spot == nullptr) {
        menu.close();
        return;
    }
    // The registry's record: the item's copy carries the upgrades the build applies itself.
    const TDUnitProto* record = mUnitDb->find(id);
    // buildTower keeps this record's address while a gem offer is pending, so it has to outlive
    // the menu, which an item's own copy need not do.
    if (record != nullptr && buildTower(*record, *menu.spot) != nullptr) {
        TDTutorial::instance()->onEvent(u"tower_built");
        menu.close();
    }
}

void TDMap::pressBuySpotItem(int id) {
    TDContextMenu& menu = *mContextMenu;
    TDBuildSpot* spot = menu.spot;
    // Both prices are checked before either is spent, so a spot is never half paid. Having exactly
    // the price is enough; too little of either just closes the menu.
    if (id >= 1 && spot != nullptr && mPurse->coins >= spot->costGold && mPurse->crystals >= spot->costReal) {
        TDTutorial::instance()->onEvent(u"buildspot_bought");
        mPurse->spendCoins(spot->costGold);
        mPurse->spendCrystals(spot->costReal);
        spot->open = true;
        spot->owned = true;
        // The profile stores a spot by its position in the level's list, so the third spot is
        // saved as #2 for this episode and level.
        const auto& spots = buildSpots();
        for (size_t i = 0; i < spots.size(); ++i) {
            if (spots[i].get() == spot) {
                mProfile->addOwnedSpot(base::FormatString(u"#%d", static_cast<int>(i)), mEpisode, mLevel);
            }
        }
        vx::SoundTags::instance()->play(u"buySpot");
    }
    menu.close();
}

// An upgrade or tier step that cannot be paid leaves the menu open; the gem offer replaces it.
void TDMap::pressTowerItem(int id) {
    TDContextMenu& menu = *mContextMenu;
    TDTower* tower = menu.tower;
    if (tower == nullptr || id < 0) {
        menu.close();
        return;
    }
    if (id == 0) {
        sellTower(*tower);
        menu.close();
        return;
    }
    // Neither purchase call reports its outcome here, so success is read from the change in level
    // or tier steps.
    const int levelBefore = tower->levelid;
    const int stepsBefore = tower->tierSteps;
    // The same test as in fillTowerMenu, and the two must agree: while tier steps remain, any id
    // above 0 buys the next step; afterwards the id is the level to upgrade to.
    if (tower->tierSteps < tower->baseRecord->tierUpdates) {
        tower->buyTier();
    } else {
        // The bought tier steps are reset by the upgrade itself, only once it is paid.
        tower->upgrade(id, menu.itemPrice(id));
    }
    // A gem offer changes the screen state, which closes the menu although nothing has been bought
    // yet.
    if (tower->levelid != levelBefore || tower->tierSteps != stepsBefore || mScreenState != kPlaying) {
        menu.close();
    }
}

// Where towers overlap, the one earlier in the list wins, which is the one built first.
TDTower* TDMap::towerAt(float x, float y) const {
    for (const auto& tower : mTowers) {
        if (within(tower->x, tower->y, x, y, kTowerPickDistance) || spriteContains(*tower, x, y)) {
            return tower.get();
        }
    }
    return nullptr;
}

// Spots with a tower on them are skipped, so a click there falls through to the tower itself.
TDBuildSpot* TDMap::spotAt(float x, float y) const {
    for (const auto& spot : buildSpots()) {
        if (towerOnSpot(*spot) == nullptr && within(spot->x, spot->y, x, y, kSpotPickDistance)) {
            return spot.get();
        }
    }
    return nullptr;
}

bool TDMap::clickLevelPoint(float x, float y) {
    // Spots go first so that a free spot hidden behind a tall tower's picture can still be
    // clicked.
    if (TDBuildSpot* spot = spotAt(x, y)) {
        return clickSpot(*spot);
    }
    if (TDTower* tower = towerAt(x, y)) {
        return clickTower(*tower);
    }
    return false;
}

// A second click on the spot closes its menu; a click on another spot only closes the open menu.
bool TDMap::clickSpot(TDBuildSpot& spot) {
    if (mContextMenu != nullptr) {
        // A tower's menu also carries its spot, so the spot alone would not tell the two kinds of
        // menu apart.
        if (mContextMenu->tower == nullptr && mContextMenu->spot == &spot) {
            mContextMenu->close();
        } else {
            mContextMenu.reset();
        }
        return true;
    }
    // -1 leaves the choice free. Otherwise only the spot at that index opens a menu, and clicks on
    // others are swallowed; an index outside the list allows no spot at all.
    if (mTutorialSpot != -1) {
        const auto& spots = buildSpots();
        const bool allowed = static_cast<size_t>(mTutorialSpot) < spots.size() &&
                             spots[static_cast<size_t>(mTutorialSpot)].get() == &spot;
        if (!allowed) {
            return true;
        }
    }
    TDContextMenu& menu = openContextMenu(spot.x, spot.y);
    if (spot.open) {
        fillBuildMenu(menu, spot);
    } else {
        menu.openBuySpot(spot);
    }
    return true;
}

// A click on the menu's own tower closes the menu; with another menu open, the click only drops
// that one. True is returned in the second case alone.
bool TDMap::clickTower(TDTower& tower) {
    if (mContextMenu != nullptr) {
        if (mContextMenu->tower == &tower) {
            mContextMenu->close();
            return false;
        }
        mContextMenu.reset();
        return true;
    }
    fillTowerMenu(openContextMenu(tower.x, tower.y), tower);
    // The exact comparison works because placeTower copies the spot's coordinates unchanged. If
    // that spot is moved in the level, the tutorial event no longer fires.
    if (tower.x == 896.0f && tower.y == 563.0f) {
        TDTutorial::instance()->onEvent(u"tower_select_3");
    }
    return false;
}

// Replaces any menu still open. The returned reference is good only until mContextMenu is reset or
// replaced.
TDContextMenu& TDMap::openContextMenu(float x, float y) {
    mContextMenu = std::make_unique<TDContextMenu>(*mUiSprites, *mPurse);
    mContextMenu->centerX = x;
    mContextMenu->centerY = y;
    return *mContextMenu;
}

// Prices come from the upgraded copy, as in buildTower, so the menu shows what will be charged.
// Locked types leave no gap, as the order grows only with added items.
void TDMap::fillBuildMenu(TDContextMenu& menu, TDBuildSpot& spot) {
    menu.kind = TDContextMenu::kBuildMenu;
    menu.spot = &spot;
    int order = 0;
    for (const auto& type : mUnitDb->towers()) {
        if (!isUnlockedInLevel(type->id)) {
            continue;
        }
        std::unique_ptr<TDUnitProto> copy = makeUpgradedProto(type->id);
        if (copy == nullptr) {
            continue;
        }
        TDContextMenuItem& item = menu.addItem(order++, type->id);
        // The price is read before the move, which leaves the copy empty.
        item.price = copy->cost;
        item.record = std::move(copy);
    }
}

void TDMap::fillTowerMenu(TDContextMenu& menu, TDTower& tower) {
    menu.tower = &tower;
    menu.spot = tower.spot;
    mHud->updateCoinsText();
    const TDUnitProto& base = *tower.baseRecord;
    if (tower.tierSteps < base.tierUpdates) {
        menu.kind = TDContextMenu::kTierMenu;
        std::unique_ptr<TDUnitProto> copy = makeUpgradedProto(tower.currentRecord().id);
        if (copy != nullptr) {
            // The id has to be above 0, because pressTowerItem sells the tower on 0 and closes the
            // menu below it.
            TDContextMenuItem& item = menu.addItem(1, 1);
            item.price = copy->tierCost;
            item.record = std::move(copy);
        }
        return;
    }
    menu.kind = TDContextMenu::kTowerMenu;
    menu.addItem(0, 0);
    // Every level of the line with its upgrades applied, so that the levels on the way are priced alike.
    std::vector<std::unique_ptr<TDUnitProto>> line;
    for (const auto& tier : base.tiers) {
        if (std::unique_ptr<TDUnitProto> copy = makeUpgradedProto(tier->id)) {
            line.push_back(std::move(copy));
        }
    }
    // -1 marks levels that are not offered, since 0 is a valid price. Prices are worked out in a
    // pass of their own because cumulativeCost reads the whole line, and the next loop moves
    // records out of it. For a tower at level 1 in a line of 1, 2 and 3 with 3 locked, only level
    // 2 gets a price and an item.
    std::vector<float> prices(line.size(), -1.0f);
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i]->levelid > tower.levelid && isUnlockedInLevel(line[i]->id)) {
            prices[i] = cumulativeCost(tower.levelid, line, *line[i]);
        }
    }
    // Order 0 is held by the sell item added above.
    int order = 1;
    for (size_t i = 0; i < line.size(); ++i) {
        if (prices[i] >= 0.0f) {
            TDContextMenuItem& item = menu.addItem(order++, line[i]->levelid);
            item.price = prices[i];
            item.record = std::move(line[i]);
        }
    }
}
