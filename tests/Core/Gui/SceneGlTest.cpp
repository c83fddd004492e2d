/*
 * Draws whole widget frames on an off-screen OpenGL device and compares single pixels of the
 * read-back with colours worked out by hand. The fixture owns the renderer and the image layers;
 * each test builds a layer tree under a Frame, registers that with a FrameManager and calls
 * DrawFrame, once per state it wants to see. The scenes are a tree with transforms, opacity, tint
 * and text, a button built from a layout folder, and a dialog layer moved by a sample animation.
 * Sample points sit well inside or just beyond an edge, so the positions in the trees and the
 * points in the checks must be changed together.
 */
#include "ControlTestSupport.h"
#include "Core/File/FileManager.h"
#include "Core/File/ImageContainer.h"
#include "Core/Gui/AnimData.h"
#include "Core/Gui/Button.h"
#include "Core/Gui/ButtonMediator.h"
#include "Core/Gui/Frame.h"
#include "Core/Gui/GameControl.h"
#include "Core/Gui/FrameManager.h"
#include "Core/Gui/ImageLayer.h"
#include "Core/Gui/LayerAnim.h"
#include "Core/Gui/TextLayer.h"
#include "Core/Render/BMFont.h"
#include "Core/Render/DX9/RenderDX9.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/Image.h"
#include "Platform/Gpu/GlDevice.h"
#include "support/GlDriver.h"
#include "support/PngImage.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// With QV_SCREENSHOT_DIR set, the read-back goes there as a PNG to be looked at.
void SaveScreenshot(const std::vector<uint32_t>& argb, const std::string& name) {
    const char* dir = std::getenv("QV_SCREENSHOT_DIR");
    if (dir == nullptr) {
        return;
    }
    // The pixels come as packed ARGB while the PNG wants the bytes in the order red, green, blue,
    // alpha: 0xFFC03020 is stored as C0, 30, 20, FF.
    test::RgbaImage image{kWidth, kHeight, {}};
    for (uint32_t p : argb) {
        image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                                             static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)});
    }
    EXPECT_TRUE(test::WriteRgbaPng(image, std::filesystem::path(dir) / name));
}

// Shift 24 gives alpha, 16 red, 8 green and 0 blue; the cast drops the bits above the wanted byte.
uint8_t Channel(uint32_t argb, int shift) {
    return static_cast<uint8_t>(argb >> shift);
}

// A frame of the frame manager drawn on an off-screen OpenGL device and read back.
class SceneGlTest : public testing::Test {
protected:
    void SetUp() override {
        test::KeepGlDriverLoaded();
        mRender = test::OffscreenGlRender(kWidth, kHeight, &mDevice);
        ASSERT_NE(mRender, nullptr);
    }

    // The fixture keeps the layer in mLayers and the caller gets a plain pointer. The layers
    // therefore outlive the parents a test declares as locals, and no test may delete one.
    layer::ImageLayer* Image(int w, int h, uint32_t argb) {
        mLayers.push_back(std::make_unique<layer::ImageLayer>(
            new render::Image(test::ImageOf(*mRender, w, h, std::vector<uint32_t>(w * h, argb))), true));
        return mLayers.back().get();
    }

    std::vector<uint32_t> DrawFrame(widget::FrameManager& manager) {
        // The clear colour's blue of 0.2 is 51 of 255, so untouched pixels read back as
        // 0xFF000033, the value the tests expect for background.
        return test::DrawFrame(*mRender, *mDevice, {0.f, 0.f, 0.2f, 1.f},
                               [&](render::Graphics& graphics) { EXPECT_EQ(manager.Draw(&graphics), QV_OK); });
    }

    // Pixels are stored row by row from the top, so (5, 5) is entry 5 * 160 + 5 = 805. Nothing
    // checks the range: x must be below kWidth and y below kHeight.
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) {
        return pixels[static_cast<size_t>(y * kWidth + x)];
    }

    // Declared before mLayers so that it is destroyed after them, as the images in those layers
    // were made on this renderer.
    std::unique_ptr<render::RenderDX9> mRender;
    gpu::GlDevice* mDevice = nullptr;
    std::vector<std::unique_ptr<layer::ImageLayer>> mLayers;
};

TEST_F(SceneGlTest, AFrameDrawsItsLayersWithTheirTransformsOpacityAndColour) {
    widget::FrameManager manager;
    widget::Frame frame;
    frame.SetHitRect({0, 0, kWidth, kHeight});
    ASSERT_EQ(manager.AddFrame(&frame, false, true, false), QV_OK);
    layer::Layer* root = frame.GetLayer();

    // Positions add up down the tree: the panel covers (20, 20) to (140, 100), and the red square,
    // under a group at (10, 10), covers (30, 30) to (60, 60).
    layer::ImageLayer* panel = Image(120, 80, 0xFFE0E0E0);  // light grey panel at (20, 20)
    panel->SetPosition({20, 20, 0});
    root->AddChild(panel);
    layer::Layer group;  // half opacity over its children, moved inside the panel
    group.SetPosition({10, 10, 0});
    group.SetOpacity(0.5f);
    panel->AddChild(&group);
    layer::ImageLayer* red = Image(30, 30, 0xFFFF0000);
    group.AddChild(red);
    // The square's corner lies at (100, 35) and its sides grow to 30. Turned by 45 degrees it
    // becomes a diamond reaching down to about y = 77 and from x = 79 to 121 at its widest.
    layer::ImageLayer* green = Image(20, 20, 0xFF00FF00);  // turned an eighth about its corner, scaled 1.5
    green->SetPosition({80, 15, 0});
    green->SetRotationZ(static_cast<float>(M_PI / 4));
    green->SetScale({1.5f, 1.5f, 0.f});
    panel->AddChild(green);
    layer::ImageLayer* tinted = Image(20, 20, 0xFFFFFFFF);  // white tinted fully blue
    tinted->SetPosition({10, 50, 0});
    tinted->SetColor({0, 0, 1, 1});
    tinted->SetTinted(true);
    tinted->SetTintAmount(1.f);
    panel->AddChild(tinted);
    layer::ImageLayer* hidden = Image(20, 20, 0xFFFF00FF);
    hidden->SetPosition({40, 50, 0});
    hidden->SetVisible(false);
    panel->AddChild(hidden);
    render::BMFont font;
    {
        // The font's path is relative to the sample folder, so the current directory changes for
        // the load alone and is put back at the end of the block.
        test::ScopedCurrentDirectory sample(QV_SAMPLE);
        font.Init(u"td/data/fonts/main_32_1");
        font.SetRender(mRender.get());
        ASSERT_EQ(font.Load(), QV_OK);
    }
    // The pointer is uncounted and does not keep the font alive. The font is declared first and so
    // is destroyed after the text.
    layer::TextLayer text(resource::ResourcePtr::Uncounted(&font), u"Play");  // dark, centred under the square
    text.SetAlignment(render::ALIGN_CENTER, render::ALIGN_CENTER);
    text.SetPosition({80, 62, 0});
    text.SetColor({0.2f, 0.1f, 0.f, 1.f});
    // Snapping depends on the measured box and the position, so it comes after the alignment and
    // the position are set.
    text.SnapToPixels();
    panel->AddChild(&text);

    std::vector<uint32_t> pixels = DrawFrame(manager);
    SaveScreenshot(pixels, "scene.png");
    EXPECT_EQ(At(pixels, 5, 5), 0xFF000033u) << "the clear colour outside the panel";
    EXPECT_EQ(At(pixels, 25, 25), 0xFFE0E0E0u) << "the panel";
    const uint32_t half = At(pixels, 40, 40);  // red at half opacity over the grey
    // Half red and half grey: (255 + 224) / 2 is 239 in red and 224 / 2 is 112 in green, with a
    // tolerance of 2 for rounding.
    EXPECT_NEAR(Channel(half, 16), (255 + 0xE0) / 2, 2);
    EXPECT_NEAR(Channel(half, 8), 0xE0 / 2, 2);
    EXPECT_EQ(At(pixels, 100, 55), 0xFF00FF00u) << "inside the turned square";
    // The unturned square would span (100, 35) to (130, 65). Two pixels below the corner the
    // diamond is only two pixels wide to each side, so a point 14 to the right misses it.
    EXPECT_EQ(At(pixels, 114, 37), 0xFFE0E0E0u) << "outside its corner, where the unturned square would be";
    EXPECT_EQ(At(pixels, 40, 80), 0xFF0000FFu) << "tinted blue";
    EXPECT_EQ(At(pixels, 70, 80), 0xFFE0E0E0u) << "the hidden layer draws nothing";
    int dark = 0;
    for (int y = 70; y < 95; ++y) {
        for (int x = 75; x < 125; ++x) {
            // Green separates the text from everything around it: the text has 0.1 there, about
            // 0x19, while the grey panel has 0xE0 and the green square 0xFF.
            dark += Channel(At(pixels, x, y), 8) < 0x60 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 50) << "the text's strokes";

    // The group now starts at x = 20 + 60 = 80, so the red square spans 80 to 110: (40, 40) shows
    // bare panel again and (95, 40) no longer does.
    group.SetX(60);  // moved after the first draw: the children follow
    pixels = DrawFrame(manager);
    EXPECT_EQ(At(pixels, 40, 40), 0xFFE0E0E0u);
    EXPECT_NE(At(pixels, 95, 40), 0xFFE0E0E0u);
}

// A button as the game builds them: a control of two state pictures from a document, which is the button's
// layer, and which shows the normal picture in the normal look and the hover picture otherwise.
class PictureButton : public gui::GameControl, public widget::Button, public widget::ButtonMediator {
public:
    // Members are initialised before this body runs, so the base class receives an array of two
    // null pointers, which are filled while Create loads the pictures.
    PictureButton() { SetStates(mPictures, 2); }

    QVResultEnum Create(file::ImageContainer* document) {
        // The button is its own mediator, widget and layer, so these three calls wire the object
        // to itself. Loading comes next, and an early return leaves before SetVisualState, which
        // needs both pictures.
        widget::ButtonMediator::Attach(this, false);
        widget::Button::SetLayer(this, false, false);
        gui::GameControlHelper::Init(document, this, static_cast<widget::WidgetHitTestListener*>(this), nullptr, false);
        if (QVResultEnum result = LoadStateLayer(0, u"play/normal"); result != QV_OK) {
            return result;
        }
        if (QVResultEnum result = LoadStateLayer(1, u"play/hover"); result != QV_OK) {
            return result;
        }
        CenterOnStateLayers();
        return SetVisualState(widget::BUTTON_NORMAL);
    }

    // Dereferences both entries, so it may run only after both pictures are loaded. Every state
    // other than normal shows the hover picture, and exactly one of the two is visible at a time.
    QVResultEnum SetVisualState(int state) override {
        mPictures[0]->SetVisible(state == widget::BUTTON_NORMAL);
        mPictures[1]->SetVisible(state != widget::BUTTON_NORMAL);
        return QV_OK;
    }

private:
    layer::ImageLayer* mPictures[2] = {};
};

TEST_F(SceneGlTest, AButtonFromALayoutFolderShowsItsHoverPictureUnderThePointer) {
    test::TempDir folder;
    folder.Write("ui/menu/layers.xml", R"(<Layers>
      <Layer name="play/normal" x="20" y="30" width="60" height="30"/>
      <Layer name="play/hover" x="16" y="26" width="68" height="38"/>
    </Layers>)");
    test::WriteFilledPng(folder, "ui/menu/play/normal.png", 60, 30, 0xFFC03020);
    test::WriteFilledPng(folder, "ui/menu/play/hover.png", 68, 38, 0xFF30C040);
    // The document is opened by a relative name, so the temporary folder must be the current
    // directory. The folder is declared earlier and thus outlives this change of directory.
    test::ScopedCurrentDirectory current(folder.Path());
    test::LoaderGame game(mRender.get());
    app::Application::Install(&game);
    std::unique_ptr<file::ImageContainer> document = file::FileManager::GetInstance()->OpenImageContainer(u"ui/menu");
    ASSERT_NE(document, nullptr);

    widget::FrameManager manager;
    widget::Frame frame;
    frame.SetHitRect({0, 0, kWidth, kHeight});
    PictureButton button;
    ASSERT_EQ(button.Create(document.get()), QV_OK);
    // The button is a layer through one base and a widget through another; the cast picks the
    // widget side.
    ASSERT_EQ(frame.AddChild(static_cast<widget::Widget*>(&button)), QV_OK);
    ASSERT_EQ(manager.AddFrame(&frame, false, true, false), QV_OK);
    // Both pictures share one centre: 20 + 60 / 2 and 16 + 68 / 2 are 50, 30 + 30 / 2 and 26 + 38
    // / 2 are 45. The button sits there, yet the pictures must stay where the document puts them.
    EXPECT_EQ(button.GetPosition().x, 50.f);
    EXPECT_EQ(button.GetPosition().y, 45.f);

    std::vector<uint32_t> pixels = DrawFrame(manager);
    SaveScreenshot(pixels, "button_normal.png");
    EXPECT_EQ(At(pixels, 21, 31), 0xFFC03020u) << "the normal picture where the document puts it";
    EXPECT_EQ(At(pixels, 79, 59), 0xFFC03020u);
    // This point lies inside the hover picture, (16, 26) to (84, 64), but outside the normal one,
    // (20, 30) to (80, 60), so it tells the two apart.
    EXPECT_EQ(At(pixels, 17, 27), 0xFF000033u) << "the hidden hover picture";

    // No test code sets the state; the move to the button's centre has to reach SetVisualState by
    // way of the manager, the frame and the mediator.
    ASSERT_EQ(manager.OnMouseMove({50, 45}), QV_OK);
    pixels = DrawFrame(manager);
    SaveScreenshot(pixels, "button_hover.png");
    EXPECT_EQ(At(pixels, 17, 27), 0xFF30C040u) << "the hover picture, larger, where the document puts it";
    EXPECT_EQ(At(pixels, 83, 63), 0xFF30C040u);
    EXPECT_EQ(At(pixels, 85, 65), 0xFF000033u);
}

}  // namespace

TEST_F(SceneGlTest, TheSampleDialogShowSlidesItsLayerDownWhileItFadesIn) {
#if defined(__SANITIZE_ADDRESS__)
    // LeakSanitizer's exit check crashes in its own thread-local-storage walk after this draw (the test itself
    // passes); the plain build runs it.
    GTEST_SKIP() << "LeakSanitizer cannot finish its check after this draw";
#endif
    widget::FrameManager manager;
    widget::Frame frame;
    frame.SetHitRect({0, 0, kWidth, kHeight});
    ASSERT_EQ(manager.AddFrame(&frame, false, true, false), QV_OK);
    // The animation writes to this outer layer while the panel inside keeps its layout position,
    // so the effect is an offset from the panel's place.
    layer::Layer dialog;  // the layer a dialog's effects animate
    frame.GetLayer()->AddChild(&dialog);
    layer::ImageLayer* panel = Image(100, 60, 0xFFE0E0E0);
    panel->SetPosition({30, 40, 0});
    dialog.AddChild(panel);
    animation::AnimData show;
    {
        test::ScopedCurrentDirectory sample(QV_SAMPLE);
        show.Init(u"data/effects/options_show.anim");
        ASSERT_EQ(show.Load(), QV_OK);
    }
    ASSERT_EQ(show.GetLayerCount(), 1u);
    // The player works on pointers to the layer and to the data inside show, so both are declared
    // before it.
    animation::LayerAnim player(&dialog, &show.GetLayer(0));

    // The midpoint is taken between start and end, so the check holds even if the animation does
    // not begin at time 0. The panel, laid out from y = 40 to 100, is then at 10 to 70, which puts
    // 15 inside and 85 below it.
    ASSERT_EQ(player.Apply((show.GetStart() + show.GetEnd()) / 2), QV_OK);
    std::vector<uint32_t> pixels = DrawFrame(manager);
    SaveScreenshot(pixels, "dialog_show_half.png");
    // Halfway: 30 pixels above its place, half faded in over the clear colour.
    EXPECT_NEAR(Channel(At(pixels, 50, 15), 16), 0xE0 / 2, 3);
    EXPECT_EQ(At(pixels, 50, 85), 0xFF000033u) << "below the raised panel";

    ASSERT_EQ(player.Apply(show.GetEnd()), QV_OK);
    pixels = DrawFrame(manager);
    SaveScreenshot(pixels, "dialog_show_end.png");
    EXPECT_EQ(At(pixels, 50, 85), 0xFFE0E0E0u) << "where the layout put it";
    EXPECT_EQ(At(pixels, 50, 35), 0xFF000033u) << "above its place";
}
