// The road layer rendered into its off-screen target on a real OpenGL device and read back, and the curve
// walk that places its stamps.

#include "Core/Render/RenderTarget.h"
#include "Core/Render/DX9/TextureDX9.h"
#include "GlDrawFixture.h"
#include "ProfileFixture.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/data/TDBezier.h"
#include "td/data/TDLink.h"
#include "td/sprites/TDResources.h"
#include "td/TDMap.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Replaces the map's level graph: points "id x y" and links "sid eid anchorX anchorY".
void setGraph(TDMap& map, const std::vector<std::array<float, 3>>& points,
              const std::vector<std::array<float, 4>>& links) {
    std::string xml = "<map><points>";
    for (const auto& p : points) {
        xml += "<point id=\"" + std::to_string(static_cast<int>(p[0])) + "\" x=\"" + std::to_string(p[1]) +
               "\" y=\"" + std::to_string(p[2]) + "\"/>";
    }
    xml += "</points><links>";
    for (const auto& l : links) {
        xml += "<link sid=\"" + std::to_string(static_cast<int>(l[0])) + "\" eid=\"" +
               std::to_string(static_cast<int>(l[1])) + "\" anchor_x=\"" + std::to_string(l[2]) + "\" anchor_y=\"" +
               std::to_string(l[3]) + "\"/>";
    }
    xml += "</links></map>";
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS);
    map.mLevelData.clear();
    map.mLevelData.loadPoints(doc.RootElement()->FirstChildElement("points"));
    map.mLevelData.loadLinks(doc.RootElement()->FirstChildElement("links"));
}

class TDRoadLayerTest : public test::GlDrawFixture<64, 64> {
protected:
    void SetUp() override {
        GlDrawFixture::SetUp();
        mMap = std::make_unique<TDMap>(&mProfiles.profiles);
    }
    void TearDown() override {
        mMap.reset();
        GlDrawFixture::TearDown();
    }

    // The road picture's alpha channel, top row first.
    std::vector<uint8_t> RoadAlpha() {
        std::vector<uint32_t> pixels;
        EXPECT_NE(mMap->mLevelPicture, nullptr);
        if (mMap->mLevelPicture == nullptr) {
            return {};
        }
        auto* texture = static_cast<render::TextureDX9*>(mMap->mLevelPicture->GetTexture());
        EXPECT_TRUE(mDevice->ReadPixels(texture->GetDeviceTexture(), &pixels));
        std::vector<uint8_t> alpha;
        for (uint32_t p : pixels) {
            alpha.push_back(static_cast<uint8_t>(p >> 24));
        }
        return alpha;
    }
    static uint8_t At(const std::vector<uint8_t>& alpha, int x, int y) { return alpha.at(static_cast<size_t>(y * 1024 + x)); }

    test::ScopedCurrentDirectory mRoot{QV_SAMPLE};
    test::ProfilesFolder mProfiles;
    std::unique_ptr<TDMap> mMap;
};

TEST_F(TDRoadLayerTest, ASampleLevelsRoadsCoverTheirCentreCurvesAndNothingFarFromThem) {
    ASSERT_TRUE(mMap->loadLevel(u"td/levels_normal/level_01_01.xml"));
    ASSERT_NE(mMap->mLevelPicture, nullptr);
    EXPECT_EQ(mMap->mLevelPicture->GetWidth(), 1024);
    EXPECT_EQ(mMap->mLevelPicture->GetHeight(), 768);
    const std::vector<uint8_t> alpha = RoadAlpha();
    ASSERT_EQ(alpha.size(), 1024u * 768u);

    std::vector<math::Point2> centre;
    for (const auto& link : mMap->mLevelData.links()) {
        const std::optional<TDCurve> curve = mMap->mLevelData.linkCurve(*link);
        ASSERT_TRUE(curve);
        for (int i = 0; i <= 1000; ++i) {
            centre.push_back(curve->point(static_cast<float>(i) / 1000.0f));
        }
    }
    int onRoad = 0;
    int offRoad = 0;
    for (int y = 0; y < 768; y += 6) {
        for (int x = 0; x < 1024; x += 6) {
            float nearest = 1e9f;
            for (const math::Point2& p : centre) {
                nearest = std::min(nearest, std::hypot(p.x - static_cast<float>(x), p.y - static_cast<float>(y)));
            }
            if (nearest < 4.0f) {
                ++onRoad;
                EXPECT_GT(At(alpha, x, y), 150) << x << ", " << y;
            } else if (nearest > 30.0f) {
                ++offRoad;
                EXPECT_EQ(At(alpha, x, y), 0) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(onRoad, 50);
    EXPECT_GT(offRoad, 10000);
    // The road is the brush's white, blended into the cleared picture: a grey, the same in every channel.
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(mDevice->ReadPixels(
        static_cast<render::TextureDX9*>(mMap->mLevelPicture->GetTexture())->GetDeviceTexture(), &pixels));
    const math::Point2 mid = mMap->mLevelData.linkCurve(*mMap->mLevelData.links()[2])->point(0.5f);
    const uint32_t road = pixels[static_cast<size_t>(mid.y) * 1024 + static_cast<size_t>(mid.x)];
    EXPECT_GT(road & 0xFF, 100u);
    EXPECT_EQ(road & 0xFF, (road >> 8) & 0xFF);
    EXPECT_EQ(road & 0xFF, (road >> 16) & 0xFF);
}

TEST_F(TDRoadLayerTest, AShortLinkIsStampedOnceAtItsStartAndNoStampLandsOnALinksEnd) {
    // A 10-pixel link, and a straight 90-pixel one: its stamps at 0, 25, 50 and 75 pixels, none at 90.
    setGraph(*mMap, {{1, 100, 100}, {2, 110, 100}, {3, 100, 300}, {4, 190, 300}},
             {{1, 2, 105, 100}, {3, 4, 145, 300}});
    mMap->renderRoadLayer();
    const std::vector<uint8_t> alpha = RoadAlpha();
    ASSERT_FALSE(alpha.empty());
    EXPECT_GT(At(alpha, 80, 100), 0);   // the stamp at the start reaches 23 pixels left of it
    EXPECT_EQ(At(alpha, 126, 100), 0);  // a stamp on the end would reach 133
    EXPECT_GT(At(alpha, 196, 300), 0);  // the last stamp, at 175, reaches 198
    EXPECT_EQ(At(alpha, 202, 300), 0);  // a stamp on the end would reach 213
    EXPECT_EQ(At(alpha, 70, 300), 0);
}

TEST_F(TDRoadLayerTest, ALevelWithoutLinksHasAClearRoadPictureAndANewLoadReplacesIt) {
    setGraph(*mMap, {{1, 100, 100}, {2, 300, 100}}, {{1, 2, 200, 100}});
    mMap->renderRoadLayer();
    const render::RenderTarget* first = mMap->mLevelPicture.get();
    EXPECT_GT(At(RoadAlpha(), 200, 100), 0);

    setGraph(*mMap, {{1, 100, 100}}, {});
    mMap->renderRoadLayer();
    ASSERT_NE(mMap->mLevelPicture, nullptr);
    EXPECT_NE(mMap->mLevelPicture.get(), first);
    const std::vector<uint8_t> alpha = RoadAlpha();
    EXPECT_TRUE(std::all_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a == 0; }));
}

TEST_F(TDRoadLayerTest, ArmedSpellsSeeTheRoadsTintedAndPulsingOverTheLevel) {
    setGraph(*mMap, {{1, 0, 32}, {2, 64, 32}}, {{1, 2, 32, 32}});
    mMap->renderRoadLayer();
    // The picture is centred on the design area's middle: the little road lies in the frame's top-left corner.
    const auto roadAt = [&](int episode, float time) {
        mMap->mEpisode = episode;
        mMap->mGameTime = time;
        const std::vector<uint32_t> pixels =
            Frame(math::Point4::FromARGB(0xFF000000), [&](render::Graphics& g) { mMap->drawRoadLayer(g); });
        EXPECT_EQ(pixels[2 * kWidth + 32], 0xFF000000u);  // off the road
        const uint32_t p = pixels[32 * kWidth + 32];
        return std::array<float, 3>{static_cast<float>((p >> 16) & 0xFF), static_cast<float>((p >> 8) & 0xFF),
                                    static_cast<float>(p & 0xFF)};
    };
    const float pi = 3.14159265f;
    // Alpha 0.4 at sin(5t) = 1, 0.2 at sin(5t) = -1.
    const std::array<float, 3> bright = roadAt(0, pi / 10.0f);
    const std::array<float, 3> dim = roadAt(0, 3.0f * pi / 10.0f);
    ASSERT_GT(bright[1], 30.0f);
    EXPECT_NEAR(dim[1] / bright[1], 0.5f, 0.08f);
    EXPECT_NEAR(bright[0] / bright[1], 0.171f / 0.804f, 0.05f);
    EXPECT_NEAR(bright[2] / bright[1], 0.75f / 0.804f, 0.06f);
    const std::array<float, 3> other = roadAt(1, pi / 10.0f);
    EXPECT_NEAR(bright[1] / other[0], 0.804f, 0.05f);  // full red against 0.804 green, at the same pulse
    EXPECT_LT(other[1], 3.0f);
    EXPECT_NEAR(other[2] / other[0], 0.98f, 0.05f);
}

using TDLinkWalkTest = TDRoadLayerTest;

TEST_F(TDLinkWalkTest, TheWalkAdvancesByLengthAlongTheLaneAndStopsExactlyAtTheEnd) {
    // A straight link 100 pixels long and a half circle-like bend.
    setGraph(*mMap, {{1, 0, 0}, {2, 100, 0}, {3, 0, 200}, {4, 200, 200}}, {{1, 2, 50, 0}, {3, 4, 100, 100}});
    const TDLink& straight = *mMap->mLevelData.links()[0];
    const TDLink& bend = *mMap->mLevelData.links()[1];
    EXPECT_NEAR(mMap->advanceOnLink(straight, 0.0f, 25.0f, 0.0f), 0.25f, 0.0015f);
    EXPECT_NEAR(mMap->advanceOnLink(straight, 0.5f, 25.0f, 40.0f), 0.75f, 0.0015f);  // lanes run parallel here
    EXPECT_EQ(mMap->advanceOnLink(straight, 0.8f, 25.0f, 0.0f), 1.0f);
    EXPECT_EQ(mMap->advanceOnLink(straight, 0.3f, 0.0f, 0.0f), 0.3f);
    EXPECT_EQ(mMap->advanceOnLink(straight, 0.3f, -5.0f, 0.0f), 0.3f);
    // On the bend the inner lane is shorter than the outer one: 25 pixels take it further.
    const float inner = mMap->advanceOnLink(bend, 0.2f, 25.0f, -20.0f);
    const float outer = mMap->advanceOnLink(bend, 0.2f, 25.0f, 20.0f);
    EXPECT_NE(inner, outer);
    EXPECT_GT(std::max(inner, outer) - std::min(inner, outer), 0.01f);

    // The normal turns the direction a quarter: (-dy, dx); t is limited to 1, and a still chord gives none.
    const math::Point2 n = mMap->linkNormal(straight, 0.5f);
    EXPECT_NEAR(n.x, 0.0f, 1e-5f);
    EXPECT_NEAR(n.y, 1.0f, 1e-5f);
    const math::Point2 past = mMap->linkNormal(bend, 1.7f);
    const math::Point2 end = mMap->linkNormal(bend, 1.0f);
    EXPECT_EQ(past.x, end.x);
    EXPECT_EQ(past.y, end.y);
    setGraph(*mMap, {{1, 10, 10}, {2, 10, 10}}, {{1, 2, 10, 10}});
    const math::Point2 still = mMap->linkNormal(*mMap->mLevelData.links()[0], 0.5f);
    EXPECT_EQ(still.x, 0.0f);
    EXPECT_EQ(still.y, 0.0f);
}

}  // namespace
