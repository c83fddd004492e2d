/*
 * Checks the wave markers in three settings: TDWaveHints alone, a level that is played, and the
 * countdown pixels drawn by TDMap. An anchor is first clamped to the design area, and its x then
 * decides the side: up to 512 the marker and its text extend rightwards, beyond that leftwards. In
 * the played level the hints follow the wave clock: they stay until their deadline, and an early
 * call moves the clock there and pays for the time saved. The countdown is that deadline less the
 * wave time.
 */
#include "td/sim/TDWaveHints.h"

#include "Core/Render/BMFont.h"
#include "GlDrawFixture.h"
#include "MapWorld.h"
#include "ProfileFixture.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/data/TDPoint.h"
#include "td/hud/BoardFonts.h"
#include "td/hud/FloatingTextManager.h"
#include "td/LocalStrings.h"
#include "td/sim/TDPlayerStats.h"
#include "td/sprites/RenderResource.h"
#include "td/sprites/TDResources.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <memory>
#include <string>

namespace {

// TDPoint is built from an XML element, so the coordinates pass through text with six decimals,
// finer than the whole pixels checked here. The parse uses EXPECT because gtest's ASSERT macros
// need a function that returns void.
TDPoint pointAt(float x, float y) {
    tinyxml2::XMLDocument doc;
    const std::string xml = "<point x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>";
    EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
    return TDPoint(doc.RootElement());
}

// The hints with the sample's marker picture, 44 x 44.
class TDWaveHintsTest : public testing::Test {
protected:
    void SetUp() override { TDResources::instance()->loadFolder(u"td/data/ui_parts"); }
    void TearDown() override { TDResources::instance()->clear(); }

    // As a member it is in place before SetUp runs, so the relative folder there is looked up in
    // the sample.
    test::ScopedCurrentDirectory mRoot{QV_SAMPLE};
};

TEST_F(TDWaveHintsTest, MarkersAreKeptInsideTheDesignAreaAtWholePixels) {
    TDWaveHints hints;
    const struct {
        float x, y, wantX, wantY;
    } cases[] = {{100.9f, 200.7f, 100, 200}, {-60, 220, 0, 220}, {1090, 300, 1024, 300}, {400, 900, 400, 760},
                 {-5, -5, 0, 0}};
    // Fractions are cut off, not rounded: 100.9 becomes 100. The lower limit is 760, so an anchor
    // at 900 ends there, and negative values end at 0.
    for (const auto& c : cases) {
        hints.add(pointAt(c.x, c.y));
        EXPECT_EQ(hints.hints().back().x, c.wantX) << c.x;
        EXPECT_EQ(hints.hints().back().y, c.wantY) << c.y;
        EXPECT_EQ(hints.hints().back().width, 44.0f);
        EXPECT_EQ(hints.hints().back().height, 44.0f);
    }
    hints.clear();
    EXPECT_FALSE(hints.isShown());
    // The last marker stood at (0, 0), where this press would have hit it before the clear.
    EXPECT_FALSE(hints.hitTest(0, 0));
}

TEST_F(TDWaveHintsTest, APressHitsAMarkerOnTheInnerSideOfItsAnchor) {
    // The marker is 44 wide and high. An anchor at 512 therefore covers x 512 to 556, while one at
    // 513 excludes both 513 - 44 = 469 and 513 itself.
    const struct {
        float anchorX, anchorY;
        int x, y;
        bool hit;
    } cases[] = {
        // Left half: from the anchor rightwards, edges included.
        {512, 300, 512, 300, true},
        {512, 300, 556, 300, true},
        {512, 300, 557, 300, false},
        {512, 300, 511, 300, false},
        // Right half: leftwards, edges excluded.
        {513, 300, 513, 300, false},
        {513, 300, 470, 300, true},
        {513, 300, 469, 300, false},
        // Centred on the anchor's y: 278 to 322, edges included.
        {100, 300, 110, 322, true},
        {100, 300, 110, 323, false},
        {100, 300, 110, 278, true},
        {100, 300, 110, 277, false},
        // Clamped to 760 and standing on it: 716 to 760 as well as the centred band to 782.
        {100, 900, 110, 716, true},
        {100, 900, 110, 715, false},
        {100, 900, 110, 782, true},
        {100, 900, 110, 783, false},
    };
    for (const auto& c : cases) {
        // A new object per case leaves a single marker to answer; markers of earlier cases could
        // otherwise take the press.
        TDWaveHints hints;
        hints.add(pointAt(c.anchorX, c.anchorY));
        EXPECT_EQ(hints.hitTest(c.x, c.y), c.hit) << c.anchorX << ", " << c.anchorY << " at " << c.x << ", " << c.y;
    }
}

TEST_F(TDWaveHintsTest, MarkersAreDrawnBesideTheirAnchorsAndRaisedOffTheBottomEdge) {
    // The centre lies half a marker, 22, inwards from the anchor: 512 + 22 = 534, but 513 - 22 =
    // 491. The anchor at y 900 is clamped to 760 and its marker then raised by 22 to 738, so that
    // it stands on the edge.
    const struct {
        float anchorX, anchorY, centreX, centreY;
    } cases[] = {{512, 300, 534, 300}, {513, 300, 491, 300}, {100, 900, 122, 738}, {1024, 700, 1002, 700}};
    TDWaveHints hints;
    for (const auto& c : cases) {
        hints.add(pointAt(c.anchorX, c.anchorY));
        const TDFrameEntry placed = TDWaveHints::placedMarker(hints.hints().back());
        // The picture's centre is the origin of its own coordinates, so transforming (0, 0) gives
        // the place where the centre is drawn.
        const math::Point2 centre = placed.transform.GetMatrix().TransformPoint({0.0f, 0.0f});
        EXPECT_EQ(centre.x, c.centreX) << c.anchorX;
        EXPECT_EQ(centre.y, c.centreY) << c.anchorY;
    }
}

TEST_F(TDWaveHintsTest, TheCountdownShowsTheWholeSecondsLeftAndTheLastSecondSaysIncoming) {
    TDWaveHints hints;
    hints.deadline = 6.0f;
    const base::WString next = LocalStrings::instance()->get(u"game_nextwave");
    const base::WString incoming = LocalStrings::instance()->get(u"game_incoming");
    // If both keys gave the same text, the check at 5.2 s could not tell the two wordings apart.
    ASSERT_NE(next, incoming);
    // The argument is the wave time and the remainder is cut to whole seconds: 6 - 0.5 = 5.5 shows
    // 5, and 6 - 1.1 = 4.9 shows 4. At 5.2 only 0.8 s are left, less than a second, so the number
    // gives way to the other text.
    EXPECT_EQ(hints.countdownText(0.5f), next + u"5");
    EXPECT_EQ(hints.countdownText(0.9f), next + u"5");
    EXPECT_EQ(hints.countdownText(1.0f), next + u"5");
    EXPECT_EQ(hints.countdownText(1.1f), next + u"4");
    EXPECT_EQ(hints.countdownText(5.2f), incoming);
    hints.deadline = 16.0f;  // the next set of waves
    // The same wave time against the later deadline: 16 - 5.2 = 10.8.
    EXPECT_EQ(hints.countdownText(5.2f), next + u"10");
}

// The level of MapWorld whose only wave starts 6 s after the level.
test::MapWorld::Data waitingWave() {
    // The unit has x 0, which adds no offset, so it is due exactly at the timeout of 6 s.
    test::MapWorld::Data data;
    data.waves = R"(<wave timeout="6" spawn="1"><u id="1" upgrade="1" x="0" y="-65"/></wave>)";
    return data;
}

TEST(TDWaveHintsCallTest, CallingTheWavesEarlyStartsThemAndPaysTwiceTheSecondsSaved) {
    test::MapWorld world(waitingWave());
    // The first update starts the wave set and with it puts up the hints and their deadline.
    world.run(test::MapWorld::kStep);
    TDMap& map = *world.map;
    ASSERT_TRUE(map.mWaveHints->isShown());
    EXPECT_EQ(map.mWaveHints->hints()[0].x, 0.0f);  // at the spawn point
    EXPECT_EQ(map.mWaveHints->hints()[0].y, 300.0f);
    EXPECT_FLOAT_EQ(map.mWaveHints->deadline, 6.0f);
    // Sets the clock by hand so the payment is known: 4.7 s saved make 9.4, paid as 9.
    world.waves().waveTime = 1.3f;
    const int coins = map.mPurse->coins;

    EXPECT_EQ(map.callWavesEarly(40.0f, 310.0f), 9);  // (6 - 1.3) x 2, truncated
    EXPECT_EQ(map.mPurse->coins, coins + 9);
    EXPECT_FALSE(map.mWaveHints->isShown());
    // The call moves both clocks, the manager's and the wave's own, to the deadline. Moving only
    // one would leave the countdown and the spawning out of step.
    EXPECT_FLOAT_EQ(world.waves().waveTime, 6.0f);
    EXPECT_FLOAT_EQ(world.waves().running.at(0)->elapsed, 6.0f);
    const FloatingText& text = *map.mFloatingTexts->texts().back();
    EXPECT_EQ(text.text, u"+ 9");
    EXPECT_EQ(text.kind, 4);
    // The floating text appears at the position handed to the call, not at the marker.
    EXPECT_EQ(text.x, 40.0f);
    EXPECT_EQ(text.y, 310.0f);
    // The wave's first unit comes in the next frame instead of 4.7 s later.
    EXPECT_EQ(world.enemyCount(), 0u);
    world.run(test::MapWorld::kStep);
    EXPECT_EQ(world.enemyCount(), 1u);
}

TEST(TDWaveHintsCallTest, WithoutACallTheHintsGoAtTheirDeadlineAndTheWaveComesThen) {
    test::MapWorld world(waitingWave());
    // Stops just short of the 6 s; the further 0.2 s then cross the deadline.
    world.run(5.9f);
    EXPECT_TRUE(world.map->mWaveHints->isShown());
    EXPECT_EQ(world.enemyCount(), 0u);
    world.run(0.2f);
    EXPECT_FALSE(world.map->mWaveHints->isShown());
    EXPECT_EQ(world.enemyCount(), 1u);
}

// The countdowns written beside the markers with the sample's font.
class TDWaveHintTextTest : public test::GlDrawFixture<1024, 768> {
protected:
    void SetUp() override {
        // The base fixture comes first because loading the font needs its mRender.
        GlDrawFixture::SetUp();
        mFont = LoadRenderResource<render::BMFont>(board_fonts::kMain42_3, mRender.get());
        ASSERT_NE(mFont.As<render::BMFont>(), nullptr);
        mMap = std::make_unique<TDMap>(&mProfiles.profiles);
        mMap->mWaveHints->deadline = 5.5f;
    }
    void TearDown() override {
        // The map and the font are released in reverse order of their making, while the base
        // fixture's renderer is still there.
        mMap.reset();
        mFont = {};
        GlDrawFixture::TearDown();
    }

    // Pixels of the box [x0, x1) x [y0, y1) that are not the black ground.
    static int Lit(const std::vector<uint32_t>& pixels, int x0, int y0, int x1, int y1) {
        return Covered(pixels, 0xFF000000u, x0, y0, x1, y1);
    }
    std::vector<uint32_t> Texts() {
        // Lit compares against this same opaque black, so the two colours have to change together.
        return Frame(math::Point4::FromARGB(0xFF000000), [&](render::Graphics& g) { mMap->drawWaveHintTexts(g); });
    }

    test::ScopedCurrentDirectory mRoot{QV_SAMPLE};
    test::ProfilesFolder mProfiles;
    resource::ResourcePtr mFont;
    std::unique_ptr<TDMap> mMap;
};

TEST_F(TDWaveHintTextTest, TheCountdownStandsOnTheInnerSideAndStacksUpwardsNearTheBottom) {
    mMap->mWaveHints->add(pointAt(100, 200));  // text to the right, from x 148
    mMap->mWaveHints->add(pointAt(800, 400));  // text to the left, up to x 752
    const std::vector<uint32_t> pixels = Texts();
    // The text starts 4 pixels past the marker: 100 + 44 + 4 = 148 on the left half, 800 - 44 - 4
    // = 752 on the right. The empty boxes on the outer sides show that it does not spread across
    // the anchor.
    EXPECT_GT(Lit(pixels, 148, 180, 400, 220), 200);
    EXPECT_EQ(Lit(pixels, 0, 180, 147, 220), 0);
    EXPECT_GT(Lit(pixels, 500, 380, 752, 420), 200);
    EXPECT_EQ(Lit(pixels, 753, 380, 1024, 420), 0);

    // Markers on the bottom edge: their texts rise by the marker's height, 15 and 25 more per earlier marker.
    mMap->mWaveHints->clear();
    mMap->mWaveHints->add(pointAt(100, 900));  // text centred on 760 - 31 - 15 = 714
    mMap->mWaveHints->add(pointAt(300, 760));  // on 760 - 31 - 15 - 25 = 689
    const std::vector<uint32_t> bottom = Texts();
    // The boxes reach 10 pixels above and below the expected centres, 714 and 689. They do not
    // overlap in height, so one text cannot satisfy both checks.
    EXPECT_GT(Lit(bottom, 148, 704, 300, 724), 100);
    EXPECT_EQ(Lit(bottom, 0, 740, 1024, 768), 0);
    EXPECT_GT(Lit(bottom, 348, 679, 500, 699), 100);

    // Through the level view: scaled, then offset.
    mMap->mViewScale = 0.5f;
    // A point is halved and then moved: 148 x 0.5 + 10 = 84 and 200 x 0.5 + 20 = 120.
    mMap->mViewOffset = math::Point2{10.0f, 20.0f};
    mMap->mWaveHints->clear();
    mMap->mWaveHints->add(pointAt(100, 200));  // text from (148, 200) to (84, 120)
    const std::vector<uint32_t> viewed = Texts();
    EXPECT_GT(Lit(viewed, 84, 105, 300, 135), 200);
    // Text drawn without the view would stand around y 200, inside this box.
    EXPECT_EQ(Lit(viewed, 0, 160, 1024, 768), 0);
}

}  // namespace
