// The episode select of the sample drawn through the real renderer on an off-screen OpenGL device: the
// middle plate with its badge or its lock and unlock text, the side plates inside the pager's strip, and
// the screen's texts.

#include "ui/HUDEpisodeSelectPager.h"

#include "GlDrawFixture.h"
#include "MapWorld.h"
#include "SampleBoardFonts.h"
#include "support/PngImage.h"
#include "td/LocalStrings.h"
#include "td/PlayerProfile.h"
#include "td/data/TDLevelResult.h"
#include "td/hud/BoardFonts.h"
#include "td/hud/HUD.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using test::MapWorld;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The level world with the sample's episode select, sheet and strings.
MapWorld::Data sampleData() {
    MapWorld::Data d;
    const std::filesystem::path sample(QV_SAMPLE);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sample / "td/episode_select")) {
        if (entry.is_regular_file()) {
            d.files[std::filesystem::relative(entry.path(), sample).generic_string()] = readFile(entry.path());
        }
    }
    for (const char* file : {"td/setup_sheet.csv", "td/strings.csv"}) {
        d.files[file] = readFile(sample / file);
    }
    return d;
}

class HUDEpisodeSelectPagerDrawTest : public test::GlDrawFixture<1024, 768> {
protected:
    void SetUp() override {
        GlDrawFixture::SetUp();
        mFonts.load(*mRender, {board_fonts::kMain80, board_fonts::kMain42_3});
    }
    void TearDown() override {
        world.reset();
        mFonts.unload();
        GlDrawFixture::TearDown();
    }

    std::vector<uint32_t> drawScreen(const char* pngName) {
        map().mHud->showEpisodeSelect();
        map().mHud->update(0.0f);
        HUDWindow& screen = *map().mHud->topWindow();
        screen.update(0.0f);
        std::vector<uint32_t> pixels = Frame({0, 0, 0, 1}, [&](render::Graphics& g) { screen.draw(g); });
        if (const char* folder = std::getenv("QV_EPISODES_PNG")) {
            EXPECT_TRUE(test::WriteFramePng(kWidth, kHeight, pixels, std::string(folder) + "/" + pngName));
        }
        map().mHud->clearWindows();
        map().mHud->update(0.0f);
        return pixels;
    }

    // Strong red: the "new" ribbon.
    static int Red(const std::vector<uint32_t>& pixels, int x0, int y0, int x1, int y1) {
        return Count(pixels, x0, y0, x1, y1, [](uint32_t p) {
            return (p >> 16) > 0x90 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
        });
    }

    TDMap& map() { return *world->map; }
    std::unique_ptr<MapWorld> world;
    test::SampleBoardFonts mFonts;
};

TEST_F(HUDEpisodeSelectPagerDrawTest, TheMiddlePlateWearsItsBadgeOrItsLockAndTheTextsAreWritten) {
    world = std::make_unique<MapWorld>(sampleData());
    LocalStrings::instance()->load(u"td/strings.csv");

    // Episode 1 open and new: the ribbon at the plate's top right, the word on it.
    const std::vector<uint32_t> first = drawScreen("episodes_first.png");
    EXPECT_GT(Red(first, 610, 185, 720, 225), 800) << "the ribbon";
    EXPECT_GT(Bright(first, 625, 190, 700, 220), 40) << "its word";
    EXPECT_GT(Bright(first, 212, 18, 812, 88), 400) << "the caption";
    EXPECT_GT(Bright(first, 212, 110, 812, 170), 300) << "the episode's name";
    EXPECT_GT(Bright(first, 96, 692, 252, 746), 60) << "the star count";
    EXPECT_EQ(Bright(first, 380, 340, 640, 430), 0) << "an open episode has no text over its picture";
    EXPECT_EQ(Red(first, 880, 185, 1000, 225), 0) << "the locked neighbour has no ribbon";

    // Episode 2 still locked: the unlock text over the veiled picture, no ribbon.
    TDLevelResult none;
    map().mProfile->saveLevelResult(1, 0, 1, none);
    const std::vector<uint32_t> second = drawScreen("episodes_second.png");
    EXPECT_GT(Bright(second, 352, 330, 672, 440), 300) << "the unlock text";
    EXPECT_EQ(Red(second, 610, 185, 720, 225), 0);
    EXPECT_GT(Red(second, 215, 250, 260, 290), 30) << "the first episode's ribbon, scaled with its plate";
    // Left of the strip only the background shows, the side plate is cut at x 40.
    EXPECT_EQ(Red(second, 0, 0, 40, 768), 0);
}

}  // namespace
