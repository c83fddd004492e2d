// The level controller's play operations: building and selling towers with the purse and the gem
// offer, winning and losing with the result stored in the profile, and the episode table.
#include "td/TDMap.h"

#include "Core/Base/Format.h"
#include "Core/Base/Log.h"
#include "td/data/TDBuildSpot.h"
#include "td/data/TDDataSheets.h"
#include "td/data/TDUnitDB.h"
#include "td/data/TDXml.h"
#include "td/hud/BoardFonts.h"
#include "td/hud/HUD.h"
#include "td/hud/TDContextMenu.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/sim/TDBullet.h"
#include "td/sim/TDCrystallSpecial.h"
#include "td/sim/TDEnemy.h"
#include "td/sim/TDModifier.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDTower.h"
#include "td/sim/TDWaveManager.h"
#include "td/SoundTags.h"
#include "td/sprites/TDResources.h"
#include "ui/HUDIngameMenu.h"
#include "ui/HUDLevelName.h"
#include "ui/HUDLevelResultWindow.h"
#include "ui/TDTutorial.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// Used both to size an offer in gems and to turn the spent gems into gold, so the two cannot drift
// apart.
constexpr float kGoldPerGem = 50.0f;

// Rounds up to whole gems: 50 gold takes 1 gem, 51 takes 2.
int gemsFor(float price) {
    return static_cast<int>(std::ceil(price / kGoldPerGem));
}

}  // namespace

// The tower list is the only record of which spots are taken, so removing a tower frees its spot
// at once.
TDTower* TDMap::towerOnSpot(const TDBuildSpot& spot) const {
    for (const auto& tower : mTowers) {
        if (tower->spot == &spot) {
            return tower.get();
        }
    }
    return nullptr;
}

// Null means that nothing was built yet: the spot or the type was refused, the gold fell short, or
// a gem offer was opened that may call this method again once confirmed.
TDTower* TDMap::buildTower(const TDUnitProto& record, TDBuildSpot& spot) {
    // A spot takes one tower, and only once it is free (bought or free of charge).
    if (!spot.open || towerOnSpot(spot) != nullptr) {
        return nullptr;
    }
    const std::unique_ptr<TDUnitProto> copy = makeUpgradedProto(record.id);
    if (copy == nullptr) {
        return nullptr;
    }
    // The upgraded copy serves only for the price; the tower itself is set up from the plain
    // record.
    const float price = copy->cost;
    if (price > static_cast<float>(mPurse->coins)) {
        // The offer covers the full price, not just the gold lacking. For a price of 120 with 100
        // gold it takes 3 gems, which bring 150, so the second call of buildTower is sure to find
        // enough gold and cannot open another offer.
        if (mPurse->crystals >= gemsFor(price)) {
            // confirmGemOffer looks at the upgrade target first, so one left over from before
            // would turn this build into an upgrade.
            mPendingUpgradeTower = nullptr;
            mPendingBuildProto = &record;
            mPendingBuildSpot = &spot;
            mPendingBuildMissing = price;
            openGemOffer(price);
        }
        return nullptr;
    }
    return placeTower(record, spot, price);
}

// Unlike buildTower it does not ask whether the spot is open, and it never leads to a gem offer.
TDTower* TDMap::buildPrebuiltTower(const TDUnitProto& record, TDBuildSpot& spot) {
    if (towerOnSpot(spot) != nullptr) {
        return nullptr;
    }
    const std::unique_ptr<TDUnitProto> copy = makeUpgradedProto(record.id);
    if (copy == nullptr) {
        return nullptr;
    }
    // The level pays the record's price: only what the player's upgrades change is theirs, and no more
    // than the gold there is. The spot keeps its own price for after the tower is sold.
    mPurse->addCoins(truncToInt(record.cost));
    // With 50 gold, a record cost of 100 and an upgraded cost of 80, the purse goes to 150 and
    // then to 70. With no gold and an upgraded cost of 120, only the 100 just added is taken.
    return placeTower(record, spot, std::min(copy->cost, static_cast<float>(mPurse->coins)));
}

// Checks nothing itself: callers have made sure that the spot is free and that the purse covers
// the price.
TDTower* TDMap::placeTower(const TDUnitProto& record, TDBuildSpot& spot, float price) {
    mPurse->spendCoins(truncToInt(price));
    auto tower = std::make_unique<TDTower>(*this);
    tower->init(record);
    tower->setSpot(&spot);
    tower->x = tower->drawX = spot.x;
    tower->y = tower->drawY = spot.y;
    // The plain pointer is taken before the move empties the local one. It stays good as the list
    // grows, because the list moves only the owning pointers and not the towers.
    TDTower* built = tower.get();
    mTowers.push_back(std::move(tower));
    vx::SoundTags::instance()->play(u"buildTower");
    startParticleEffect("build", built->x, built->y);
    return built;
}

// The counterpart of the offer in buildTower: it clears the build target, so that only one
// purchase is pending at a time.
void TDMap::offerGemsForUpgrade(TDTower& tower, int levelid, float price) {
    mPendingBuildProto = nullptr;
    mPendingBuildSpot = nullptr;
    mPendingUpgradeTower = &tower;
    mPendingUpgradeKind = levelid;
    mPendingUpgradePrice = price;
    openGemOffer(price);
}

void TDMap::openGemOffer(float price) {
    // The speed is set before updateSpeedButtons, which picks the lit button from it.
    mSpeed = 0.0f;
    LocalStrings& strings = *LocalStrings::instance();
    mHud->showModalDialog(strings.get(u"convertCristallToMoneyDialogTitle"),
                          base::FormatString(strings.get(u"convertCristallToMoneyDialogText"), gemsFor(price)),
                          kPlaying);
    // This state is what lets confirmGemOffer and cancelGemOffer act, and what tells
    // pressTowerItem to close its menu.
    mScreenState = kGemOffer;
    updateSpeedButtons();
}

void TDMap::confirmGemOffer() {
    // Ignores an answer that comes when no offer is open, such as a second confirmation, which
    // would otherwise spend gems again.
    if (mScreenState != kGemOffer) {
        return;
    }
    const float price = mPendingUpgradeTower != nullptr ? mPendingUpgradePrice : mPendingBuildMissing;
    const int gems = gemsFor(price);
    // The gold comes only with gems actually spent.
    if (mPurse->spendCrystals(gems)) {
        // For a price of 120, 3 gems become 150 gold; the purchase then takes its price and the
        // rest stays in the purse.
        mPurse->addCoins(gems * static_cast<int>(kGoldPerGem));
        if (mPendingUpgradeTower != nullptr) {
            mPendingUpgradeTower->upgrade(mPendingUpgradeKind, mPendingUpgradePrice);
        } else if (mPendingBuildProto != nullptr && mPendingBuildSpot != nullptr) {
            buildTower(*mPendingBuildProto, *mPendingBuildSpot);
        }
    }
    // Comes after the purchase because it clears the pending pointers the purchase reads. It also
    // runs when the gems could not be spent.
    closeGemOffer();
}

void TDMap::cancelGemOffer() {
    // Without this check a stray cancel would overwrite whatever state the game is in.
    if (mScreenState == kGemOffer) {
        closeGemOffer();
    }
}

// Drops the pending pointers, so that none of them outlives its tower or spot and reaches a later
// offer.
void TDMap::closeGemOffer() {
    mPendingUpgradeTower = nullptr;
    mPendingBuildProto = nullptr;
    mPendingBuildSpot = nullptr;
    mScreenState = 0;
}

// Adds the cost of the direct parent record, if there is one, and rounds the refund down. With a
// factor of 0.5, costs of 150 and 100 give 125, while a single cost of 75 gives 37.
int TDMap::sellValue(const TDTower& tower) const {
    const TDUnitProto& record = tower.currentRecord();
    int value = truncToInt(record.cost);
    if (record.parent != 0) {
        if (const TDUnitProto* parent = mUnitDb->find(record.parent)) {
            value += truncToInt(parent->cost);
        }
    }
    return static_cast<int>(std::floor(static_cast<float>(value) * mSellFactor));
}

// The tower is destroyed by the last call, so its value, target and position have to be read
// before that, and the caller must not touch it afterwards.
void TDMap::sellTower(TDTower& tower) {
    mPurse->addCoins(sellValue(tower));
    // A beamed enemy walks on: the tower's hold on it goes with the tower.
    if (TDEnemy* held = tower.target) {
        held->removeModifiersFrom(&tower);
        // Only the beam's own state is undone; an enemy in any other state keeps it.
        if (held->state == TDEnemy::kBeamHeld) {
            held->state = TDEnemy::kWalking;
        }
    }
    tower.stopBeam();
    startParticleEffect("build", tower.x, tower.y);
    vx::SoundTags::instance()->play(u"sellTower");
    removeTower(tower);
}

// Everything here that points at the tower lets go before the tower is destroyed. Any new holder
// of tower pointers has to be released here too, or it would be left dangling.
void TDMap::removeTower(TDTower& tower) {
    mBullets->removeForTower(tower);
    for (const auto& modifier : mMapModifiers) {
        modifier->onObjectRemoved(tower);
    }
    if (mPendingUpgradeTower == &tower) {
        mPendingUpgradeTower = nullptr;
    }
    // An open menu of the tower closes without it.
    if (mContextMenu != nullptr && mContextMenu->tower == &tower) {
        mContextMenu->tower = nullptr;
    }
    // Destroys the tower, so the reference passed in is dead from here on.
    std::erase_if(mTowers, [&tower](const std::unique_ptr<TDTower>& t) { return t.get() == &tower; });
}

// Scans again on each call instead of reading a stored flag, so the answer fits the moment but is
// not free.
bool TDMap::isTowerBlocked(const TDTower& tower) const {
    return tower.scanEnemies(nullptr, nullptr, 0.0f).blocked;
}

bool TDMap::isTowerDebuffed(const TDTower& tower) const {
    return tower.scanEnemies(nullptr, nullptr, 0.0f).debuffed;
}

void TDMap::levelWon() {
    endLevel(true);
}

void TDMap::levelLost() {
    endLevel(false);
}

void TDMap::endLevel(bool won) {
    mSpeed = 0.0f;
    updateSpeedButtons();
    mShopReturnAction = won ? 2 : 1;
    // Has to come before the result window is filled, which shows the purse's crystals for the
    // level.
    collectLyingGems();
    mScreenState = won ? kWon : kLost;
    vx::playMusic({});
    vx::SoundTags::instance()->play(won ? u"winSound" : u"loseSound");
    // A step left on screen would stay drawn over the result and every menu after it.
    TDTutorial::instance()->hideStep();
    auto window = std::make_unique<HUDLevelResultWindow>(*this);
    // Taken before the move, as the HUD owns the window from then on.
    HUDLevelResultWindow& result = *window;
    mHud->pushWindow(std::move(window));
    // The window's layout holds the layers of both outcomes, so each list takes away what does not
    // belong to its own.
    static const std::vector<const char16_t*> kHiddenWhenWon = {u"back_lose", u"diffictly_lose", u"defeat_label",
                                                                u"victory_label"};
    static const std::vector<const char16_t*> kHiddenWhenLost = {
        u"back_win", u"diffictly", u"victory_label", u"defeat_label", u"star0", u"star1", u"star2"};
    const std::vector<const char16_t*>& hidden = won ? kHiddenWhenWon : kHiddenWhenLost;
    for (const char16_t* layer : hidden) {
        result.setLayerVisible(layer, false);
    }
    if (!won) {
        result.setLayerVisible(u"diffictly_lose", true);
    }
    LocalStrings& strings = *LocalStrings::instance();
    result.setText(u"levelResult", strings.get(won ? u"game_win" : u"game_lose"));
    result.setFont(board_fonts::get(board_fonts::kMain42_3));
    if (won) {
        // Episode and level count from 0 but are shown from 1: episode 0, level 4 reads 1 - 5.
        result.setText(u"levelName",
                       episodeTitle(mEpisode, mMode) + base::FormatString(u" %d - %d", mEpisode + 1, mLevel + 1));
    }
    static constexpr const char16_t* kModeNames[] = {u"diff_easy", u"diff_normal", u"diff_hard"};
    // A mode outside the table leaves the text as it was instead of reading past the array.
    if (mMode >= 0 && mMode < static_cast<int>(std::size(kModeNames))) {
        result.setText(u"gameName", strings.get(kModeNames[mMode]));
    }
    result.setText(u"killScore", strings.get(u"game_kill_score") + u"0");
    result.setText(u"goldBonus", won ? strings.get(u"game_combo_bonus") + u"0" : base::WString{});
    result.setText(u"lifeBonus", strings.get(u"game_life_bonus") + u"0");
    result.setText(u"totalScore", strings.get(u"game_total_score") + u"0");
    result.setText(u"gems", strings.get(u"gems") + base::FormatString(u": %d", mPurse->levelCrystals));
}

// Gems still dropping or lying count for the player when the level ends; those flying to the counter
// were counted already.
void TDMap::collectLyingGems() {
    int gems = 0;
    // The counting inside the condition is sound because erase_if tests each element exactly once.
    // Of five specials with two already collected, three are removed and counted and two stay in
    // flight.
    std::erase_if(mSpecials, [&gems](const std::unique_ptr<TDTowerSpecial>& special) {
        if (special->state == TDTowerSpecial::kCollected) {
            return false;
        }
        ++gems;
        return true;
    });
    if (gems > 0) {
        mPurse->addCrystals(gems);
    }
}

// A signed offset around zero rather than a multiplier: mode 0 lowers, mode 2 raises, and other
// modes change nothing.
float TDMap::difficultyFactor() const {
    switch (mMode) {
        case 0:
            return -0.1f;
        case 2:
            return 0.1f;
        default:
            return 0.0f;
    }
}

int TDMap::getEpisodeCount() const {
    return static_cast<int>(mEpisodes.size());
}

// -1 marks an unknown episode, which differs from a known one with 0 levels.
int TDMap::getLevelCount(int episode) const {
    const auto it = mEpisodes.find(episode);
    return it != mEpisodes.end() ? it->second.levelCount : -1;
}

int TDMap::getHardcoreLevelCount(int episode) const {
    const auto it = mEpisodes.find(episode);
    return it != mEpisodes.end() ? it->second.hardcoreLevelCount : -1;
}

int TDMap::getStarsToUnlock(int episode) const {
    const auto it = mEpisodes.find(episode);
    return it != mEpisodes.end() ? it->second.starsToUnlock : -1;
}

// Counts up from episode 0 and stops at the first missing number, so episode numbers must have no
// gaps: with 0, 1 and 3, the last is left out. An episode without normal levels adds nothing, not
// even its hardcore ones.
int TDMap::getTotalLevelCount() const {
    int total = 0;
    for (int episode = 0;; ++episode) {
        const auto it = mEpisodes.find(episode);
        if (it == mEpisodes.end()) {
            return total;
        }
        if (it->second.levelCount > 0) {
            total += it->second.levelCount + it->second.hardcoreLevelCount;
        }
    }
}

// An unknown episode or one without levels stays locked however many stars there are.
bool TDMap::isEpisodeUnlocked(int episode) const {
    const auto it = mEpisodes.find(episode);
    return it != mEpisodes.end() && it->second.levelCount > 0 &&
           mProfile->countStars(-1) >= it->second.starsToUnlock;
}

// Asks for three stars on each normal level of the episode: 15 levels need 45.
bool TDMap::isHardcoreUnlocked(int episode) const {
    return mProfile->countStars(episode) >= 3 * getLevelCount(episode);
}

void TDMap::showPauseMenu() {
    mSpeed = 0.0f;
    updateSpeedButtons();
    mScreenState = kPaused;
    TDTutorial::instance()->suspend();
    mHud->pushWindow(std::make_unique<HUDIngameMenu>());
}

void TDMap::pauseIfPlaying() {
    // Keeps the pause menu from opening over a gem offer, a result or another pause menu.
    if (mScreenState == kPlaying) {
        showPauseMenu();
    }
}

void TDMap::loadDataSheets() {
    // The document is local, and its elements die with it on return, so nothing loaded here may
    // hold on to one.
    tinyxml2::XMLDocument doc;
    buildDataSheetsDocument(doc);
    const tinyxml2::XMLElement* data = doc.RootElement();
    // A reload refills the same database object, so pointers to the database stay good; records
    // looked up earlier should not be kept across it.
    if (mUnitDb != nullptr) {
        mUnitDb->clear();
        mUnitDb->loadAll(data);
    } else {
        mUnitDb = std::make_unique<TDUnitDB>(data, [](const tinyxml2::XMLElement& element) {
            return TDResources::instance()->getGroupForNode(element);
        });
    }
    loadSetupSheet(mEpisodes);
    mSellFactor = 0.5f;
}

namespace {

// A button missing from the layout is passed over.
void setButtonVisible(HUD& hud, const base::WString& name, bool visible) {
    if (TDButtonFrame* button = hud.findButton(name)) {
        button->visible = visible;
    }
}

}  // namespace

void TDMap::findSpeedButtons() {
    for (const char16_t* name : {u"speed_btn_ac", u"pause_btn_ac", u"play_btn_ac", u"options_btn_ac"}) {
        if (mHud->findButton(name) == nullptr) {
            QV_LOG(u"hud: no button '%s' in the HUD layout\n", base::WString(name));
        }
    }
    setButtonVisible(*mHud, u"pause_btn_ac", false);
    setButtonVisible(*mHud, u"options_btn_ac", false);
}

// Each speed shows the lit twin of its button over the plain one, and the button's effect on it.
void TDMap::updateSpeedButtons() {
    const struct {
        const char16_t* plain;
        const char16_t* lit;
        float speed;
    } pairs[] = {{u"pause_btn", u"pause_btn_ac", 0.0f},
                 {u"play_btn", u"play_btn_ac", 1.0f},
                 {u"speed_btn", u"speed_btn_ac", 2.0f}};
    float effectX = 0.0f;
    float effectY = 0.0f;
    for (const auto& pair : pairs) {
        // The exact comparison needs mSpeed to be 0, 1 or 2 precisely. At any other speed no lit
        // button shows and the effect goes to 0, 0.
        setButtonVisible(*mHud, pair.lit, mSpeed == pair.speed);
        setButtonVisible(*mHud, pair.plain, mSpeed != pair.speed);
        const TDButtonFrame* lit = mHud->findButton(pair.lit);
        if (mSpeed == pair.speed && lit != nullptr) {
            effectX = lit->centerX();
            effectY = lit->centerY();
        }
    }
    setButtonVisible(*mHud, u"options_btn_ac", false);
    if (mCursorEffectButton != nullptr) {
        mCursorEffectButton->setPosition(effectX, effectY);
    }
}
