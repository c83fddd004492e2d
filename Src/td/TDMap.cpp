/*
 * Runs the game's levels: it builds the long-lived services, loads a level, steps it each frame
 * and takes it down again. startLevel picks the document, restartLevel clears the old objects and
 * rereads the data sheets, and loadLevel fills in spots, towers, art, routes and waves. Each
 * frame, update moves the interface by real time and, during play, passes scaled time to
 * updateLevel. The level's objects hold plain pointers to one another, so clearing order matters
 * and each removal first tells those that may point at the object.
 */
#include "td/TDMap.h"

#include "Core/Base/Format.h"
#include "Core/Base/Log.h"
#include "Core/Render/RenderTarget.h"
#include "td/data/TDRoutes.h"
#include "td/data/TDUnitDB.h"
#include "td/data/TDUnlocks.h"
#include "td/data/TDXml.h"
#include "td/hud/FloatingTextManager.h"
#include "td/hud/HUD.h"
#include "td/hud/TDContextMenu.h"
#include "td/hud/TDUiSprites.h"
#include "td/PlayerProfile.h"
#include "td/sim/TDAmbientEffect.h"
#include "td/sim/TDBullet.h"
#include "td/sim/TDCrystallSpecial.h"
#include "td/sim/TDEnemy.h"
#include "td/sim/TDParticle.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDTower.h"
#include "td/sim/TDWaveHints.h"
#include "td/sim/TDWaveManager.h"
#include "td/SoundTags.h"
#include "td/sprites/TDAnimation.h"
#include "td/sprites/TDLevelArt.h"
#include "td/sprites/TDResources.h"
#include "td/TDMapContext.h"
#include "ui/TDTutorial.h"

#include <algorithm>

namespace {

constexpr float kNormalHealth = 25.0f;
// A gem left lying is collected by itself once its own clock (1.5 times the game's) passes this.
constexpr float kAutoCollectTime = 5.0f;
constexpr float kSpecialsTimeScale = 1.5f;

template <class List>
void updateAndDeleteFinished(List& list, float dt) {
    // Deletion waits until the whole list is updated, so the loop's iterators stay valid.
    for (auto& effect : list) {
        effect->update(dt);
    }
    std::erase_if(list, [](const auto& effect) { return effect->hasEnded(); });
}

}  // namespace

// The purse's changes reach the HUD texts and the profile's gem total.
class TDMap::PurseListener : public TDPurseListener {
public:
    explicit PurseListener(TDMap& map) : mMap(map) {}
    void onCoinsChanged() override { mMap.mHud->updateCoinsText(); }
    void onCrystalsChanged(int gems) override {
        mMap.mHud->updateCrystalsText();
        // The constructor makes the purse and this listener before the profile, so there may be no
        // profile yet.
        if (mMap.mProfile != nullptr) {
            mMap.mProfile->setGems(gems);
        }
    }

private:
    TDMap& mMap;
};

// Each answer is read from the map at the time of the call. The constructor makes this object
// first, with only a reference to the map, so a question works only once the member behind it
// exists.
class TDMap::Context : public TDMapContext {
public:
    explicit Context(TDMap& map) : mMap(map) {}

    int getMode() const override { return mMap.mMode; }
    int getEpisode() const override { return mMap.mEpisode; }
    int getLevel() const override { return mMap.mLevel; }
    int getEpisodeCount() const override { return mMap.getEpisodeCount(); }
    int getLevelCount(int episode) const override { return mMap.getLevelCount(episode); }
    int getHardcoreLevelCount(int episode) const override { return mMap.getHardcoreLevelCount(episode); }
    bool isEpisodeUnlocked(int episode) const override { return mMap.isEpisodeUnlocked(episode); }

    std::vector<int> getUpgradeIds() const override {
        std::vector<int> ids;
        for (const auto& upgrade : mMap.mUpgrades->upgrades()) {
            ids.push_back(upgrade->id);
        }
        return ids;
    }
    int getUpgradeStepCount(int id) const override {
        for (const auto& upgrade : mMap.mUpgrades->upgrades()) {
            if (upgrade->id == id) {
                return static_cast<int>(upgrade->steps.size());
            }
        }
        // An unknown id gives -1, which differs from the 0 of an upgrade without steps.
        return -1;
    }

    PlayerProfile* getProfile() override { return mMap.mProfile.get(); }
    void onProfileSelected() override {
        mMap.mMode = mMap.mProfile->getMode();
        // The gem count is assigned directly rather than added through the purse, so the HUD text
        // is refreshed by hand.
        mMap.mPurse->crystals = mMap.mProfile->getGems();
        mMap.mHud->updateCrystalsText();
    }

private:
    TDMap& mMap;
};

TDEmitterHandle& startEffect(std::vector<std::unique_ptr<TDEmitterHandle>>& list, const std::string& name, float x,
                             float y, bool loop) {
    auto effect = std::make_unique<TDEmitterHandle>(name);
    effect->setPosition(x, y);
    effect->setLoop(loop);
    effect->start();
    list.push_back(std::move(effect));
    // The reference is to the heap object, not to the list's slot, so it survives growth of the
    // list and ends with the effect's deletion.
    return *list.back();
}

void removeEffect(std::vector<std::unique_ptr<TDEmitterHandle>>& list, const TDEmitterHandle* effect) {
    std::erase_if(list, [effect](const std::unique_ptr<TDEmitterHandle>& e) { return e.get() == effect; });
}

// The order of these steps carries dependencies: the unlocks and the profile take the context, the
// purse takes its listener, and the mode and gems can be read only once the profile exists.
TDMap::TDMap(file::Profiles* profiles) : mContext(std::make_unique<Context>(*this)) {
    mUpgrades = std::make_unique<TDUpgrades>(u"td/upgrades.xml");
    mPathCache = std::make_unique<TDPathCache>();
    TDResources::instance()->loadSpriteRoots();
    mRunning = true;
    mUnlocks = std::make_unique<TDUnlocks>(mContext.get());
    mSpotAnimation = std::make_unique<TDAnimation>(u"td/enemy_spot", "");
    vx::SoundTags::instance()->loadSheet(vx::SoundTags::kSheetPath);
    mPurseListener = std::make_unique<PurseListener>(*this);
    mPurse = std::make_unique<TDPlayerStats>(mPurseListener.get());
    mHud = std::make_unique<HUD>(*this);
    loadUiSprites();
    mWaves = std::make_unique<TDWaveManager>(*this);
    mBullets = std::make_unique<TDBulletList>(*this);
    // The episode table answers the profile's questions about the campaign.
    loadDataSheets();
    mProfile = std::make_unique<PlayerProfile>(mContext.get(), profiles);
    vx::SoundTags::instance()->setProfile(mProfile.get());
    mMode = mProfile->getMode();
    mPurse->crystals = mProfile->getGems();
    mSpells = loadSpellsSheet(mUnitDb.get());
    findSpeedButtons();
    mCursorEffect = std::make_unique<TDEmitterHandle>("active");
    mCursorEffect->start();
    mCursorEffectButton = std::make_unique<TDEmitterHandle>("active_btn");
    mCursorEffectButton->start();
    updateSpeedButtons();
}

TDMapContext& TDMap::context() {
    return *mContext;
}

const TDBoughtSteps& TDMap::boughtSteps() const {
    // The key holds what the answer depends on. A purchase shows as a new revision, so calls made
    // every frame normally return the stored steps without asking the profile about each upgrade.
    const BoughtStepsSource source{mProfile.get(), mUpgrades.get(),
                                   mProfile != nullptr ? mProfile->upgradesRevision() : -1, mMode};
    if (source == mBoughtStepsSource) {
        return mBoughtSteps;
    }
    mBoughtStepsSource = source;
    mBoughtSteps.clear();
    if (mProfile == nullptr) {
        return mBoughtSteps;
    }
    for (const auto& upgrade : mUpgrades->upgrades()) {
        const int step = mProfile->getUpgradeLevel(upgrade->id);
        // Step 0 counts as bought; only a negative level leaves the upgrade out.
        if (step >= 0) {
            mBoughtSteps[upgrade->id] = step;
        }
    }
    return mBoughtSteps;
}

bool TDMap::isUnlockedInLevel(int id) const {
    return mUnlocks != nullptr && mUnlocks->isUnlockedInLevel(id);
}

TDMap::~TDMap() {
    // Effects and towers are pointed at by modifiers and enemies: the level goes first, in order.
    clearLevelObjects();
    mSpecials.clear();
    // The animation keeps a plain pointer to a group held by the resources, so it goes before they
    // are cleared.
    mSpotAnimation.reset();
    TDResources::instance()->clear();
    // The sound tags keep a pointer to the profile. It is withdrawn before the profile is deleted,
    // but only if it is still this map's, so that a profile set by someone else stays.
    if (vx::SoundTags::Exists() && vx::SoundTags::instance()->getProfile() == mProfile.get()) {
        vx::SoundTags::instance()->setProfile(nullptr);
    }
    mProfile.reset();
}

void TDMap::startLevel(int episode, int level, int mode) {
    mEpisode = episode;
    mLevel = level;
    mMode = mode;
    startLevel();
}

void TDMap::startLevel() {
    mLevelPath = levelDocumentPath(mMode, mEpisode, mLevel);
    restartLevel();
    mHud->resetOpenTimer();
    mDropChanceOverride = static_cast<float>(mProfile->getTutorialParam("dropChanceOverride"));
    // Indices count from 0 and event names from 1: episode 0, level 2 sends "level_1_3_start".
    TDTutorial::instance()->onEvent(base::FormatString(u"level_%d_%d_start", mEpisode + 1, mLevel + 1));
}

void TDMap::restartLevel() {
    mHud->resetOpenTimer();
    mViewScale = 1.0f;
    mViewOffset = math::Point2{};
    // The purse is emptied before loadLevel pays in the starting gold, and the bonuses below are
    // worked out before it too, since that gold depends on mStartBudgetBonus.
    mPurse->clearLevel();
    const TDLevelBonus bonus = mUpgrades->applyToLevel(boughtSteps());
    mStartBudgetBonus = bonus.startBudgetBonus;
    mEnemyCostBonus = bonus.enemyCostBonus;
    mHealthBonus = bonus.healthBonus;
    // The level's objects point into the registry: they go before the sheets are read again.
    clearLevelObjects();
    mSpecials.clear();
    loadDataSheets();
    mSpeed = 0.0f;
    // loadLevel deletes the spell buttons, so the pointer to the armed one is dropped first.
    mArmedSpell = nullptr;
    mScreenState = kLoading;
    mHud->resetSpellCooldowns();
    // A health bonus of 5 gives 30 in the normal modes; hardcore ignores the bonus and starts with
    // 1.
    mHealth = mMaxHealth = isHardcore() ? 1.0f : kNormalHealth + static_cast<float>(mHealthBonus);
    mHud->clearWindows();
    if (!loadLevel(mLevelPath)) {
        // A level that cannot be played is not entered (nor won): back to the level choice.
        QV_LOG(u"level %s cannot be played\n", mLevelPath);
        mHud->showLevelSelect();
        updateSpeedButtons();
        return;
    }
    mSpeed = 1.0f;
    mScreenState = kPlaying;
    updateSpeedButtons();
    vx::playMusic(levelMusicPath(mEpisode));
    TDTutorial::instance()->resetForLevel();
    showLevelIntro();
    mHud->updateWavesText();
    mHud->updateCrystalsText();
    mHud->updateCoinsText();
    mHud->updateManaText();
}

void TDMap::showLevelIntro() {
    const std::vector<int> ids = mUnlocks->getNewUnlocks();
    // Three cases: no new items shows the banner, real ids show the message, and a list that
    // begins with -1 shows neither.
    if (ids.empty()) {
        showLevelNameBanner();
    } else if (ids.front() != -1) {
        mHud->showUnlockMessage(ids);
    }
}

base::WString TDMap::routeCachePath() const {
    return ::routeCachePath(mMode, mEpisode, mLevel);
}

bool TDMap::loadLevel(const base::WString& path) {
    mHud->deleteSpellButtons();
    mLevelPath = path;
    // restartLevel has already cleared the level, but this method can also be called by itself.
    // Clearing an empty level again changes nothing.
    clearLevelObjects();
    for (int spellId = 0; spellId < kSpellButtonIds; ++spellId) {
        mHud->addSpellButton(spellId);
    }
    if (mLevelData.load(path, mUnitDb.get()) != QV_OK) {
        return false;
    }
    mPurse->addStartingGold(levelStartingGold(mLevelData.budget(), mStartBudgetBonus));
    mLevelArt = std::make_unique<TDLevelArt>("td/data/" + mLevelData.picturePath());
    for (size_t i = 0; i < mLevelData.spots().size(); ++i) {
        TDBuildSpot* spot = mLevelData.spots()[i].get();
        const int index = static_cast<int>(i);
        // Ownership is stored by the spot's position in the document, the fourth being "#3", so
        // reordering the spots of a level would change which ones a player owns.
        const bool owned = mProfile->isSpotOwned(base::FormatString(u"#%d", index), mEpisode, mLevel);
        spot->owned = owned;
        mLevelArt->addSpot(*spot, index, owned);
        // A tower id of 0 means an empty spot, and an id without a record leaves the spot empty as
        // well.
        const TDUnitProto* record = spot->towerId != 0 ? mUnitDb->findTower(spot->towerId) : nullptr;
        if (record != nullptr) {
            buildPrebuiltTower(*record, *spot);
        }
    }
    // Sorted once, after the loop has added every spot marker.
    mLevelArt->sortDrawList();
    createAmbientEffects(mLevelArt->ambientPoints());
    mScreenState = kPlaying;
    renderRoadLayer();
    buildRoutes();
    mWaves->load(mLevelData.takeWaves(), mLevelData.wavesTimeout());
    return true;
}

// The leading colons in the call are needed: without them the name would find this method, which
// takes no arguments.
void TDMap::buildRoutes() {
    ::buildRoutes(mLevelData, *mPathCache, routeCachePath());
}

const TDSampleList* TDMap::samplesOf(const TDLink& link, int lane) {
    return ensureSamples(mLevelData, *mPathCache, link, lane);
}

std::unique_ptr<TDUnitProto> TDMap::makeUpgradedProto(int id) const {
    return mUnitDb->makeUpgradedProto(id, *mUpgrades, boughtSteps(),
                                      [this](int item) { return isUnlockedInLevel(item); });
}

void TDMap::startParticleEffect(const std::string& name, float x, float y) {
    startEffect(mParticleEffects, name, x, y, false);
}

// Pointers that own nothing are dropped first, then the objects, with those that refer to others
// going before what they refer to. The dropped gems in mSpecials are not touched here;
// restartLevel and the destructor clear them separately.
void TDMap::clearLevelObjects() {
    mContextMenu.reset();
    mHoverTarget = nullptr;
    mPendingUpgradeTower = nullptr;
    mPendingBuildSpot = nullptr;
    mPendingBuildProto = nullptr;
    // Map modifiers touch towers and effects as they go; enemies' modifiers touch effects.
    mMapModifiers.clear();
    mWaves->clear();
    mBullets->clear();
    mTowers.clear();
    mWaveHints->clear();
    mAmbientEffects.clear();
    mDecals.clear();
    mSpriteEffects.clear();
    mEmitterEffects.clear();
    mParticles.clear();
    mPathCache->clear();
    // The art points at the level's spots.
    mLevelArt.reset();
    mLevelData.clear();
}

// Called while the enemy still exists, since its position and entry are read here. Any new kind of
// object that keeps an enemy pointer has to be told here as well, or the pointer would outlive the
// enemy.
void TDMap::onEnemyRemoved(TDEnemy& enemy) {
    if (mHoverTarget == &enemy) {
        mHoverTarget = nullptr;
    }
    mBullets->forgetEnemy(&enemy);
    for (const auto& tower : mTowers) {
        tower->onEnemyRemoved(&enemy);
    }
    for (const auto& particle : mParticles) {
        particle->forgetEnemy(&enemy);
    }
    for (const auto& sprite : mDecals) {
        if (sprite->follow == &enemy) {
            // The decal is not deleted with its enemy: it stops following and finishes at the
            // enemy's last position.
            sprite->follow = nullptr;
            sprite->x = enemy.x;
            sprite->y = enemy.y;
        }
    }
    if (enemy.entry.wave != nullptr) {
        enemy.entry.wave->onEntryDone(enemy.entry.unitId, enemy.entry.state, enemy.entry);
    }
}

void TDMap::update(float dt) {
    if (!mRunning) {
        return;
    }
    // Two times run side by side: s follows the game speed, dt does not. At speed 2 a frame of
    // 0.02 s moves the level by 0.04 s; at speed 0 the level stands still while the HUD and menus
    // go on.
    const float s = mSpeed * dt;
    mGameTime += s;
    mLastDt = dt;
    mSpotAnimation->advance(dt);
    if (mHoverTarget != nullptr && mHoverTarget->state == TDEnemy::kDying) {
        mHoverTarget = nullptr;
    }
    if (mContextMenu != nullptr) {
        mContextMenu->update(dt);
        // The menu only marks itself closed; it is deleted here, after its own update has
        // returned.
        if (!mContextMenu->open) {
            mContextMenu.reset();
        }
    }
    if (mArmedSpell != nullptr) {
        mCursorEffect->update(dt);
    }
    mCursorEffectButton->update(dt);
    if (!mCursorEffectButton->isPlaying()) {
        mCursorEffectButton->start();
    }
    mHud->update(dt);
    TDTutorial::instance()->update(dt);
    updateAndDeleteFinished(mEmitterEffects, s);
    // These effects take real time, so they keep their pace when the game is sped up or stopped,
    // unlike the emitter effects above.
    updateAndDeleteFinished(mParticleEffects, dt);
    // Outside play an open menu is closed and nothing of the level moves, whatever the speed.
    if (mScreenState != kPlaying) {
        mContextMenu.reset();
        return;
    }
    updateLevel(s, dt);
}

// The order matters: modifiers act before the towers read their effects, towers fire before the enemies
// move, bullets move after the enemies, rewards are paid after the bullets hit.
void TDMap::updateLevel(float s, float dt) {
    updateAmbientEffects(s);
    updateSpecials(s);
    updateSprites(mDecals, s);
    // The purse gets real time, while its neighbours get the scaled time.
    mPurse->update(dt);
    updateParticles(s);
    updateAndDeleteFinished(mSpriteEffects, s);
    mFloatingTexts->update(s);
    updateTowers(s);
    mWaves->updateEnemyModifiers(s);
    mWaves->updateEnemies(s);
    mBullets->update(s);
    // Ended modifiers are removed here, outside the loop in updateTowers that walks the same list.
    std::erase_if(mMapModifiers, [](const std::unique_ptr<TDModifier>& modifier) { return !modifier->active; });
    mWaves->update(s);
    // The slow value lasts one frame. It is cleared last, so whatever this frame's steps wrote
    // stays readable until they are done, and the next frame starts from zero.
    for (const auto& enemy : mWaves->enemies) {
        enemy->slow = 0.0f;
    }
}

void TDMap::updateSpecials(float s) {
    ::updateSpecials(mSpecials, kSpecialsTimeScale * s);
    for (const auto& special : mSpecials) {
        // The gem's clock runs 1.5 times as fast, so 5 s on it are about 3.3 s of game time.
        if (special->state == TDTowerSpecial::kLying && special->time > kAutoCollectTime) {
            collectSpecial(*special);
        }
    }
}

void TDMap::collectSpecial(TDTowerSpecial& special) {
    // The state changes before the gem is paid, and a gem that is no longer lying fails the test
    // in updateSpecials, so waiting longer does not pay it again.
    special.setState(TDTowerSpecial::kCollected);
    mPurse->addCrystals(1);
}

void TDMap::updateParticles(float s) {
    // The index advances only past a living particle. After an erase the next one has moved into
    // the same place. A particle that ends during its update is removed in the next frame's pass.
    for (size_t i = 0; i < mParticles.size();) {
        TDParticle* particle = mParticles[i].get();
        if (particle->isAlive()) {
            particle->update(s);
            ++i;
            continue;
        }
        // The tower that showed a beam forgets it before it goes.
        if (const auto* beam = dynamic_cast<const TDBeamParticle*>(particle)) {
            for (const auto& tower : mTowers) {
                tower->onBeamRemoved(beam);
            }
        }
        mParticles.erase(mParticles.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TDMap::updateTowers(float s) {
    // Tower bonuses are rebuilt from nothing each frame: cleared here, then filled by the map
    // modifiers, then by the upgrades. Without the clearing they would add up from frame to frame.
    for (const auto& tower : mTowers) {
        tower->magicBoosted = false;
        tower->bonus->clearBonusValues();
    }
    // Looping by index stays valid even if an update appends to the list, which could break
    // iterators.
    for (size_t i = 0; i < mMapModifiers.size(); ++i) {
        mMapModifiers[i]->update(nullptr, s);
    }
    const TDBoughtSteps& bought = boughtSteps();
    const TDUnlockTest unlocked = [this](int item) { return isUnlockedInLevel(item); };
    // All modifiers have run before the first tower updates, so a tower's place in the list does
    // not decide which of their bonuses it sees.
    for (size_t i = 0; i < mTowers.size(); ++i) {
        TDTower& tower = *mTowers[i];
        // The current record is asked for in each frame, so a tower that has changed its record
        // gets the bonuses of the new one before it updates.
        mUpgrades->addTowerBonus(tower.currentRecord(), *tower.bonus, bought, unlocked);
        tower.update(s);
    }
}
