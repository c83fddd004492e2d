/*
 * Checks how the drawing context turns calls into vertices, batches and device commands. Each draw
 * returns a handle that collects transforms and options and writes its quad when it goes out of
 * scope, so tests read the vertex cache in the statement or block after the draw. Commands collect
 * in a buffer and reach the device at replay; tests on batching read that buffer, and the one on
 * scene ownership reads the device calls. The fixture keeps a scene open from the start, so a
 * context made in a test joins it unless the test closes it first.
 */
#include "Core/Math/Transform2D.h"
#include "Core/Math/Transform3D.h"
#include "Core/Render/Graphics.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Render/ShaderTextured.h"
#include "Core/Render/Texture.h"
#include "Core/Render/VertexBuffer.h"
#include "Core/Render/Vertices.h"
#include "support/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using render::Graphics;
using render::SVertex2D;
using Lines = std::vector<std::string>;

// Positions as drawn: the half-pixel offset taken back.
struct Corner {
    float x, y;
    bool operator==(const Corner&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Corner& c) {
    return out << "(" << c.x << ", " << c.y << ")";
}

// Fixture with a recording render, a white 4x2 image and an open scene.
class GraphicsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mRecording.Init(), QV_OK);
        mImage = test::ImageOf(Render(), 4, 2, std::vector<uint32_t>(8, 0xFFFFFFFF));
        ASSERT_EQ(Render().BeginScene(), QV_OK);
    }

    render::RenderDX9& Render() { return mRecording.Render(); }

    // The quad at the vertex cache's first free place minus n quads.
    const SVertex2D* Quad(int fromTheEnd = 1) {
        const render::Buffer* buffer = Render().GetVertexCache<SVertex2D>()->GetMain();
        const auto* vertices = reinterpret_cast<const SVertex2D*>(test::BufferBytes(buffer));
        // The used count is in vertices, four to a quad: after four draws it is 16, and the newest
        // quad starts at 12.
        return vertices + buffer->GetUsed() - 4 * fromTheEnd;
    }

    // Corners run from the top left by the top right and bottom right to the bottom left. The
    // pointer is fetched anew on each call, so it follows the latest draw.
    std::vector<Corner> Corners(int fromTheEnd = 1) {
        const SVertex2D* quad = Quad(fromTheEnd);
        std::vector<Corner> corners;
        for (int i = 0; i < 4; ++i) {
            corners.push_back({quad[i].x + 0.5f, quad[i].y + 0.5f});
        }
        return corners;
    }

    // Ends the scene so that the batch still open is counted. To draw again afterwards, a test
    // must begin a new scene.
    size_t DrawCount() {
        Render().EndScene();
        const Lines lines = test::RecordedCommands(Render());
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(),
                                                 [](const std::string& line) { return line.rfind("Draw", 0) == 0; }));
    }

    test::RecordingRender mRecording;
    render::Image mImage;
};

TEST_F(GraphicsTest, AChainDrawsOnceWithItsTransform) {
    Graphics graphics(&Render());
    // The handle is a temporary, so the quad is written at the end of this statement.
    graphics.DrawImage(mImage).Translate(10, 20);
    EXPECT_EQ(Corners(), (std::vector<Corner>{{10, 20}, {14, 20}, {14, 22}, {10, 22}}));
    // The order matters: (0 + 1) * 2 = 2 across and (0 + 2) * 2 = 4 down. Scaling first would
    // start the image at (1, 2).
    graphics.DrawImage(mImage).Translate(1, 2).ScaleUniform(2);
    EXPECT_EQ(Corners(), (std::vector<Corner>{{2, 4}, {10, 4}, {10, 8}, {2, 8}})) << "translated, then scaled";
    graphics.DrawImageStretched(mImage, {100, 50, 8, 8});
    EXPECT_EQ(Corners(), (std::vector<Corner>{{100, 50}, {108, 50}, {108, 58}, {100, 58}}));
    graphics.DrawImagePartStretched(mImage, {2, 0, 2, 2}, {0, 0, 4, 4});
    EXPECT_EQ(Corners(), (std::vector<Corner>{{0, 0}, {4, 0}, {4, 4}, {0, 4}}));
    // The part starts at column 2 of an image 4 wide, so its left edge is at 2 / 4.
    EXPECT_FLOAT_EQ(Quad()->tu, 0.5f);
    EXPECT_EQ(Render().GetVertexCache<SVertex2D>()->GetMain()->GetUsed(), 16u) << "four draws, four quads";
    EXPECT_EQ(Quad()->z, 0.f);
    EXPECT_EQ(Quad()->w, 1.f);
}

TEST_F(GraphicsTest, ATranslationWithinTheToleranceIsSkipped) {
    Graphics graphics(&Render());
    math::Transform2D tiny;
    // The comparison below is exact: a move of 0.0001 that was applied would show as -0.4999
    // instead of -0.5.
    tiny.Translate(0.0001f, 0.0001f);
    graphics.DrawImage(mImage).Transform(tiny);
    EXPECT_EQ(Quad()[0].x, -0.5f);
    EXPECT_EQ(Quad()[0].y, -0.5f);
    math::Transform2D rotated;
    rotated.RotateDegrees(90);
    graphics.DrawImage(mImage).Transform(rotated);
    EXPECT_NEAR(Quad()[1].x + 0.5f, 0.f, 1e-5f) << "(4, 0) turned a quarter";
    // The absolute value leaves the direction of the turn open; the tolerance takes up the
    // rounding of sine and cosine at 90 degrees.
    EXPECT_NEAR(std::abs(Quad()[1].y + 0.5f), 4.f, 1e-5f);
}

TEST_F(GraphicsTest, AlignmentOffsetsAnImageWithoutRounding) {
    // Odd sizes give halves when centred: 101 / 2 = 50.5 and 3 / 2 = 1.5. Images keep them,
    // whereas centred text is moved to whole pixels.
    render::Image wide = test::ImageOf(Render(), 101, 3, std::vector<uint32_t>(303, 0xFFFFFFFF));
    Graphics graphics(&Render());
    const struct {
        int h;
        int v;
        Corner topLeft;
    } cases[] = {
        {render::ALIGN_START, render::ALIGN_START, {0, 0}},
        {render::ALIGN_END, render::ALIGN_END, {-101, -3}},
        {render::ALIGN_CENTER, render::ALIGN_CENTER, {-50.5f, -1.5f}},
    };
    for (const auto& c : cases) {
        {
            // The options are set on the handle after the call, so it must live in a block that
            // ends before the corners are read.
            auto draw = graphics.DrawImage(wide);
            draw->mHAlign = c.h;
            draw->mVAlign = c.v;
        }
        EXPECT_EQ(Corners()[0], c.topLeft) << c.h;
    }
}

TEST_F(GraphicsTest, FlipsSwapTheTextureCoordinatesOnly) {
    Graphics graphics(&Render());
    graphics.DrawImage(mImage);
    const std::vector<Corner> plain = Corners();
    {
        auto draw = graphics.DrawImage(mImage);
        draw->mFlipX = true;
        draw->mFlipY = true;
    }
    EXPECT_EQ(Corners(), plain);
    const SVertex2D* quad = Quad();
    // The first corner now takes the texture's far end (1, 1) and the opposite one takes (0, 0),
    // while the positions stay as in the plain draw.
    EXPECT_EQ((std::vector<float>{quad[0].tu, quad[0].tv, quad[2].tu, quad[2].tv}), (std::vector<float>{1, 1, 0, 0}));
}

TEST_F(GraphicsTest, ColourAndTintArePackedIntoEveryVertex) {
    Graphics graphics(&Render());
    graphics.SetColorRGBA(1.f, 0.5f, 0.f, 1.f);
    graphics.SetTintAmount(0.5f);
    graphics.DrawImage(mImage);
    for (int i = 0; i < 4; ++i) {
        // Packed as alpha, red, green, blue. Green is 0.5 * 255 = 127.5, cut to 127, which is 7F.
        EXPECT_EQ(Quad()[i].diff, 0xFFFF7F00u);
        EXPECT_EQ(Quad()[i].spec, 0x00007F80u);
    }
}

TEST_F(GraphicsTest, TheWorldTransformAppliesAfterTheChain) {
    Graphics graphics(&Render());
    math::Transform3D world;
    world.Translate({100, 200, 0});
    graphics.SetWorldTransform(&world);
    graphics.DrawImage(mImage).Translate(1, 1);
    // The image corner at 0 gets 1 from the chain and then 100 and 200 from the world.
    EXPECT_EQ(Corners()[0], (Corner{101, 201}));
}

TEST_F(GraphicsTest, ImagesWithTheSameTextureAndStateBecomeOneDraw) {
    // Same kind of image but a texture of its own, which is enough to end a batch.
    render::Image other = test::ImageOf(Render(), 2, 2, std::vector<uint32_t>(4, 0xFF00FF00));
    {
        Graphics graphics(&Render());
        for (int i = 0; i < 50; ++i) {
            graphics.DrawImage(mImage).Translate(static_cast<float>(i), 0);
        }
    }
    EXPECT_EQ(DrawCount(), 1u);
    // Throws away the commands of the first part, so the next count starts from nothing. The scene
    // has to be opened again because DrawCount closed it.
    Render().GetCommandBuffer().Rewind();
    Render().BeginScene();
    {
        Graphics graphics(&Render());
        // Three draws result: the first image, the second with its other texture, and the second
        // again under another blend mode.
        graphics.DrawImage(mImage);
        graphics.DrawImage(other);
        graphics.SetBlendMode(render::BLEND_ADDITIVE);
        graphics.DrawImage(other);
    }
    EXPECT_EQ(DrawCount(), 3u) << "a texture or a state change breaks the batch";
}

TEST_F(GraphicsTest, AnEmptyImageOrAnUnloadedShaderDrawsNothing) {
    Graphics graphics(&Render());
    // Drawn once bare and once with a transform, so both ways of finishing a draw meet the missing
    // texture.
    graphics.DrawImage(render::Image());
    graphics.DrawImage(render::Image()).Translate(5, 5);
    render::ShaderTextured unloaded;
    graphics.SetShader(&unloaded);
    graphics.DrawImage(mImage);
    // Not even space in the vertex cache may be taken, as reserved but unwritten vertices would
    // end up in a later batch.
    EXPECT_EQ(Render().GetVertexCache<SVertex2D>()->GetMain()->GetUsed(), 0u);
    EXPECT_EQ(DrawCount(), 0u);
}

TEST_F(GraphicsTest, HitTestsStayInsideTheImage) {
    std::vector<uint32_t> pixels(8, 0xFFFFFFFF);
    // Pixel (1, 0) keeps its white colour and loses only its alpha, so the hit test must go by
    // alpha.
    pixels[1] = 0x00FFFFFF;
    render::Image image = test::ImageOf(Render(), 4, 2, pixels);
    EXPECT_TRUE(image.HitTestPixel(0, 0));
    EXPECT_FALSE(image.HitTestPixel(1, 0)) << "transparent";
    EXPECT_TRUE(image.HitTestPixel(3, 1));
    // Columns run from 0 to 3 and rows from 0 to 1, so 4 and 2 are the first values outside; -1
    // covers the other side.
    EXPECT_FALSE(image.HitTestPixel(4, 0));
    EXPECT_FALSE(image.HitTestPixel(0, 2));
    EXPECT_FALSE(image.HitTestPixel(-1, 0));
}

TEST_F(GraphicsTest, ShapesUseTheGeometryShader) {
    Graphics graphics(&Render());
    graphics.SetColorRGBA(0, 0, 1, 1);
    // Zero width still takes four vertices, so the line that follows starts at vertex 4.
    graphics.FillRect({10, 10, 0, 5});
    graphics.DrawLine({0, 0}, {10, 0});
    Render().EndScene();
    const Lines lines = test::RecordedCommands(Render());
    Lines draws;
    for (const std::string& line : lines) {
        if (line.rfind("Draw", 0) == 0 || line.rfind("SetVertexFormat", 0) == 0) {
            draws.push_back(line);
        }
    }
    // The vertex format is set once for both shapes, as they share it.
    EXPECT_EQ(draws, (Lines{"SetVertexFormat 1", "DrawIndexed 3 4 0 2 0 4", "Draw 1 4 1"}))
        << "a rectangle of no width is still two triangles";
    const auto* geom = reinterpret_cast<const render::SVertexGeom*>(
        test::BufferBytes(Render().GetVertexCache<render::SVertexGeom>()->GetMain()));
    // The ends 0 and 10 of the line, with the half-pixel shift taken off.
    EXPECT_EQ(geom[4].x, -0.5f);
    EXPECT_EQ(geom[5].x, 9.5f);
    EXPECT_EQ(geom[5].diff, 0xFF0000FFu);
}

TEST_F(GraphicsTest, ATargetContextOwnsASceneOnlyWhenNoneIsOpen) {
    std::unique_ptr<render::RenderTarget> target;
    ASSERT_EQ(Render().CreateRenderTarget(16, 16, target, true), QV_OK);
    {
        // The fixture's scene is open, so this context only borrows it: its end neither closes the
        // scene nor replays anything.
        Graphics inside(target.get());
        EXPECT_FALSE(inside.OwnsScene());
        inside.DrawImage(mImage);
    }
    EXPECT_TRUE(Render().IsInScene());
    EXPECT_NE(Render().GetCommandBuffer().GetPosition(), 0u) << "not replayed";
    // Closes and replays the fixture's scene by hand, so that the next context finds none open.
    Render().EndScene();
    Render().ReplayCommandBuffer();

    // Forgets the calls of that replay; the searches below must find only what the second context
    // caused.
    mRecording.Device().ClearCalls();
    {
        // With no scene open, the context begins one itself, and its end closes the scene and
        // replays the commands, which is why the device calls are checked after the block.
        Graphics outside(target.get());
        EXPECT_TRUE(outside.OwnsScene());
        EXPECT_TRUE(Render().IsInScene());
        outside.Clear(render::CLEAR_TARGET, {0, 0, 0, 1}, 1.f, 0);
        outside.DrawImage(mImage);
    }
    EXPECT_FALSE(Render().IsInScene());
    EXPECT_EQ(Render().GetCommandBuffer().GetPosition(), 0u) << "replayed";
    const Lines& calls = mRecording.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Clear 1 FF000000 1 0"), calls.end());
    EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                           [](const std::string& call) { return call.rfind("DrawIndexed", 0) == 0; }),
              calls.end());
}

// A context whose state is unchanged commits nothing again; another context's clear of a target must still
// send the next draw of the first one back to the screen.
TEST_F(GraphicsTest, ADrawAfterAnotherContextsClearReturnsToItsTarget) {
    std::unique_ptr<render::RenderTarget> target;
    ASSERT_EQ(Render().CreateRenderTarget(16, 16, target, true), QV_OK);
    Graphics screen(&Render());
    screen.DrawImage(mImage);
    // A temporary context, gone at the end of the statement, that leaves the target bound while
    // the first context believes its state unchanged.
    Graphics(target.get()).Clear(render::CLEAR_TARGET, {0, 0, 0, 1}, 1.f, 0);
    screen.DrawImage(mImage).Translate(8, 0);
    Render().EndScene();
    const Lines lines = test::RecordedCommands(Render());
    // The searches below start at the clear, so the first draw of the screen context cannot be
    // mistaken for the second.
    const auto clear = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.rfind("Clear", 0) == 0; });
    ASSERT_NE(clear, lines.end());
    const auto back = std::find(clear, lines.end(), "SetBackBuffer");
    const auto draw = std::find_if(clear, lines.end(),
                                   [](const std::string& line) { return line.rfind("Draw", 0) == 0; });
    // A missing "SetBackBuffer" gives the end position and fails here. A missing draw would pass
    // this comparison, so it is checked separately below.
    EXPECT_LT(back, draw) << "the second draw lands on the target";
    EXPECT_NE(draw, lines.end());
}

TEST_F(GraphicsTest, CopiesOfARenderTargetImageDoNotOwnItsTexture) {
    std::unique_ptr<render::RenderTarget> target;
    ASSERT_EQ(Render().CreateRenderTarget(16, 16, target, true), QV_OK);
    {
        // Copied as a plain image and destroyed at the end of the block; the texture must outlive
        // it because the target remains the owner.
        render::Image copy = *target;
        Graphics graphics(&Render());
        graphics.DrawImage(*target);
    }
    ASSERT_NE(target->GetTexture(), nullptr);
    EXPECT_EQ(target->GetTexture()->GetWidth(), 16) << "still alive";
}

}  // namespace
