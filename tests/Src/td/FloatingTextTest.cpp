// Floating texts over the battlefield: their rise, fade and lifetime, their icons by kind, and how they look
// drawn through the real renderer on an off-screen OpenGL device.

#include "td/hud/FloatingTextManager.h"

#include "Core/Render/BMFont.h"
#include "GlDrawFixture.h"
#include "support/LogCapture.h"
#include "support/PngImage.h"
#include "support/ScopedCurrentDirectory.h"
#include "td/hud/BoardFonts.h"
#include "td/sprites/RenderResource.h"
#include "td/sprites/TDResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Checks floating texts at two levels: their numbers alone, then the pixels they leave in a 200 by
// 100 frame. A text ages by the seconds given to update, which also moves it up and ends its life,
// while its opacity follows from age and lifetime. The manager owns the texts, picks an icon from
// the kind passed to add, and drops dead texts in its own update. The drawing fixture loads the
// sample's pictures before a manager is built, and its test measures brightness inside fixed
// boxes.
TEST(FloatingTextTest, RisesFifteenPixelsASecondAndGoesAfterItsLifetime) {
    FloatingText text;
    text.x = 100;
    text.y = 300;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(text.alive);
        text.update(0.25f);
    }
    EXPECT_FALSE(text.alive);
    // Three steps of 0.25 s make 0.75 s, the default lifetime, and 15 * 0.75 = 11.25 pixels up
    // from 300 gives 288.75. These values are exact in binary, so plain equality holds.
    EXPECT_EQ(text.y, 288.75f);
    EXPECT_EQ(text.x, 100.0f);
    text.update(0.25f);
    EXPECT_EQ(text.y, 288.75f) << "a dead text stays where it ended";

    FloatingTextManager manager;
    manager.add(0, 300, FloatingTextManager::kMoney).text = u"+5";
    FloatingText& lasting = manager.add(0, 300, 5);
    lasting.lifetime = 2.5f;
    manager.update(0.5f);
    ASSERT_EQ(manager.texts().size(), 2u);
    EXPECT_EQ(manager.texts()[0]->text, u"+5");
    manager.update(0.25f);
    ASSERT_EQ(manager.texts().size(), 1u) << "the short one is gone";
    // The reference from add still names the same object after its neighbour was removed, because
    // the list holds pointers and not the texts themselves.
    EXPECT_EQ(manager.texts()[0].get(), &lasting);
    // 0.5 + 0.25 + 1.75 reaches the 2.5 s set above, so the longer text ends exactly here.
    manager.update(1.75f);
    EXPECT_TRUE(manager.texts().empty());
    manager.add(0, 0, 3);
    manager.clear();
    EXPECT_TRUE(manager.texts().empty());
}

// Opacity is the remaining life divided by 0.25, held between 0 and 1: at age 0.6 of 0.75, 0.15 /
// 0.25 = 0.6. The 2.5 s rows show that the fade is tied to the end of life, not to a fixed age.
TEST(FloatingTextTest, FadesOutOverTheLastQuarterSecondOfItsLifetime) {
    const struct {
        float lifetime;
        float age;
        float alpha;
    } cases[] = {
        {0.75f, 0.0f, 1.0f},  {0.75f, 0.5f, 1.0f}, {0.75f, 0.6f, 0.6f}, {0.75f, 0.7f, 0.2f},
        {0.75f, 0.75f, 0.0f}, {0.75f, 0.9f, 0.0f}, {2.5f, 2.0f, 1.0f},  {2.5f, 2.4f, 0.4f},
    };
    for (const auto& c : cases) {
        FloatingText text;
        text.lifetime = c.lifetime;
        text.age = c.age;
        EXPECT_NEAR(text.alpha(), c.alpha, 1e-5f) << "lifetime " << c.lifetime << " age " << c.age;
    }
}

TEST(FloatingTextTest, WithoutTheInterfacePicturesTheIconsAreMissingAndLogged) {
    // The resources are shared by the whole process, so they are emptied before the manager is
    // built. The log is read before the first add, which pins the icon lookup to construction.
    TDResources::instance()->clear();
    test::CaptureMainLog().Clear();
    FloatingTextManager manager;
    const auto& lines = test::CaptureMainLog().text;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("ui/money") != std::string::npos; }));
    EXPECT_TRUE(manager.add(0, 0, FloatingTextManager::kMoney).icon.IsEmpty());
}

class FloatingTextDrawTest : public test::GlDrawFixture<200, 100> {
protected:
    void SetUp() override {
        GlDrawFixture::SetUp();
        // The relative resource paths resolve against the sample folder, so both loads must happen
        // while this object lives.
        test::ScopedCurrentDirectory sample(QV_SAMPLE);
        TDResources::instance()->loadFolder(u"td/data/ui_parts");
        mFont = LoadRenderResource<render::BMFont>(board_fonts::kMain32_2, mRender.get());
        ASSERT_TRUE(mFont.As<render::BMFont>()->IsLoaded());
    }

    void TearDown() override {
        // The font was loaded with the fixture's renderer, so it is let go before the base class
        // tears down.
        mFont = {};
        GlDrawFixture::TearDown();
    }

    static const render::Image& uiFrame(const char16_t* name) {
        const TDFrameEntry* frame = TDResources::instance()->findFrame(u"td/ui", name, "");
        EXPECT_NE(frame, nullptr);
        // Static, so the returned reference stays valid when the frame is missing; the failure is
        // already recorded by then.
        static const render::Image kNone;
        return frame != nullptr ? frame->image : kNone;
    }

    // Lit pixels of the box [x0, x1) x [y0, y1), and their summed brightness.
    static std::pair<int, int> Lit(const std::vector<uint32_t>& pixels, int x0, int y0, int x1, int y1) {
        int count = 0;
        int sum = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y * kWidth + x)];
                // Sums the three low bytes, giving 0 to 765, and ignores the top byte. The total
                // takes in dim pixels too, while the count needs more than 60.
                const int level = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
                count += level > 60;
                sum += level;
            }
        }
        return {count, sum};
    }

    resource::ResourcePtr mFont;
};

TEST_F(FloatingTextDrawTest, EachKindTakesItsIconAndTheTextStandsBesideItFadingAtTheEnd) {
    FloatingTextManager manager;
    const struct {
        int kind;
        const char16_t* frame;
    } kinds[] = {{0, nullptr}, {1, nullptr}, {2, u"ui/immune"}, {3, nullptr}, {4, u"ui/money"}, {5, nullptr}};
    for (const auto& k : kinds) {
        const render::Image& icon = manager.add(0, 0, k.kind).icon;
        if (k.frame == nullptr) {
            EXPECT_TRUE(icon.IsEmpty()) << "kind " << k.kind;
        } else {
            ASSERT_FALSE(icon.IsEmpty()) << "kind " << k.kind;
            EXPECT_EQ(icon.GetTexture(), uiFrame(k.frame).GetTexture()) << "kind " << k.kind;
        }
    }
    // Removes the six texts at the origin, which would otherwise light the area expected to be
    // dark below.
    manager.clear();

    manager.add(40, 50, FloatingTextManager::kMoney).text = u"+25";
    const auto draw = [&](render::Graphics& g) { manager.draw(g); };
    const std::vector<uint32_t> fresh = Frame({0, 0, 0, 1}, draw);
    if (const char* path = std::getenv("QV_FLOATING_PNG")) {
        EXPECT_TRUE(test::WriteFramePng(kWidth, kHeight, fresh, path));
    }
    // A 24 by 24 box around the text's position (40, 50).
    const auto icon = Lit(fresh, 28, 38, 52, 62);
    const auto text = Lit(fresh, 54, 35, 110, 65);
    EXPECT_GT(icon.first, 200) << "the coin centred on the position";
    EXPECT_GT(text.first, 40) << "the text beside it";
    EXPECT_EQ(Lit(fresh, 0, 0, kWidth, 30).first + Lit(fresh, 115, 0, kWidth, kHeight).first, 0);

    // Setting the age directly leaves the position alone, so the same boxes apply. Opacity is 0.05
    // / 0.25 = 0.2, and the limit of a third leaves room for rounding and blending.
    manager.texts()[0]->age = 0.7f;
    const std::vector<uint32_t> fading = Frame({0, 0, 0, 1}, draw);
    EXPECT_LT(Lit(fading, 54, 35, 110, 65).second, text.second / 3) << "at a fifth of its opacity";
    EXPECT_LT(Lit(fading, 28, 38, 52, 62).second, icon.second / 3);
}

}  // namespace
