// The context menu drawn over a build spot of the sample through the real renderer, read back.

#include "Core/Render/BMFont.h"
#include "GlDrawFixture.h"
#include "ProfileFixture.h"
#include "support/PngImage.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/data/TDBuildSpot.h"
#include "td/hud/BoardFonts.h"
#include "td/hud/TDContextMenu.h"
#include "td/hud/TDUiSprites.h"
#include "td/sim/TDPlayerStats.h"
#include "td/TDMap.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kGround = 0xFF2E4A2E;
constexpr float kCx = 320.0f;
constexpr float kCy = 240.0f;

// Draws a map's context menu into a frame and judges it by counting pixels of a kind in small
// boxes where icons, labels and the range rim belong. Shapes are not compared, so the limits leave
// room for differences in drawing.
class TDContextMenuDrawTest : public test::GlDrawFixture<640, 480> {
protected:
    void SetUp() override {
        GlDrawFixture::SetUp();
        // The font is kept in mFont so that TearDown can unload the same resource. It gets the
        // renderer before Load.
        mFont = board_fonts::get(board_fonts::kMain32_2);
        auto* font = mFont.As<render::BMFont>();
        font->SetRender(mRender.get());
        ASSERT_EQ(font->Load(), QV_OK);
        mMap = std::make_unique<TDMap>(&mProfiles.profiles);
        ASSERT_TRUE(mMap->mUiSprites->missing.empty());
        mMap->mMode = TDMap::kHardcoreMode;  // every tower type offered
        tinyxml2::XMLDocument doc;
        doc.Parse(R"(<spot x="320" y="240"><p name="radius_mult" value="1"/></spot>)");
        mSpot = std::make_unique<TDBuildSpot>(doc.RootElement());
        // An open spot brings up the build menu when clicked; the buying test sets this back to
        // false.
        mSpot->open = true;
    }

    void TearDown() override {
        // The map goes first, then the font, and both before the base fixture tears down.
        mMap.reset();
        mFont.As<render::BMFont>()->UnLoad();
        mFont = {};
        GlDrawFixture::TearDown();
    }

    std::vector<uint32_t> Draw(const char* pngName) {
        const TDFrameEntry* spotPicture = TDResources::instance()->findFrame(u"td/spots", u"spots/s", "");
        const std::vector<uint32_t> pixels = Frame(math::Point4::FromARGB(kGround), [&](render::Graphics& g) {
            if (spotPicture != nullptr) {
                // A copy is moved to the spot, because the entry found belongs to the shared
                // resources and a translation would add up from one drawing to the next.
                TDFrameEntry placed = *spotPicture;
                placed.transform.Translate(mSpot->x, mSpot->y);
                placed.drawPlaced(g);
            }
            mMap->mContextMenu->draw(g);
        });
        // With QV_SHOTS set to a folder, each frame is also written there as a picture to look at.
        if (const char* folder = std::getenv("QV_SHOTS")) {
            EXPECT_TRUE(test::WriteFramePng(kWidth, kHeight, pixels, std::string(folder) + "/" + pngName));
        }
        return pixels;
    }

    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
        // Rows follow each other without a gap, and the alpha byte is dropped so that colours
        // compare as plain RGB. The point must lie inside the frame.
        return pixels[static_cast<size_t>(y * kWidth + x)] & 0xFFFFFF;
    }
    // Pixels of the box around (x, y) whose colour passes the test.
    template <class Test>
    static int Count(const std::vector<uint32_t>& pixels, int x, int y, int half, Test test) {
        // The box includes both borders: half = 12 covers 25 * 25 = 625 pixels, half = 3 covers
        // 49. It must lie wholly inside the frame.
        int count = 0;
        for (int py = y - half; py <= y + half; ++py) {
            for (int px = x - half; px <= x + half; ++px) {
                const uint32_t p = At(pixels, px, py);
                count += test(static_cast<int>(p >> 16), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF));
            }
        }
        return count;
    }
    static bool NotGround(int r, int g, int b) { return ((r << 16) | (g << 8) | b) != (kGround & 0xFFFFFF); }
    static bool White(int r, int g, int b) { return r > 0xE0 && g > 0xE0 && b > 0xE0; }
    // Green and blue must lie in a middle band, so neither the white of an affordable price nor a
    // pure red counts.
    static bool Reddish(int r, int g, int b) { return r > 0xD0 && g > 0x60 && g < 0x80 && b > 0x60 && b < 0x80; }

    test::ScopedCurrentDirectory mSample{QV_SAMPLE};
    test::ProfilesFolder mProfiles;
    resource::ResourcePtr mFont;
    std::unique_ptr<TDMap> mMap;
    std::unique_ptr<TDBuildSpot> mSpot;
};

TEST_F(TDContextMenuDrawTest, AnOpenBuildMenuShowsItsTowersPricesAndTheHoveredRange) {
    mMap->mPurse->coins = 80;  // the dart (70) and the brazier (80) are affordable, the cannon and treasury not
    mMap->clickSpot(*mSpot);
    TDContextMenu& menu = *mMap->mContextMenu;
    ASSERT_EQ(menu.items.size(), 4u);
    // The opening animation has to be over before the mouse moves, since items do not answer while
    // it runs.
    menu.update(0.25f);
    mMap->onMouseMove(static_cast<int>(kCx) - 80, static_cast<int>(kCy));  // the dart, on the left
    ASSERT_EQ(menu.hoveredId, 10000);
    const std::vector<uint32_t> pixels = Draw("context_menu_build.png");

    // The tower icons on their sides of the ring: left 10000, top 20000, bottom 30000, right 40000.
    for (const auto& [x, y] : {std::pair{kCx - 80, kCy}, {kCx, kCy - 80}, {kCx, kCy + 80}, {kCx + 80, kCy}}) {
        EXPECT_GT(Count(pixels, static_cast<int>(x), static_cast<int>(y), 12, NotGround), 200) << x << "," << y;
    }
    // The labels 30 pixels above the items: white where the gold suffices, reddish where it does not.
    EXPECT_GT(Count(pixels, static_cast<int>(kCx - 80), static_cast<int>(kCy - 30), 14, White), 10);
    EXPECT_EQ(Count(pixels, static_cast<int>(kCx - 80), static_cast<int>(kCy - 30), 14, Reddish), 0);
    // The top item is 80 pixels above the centre and its label another 30, hence 110.
    EXPECT_GT(Count(pixels, static_cast<int>(kCx), static_cast<int>(kCy - 110), 14, Reddish), 10);
    EXPECT_GT(Count(pixels, static_cast<int>(kCx + 80), static_cast<int>(kCy - 30), 14, Reddish), 10);
    // The dart's range rim, 130 pixels out (its r 260 halved), in the rim colour.
    const auto rim = [](int r, int g, int b) { return std::abs(r - 0xB5) < 24 && std::abs(g - 0xA1) < 24 && std::abs(b - 0x4F) < 24; };
    EXPECT_GT(Count(pixels, static_cast<int>(kCx), static_cast<int>(kCy + 130), 3, rim), 0);
    EXPECT_GT(Count(pixels, static_cast<int>(kCx - 130), static_cast<int>(kCy), 3, rim), 0);
}

TEST_F(TDContextMenuDrawTest, ABuySpotMenuNearTheLeftEdgeShowsItsPriceInRedOnlyOnceOpen) {
    mSpot->x = 100.0f;
    // A spot that is not open gets the menu that sells the spot, with a single item.
    mSpot->open = false;
    mSpot->costGold = 50;
    mSpot->costReal = 2;
    mMap->mPurse->coins = 100;
    // The gold is enough but one crystal is missing, which is what turns the price red.
    mMap->mPurse->crystals = 1;
    mMap->clickSpot(*mSpot);
    TDContextMenu& menu = *mMap->mContextMenu;
    // Just short of the 0.2 seconds the animation takes, so the menu is still opening; the 0.02
    // added below completes it.
    menu.update(0.19f);
    // The single item in the middle of the right half ring, 104 pixels out; its text 30 above it.
    const int ix = 100 + 104;
    const int iy = static_cast<int>(kCy);
    const std::vector<uint32_t> opening = Draw("context_menu_buy_opening.png");
    // The same red is looked for in both frames, so it is the end of the animation that brings the
    // text and not another part of the picture.
    EXPECT_EQ(Count(opening, ix, iy - 30, 30, [](int r, int g, int b) { return r > 0xE0 && g < 0x30 && b < 0x30; }), 0);
    menu.update(0.02f);
    const std::vector<uint32_t> open = Draw("context_menu_buy.png");
    EXPECT_GT(Count(open, ix, iy, 12, NotGround), 200);
    EXPECT_GT(Count(open, ix, iy - 30, 30, [](int r, int g, int b) { return r > 0xE0 && g < 0x30 && b < 0x30; }), 20);
}

}  // namespace
