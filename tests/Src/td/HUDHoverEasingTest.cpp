// How far each kind of widget shrinks while hovered and grows back afterwards in one update.

#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Gui/Layer.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"
#include "td/hud/HUDButtonOver.h"
#include "td/hud/HUDLayerButton.h"
#include "td/hud/TabButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One update of a fresh widget at that scale and hover; the scale it reaches.
using Step = std::function<float(bool hovered, float from, float dt)>;

// The members depend on their order: the folder exists before it becomes the current directory,
// and on destruction the layout goes first, then the directory is left, then the folder is
// removed. The layout has no layers, which is enough since the test looks only at scales.
struct EmptyLayout {
    test::TempDir dir;
    test::ScopedCurrentDirectory cwd{dir.Path()};
    std::unique_ptr<file::ImageContainer> layout;

    EmptyLayout() {
        dir.Write("td/empty/layers.xml", "<Layers/>");
        layout = file::FileManager::GetInstance()->OpenImageContainer(u"td/empty");
    }
};

TEST(HUDHoverEasingTest, ScreenButtonsAndTabsShrinkAtHalfRateAndLayerButtonsTheOtherWayRound) {
    EmptyLayout empty;
    ASSERT_NE(empty.layout, nullptr);
    const Step screenButton = [&](bool hovered, float from, float dt) {
        HUDButtonOver button(*empty.layout, u"b1_ok");
        // This widget keeps its hover as a number, the other two as a bool.
        button.hovered = hovered ? 1 : 0;
        button.hoverScale = from;
        button.update(dt);
        return button.hoverScale;
    };
    const Step layerButton = [](bool hovered, float from, float dt) {
        HUDLayerButton button(TDFrameEntry{}, TDFrameEntry{}, u"");
        button.hovered = hovered;
        button.hoverScale = from;
        button.update(dt);
        // The scale must also reach the layer: on three axes here, while the tab below leaves z at
        // 0.
        EXPECT_EQ(button.GetScale(), (math::Point3{button.hoverScale, button.hoverScale, button.hoverScale}));
        return button.hoverScale;
    };
    const Step tab = [&](bool hovered, float from, float dt) {
        TabButton button(*empty.layout, u"tab");
        button.hovered = hovered;
        button.hoverScale = from;
        button.update(dt);
        EXPECT_EQ(button.outerLayer().GetScale(), (math::Point3{button.hoverScale, button.hoverScale, 0.0f}));
        return button.hoverScale;
    };
    // The table points to the steps above, so each row names its widget without copying a
    // function. The last row starts above the range: growth from 1.2 has to be cut back to 1.0 at
    // once.
    const struct {
        const char* widget;
        const Step* step;
        bool hovered;
        float from;
        float dt;
        float expected;
    } cases[] = {
        {"screen button", &screenButton, true, 1.0f, 0.1f, 0.95f},
        {"screen button", &screenButton, true, 1.0f, 0.5f, 0.9f},
        {"screen button", &screenButton, false, 0.9f, 0.05f, 0.95f},
        {"screen button", &screenButton, false, 0.9f, 0.5f, 1.0f},
        {"layer button", &layerButton, true, 1.0f, 0.05f, 0.95f},
        {"layer button", &layerButton, true, 1.0f, 0.5f, 0.9f},
        {"layer button", &layerButton, false, 0.9f, 0.1f, 0.95f},
        {"layer button", &layerButton, false, 0.9f, 0.5f, 1.0f},
        {"tab", &tab, true, 1.0f, 0.1f, 0.95f},
        {"tab", &tab, true, 1.0f, 0.5f, 0.9f},
        {"tab", &tab, false, 0.9f, 0.05f, 0.95f},
        {"tab", &tab, false, 1.2f, 0.01f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR((*c.step)(c.hovered, c.from, c.dt), c.expected, 1e-6f)
            << c.widget << (c.hovered ? " hovered" : " left") << " from " << c.from << " for " << c.dt << " s";
    }
}

}  // namespace
