// The level drawn through the real renderer on an off-screen OpenGL device and read back: what covers
// what, in which screen states the level shows, the units' shadows and health bars.

#include "GlDrawFixture.h"
#include "ProfileFixture.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/data/TDUnitDB.h"
#include "td/data/TDWaveProto.h"
#include "td/sim/TDCrystallSpecial.h"
#include "td/sim/TDEnemy.h"
#include "td/sim/TDTower.h"
#include "td/sim/TDWaveManager.h"
#include "td/sprites/TDAnimatedSprite.h"
#include "td/TDMap.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <deque>
#include <memory>
#include <vector>

namespace {

using render::Graphics;

// Opaque ARGB values, compared exactly with the pixels read back: the colour of a pixel tells what
// was drawn last there. No test picture has the ground's colour, so a pixel still equal to kGround
// was left uncovered.
constexpr uint32_t kGround = 0xFF202020;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;

// The psd of a record leads to the group of that name under td/, which SetUp fills: draw_walker
// finds td/draw_walker. Unit 3 has the same numbers and the same picture as 9500 but for its air
// flag, so a difference in how the two are drawn comes from flying.
constexpr const char* kRecords = R"(<data>
  <units>
    <unit id="9500" health="100" speed="40" cost="10" fps="10" psd="draw_walker"/>
    <unit id="3" health="100" speed="40" cost="10" fps="10" air="1" psd="draw_flyer"/>
  </units>
  <towers><unit id="9600" strength="10" cooldown="1" r="100" speed="300" cost="50" fps="10" psd="draw_tower"/></towers>
  <ammo/>
</data>)";

// The tests put units and towers straight into the map's lists and draw without updating the map,
// so positions, states and fades stay as written. They may be changed between two draws.
class TDMapDrawTest : public test::GlDrawFixture<320, 240> {
protected:
    // The unit database is built before the coloured frames exist: its prototypes hold the groups,
    // and frames given later are found through them. The frames must wait for the base SetUp,
    // because solid makes its images with mRender.
    void SetUp() override {
        // The sample's own groups carry no pictures: only the test's coloured ones draw.
        mMap = std::make_unique<TDMap>(&mProfiles.profiles);
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.Parse(kRecords), tinyxml2::XML_SUCCESS);
        mMap->mUnitDb = std::make_unique<TDUnitDB>(doc.RootElement(), [](const tinyxml2::XMLElement& element) {
            return TDResources::instance()->getGroupForNode(element);
        });
        mMap->mScreenState = TDMap::kPlaying;
        GlDrawFixture::SetUp();
        // A unit is 20 x 40 standing on its anchor, a tower 30 x 60 standing on its base point.
        giveFrame(u"td/draw_walker", "walk", kRed, 40, 20, 20, 40);
        // Frame and point share one coordinate plane. The picture spans 40..60 by 20..60, so (50,
        // 60) is the middle of its lower edge, and a unit at (160, 170) covers x 150..170 and y
        // 130..170.
        giveFrame(u"td/draw_walker", "s_point", kRed, 50, 60, 1, 1);
        giveFrame(u"td/draw_flyer", "walk", kRed, 40, 20, 20, 40);
        giveFrame(u"td/draw_flyer", "s_point", kRed, 50, 60, 1, 1);
        giveFrame(u"td/draw_tower", "idle", kBlue, 0, 0, 30, 60);
        // Again the middle of the lower edge: a tower at (160, 150) covers x 145..175 and y
        // 90..150.
        giveFrame(u"td/draw_tower", "base_point", kBlue, 15, 60, 1, 1);
        // Ten equal frames, so the picture is the same whichever one the looping animation has
        // reached.
        giveFrame(u"td/draw_decal", "", kGreen, 40, 20, 20, 20, 10);
    }

    // The map goes first, with the units that were built on the entries in mEntries and before the
    // base fixture takes down what the map drew with.
    void TearDown() override {
        mMap.reset();
        GlDrawFixture::TearDown();
    }

    render::Image solid(uint32_t argb, int width, int height) {
        return test::ImageOf(*mRender, width, height,
                             std::vector<uint32_t>(static_cast<size_t>(width * height), argb));
    }

    // Fills one named list of a group with count equal frames. The position is the frame's place
    // in the group's plane, from which the anchor points are measured, not a place on the screen.
    void giveFrame(const base::WString& group, const std::string& list, uint32_t argb, float x, float y, int width,
                   int height, int count = 1) {
        TDFrameList frames;
        for (int i = 0; i < count; ++i) {
            auto frame = std::make_unique<TDFrameEntry>();
            frame->x = x;
            frame->y = y;
            frame->width = static_cast<float>(width);
            frame->height = static_cast<float>(height);
            frame->image = solid(argb, width, height);
            frames.push_back(std::move(frame));
        }
        TDResources::instance()->getGroup(group).setFrames(list, std::move(frames));
    }

    // Places an enemy as a running wave would leave it, but fully faded in and with its frame
    // chosen by hand, as no update will do either. The id must be one of kRecords whose group has
    // a walk list, since front() needs a frame.
    TDEnemy& enemy(int id, float x, float y) {
        auto entry = std::make_unique<TDWaveEntry>();
        entry->unitId = id;
        entry->upgrade = 1;
        // The enemy is built on a reference to this entry, so the fixture keeps the entry alive.
        // Held by pointer, it also stays at its address when more are added.
        mEntries.push_back(std::move(entry));
        auto placed = std::make_unique<TDEnemy>(*mMap, *mEntries.back(), *mMap->mUnitDb->find(id));
        placed->x = x;
        placed->y = y;
        placed->fade = 1.0f;
        placed->currentFrame = placed->getProto().imageGroup->frames("walk").front().get();
        mMap->mWaves->enemies.push_back(std::move(placed));
        return *mMap->mWaves->enemies.back();
    }

    TDTower& tower(float x, float y) {
        auto placed = std::make_unique<TDTower>(*mMap);
        placed->init(*mMap->mUnitDb->findTower(9600));
        // The place in the level and the place drawn at are separate fields; without an update
        // both have to be set here.
        placed->x = placed->drawX = x;
        placed->y = placed->drawY = y;
        placed->fade = 1.0f;
        placed->state = TDTower::kIdle;
        mMap->mTowers.push_back(std::move(placed));
        return *mMap->mTowers.back();
    }

    std::vector<uint32_t> DrawMap() {
        return Frame(math::Point4::FromARGB(kGround), [&](Graphics& graphics) { mMap->draw(graphics); });
    }

    // Rows of kWidth pixels, counted from the top: (160, 140) is element 140 x 320 + 160 = 44960.
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<size_t>(y * kWidth + x)];
    }

    // Members are built in this order, so the current directory is already the sample's when the
    // profiles and then the map are made.
    test::ScopedCurrentDirectory mRoot{QV_SAMPLE};
    test::ProfilesFolder mProfiles;
    std::unique_ptr<TDMap> mMap;
    std::deque<std::unique_ptr<TDWaveEntry>> mEntries;
};

TEST_F(TDMapDrawTest, WhatStandsLowerOnTheScreenCoversWhatStandsHigher) {
    tower(160.0f, 150.0f);  // 90..150
    TDEnemy& walker = enemy(9500, 160.0f, 170.0f);  // in front: 130..170
    EXPECT_EQ(At(DrawMap(), 160, 140), kRed);
    // Moved with no update in between: the order has to follow y at the moment of drawing. The two
    // now overlap in rows 90..110, and row 80 is the walker's alone.
    walker.y = 110.0f;  // behind: 70..110
    const std::vector<uint32_t> behind = DrawMap();
    EXPECT_EQ(At(behind, 160, 100), kBlue);
    EXPECT_EQ(At(behind, 160, 80), kRed);  // above the tower it still shows
}

TEST_F(TDMapDrawTest, FlyersAreDrawnAboveTheGroundWithTheirShadow) {
    tower(160.0f, 150.0f);
    TDEnemy& flyer = enemy(3, 160.0f, 120.0f);  // behind the tower by its y, but in the air
    ASSERT_FALSE(flyer.shadow.IsEmpty());
    // Moved aside to x 90..110, y 60..100, clear of the tower at 145..175, so that what shows
    // below its feet can only be its own shadow.
    flyer.x = 100.0f;
    flyer.y = 100.0f;
    const std::vector<uint32_t> apart = DrawMap();
    // The shadow lies below and beside the unit, where nothing else is drawn.
    EXPECT_NE(At(apart, 105, 115), kGround);
    EXPECT_EQ(At(apart, 105, 135), kGround);
    flyer.x = 160.0f;
    flyer.y = 120.0f;
    // Row 110 belongs to both pictures. By y alone the tower at 150 would cover the flyer at 120,
    // as it covers a walker.
    EXPECT_EQ(At(DrawMap(), 160, 110), kRed);
}

TEST_F(TDMapDrawTest, TheLevelShowsOnlyInTheStatesThatKeepItOnScreen) {
    enemy(9500, 100.0f, 150.0f);
    auto decal = std::make_unique<TDAnimatedSprite>(u"td/draw_decal");
    decal->x = 250.0f;
    decal->y = 150.0f;
    decal->loop = true;
    decal->update(0.01f);
    mMap->mDecals.push_back(std::move(decal));
    struct Case {
        int32_t state;
        bool levelShown;
    };
    const Case cases[] = {{TDMap::kPlaying, true},     {TDMap::kWon, true},        {TDMap::kLost, true},
                          {TDMap::kPaused, true},      {TDMap::kUnlockMessage, true}, {TDMap::kGemOffer, true},
                          {TDMap::kLoading, false},    {TDMap::kEpisodeSelect, false}, {TDMap::kLevelSelect, false},
                          {TDMap::kMainMenu, false},   {TDMap::kShop, false},      {TDMap::kProfiles, false},
                          {TDMap::kModal, false},      {TDMap::kConstructed, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        mMap->mScreenState = c.state;
        const std::vector<uint32_t> pixels = DrawMap();
        // Compared as a truth value, so a state that should hide the level fails if the enemy
        // still shows. The enemy covers y 110..150 here.
        EXPECT_EQ(At(pixels, 100, 130) == kRed, c.levelShown);
        EXPECT_EQ(At(pixels, 250, 140), kGreen);  // the map's sprites are drawn in every state
    }
    // A map that is not running draws neither the units nor the sprites, even in the playing state
    // that showed both above.
    mMap->mRunning = false;
    mMap->mScreenState = TDMap::kPlaying;
    const std::vector<uint32_t> stopped = DrawMap();
    EXPECT_EQ(At(stopped, 100, 130), kGround);
    EXPECT_EQ(At(stopped, 250, 140), kGround);
}

TEST_F(TDMapDrawTest, TheHealthBarShowsWhatIsLeftFromItsLeftEnd) {
    // White, so that the colour the bar is tinted with comes back unchanged as pure green or red.
    const render::Image bar = solid(0xFFFFFFFF, 40, 6);
    TDEnemy& walker = enemy(9500, 160.0f, 150.0f);  // the bar's row: 150 - 0.75 x 60
    const float maximum = walker.maxHealth();
    struct Case {
        float health;
        float barTime;
        int32_t state;
        int green;  // pixels of the bar's row; -1: no bar at all
    };
    const Case cases[] = {
        {0.5f * maximum, 1.0f, TDEnemy::kWalking, 20},
        {0.25f * maximum, 1.0f, TDEnemy::kWalking, 10},
        {1.5f * maximum, 1.0f, TDEnemy::kWalking, 40},  // healed past the maximum: a full bar
        {maximum, 1.0f, TDEnemy::kWalking, -1},         // unhurt
        {0.5f * maximum, 0.0f, TDEnemy::kWalking, -1},  // not hit lately
        {0.5f * maximum, 1.0f, TDEnemy::kDying, -1},
    };
    // With a height of 60 this is row 105, above the walker's picture, which ends at 110.
    const int row = static_cast<int>(150.0f - 0.75f * walker.height);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        walker.health = c.health;
        walker.healthBarTime = c.barTime;
        walker.state = c.state;
        // Just the overlay is drawn, so the red counted below is the bar's lost part and not the
        // walker.
        const std::vector<uint32_t> pixels = Frame(math::Point4::FromARGB(kGround), [&](Graphics& graphics) {
            walker.drawOverlay(graphics, bar);
        });
        int green = 0;
        int red = 0;
        // Starts past the last column: a bar without any green fails the check of its left end.
        int first = kWidth;
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t p = At(pixels, x, row);
            green += p == kGreen ? 1 : 0;
            red += p == kRed ? 1 : 0;
            if (p == kGreen) {
                first = std::min(first, x);
            }
        }
        if (c.green < 0) {
            EXPECT_EQ(green + red, 0);
            continue;
        }
        // At a quarter of the health the bar of 40 around x 160 is green from 140 to 150 and red
        // on to 180. One pixel is allowed for rounding at the edges.
        EXPECT_NEAR(green, c.green, 1);
        EXPECT_NEAR(red, 40 - c.green, 1);
        EXPECT_NEAR(first, 140, 1);
    }
}

TEST_F(TDMapDrawTest, AGemShowsItsShadowWhereItLiesUntilItIsCollected) {
    giveFrame(u"td/crystall", "", kGreen, 40, 20, 20, 20);
    giveFrame(u"td/crystall", "s_point", kGreen, 50, 40, 1, 1);  // the gem stands on its lower edge
    auto shadow = std::make_unique<TDFrameEntry>();
    // This frame needs a name, which giveFrame does not set, so it is put together by hand.
    shadow->name = u"shadows/money_shadow";
    shadow->width = 30.0f;
    shadow->height = 10.0f;
    shadow->image = solid(kBlue, 30, 10);
    TDFrameList shadows;
    shadows.push_back(std::move(shadow));
    TDResources::instance()->getGroup(u"td/shadows").setFrames("", std::move(shadows));
    // Set before the gem is made, because the constructor already settles where and how it lies.
    mMap->mDropChanceOverride = 1.0f;  // it lies at (200, 200) at once
    mMap->mSpecials.push_back(std::make_unique<TDCrystallSpecial>(*mMap, 100.0f, 100.0f));
    TDTowerSpecial& gem = *mMap->mSpecials.back();

    const std::vector<uint32_t> lying = DrawMap();
    EXPECT_EQ(At(lying, 200, 190), kGreen);
    // The gem covers x 190..210 and y 180..200, so (188, 207) is outside it and shows the shadow
    // or the ground.
    EXPECT_EQ(At(lying, 188, 207), kBlue);  // the shadow reaches out beside it
    gem.state = TDTowerSpecial::kDropping;
    gem.time = 0.9f;  // coming down: the shadow half there
    const uint32_t fading = At(DrawMap(), 188, 207);
    // A half-there shadow is a blend, so it is neither the full blue nor the bare ground; the
    // exact mix is left open.
    EXPECT_NE(fading, kBlue);
    EXPECT_NE(fading, kGround);
    gem.state = TDTowerSpecial::kLying;
    gem.setState(TDTowerSpecial::kCollected);
    // The shadow goes at the very next draw, with no update needed. The gem's own picture is not
    // looked at here.
    EXPECT_EQ(At(DrawMap(), 188, 207), kGround);
}

}  // namespace
