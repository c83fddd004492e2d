// The level's art as a level load builds it: the picture's layers, the spot markers and their bonus icons.

#include "MapWorld.h"
#include "td/data/TDBuildSpot.h"
#include "td/PlayerProfile.h"
#include "td/sprites/TDLevelArt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The spot pictures differ in width, so a frame tells which it shows; the icons are 20 pixels square.
constexpr const char* kUiParts = R"(<Layers>
  <Layer name="spots/s" x="0" y="0" width="71" height="37" ind="0"/>
  <Layer name="spots/g" x="0" y="0" width="61" height="31" ind="1"/>
  <Layer name="spots/p" x="0" y="0" width="51" height="25" ind="2"/>
  <Layer name="ui/radius_boost" x="0" y="0" width="20" height="20" ind="3"/>
  <Layer name="ui/power_boost" x="0" y="0" width="20" height="20" ind="4"/>
</Layers>)";

// Listed out of layer order; "$tree" stands among the units by its bottom edge.
constexpr const char* kPicture = R"(<Layers>
  <Layer name="ground" x="-171" y="0" width="1366" height="768" ind="2"/>
  <Layer name="$tree" x="400" y="200" width="80" height="120" ind="5"/>
  <Layer name="hills" x="0" y="0" width="1024" height="300" ind="1"/>
</Layers>)";

std::string spotXml(float x, float y, int type, float radius, float damage, float income, int price = 0) {
    return "<spot x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"><p name=\"cost_gold\" value=\"" +
           std::to_string(price) + "\"/><p name=\"type\" value=\"" +
           std::to_string(type) + "\"/><p name=\"radius_mult\" value=\"" + std::to_string(radius) +
           "\"/><p name=\"damage_mult\" value=\"" + std::to_string(damage) + "\"/><p name=\"income_mult\" value=\"" +
           std::to_string(income) + "\"/></spot>";
}

test::MapWorld::Data artData() {
    test::MapWorld::Data data;
    data.files = {{"td/data/ui_parts/layers.xml", kUiParts}, {"td/data/level_01/layers.xml", kPicture}};
    data.spots = spotXml(100, 100, 1, 1.25f, 1, 1) +  // one icon
                 spotXml(300, 100, 2, 1.25f, 2, 1, 40) +  // two, for a price
                 spotXml(500, 100, 0, 2, 2, 2) +      // three
                 "<spot x=\"700\" y=\"100\"/>";       // no factors: all three read 0 and show
    return data;
}

TEST(TDLevelArt, SpotsAndIconsComeFirstThenThePictureLayersInLayerOrder) {
    test::MapWorld world(artData());
    const TDLevelArt& art = *world.map->mLevelArt;
    std::vector<std::u16string> names;
    for (const auto& frame : art.drawList()) {
        names.push_back(frame->name);
    }
    const std::vector<std::u16string> expected = {u"#0", u"##", u"#1", u"##", u"##", u"#2", u"##",  u"##", u"##",
                                                  u"#3", u"##", u"##", u"##", u"hills", u"ground", u"$tree"};
    EXPECT_EQ(names, expected);
    const TDFrameEntry& tree = *art.drawList().back();
    EXPECT_EQ(tree.layerIndex, 5);
    EXPECT_FLOAT_EQ(tree.depthKey, 320.0f);  // its bottom edge
    EXPECT_TRUE(isDepthSortedArt(tree));
    EXPECT_FALSE(isDepthSortedArt(*art.drawList()[13]));  // "hills" lies under everything
    EXPECT_FALSE(isDepthSortedArt(*art.spotFrames()[0]));
}

TEST(TDLevelArt, SpotFramesShowTheirTypeAndCarryTheirIconsInARow) {
    test::MapWorld world(artData());
    const TDLevelArt& art = *world.map->mLevelArt;
    ASSERT_EQ(art.spotFrames().size(), 4u);
    struct Case {
        float width;  // which picture: 71 free, 61 gold, 51 gem
        float x, y;
        std::vector<float> iconCentres;
    };
    // Frame corners truncated from the centre; icons 33 apart about the frame's centre x, truncated.
    const Case cases[] = {
        {61, 69, 84, {99}},
        {51, 274, 87, {283, 316}},
        {71, 464, 81, {466, 499, 532}},
        {71, 664, 81, {666, 699, 732}},
    };
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TDSpotFrame& frame = *art.spotFrames()[i];
        EXPECT_EQ(frame.spot, world.map->buildSpots()[i].get());
        EXPECT_EQ(frame.layerIndex, -1);
        EXPECT_FLOAT_EQ(frame.width, cases[i].width);
        EXPECT_FLOAT_EQ(frame.x, cases[i].x);
        EXPECT_FLOAT_EQ(frame.y, cases[i].y);
        ASSERT_EQ(frame.icons.size(), cases[i].iconCentres.size());
        for (size_t k = 0; k < frame.icons.size(); ++k) {
            EXPECT_FLOAT_EQ(frame.icons[k]->centerX(), cases[i].iconCentres[k]);
            EXPECT_FLOAT_EQ(frame.icons[k]->centerY(), frame.centerY() + 25.0f);
            EXPECT_FLOAT_EQ(frame.icons[k]->depthKey, frame.centerY() + 55.0f);
        }
    }
}

TEST(TDLevelArt, IsMadeAnewAtEveryLoadAndShowsOwnedSpotsFree) {
    test::MapWorld world(artData());
    world.map->mLevelArt->spotFrames()[0]->visible = false;
    EXPECT_FALSE(world.map->buildSpots()[1]->open);
    world.map->mProfile->addOwnedSpot(u"#1", 0, 0);
    world.map->restartLevel();
    const TDLevelArt& again = *world.map->mLevelArt;
    EXPECT_TRUE(again.spotFrames()[0]->visible);
    ASSERT_EQ(again.spotFrames().size(), 4u);
    EXPECT_EQ(again.drawList().size(), 16u);  // nothing left over from the first load
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(again.spotFrames()[i]->spot, world.map->buildSpots()[i].get());
    }
    EXPECT_FLOAT_EQ(again.spotFrames()[1]->width, 71.0f);  // owned: the free spot's picture, not its type's
    EXPECT_TRUE(world.map->buildSpots()[1]->open);
    EXPECT_FLOAT_EQ(again.spotFrames()[0]->width, 61.0f);
}

}  // namespace
