// Plays the sample campaign through the level controller with a scripted player: towers on given spots
// and spells at given points as given waves start. Every level of both modes is won by its script with the
// stars its remaining health earns, lost without towers, and, from the second level of each episode on, lost
// when held by one first-tier tower.
#include "Core/Math/Random.h"
#include "ProfileFixture.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/data/TDBuildSpot.h"
#include "td/data/TDLevelResult.h"
#include "td/data/TDSpellTable.h"
#include "td/data/TDUnitDB.h"
#include "td/PlayerProfile.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sim/TDSpell.h"
#include "td/sim/TDTower.h"
#include "td/sim/TDWaveManager.h"
#include "td/TDMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One move of the player, taken in order as soon as wave `wave` has started and the purse allows: build
// tower `id` on spot `spot` (buying the spot first when it must be bought), or, when a tower of that type
// already stands there, upgrade it to the tier `id`; or cast spell `id` at (x, y).
struct Move {
    enum Kind { kTower, kSpell };
    // A lower bound, not an exact wave: a move that had to wait for coins is still carried out in
    // a later wave.
    int wave;
    Kind kind;
    // A tower or tier id for kTower, a spell id for kSpell; perform looks it up in a different
    // table for each kind.
    int id;
    // Zero-based index into the map's buildSpots(). Spells leave it at 0 and it is not read for
    // them.
    int spot = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// The arguments run wave, spot, id, while the struct holds the id before the spot, so the two are
// swapped here. For example, tower(3, 7, 10001) means: once wave 3 has started, bring spot 7 to
// 10001. The point stays at (0, 0), which tower moves do not read.
Move tower(int wave, int spot, int towerId) {
    return {wave, Move::kTower, towerId, spot};
}
Move spell(int wave, int spellId, float x, float y) {
    return {wave, Move::kSpell, spellId, 0, x, y};
}

// What one play ended with, copied out of the map so that it can be compared and printed without
// the map. The defaults describe a play that has not happened.
struct Outcome {
    int screenState = 0;
    float health = 0.0f;
    float maxHealth = 0.0f;
    int kills = 0;
    int coins = 0;
    int stars = 0;
    float time = 0.0f;

    // Compares the floats exactly, with no tolerance. The replay test relies on this: a difference
    // of one frame in time or the smallest drift in health makes two plays unequal.
    bool operator==(const Outcome&) const = default;
};

// GoogleTest finds this operator through the namespace of Outcome and prints the values with it
// when an expectation fails, so it has to stay in the same namespace as the struct.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "{state " << o.screenState << ", health " << o.health << " of " << o.maxHealth << ", kills "
               << o.kills << ", coins " << o.coins << ", stars " << o.stars << ", time " << o.time << "}";
}

// The fixed step of the simulation in seconds. It does not depend on real time, which keeps plays
// repeatable; changing it changes when moves happen and can turn a won script into a lost one.
constexpr float kFrame = 1.0f / 30.0f;
// Simulated seconds, about 45000 frames at 30 a second. It ends a play that would never finish;
// the state is then still kPlaying, so expectations of kWon and of kLost both fail.
constexpr float kTimeLimit = 1500.0f;
constexpr int kNormalMode = 1;
constexpr int kHardcoreMode = 3;

// One player with a map and profiles of its own. A test makes a new one for each play, so the
// purse, towers and results of one play do not reach the next through the map.
class Player {
public:
    Player() {
        // The random counter is shared by the whole process, so it is set before the map is built;
        // otherwise, random draws during construction would depend on the tests that ran earlier.
        math::SetRandomCounter(0);
        mMap = std::make_unique<TDMap>(&mProfiles.profiles);
    }

    TDMap& map() { return *mMap; }

    // Plays the level to its end (or the time limit) at normal speed.
    Outcome play(int episode, int level, const std::vector<Move>& moves, int mode = kNormalMode) {
        mMap->startLevel(episode, level, mode);
        // Set again after startLevel, so the first frame begins at counter 0 however many random
        // numbers the loading of the level drew.
        math::SetRandomCounter(0);
        float time = 0.0f;
        size_t next = 0;
        while (mMap->mScreenState == TDMap::kPlaying && time < kTimeLimit) {
            // The order of the conditions matters: the index is checked before it is used, and
            // perform, which changes the game, runs only for a move whose wave has come. Several
            // moves may pass in one frame. The first one that must wait holds back all later ones,
            // even cheaper ones: if the coins cover two of three opening towers, the third blocks
            // the rest of the script until it is paid for.
            while (next < moves.size() && hasStarted(moves[next].wave) && perform(moves[next])) {
                ++next;
            }
            // Set before each update, so one call advances the game at normal speed whatever an
            // earlier update left in the field.
            mMap->mSpeed = 1.0f;
            mMap->update(kFrame);
            time += kFrame;
        }
        Outcome outcome;
        outcome.screenState = mMap->mScreenState;
        outcome.health = mMap->mHealth;
        outcome.maxHealth = mMap->mMaxHealth;
        outcome.kills = mMap->mPurse->killScore;
        outcome.coins = mMap->mPurse->coins;
        // Read from the stored profile result and not from the map, so the tests also check that
        // the end of the level was recorded for this episode, level and mode.
        outcome.stars = mMap->mProfile->getLevelResult(episode, level, mode).stars;
        outcome.time = time;
        return outcome;
    }

private:
    // True from the moment the wave manager's cursor reaches the wave and for every higher cursor
    // value. A move for wave 0 needs only a cursor that is not negative, so it can be due before
    // the first update.
    bool hasStarted(int wave) const {
        const TDWaveManager& waves = *mMap->mWaves;
        return waves.cursor >= wave;
    }

    // False while the purse cannot pay for the move yet.
    bool perform(const Move& move) {
        // Spells are cast directly, without looking at the purse, and so never make the script
        // wait. The move counts as done even when the spell is unknown.
        if (move.kind == Move::kSpell) {
            const TDSpellInfo* info = mMap->mSpells.find(move.id);
            // EXPECT_NE records the failure but lets the function go on, hence the separate null
            // check before the pointer is used.
            EXPECT_NE(info, nullptr) << "spell " << move.id;
            if (info != nullptr) {
                castSpell(*mMap, *info, move.x, move.y);
            }
            return true;
        }
        const auto& spots = mMap->buildSpots();
        // A bad index is reported and the move dropped. Returning false instead would retry it on
        // every frame and repeat the failure until the time limit.
        if (move.spot >= static_cast<int>(spots.size())) {
            ADD_FAILURE() << "no spot " << move.spot;
            return true;
        }
        TDBuildSpot& spot = *spots[static_cast<size_t>(move.spot)];
        TDPlayerStats& purse = *mMap->mPurse;
        // The state of the spot, not the move, decides between building and upgrading. The same
        // kind of move therefore builds on an empty spot and upgrades on an occupied one.
        if (TDTower* standing = mMap->towerOnSpot(spot)) {
            const TDUnitProto* tier = mMap->mUnitDb->find(move.id);
            // Compares the record pointers: the tier found by id must be the very record that the
            // standing tower's base record gives for that level id. An id from another tower type
            // fails here even if it has the same level id.
            EXPECT_TRUE(tier != nullptr && standing->baseRecord->findTierByLevelId(tier->levelid) == tier)
                << "tower " << move.id << " is no tier of the one on spot " << move.spot;
            if (tier == nullptr) {
                return true;
            }
            // A locked tier fails the test but does not stop the upgrade. The check comes before
            // the price, so a move that waits for coins repeats it on every frame.
            EXPECT_TRUE(mMap->isUnlockedInLevel(tier->id)) << "tower " << move.id << " is locked";
            // The price is taken from the upgraded prototype and not from the plain table record.
            // The same value is used for the comparison and handed to upgrade, so the two cannot
            // differ.
            const float price = mMap->makeUpgradedProto(tier->id)->cost;
            if (price > static_cast<float>(purse.coins)) {
                return false;
            }
            standing->upgrade(tier->levelid, price);
            return true;
        }
        // A closed spot is paid for first, in coins and crystals. Both are checked before either
        // is spent, so a purse short of one loses nothing while the move waits.
        if (!spot.open) {
            if (purse.coins < spot.costGold || purse.crystals < spot.costReal) {
                return false;
            }
            purse.spendCoins(spot.costGold);
            purse.spendCrystals(spot.costReal);
            // The purchase stands even if the tower must still wait, and the next try skips this
            // block. With 120 coins, a spot for 50 and a tower for 100, the spot is bought, 70
            // coins remain, and the move waits for 100 without paying for the spot again.
            spot.open = true;
        }
        const TDUnitProto* record = mMap->mUnitDb->findTower(move.id);
        EXPECT_NE(record, nullptr) << "tower " << move.id;
        EXPECT_TRUE(mMap->isUnlockedInLevel(move.id)) << "tower " << move.id << " is locked";
        if (record == nullptr) {
            return true;
        }
        // Exactly enough coins will do. This step only compares and takes no coins itself.
        if (mMap->makeUpgradedProto(record->id)->cost > static_cast<float>(purse.coins)) {
            return false;
        }
        // A null result counts as not done yet: the move is tried again on the next frame, and
        // those after it wait.
        return mMap->buildTower(*record, spot) != nullptr;
    }

    // The order of these members matters. The working directory is switched first, then the
    // profiles are set up, and the map is built last, in the constructor body. Destruction runs
    // the other way, so the map goes while the profiles it was given a pointer to still exist.
    test::ScopedCurrentDirectory mDataRoot{QV_SAMPLE};
    test::ProfilesFolder mProfiles;
    std::unique_ptr<TDMap> mMap;
};

// The parameter of every test below. Episode, level and spots count from 0, while the printed
// names count from 1: episode 1, level 2 appears as level 2-3.
struct LevelScript {
    int episode;
    int level;
    int mode;
    std::vector<Move> moves;
    // The single first-tier tower: the type and spot that hold out longest.
    int firstTierTower;
    // Belongs to this level's own map; the same index means another place on another level.
    int bestSpot;
};

std::ostream& operator<<(std::ostream& out, const LevelScript& s) {
    return out << (s.mode == kHardcoreMode ? "hardcore " : "") << "level " << s.episode + 1 << "-" << s.level + 1;
}

// Built on the first call and kept for the whole run. Moves must be listed in the order they are
// to happen, with waves not going down and a build before its upgrades: in level 1-3, spot 3 goes
// through 10000, 10001, 10002 and 10100, one move each. An upgrade listed before its build would
// be looked up as a new tower. Each episode, level and mode may appear once only, since the test
// name is made from them.
const std::vector<LevelScript>& campaign() {
    static const std::vector<LevelScript> scripts = {
        {0, 0, kNormalMode,
         {
          tower(0, 7, 10000), tower(0, 0, 10000), tower(0, 9, 10000), tower(1, 8, 10000), tower(2, 5, 10000),
          tower(3, 3, 10000), tower(3, 7, 10001), tower(4, 0, 10001)
         },
         10000, 7},
        {0, 1, kNormalMode,
         {
          tower(0, 7, 30000), tower(0, 10, 10000), tower(0, 4, 20000), tower(1, 8, 30000), tower(2, 5, 10000),
          tower(2, 2, 20000), tower(3, 10, 10001), tower(4, 5, 10001), tower(5, 7, 30001), tower(5, 8, 30001),
          tower(6, 4, 20001), tower(6, 2, 20001), tower(8, 10, 10002), tower(8, 5, 10002), tower(9, 7, 30002),
          tower(9, 8, 30002), tower(9, 4, 20002), tower(10, 2, 20002), tower(10, 3, 30000), tower(10, 3, 30001),
          tower(10, 3, 30002), tower(11, 1, 10000),
          spell(11, 0, 720.0f, 370.0f)
         },
         10000, 7},
        {0, 2, kNormalMode,
         {
          tower(0, 6, 30000), tower(0, 3, 10000), tower(0, 8, 20000), tower(0, 9, 30000), tower(1, 1, 10000),
          tower(1, 0, 20000), tower(2, 3, 10001), tower(3, 1, 10001), tower(3, 6, 30001), tower(4, 9, 30001),
          tower(4, 8, 20001), tower(4, 0, 20001), tower(5, 3, 10002), tower(5, 1, 10002), tower(6, 6, 30002),
          tower(6, 9, 30002), tower(7, 8, 20002), tower(7, 0, 20002), tower(8, 3, 10100), tower(8, 1, 10100),
          tower(8, 4, 30000), tower(9, 4, 30001), tower(9, 4, 30002), tower(9, 11, 10000), tower(9, 11, 10001),
          tower(9, 11, 10002)
         },
         10000, 6},
        {0, 3, kNormalMode,
         {
          tower(0, 11, 10000), tower(0, 4, 30000), tower(0, 5, 20000), tower(0, 7, 10000), tower(0, 2, 40000),
          tower(0, 0, 10000), tower(0, 11, 10001), tower(0, 7, 10001), tower(0, 0, 10001), tower(0, 4, 30001),
          tower(0, 5, 20001), tower(0, 11, 10002), tower(0, 7, 10002), tower(0, 2, 40001), tower(2, 0, 10002),
          tower(3, 9, 30000), tower(3, 9, 30001), tower(3, 4, 30002), tower(4, 9, 30002), tower(4, 1, 20000),
          tower(4, 1, 20001), tower(6, 8, 10000), tower(6, 8, 10001), tower(6, 8, 10002), tower(7, 5, 20002),
          tower(7, 2, 40002), tower(8, 1, 20002), tower(8, 3, 40000), tower(8, 3, 40001), tower(8, 3, 40002)
         },
         10000, 11},
        {1, 0, kNormalMode,
         {
          tower(0, 12, 10000), tower(0, 10, 10000), tower(0, 7, 10000), tower(0, 9, 10000), tower(0, 5, 10000),
          tower(0, 0, 10000), tower(0, 12, 10001), tower(0, 10, 10001), tower(0, 7, 10001), tower(0, 9, 10001),
          tower(0, 5, 10001), tower(0, 0, 10001), tower(0, 12, 10002), tower(0, 10, 10002), tower(0, 7, 10002),
          tower(0, 9, 10002), tower(0, 5, 10002), tower(0, 0, 10002), tower(2, 11, 10000), tower(3, 11, 10001),
          tower(3, 11, 10002), tower(3, 2, 10000), tower(4, 2, 10001), tower(4, 2, 10002), tower(4, 4, 10000),
          tower(4, 4, 10001), tower(5, 4, 10002), tower(6, 3, 10000), tower(6, 3, 10001), tower(7, 3, 10002)
         },
         10000, 12},
        {1, 1, kNormalMode,
         {
          tower(0, 8, 10000), tower(0, 2, 30000), tower(0, 5, 20000), tower(0, 4, 10000), tower(0, 1, 40000),
          tower(0, 0, 10000), tower(1, 8, 10001), tower(1, 4, 10001), tower(1, 0, 10001), tower(2, 2, 30001),
          tower(2, 5, 20001), tower(2, 8, 10002), tower(3, 4, 10002), tower(3, 1, 40001), tower(4, 0, 10002),
          tower(4, 6, 30000), tower(4, 6, 30001), tower(5, 2, 30002), tower(5, 6, 30002), tower(5, 5, 20002),
          tower(6, 1, 40002), tower(7, 14, 20000), tower(7, 14, 20001), tower(7, 10, 10000), tower(7, 10, 10001),
          tower(8, 10, 10002), tower(8, 14, 20002), tower(8, 9, 40000), tower(8, 9, 40001), tower(9, 9, 40002)
         },
         10000, 8},
        {1, 2, kNormalMode,
         {
          tower(0, 8, 10000), tower(0, 9, 10000), tower(0, 14, 10000), tower(0, 8, 10001), tower(0, 9, 10001),
          tower(0, 14, 10001), tower(0, 0, 10000), tower(0, 0, 10001), tower(0, 10, 10000), tower(0, 10, 10001),
          tower(0, 8, 10002), tower(0, 9, 10002), tower(0, 14, 10002), tower(0, 0, 10002), tower(0, 10, 10002),
          tower(1, 13, 10000), tower(1, 13, 10001), tower(2, 13, 10002), tower(2, 1, 30000), tower(2, 1, 30001),
          tower(3, 4, 10000), tower(3, 4, 10001), tower(3, 4, 10002), tower(4, 1, 30002), tower(4, 11, 20000),
          tower(5, 11, 20001), tower(6, 2, 30000), tower(6, 2, 30001), tower(6, 2, 30002), tower(7, 11, 20002)
         },
         10000, 8},
        {1, 3, kNormalMode,
         {
          tower(0, 5, 10000), tower(0, 7, 10000), tower(0, 1, 10000), tower(0, 5, 10001), tower(0, 7, 10001),
          tower(0, 1, 10001), tower(0, 11, 10000), tower(0, 11, 10001), tower(0, 0, 10000), tower(0, 0, 10001),
          tower(0, 3, 10000), tower(0, 3, 10001), tower(0, 6, 10000), tower(0, 6, 10001), tower(0, 9, 10000),
          tower(0, 9, 10001), tower(0, 8, 10000), tower(0, 8, 10001), tower(0, 4, 10000), tower(0, 4, 10001),
          tower(2, 5, 10002), tower(2, 7, 10002), tower(2, 1, 10002), tower(4, 11, 10002), tower(4, 0, 10002),
          tower(4, 3, 10002), tower(4, 6, 10002), tower(6, 9, 10002), tower(6, 8, 10002), tower(6, 4, 10002)
         },
         10000, 5},
        {0, 0, kHardcoreMode,
         {
          tower(0, 5, 30000), tower(0, 0, 10000), tower(0, 3, 20000), tower(0, 0, 10001), tower(1, 5, 30001),
          tower(2, 3, 20001), tower(3, 0, 10002), tower(3, 5, 30002), tower(4, 3, 20002), tower(5, 9, 30000),
          tower(5, 9, 30001), tower(6, 9, 30002), tower(6, 2, 10000), tower(6, 2, 10001), tower(7, 2, 10002),
          tower(7, 8, 20000), tower(7, 8, 20001), tower(8, 8, 20002), tower(9, 7, 30000)
         },
         10000, 5},
        {0, 1, kHardcoreMode,
         {
          tower(0, 7, 10000), tower(0, 10, 30000), tower(0, 4, 20000), tower(0, 7, 10001), tower(0, 10, 30001),
          tower(0, 4, 20001), tower(0, 8, 10000), tower(0, 8, 10001), tower(0, 7, 10002), tower(0, 8, 10002),
          tower(1, 10, 30002), tower(2, 4, 20002), tower(2, 5, 40000), tower(4, 2, 10000), tower(4, 2, 10001),
          tower(5, 5, 40001), tower(5, 2, 10002), tower(6, 3, 30000), tower(6, 3, 30001), tower(6, 3, 30002),
          tower(7, 1, 20000), tower(8, 1, 20001), tower(8, 0, 10000), tower(8, 0, 10001), tower(9, 0, 10002),
          tower(9, 5, 40002), tower(9, 1, 20002), tower(9, 9, 40000), tower(10, 6, 10000), tower(10, 6, 10001),
          tower(10, 9, 40001), tower(10, 6, 10002), tower(10, 9, 40002), tower(11, 11, 30000), tower(12, 11, 30001),
          tower(12, 11, 30002)
         },
         10000, 7},
        {0, 2, kHardcoreMode,
         {
          tower(0, 3, 10000), tower(0, 1, 10000), tower(0, 13, 10000), tower(0, 3, 10001), tower(0, 1, 10001),
          tower(0, 13, 10001), tower(0, 3, 10002), tower(0, 1, 10002), tower(0, 13, 10002), tower(1, 6, 30000),
          tower(1, 6, 30001), tower(2, 10, 10000), tower(3, 10, 10001), tower(3, 10, 10002), tower(4, 6, 30002),
          tower(4, 8, 20000), tower(5, 8, 20001), tower(5, 9, 30000), tower(5, 9, 30001), tower(6, 0, 10000),
          tower(6, 0, 10001), tower(6, 0, 10002), tower(7, 9, 30002), tower(7, 8, 20002), tower(8, 12, 10000),
          tower(8, 12, 10001), tower(8, 12, 10002), tower(8, 4, 30000), tower(9, 4, 30001), tower(9, 4, 30002)
         },
         10000, 3},
        {0, 3, kHardcoreMode,
         {
          tower(0, 11, 10000), tower(0, 3, 10000), tower(0, 10, 10000), tower(0, 11, 10001), tower(0, 3, 10001),
          tower(0, 10, 10001), tower(0, 7, 10000), tower(0, 7, 10001), tower(0, 1, 10000), tower(0, 1, 10001),
          tower(0, 6, 10000), tower(0, 6, 10001), tower(2, 8, 10000), tower(3, 8, 10001), tower(3, 9, 10000),
          tower(4, 9, 10001), tower(4, 4, 10000), tower(4, 4, 10001), tower(4, 5, 10000), tower(4, 5, 10001),
          tower(6, 11, 10002), tower(6, 3, 10002), tower(7, 10, 10002), tower(7, 7, 10002), tower(7, 1, 10002),
          tower(8, 6, 10002), tower(8, 8, 10002), tower(8, 9, 10002), tower(8, 4, 10002), tower(8, 5, 10002)
         },
         10000, 11},
        {1, 0, kHardcoreMode,
         {
          tower(0, 10, 10000), tower(0, 12, 10000), tower(0, 7, 20000), tower(0, 13, 40000), tower(0, 11, 30000),
          tower(0, 5, 20000), tower(1, 10, 10001), tower(1, 12, 10001), tower(1, 9, 10000), tower(1, 13, 40001),
          tower(1, 7, 20001), tower(1, 11, 30001), tower(2, 10, 10002), tower(2, 12, 10002), tower(2, 13, 40002),
          tower(2, 5, 20001), tower(2, 4, 10000), tower(3, 9, 10001), tower(3, 11, 30002), tower(3, 10, 10200),
          tower(3, 7, 20002), tower(4, 4, 10001), tower(4, 8, 40100), tower(4, 12, 10100), tower(4, 5, 20002),
          tower(5, 9, 10002)
         },
         10000, 10},
        {1, 1, kHardcoreMode,
         {
          tower(0, 8, 10000), tower(0, 2, 20000), tower(0, 5, 30000), tower(0, 8, 10001), tower(0, 5, 30001),
          tower(0, 2, 20001), tower(0, 4, 10000), tower(0, 4, 10001), tower(0, 8, 10002), tower(0, 4, 10002),
          tower(0, 5, 30002), tower(1, 1, 20000), tower(1, 1, 20001), tower(2, 0, 30000), tower(2, 0, 30001),
          tower(2, 6, 10000), tower(3, 6, 10001), tower(3, 6, 10002), tower(4, 0, 30002), tower(4, 2, 20002),
          tower(5, 1, 20002), tower(5, 14, 20000), tower(6, 14, 20001), tower(6, 10, 30000), tower(7, 10, 30001),
          tower(7, 9, 10000), tower(7, 9, 10001), tower(8, 9, 10002), tower(8, 10, 30002), tower(8, 14, 20002)
         },
         10000, 8},
        {1, 2, kHardcoreMode,
         {
          tower(0, 14, 10000), tower(0, 8, 10000), tower(0, 9, 10000), tower(0, 14, 10001), tower(0, 8, 10001),
          tower(0, 9, 10001), tower(0, 0, 10000), tower(0, 0, 10001), tower(0, 14, 10002), tower(0, 8, 10002),
          tower(0, 9, 10002), tower(0, 0, 10002), tower(1, 13, 10000), tower(1, 13, 10001), tower(1, 13, 10002),
          tower(1, 10, 30000), tower(2, 10, 30001), tower(2, 1, 10000), tower(2, 1, 10001), tower(3, 1, 10002),
          tower(3, 10, 30002), tower(4, 4, 20000), tower(4, 4, 20001), tower(4, 11, 30000), tower(5, 11, 30001),
          tower(6, 2, 10000), tower(6, 2, 10001), tower(6, 2, 10002), tower(7, 11, 30002), tower(7, 4, 20002)
         },
         10000, 14},
        {1, 3, kHardcoreMode,
         {
          tower(0, 5, 10000), tower(0, 7, 10000), tower(0, 1, 10000), tower(0, 5, 10001), tower(0, 7, 10001),
          tower(0, 1, 10001), tower(0, 0, 10000), tower(0, 0, 10001), tower(0, 3, 10000), tower(0, 3, 10001),
          tower(0, 6, 10000), tower(0, 6, 10001), tower(0, 11, 10000), tower(0, 11, 10001), tower(0, 9, 10000),
          tower(0, 9, 10001), tower(0, 13, 10000), tower(0, 13, 10001), tower(2, 8, 10000), tower(2, 8, 10001),
          tower(2, 5, 10002), tower(3, 7, 10002), tower(4, 1, 10002), tower(4, 0, 10002), tower(4, 3, 10002),
          tower(6, 6, 10002), tower(6, 11, 10002), tower(6, 9, 10002), tower(6, 13, 10002), tower(7, 8, 10002),
          tower(8, 4, 20000), tower(8, 4, 20001), tower(8, 4, 20002), tower(9, 14, 30000), tower(10, 14, 30001),
          tower(10, 10, 10000), tower(10, 10, 10001), tower(10, 10, 10002), tower(11, 14, 30002), tower(12, 2, 20000),
          tower(12, 2, 20001), tower(12, 2, 20002)
         },
         10000, 5},
    };
    return scripts;
}

// Empty because each test makes its own Player; the class only ties the tests to their LevelScript
// parameter.
class TDScriptedPlayTest : public ::testing::TestWithParam<LevelScript> {};

// The stars a won level earns by the health left: 3 for all of it, 2 for at least half, 1 for any.
int starsForHealthLeft(float health, float maxHealth) {
    // Exact equality: the slightest loss of health costs the third star. For a maximum of 20,
    // health 20 gives 3, 10 gives 2, 9.5 gives 1 and 0 gives 0.
    if (health == maxHealth) {
        return 3;
    }
    // Doubling the health avoids a division, so a maximum of 0 needs no special case here.
    if (health * 2.0f >= maxHealth) {
        return 2;
    }
    return health > 0.0f ? 1 : 0;
}

TEST_P(TDScriptedPlayTest, TheScriptWinsAndTheProfileKeepsTheStarsOfItsHealth) {
    const LevelScript& script = GetParam();
    Player player;
    const Outcome outcome = player.play(script.episode, script.level, script.moves, script.mode);
    EXPECT_EQ(outcome.screenState, TDMap::kWon) << outcome;
    // Checked on its own because starsForHealthLeft would answer 3 if health and maximum were both
    // 0.
    EXPECT_GT(outcome.health, 0.0f) << outcome;
    EXPECT_EQ(outcome.stars, starsForHealthLeft(outcome.health, outcome.maxHealth)) << outcome;
    // The stored result must carry the same kill count as the purse did at the end of the play.
    EXPECT_EQ(player.map().mProfile->getLevelResult(script.episode, script.level, script.mode).kills, outcome.kills);
}

// The second player is made only after the first has finished, because both set the one shared
// random counter. Comparing the whole Outcome also covers the time, so both plays must take the
// same number of frames.
TEST_P(TDScriptedPlayTest, TheSameScriptPlaysTheSameTwice) {
    const LevelScript& script = GetParam();
    Player first;
    const Outcome a = first.play(script.episode, script.level, script.moves, script.mode);
    Player second;
    const Outcome b = second.play(script.episode, script.level, script.moves, script.mode);
    EXPECT_EQ(a, b);
}

// With no moves the loop only updates the map. The level has to reach kLost by itself; running
// into the time limit is a failure too.
TEST_P(TDScriptedPlayTest, NoTowersLoseTheLevel) {
    const LevelScript& script = GetParam();
    Player player;
    const Outcome outcome = player.play(script.episode, script.level, {}, script.mode);
    EXPECT_EQ(outcome.screenState, TDMap::kLost) << outcome;
    EXPECT_EQ(outcome.stars, 0);
}

TEST_P(TDScriptedPlayTest, OneFirstTierTowerLosesFromTheSecondLevelOn) {
    const LevelScript& script = GetParam();
    // Levels count from 0 within each episode, so this skips the opening level of both episodes,
    // in both modes.
    if (script.level == 0) {
        GTEST_SKIP() << "the first level of an episode may be held by one tower";
    }
    Player player;
    // A single move for wave 0, so the tower is built as soon as it can be paid for and is never
    // upgraded.
    const std::vector<Move> oneTower = {tower(0, script.bestSpot, script.firstTierTower)};
    const Outcome outcome = player.play(script.episode, script.level, oneTower, script.mode);
    EXPECT_EQ(outcome.screenState, TDMap::kLost) << outcome;
}

// GoogleTest allows only letters, digits and underscores in these names, so the text of operator<<
// with its spaces and hyphen cannot be used. Hardcore level 2-3 becomes Hardcore2_3.
INSTANTIATE_TEST_SUITE_P(Campaign, TDScriptedPlayTest, ::testing::ValuesIn(campaign()),
                         [](const auto& info) {
                             return std::string(info.param.mode == kHardcoreMode ? "Hardcore" : "Level") +
                                    std::to_string(info.param.episode + 1) + "_" + std::to_string(info.param.level + 1);
                         });

}  // namespace
