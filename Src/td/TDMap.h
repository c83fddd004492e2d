#pragma once

#include "Core/Base/WideString.h"
#include "Core/Math/Transform3D.h"
#include "Core/Math/Point2.h"
#include "Core/Math/Random.h"
#include "Core/Math/RectF.h"
#include "td/data/TDEpisodeInfo.h"
#include "td/data/TDLevel.h"
#include "td/data/TDPathCache.h"
#include "td/data/TDSpellTable.h"
#include "td/data/TDUpgrades.h"
#include "td/sim/TDModifier.h"
#include "td/sprites/TDAnimatedSprite.h"
#include "td/sprites/TDDrawQueue.h"
#include "td/sprites/TDEmitterHandle.h"

#include <map>
#include <memory>
#include <vector>

namespace file {
class ImageContainer;
class Profiles;
}  // namespace file
namespace render {
class Graphics;
class Image;
class RenderTarget;
}  // namespace render

class FloatingTextManager;
class GameWindow;
class HUD;
class HUDSpellButton;
class PlayerProfile;
class TDAmbientEffect;
class TDAnimation;
class TDBulletList;
class TDContextMenu;
class TDEnemy;
class TDLevelArt;
class TDMapContext;
class TDParticle;
class TDPlayerStats;
class TDTower;
class TDTowerSpecial;
struct TDBuildSpot;
class TDFrameEntry;
struct TDLink;
class TDUnitDB;
class TDUnitProto;
class TDUnlocks;
class TDWaveHints;
class TDWaveManager;
struct TDPoint;
struct TDUiSprites;
struct TDWaveEntry;

// The level controller: the screen state and every game-wide value, and every object of the running
// level, which it simulates frame by frame in screen state 0 at the game speed.
//
// Its fields are the game's shared state: the HUD, the screens, the level objects and their operations
// read and write them directly.
class TDMap {
public:
    enum ScreenState : int32_t {
        kConstructed = -1,
        kPlaying = 0,
        kWon = 1,
        kLost = 2,
        kLoading = 3,
        kPaused = 4,
        kEpisodeSelect = 5,
        kLevelSelect = 6,
        kMainMenu = 7,
        kShop = 8,
        kUnlockMessage = 11,
        kSplashScreens = 12,
        kProfiles = 13,
        kNameInputNew = 14,
        kNameInputRename = 15,
        kModal = 16,
        kGemOffer = 21,
    };
    static constexpr int32_t kHardcoreMode = 3;
    // A level offers the spells of ids 0 to 4 that it unlocks.
    static constexpr int kSpellButtonIds = 5;

    // Reads the data the game keeps for the whole run through the file manager (relative to the data root)
    // and binds to the current profile of the profiles file (the process-wide one unless given).
    explicit TDMap(file::Profiles* profiles = nullptr);
    TDMap(const TDMap&) = delete;
    TDMap& operator=(const TDMap&) = delete;
    ~TDMap();

    // Starts mLevel of mEpisode in mMode.
    void startLevel();
    // The same for a chosen level (indices from 0).
    void startLevel(int episode, int level, int mode);
    // Resets the purse and the level and loads the current level file.
    void restartLevel();
    // The per-frame step with the unscaled frame time; the level moves in state 0 only, at mSpeed.
    void update(float dt);
    // Everything of the game under the root board's overlays: the level in the states that show it, the
    // level-wide effects, the HUD and its screens, and the modal boxes (TDMapDraw.cpp).
    void draw(render::Graphics& graphics);
    // The level stays on screen under the pause menu, the results, the unlock message and the gem offer.
    static bool isLevelVisible(int32_t screenState);

    // "td/levels_normal/level_EE_LL.cache" (hardcore in mode 3).
    base::WString routeCachePath() const;
    // Reads the level document; false (and the level left empty) when it cannot be played.
    bool loadLevel(const base::WString& path);
    // The route samples from the route cache file, or computed.
    void buildRoutes();

    // The one removal path of an enemy: every pointer to it is cleared before the wave manager deletes it.
    void onEnemyRemoved(TDEnemy& enemy);
    // A copy of a record with the player's bought upgrades applied; null for an unknown id.
    std::unique_ptr<TDUnitProto> makeUpgradedProto(int id) const;
    // A one-shot particle effect at a point (mParticleEffects).
    void startParticleEffect(const std::string& name, float x, float y);

    // The level graph of the loaded level document.
    TDPoint* findPoint(int id) const { return mLevelData.findPoint(id); }
    TDPoint* findGoalPoint() const { return mLevelData.findGoalPoint(); }
    TDPoint* findSpawnPoint() const { return mLevelData.findSpawnPoint(); }
    std::vector<int> findPath(const TDPoint& start, const TDPoint& goal) const {
        return mLevelData.findPath(start, goal);
    }
    const TDLink* findLink(const TDPoint& a, const TDPoint& b) const { return mLevelData.findLink(a, b); }
    float linkLength(const TDLink* link) const { return mLevelData.linkLength(link); }
    // The samples of a link's lane, sampled on first use.
    const TDSampleList* samplesOf(const TDLink& link, int lane);
    const std::vector<std::unique_ptr<TDBuildSpot>>& buildSpots() const { return mLevelData.spots(); }

    bool isHardcore() const { return mMode == kHardcoreMode; }
    // What the profile record and the unlock tables ask of the level controller.
    TDMapContext& context();
    // The steps the player bought (none in hardcore mode), read again only after a purchase, another
    // profile or mode; and whether an item is offered in this level.
    const TDBoughtSteps& boughtSteps() const;
    bool isUnlockedInLevel(int id) const;

    // Spawning and the goal (TDMapSpawn.cpp).
    // The enemy of an entry at a spawn point with its ability effects and its route; null when the entry's
    // unit has no record.
    TDEnemy* spawnUnit(TDWaveEntry& entry, TDPoint& spawnPoint);
    void spawnCarrierChildren(TDEnemy& carrier, int count);
    void unitReachedGoal(TDEnemy& enemy);

    // The release of a mouse button at a design point, when no overlay dialog takes it (TDMapClick.cpp).
    void onClick(int x, int y);
    // Where the shop was opened from: "mmenu", "episodes", "levels" or "game".
    static const base::WString& shopReturnContext();
    static void setShopReturnContext(const base::WString& context);

    // Level play operations (TDMapPlay.cpp).
    TDTower* towerOnSpot(const TDBuildSpot& spot) const;
    TDTower* buildTower(const TDUnitProto& record, TDBuildSpot& spot);
    // A tower the level document places on a spot, free or priced; the level pays the record's price.
    TDTower* buildPrebuiltTower(const TDUnitProto& record, TDBuildSpot& spot);
    void sellTower(TDTower& tower);
    // The one removal path of a tower: its bullets go and everything that points at it forgets it.
    void removeTower(TDTower& tower);
    int sellValue(const TDTower& tower) const;
    void offerGemsForUpgrade(TDTower& tower, int levelid, float price);
    // Asks whether the gems that pay that price may be spent; the answer comes in screen state 21.
    void openGemOffer(float price);
    void confirmGemOffer();
    void cancelGemOffer();
    void closeGemOffer();
    void showPauseMenu();
    void pauseIfPlaying();
    void updateSpeedButtons();
    // The level ends: it stops, the tutorial's step goes, and the result window opens over it.
    void levelWon();
    void levelLost();
    void collectLyingGems();
    // A lying gem flies to the counter, and the purse gains it.
    void collectSpecial(TDTowerSpecial& special);
    // At a level's start: the unlock message when the level brings new items, else the level-name banner.
    void showLevelIntro();
    // The level-name banner: a frame of the root board's own, not a HUD window.
    void showLevelNameBanner();
    void loadDataSheets();
    int getEpisodeCount() const;
    int getLevelCount(int episode) const;
    int getHardcoreLevelCount(int episode) const;
    int getStarsToUnlock(int episode) const;
    int getTotalLevelCount() const;
    bool isEpisodeUnlocked(int episode) const;
    // The stars won in the episode, over every mode, reach three per normal level.
    bool isHardcoreUnlocked(int episode) const;
    float difficultyFactor() const;
    bool isTowerBlocked(const TDTower& tower) const;
    bool isTowerDebuffed(const TDTower& tower) const;

    // The road layer (TDMapRoads.cpp): every link stamped with the round brush along its centre curve into
    // an off-screen picture of the visible design rectangle, once per level load.
    void renderRoadLayer();
    void drawRoads(render::Graphics& graphics, const render::Image& brush) const;
    void drawLinkRoad(const TDLink& link, render::Graphics& graphics, const render::Image& brush) const;
    // The unit normal of the link's centre curve at t (limited to 1), from the chord to t + 0.01.
    math::Point2 linkNormal(const TDLink& link, float t) const;
    // The t reached after walking distance along the lane in steps of 0.001; exactly 1 past the end.
    float advanceOnLink(const TDLink& link, float t, float distance, float lane) const;
    // The road picture over the level, tinted by episode and pulsing with the game time (while a spell
    // waits for its target); nothing before a road picture exists.
    void drawRoadLayer(render::Graphics& graphics) const;

    // The level scene's effects (TDMapScene.cpp).
    // One ambient effect at each point of the level picture's "fx" group.
    void createAmbientEffects(const std::vector<math::Point2>& points);
    void updateAmbientEffects(float dt);
    // A press on a wave hint at a map point: the shown waves start now and the seconds saved pay twice
    // their number in gold. The caller has hit-tested the hints; returns the bonus paid.
    int callWavesEarly(float x, float y);
    // The countdown beside every wave hint marker, through the view transform.
    void drawWaveHintTexts(render::Graphics& graphics) const;
    // Developer overlay: per wave, every entry's state and its seconds until it spawns.
    void drawWaveSchedule(render::Graphics& graphics, const TDWaveManager& waves) const;

    // Map input and the context menus (TDMapInput.cpp). Presses, moves and wheel turns come in design
    // coordinates; the menus, spots and towers live in level coordinates.
    // The interface pictures, the wave hints and the floating texts, once while the map is made.
    void loadUiSprites();
    void onMouseDown(int x, int y);
    void onMouseMove(int x, int y);
    void onMouseWheel(int delta);
    math::Point2 levelPoint(int x, int y) const;
    // The first tower within 50 pixels of the point or whose sprite holds it; null when none.
    TDTower* towerAt(float x, float y) const;
    // The first spot without a tower whose centre is at most 25 pixels from the point; null when none.
    TDBuildSpot* spotAt(float x, float y) const;
    // A click on the level during play: on a spot it opens, toggles or replaces the spot's menu, on a
    // tower the tower's menu. True when the click ends there (the HUD is not told of the release).
    bool clickLevelPoint(float x, float y);
    bool clickSpot(TDBuildSpot& spot);
    bool clickTower(TDTower& tower);
    // The items of the unlocked tower types, with the player's upgrades applied.
    void fillBuildMenu(TDContextMenu& menu, TDBuildSpot& spot);
    // The next tier step while the tower has some left; otherwise selling and every later level of its
    // line that is unlocked, each priced with the levels on the way.
    void fillTowerMenu(TDContextMenu& menu, TDTower& tower);

    float mGameTime = 0.0f;
    // What only changes the looks (ambient effects, frames picked at random) draws from here, so that the
    // scenery never changes how a play ends.
    math::RandomSequence mLookRandom;
    std::map<int, TDEpisodeInfo> mEpisodes;
    std::unique_ptr<TDPathCache> mPathCache;
    base::WString mLanguage = u"en";
    float mViewScale = 1.0f;
    math::Point2 mViewOffset;
    bool mRunning = false;
    int32_t mReturnState = 0;
    int32_t mShopReturnAction = -1;  // 1 restart the level, 2 play the next one
    int32_t mTutorialSpot = -1;
    bool mCheats = false;
    base::WString mLevelPath;
    int32_t mMode = 0;
    float mDropChanceOverride = 0.0f;
    float mLastDt = 0.0f;
    float mSpeed = 0.0f;
    base::WString mInputContext;
    base::WString mEnteredName;
    std::unique_ptr<TDUpgrades> mUpgrades;
    HUDSpellButton* mArmedSpell = nullptr;
    int32_t mScreenState = kConstructed;
    int32_t mLevel = 0;
    int32_t mEpisode = 0;
    bool mDebugOverlay = false;
    bool mDebugUnits = false;
    float mStartBudgetBonus = 0.0f;
    float mEnemyCostBonus = 0.0f;
    int32_t mHealthBonus = 0;
    // The dropped gems lying on the map.
    std::vector<std::unique_ptr<TDTowerSpecial>> mSpecials;
    TDSpriteList mDecals;
    // "active" over the armed spell button, "active_btn" over the lit speed button.
    std::unique_ptr<TDEmitterHandle> mCursorEffect;
    std::unique_ptr<TDEmitterHandle> mCursorEffectButton;
    std::unique_ptr<TDAnimation> mSpotAnimation;
    TDEnemy* mHoverTarget = nullptr;
    std::unique_ptr<HUD> mHud;
    std::unique_ptr<TDUnlocks> mUnlocks;
    // The current player's profile record: results, gems, bought upgrades.
    std::unique_ptr<PlayerProfile> mProfile;
    // The level document: points, links and build spots (its waves go to the wave manager).
    TDLevel mLevelData;
    // The loaded level's picture layers and spot markers.
    std::unique_ptr<TDLevelArt> mLevelArt;
    std::unique_ptr<TDBulletList> mBullets;
    std::unique_ptr<TDWaveManager> mWaves;
    std::unique_ptr<TDWaveHints> mWaveHints;
    std::vector<std::unique_ptr<TDTower>> mTowers;
    std::vector<std::unique_ptr<TDModifier>> mMapModifiers;
    std::vector<std::unique_ptr<TDEmitterHandle>> mSpriteEffects;
    std::vector<std::unique_ptr<TDEmitterHandle>> mEmitterEffects;
    std::vector<std::unique_ptr<TDEmitterHandle>> mParticleEffects;
    std::vector<std::unique_ptr<TDParticle>> mParticles;
    std::vector<std::unique_ptr<TDAmbientEffect>> mAmbientEffects;
    // The road picture of the loaded level, rendered for the visible design rectangle mRoadRect.
    std::unique_ptr<render::RenderTarget> mLevelPicture;
    math::RectF mRoadRect;
    // The frame "ui/brush" of "td/ui"; not owned.
    const TDFrameEntry* mRoadBrush = nullptr;
    TDSpellTable mSpells;
    std::unique_ptr<FloatingTextManager> mFloatingTexts;
    std::unique_ptr<TDUiSprites> mUiSprites;
    // The open menu of a spot or a tower; deleted when it has closed or the level stops.
    std::unique_ptr<TDContextMenu> mContextMenu;
    std::unique_ptr<TDPlayerStats> mPurse;
    std::unique_ptr<TDUnitDB> mUnitDb;
    float mHealth = 0.0f;
    float mMaxHealth = 0.0f;
    float mSellFactor = 0.5f;
    // The build or upgrade that waits for the answer to the gem offer.
    TDTower* mPendingUpgradeTower = nullptr;
    int32_t mPendingUpgradeKind = 0;
    float mPendingUpgradePrice = 0.0f;
    TDBuildSpot* mPendingBuildSpot = nullptr;
    const TDUnitProto* mPendingBuildProto = nullptr;
    float mPendingBuildMissing = 0.0f;

private:
    class Context;
    class PurseListener;

    // The click dispatch by screen state; true when the click ends there, before the HUD hears the release.
    bool clickInLevel(int x, int y, const base::WString& name, const math::Point2& point);
    bool clickOnResult(const base::WString& name);
    bool clickOnPauseMenu(const base::WString& name);
    bool clickOnEpisodeSelect(int x, int y, const base::WString& name);
    bool clickOnLevelSelect(int x, int y, const base::WString& name);
    void clickOnMainMenu(const base::WString& name);
    bool clickInShop(const base::WString& name);
    void clickOnUnlockMessage(const base::WString& name);
    void clickOnProfiles(const base::WString& name);
    bool clickOnGemOffer(const base::WString& name);
    void askForProfileName(const base::WString& context);
    void armSpell(HUDSpellButton& button);
    void castArmedSpell(float x, float y);
    void endLevel(bool won);
    // The options dialog is a frame of its own, not a HUD window.
    void showOptionsDialog();

    void clearLevelObjects();
    TDTower* placeTower(const TDUnitProto& record, TDBuildSpot& spot, float price);
    void pressWaveHint(const math::Point2& point);
    bool pressContextMenu(const math::Point2& point);
    void pressBuildItem(int id);
    void pressBuySpotItem(int id);
    void pressTowerItem(int id);
    TDContextMenu& openContextMenu(float x, float y);
    // The speed buttons' lit twins of the HUD layout (logged when one is missing); the pause and options
    // ones start hidden.
    void findSpeedButtons();
    void updateLevel(float s, float dt);
    void updateSpecials(float s);
    void updateTowers(float s);
    void updateParticles(float s);
    void drawLevelScene(render::Graphics& graphics);
    void drawLevelWide(render::Graphics& graphics);
    void drawModifierAreas(render::Graphics& graphics);

    // What stands on the level, gathered and emptied every frame; the map's small pictures.
    TDDrawQueue mDrawQueue;
    math::Transform3D mViewTransform;

    std::unique_ptr<Context> mContext;
    std::unique_ptr<PurseListener> mPurseListener;
    // The bought steps as last read, and what they were read for.
    struct BoughtStepsSource {
        const PlayerProfile* profile = nullptr;
        const TDUpgrades* upgrades = nullptr;
        int revision = -1;
        int mode = -1;
        bool operator==(const BoughtStepsSource&) const = default;
    };
    mutable TDBoughtSteps mBoughtSteps;
    mutable BoughtStepsSource mBoughtStepsSource;
};

// A new effect at a position, appended to one of the map's effect lists; the list owns it.
TDEmitterHandle& startEffect(std::vector<std::unique_ptr<TDEmitterHandle>>& list, const std::string& name, float x,
                             float y, bool loop);
// Deletes the effect if the list holds it.
void removeEffect(std::vector<std::unique_ptr<TDEmitterHandle>>& list, const TDEmitterHandle* effect);
