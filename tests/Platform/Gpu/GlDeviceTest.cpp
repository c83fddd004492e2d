/*
 * Exercises the device's drawing through real pixels: textures, blending, scissor, depth, render
 * targets, indices, dynamic buffers and the refusal of bad arguments. A typical test creates a
 * program, sets its projection to the size of the surface, fills a buffer with quads, draws and
 * compares the pixels read back with values worked out by hand. Bindings stay in the device
 * between draws, so several tests bind once through DrawTriangles and then call Draw directly.
 * Tests that don't clear first count on starting from an opaque black back buffer.
 */
#include "GpuTestSupport.h"

#include "Platform/Gpu/GlProgram.h"
#include "Platform/ShaderCompiler/ShaderCompiler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace gputest {

namespace {

using gpu::BlendMode;
using gpu::PrimitiveType;
using gpu::Stage;
using gpu::VertexLayout;

// A 4 x 4 texture with a different opaque colour in every texel.
std::vector<uint32_t> DistinctTexels() {
    // Red rises and green falls by 16 per texel, while blue repeats by column. Texel 5 is red 80,
    // green 175, blue 80, or 0xFF50AF50. With no two texels alike, a shift, a flip or a blend of
    // neighbours shows up in the comparison.
    std::vector<uint32_t> texels;
    for (uint32_t i = 0; i < 16; ++i) {
        texels.push_back(0xFF000000 | (i * 16) << 16 | (255 - i * 16) << 8 | (i % 4) * 80);
    }
    return texels;
}

// Channel by channel within one step of rounding.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected) {
    for (int shift = 0; shift < 32; shift += 8) {
        // The channels become signed ints before the subtraction, since an unsigned difference
        // could wrap. 0x7F passes for 0x80, while 0x7E does not. Alpha is held to the same
        // tolerance as the colours.
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 1) {
            return ::testing::AssertionFailure() << std::hex << actual << " is not " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(GlDeviceTest, TexturedQuadAtIntegerCoordinatesLandsTexelExact) {
    const std::vector<uint32_t> texels = DistinctTexels();
    auto texture = TextureOf(*mDevice, 4, 4, texels);
    auto program = TexturedProgram(*mDevice);
    SetProjection(*program, kWidth, kHeight);
    // 4 by 4 pixels for a 4 by 4 texture, so each texel should fill exactly one pixel.
    auto vertices = VertexBufferOf(*mDevice, TexturedQuad(10, 20, 14, 24));
    ASSERT_TRUE(mDevice->SetTexture(0, texture.get()));
    ASSERT_TRUE(DrawTriangles(*mDevice, *program, VertexLayout::Vertex2D, *vertices, sizeof(Vertex2D), 0, 2));

    const std::vector<uint32_t> pixels = BackBuffer();
    for (uint32_t y = 0; y < 4; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            EXPECT_EQ(Pixel(pixels, 10 + x, 20 + y), texels[y * 4 + x]) << x << ", " << y;
        }
    }
    // Walks the ring of pixels just outside the quad, columns 9 to 14 and rows 19 to 24 with the
    // corners included. A quad that is one pixel too large or out of place would colour part of
    // it.
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(Pixel(pixels, 9 + i, 19), 0xFF000000u) << "row above, " << i;
        EXPECT_EQ(Pixel(pixels, 9 + i, 24), 0xFF000000u) << "row below, " << i;
        EXPECT_EQ(Pixel(pixels, 9, 19 + i), 0xFF000000u) << "column left, " << i;
        EXPECT_EQ(Pixel(pixels, 14, 19 + i), 0xFF000000u) << "column right, " << i;
    }
}

TEST_F(GlDeviceTest, PixelConstantAndDiffuseAlphaReachTheShader) {
    auto texture = TextureOf(*mDevice, 4, 4, DistinctTexels());
    auto program = TexturedProgram(*mDevice);
    SetProjection(*program, kWidth, kHeight);
    const float red[4] = {1, 0, 0, 1};
    // The handle is looked up in the pixel stage's own constants and passed back with the same
    // stage. The value has to be set before the draw that uses it.
    ASSERT_TRUE(program->SetVector(Stage::Pixel, program->Constants(Stage::Pixel).GetConstantByName("color2"), red));
    auto vertices = VertexBufferOf(*mDevice, TexturedQuad(0, 0, 8, 8, 0x80FFFFFF));
    mDevice->SetTexture(0, texture.get());
    ASSERT_TRUE(DrawTriangles(*mDevice, *program, VertexLayout::Vertex2D, *vertices, sizeof(Vertex2D), 0, 2));

    // Pixel (3, 3) lies over texel (1, 1), which is 0xFF50AF50. Pure red can therefore come
    // neither from the texel nor from a product with it: the colour is the constant's, and the
    // alpha 0x80 is the vertex colour's.
    EXPECT_TRUE(Near(Pixel(BackBuffer(), 3, 3), 0x80FF0000));
}

TEST_F(GlDeviceTest, BlendModesCombineColourAndAlphaSeparately) {
    const struct {
        BlendMode mode;
        uint32_t expected;  // source 0x80FF8000 over destination 0x400000FF
    } cases[] = {
        {BlendMode::Opaque, 0x80FF8000},
        {BlendMode::Alpha, 0xC0804080},     // rgb: src * a + dst * (1 - a); alpha: src + dst
        {BlendMode::Additive, 0xC08040FF},  // rgb: src * a + dst; alpha: src + dst
    };
    auto program = GeometryProgram(*mDevice);
    SetProjection(*program, kWidth, kHeight);
    auto vertices = VertexBufferOf(*mDevice, ColoredQuad(0, 0, 4, 4, 0x80FF8000));
    for (const auto& c : cases) {
        mDevice->SetBlendMode(BlendMode::Opaque);
        // The back buffer has to keep the clear's alpha of 0x40, because the expected sums of
        // alpha are built on it.
        ASSERT_TRUE(mDevice->Clear(gpu::kClearTarget, 0x400000FF, 1.0f, 0));
        mDevice->SetBlendMode(c.mode);
        ASSERT_TRUE(DrawTriangles(*mDevice, *program, VertexLayout::VertexGeom, *vertices, sizeof(VertexGeom), 0, 2));
        const std::vector<uint32_t> pixels = BackBuffer();
        EXPECT_TRUE(Near(Pixel(pixels, 1, 1), c.expected)) << static_cast<int>(c.mode);
        // Lies outside the 4 by 4 quad, so it still holds the clear colour whichever mode is set.
        EXPECT_EQ(Pixel(pixels, 5, 5), 0x400000FFu) << static_cast<int>(c.mode);
    }
}

TEST_F(GlDeviceTest, ScissorClipsDrawsButNotClears) {
    auto program = GeometryProgram(*mDevice);
    SetProjection(*program, kWidth, kHeight);
    auto vertices = VertexBufferOf(*mDevice, ColoredQuad(0, 0, kWidth, kHeight, 0xFF00FF00));
    ASSERT_TRUE(mDevice->SetScissorRect(4, 6, 12, 10));
    // Left is greater than right, so the call is refused. The earlier rectangle must stay in
    // force, since the draw below is still clipped to it.
    EXPECT_FALSE(mDevice->SetScissorRect(12, 6, 4, 10));
    mDevice->SetScissorEnable(true);
    ASSERT_TRUE(DrawTriangles(*mDevice, *program, VertexLayout::VertexGeom, *vertices, sizeof(VertexGeom), 0, 2));

    std::vector<uint32_t> pixels = BackBuffer();
    const struct {
        uint32_t x, y;
        uint32_t expected;
    } probes[] = {
        {4, 6, 0xFF00FF00}, {11, 9, 0xFF00FF00}, {3, 6, 0xFF000000},
        {12, 9, 0xFF000000}, {4, 5, 0xFF000000}, {11, 10, 0xFF000000},
    };
    for (const auto& p : probes) {
        EXPECT_EQ(Pixel(pixels, p.x, p.y), p.expected) << p.x << ", " << p.y;
    }
    // The scissor is still enabled here. OpenGL applies its scissor test to clears as well, so the
    // device has to keep it from limiting this one, and the two opposite corners show that it
    // does.
    ASSERT_TRUE(mDevice->Clear(gpu::kClearTarget, 0xFF0000FF, 1.0f, 0));
    pixels = BackBuffer();
    EXPECT_EQ(Pixel(pixels, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(pixels, kWidth - 1, kHeight - 1), 0xFF0000FFu);
}

TEST_F(GlDeviceTest, RenderTargetDrawnBackShowsWhatWentIn) {
    auto target = mDevice->CreateTexture(16, 8, 1, gpu::TextureFormat::A8R8G8B8, gpu::TextureUsage::RenderTarget);
    ASSERT_NE(target, nullptr);
    auto geometry = GeometryProgram(*mDevice);
    // The projection belongs to the program and does not follow the render target, so it is set to
    // the target's 16 by 8 here, and the program that draws to the back buffer below gets its own.
    SetProjection(*geometry, 16, 8);
    auto square = VertexBufferOf(*mDevice, ColoredQuad(0, 0, 4, 2, 0xFFFF0000));

    ASSERT_TRUE(mDevice->SetRenderTarget(target.get()));
    ASSERT_TRUE(mDevice->Clear(gpu::kClearTarget, 0xFF00FF00, 1.0f, 0));
    ASSERT_TRUE(DrawTriangles(*mDevice, *geometry, VertexLayout::VertexGeom, *square, sizeof(VertexGeom), 0, 2));
    std::vector<uint32_t> inside;
    // The rows come back top first, 16 pixels each, so pixel (x, y) is at y * 16 + x. OpenGL
    // counts rows from the bottom, which is why the square is looked for at the top and the clear
    // colour in the last row.
    ASSERT_TRUE(mDevice->ReadPixels(target.get(), &inside));
    EXPECT_EQ(inside[0], 0xFFFF0000u);           // top-left: the red square
    EXPECT_EQ(inside[1 * 16 + 3], 0xFFFF0000u);  // its last pixel
    EXPECT_EQ(inside[2 * 16 + 0], 0xFF00FF00u);  // below it
    EXPECT_EQ(inside[7 * 16 + 15], 0xFF00FF00u);

    // Back on the back buffer the viewport covers it whole again; the target draws upright at 1:1.
    ASSERT_TRUE(mDevice->SetRenderTarget(nullptr));
    auto textured = TexturedProgram(*mDevice);
    SetProjection(*textured, kWidth, kHeight);
    auto quad = VertexBufferOf(*mDevice, TexturedQuad(8, 4, 24, 12));
    ASSERT_TRUE(mDevice->SetTexture(0, target.get()));
    ASSERT_TRUE(DrawTriangles(*mDevice, *textured, VertexLayout::Vertex2D, *quad, sizeof(Vertex2D), 0, 2));
    const std::vector<uint32_t> pixels = BackBuffer();
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 16; ++x) {
            // Compares with what was read from the target itself, so a target sampled upside down
            // would fail even though both surfaces are right on their own.
            EXPECT_EQ(Pixel(pixels, 8 + x, 4 + y), inside[y * 16 + x]) << x << ", " << y;
        }
    }
    // A texture created without the RenderTarget usage can't be bound as a target. The temporary
    // is destroyed at the end of the statement, and as it was refused, nothing stays bound to it.
    EXPECT_FALSE(mDevice->SetRenderTarget(mDevice->CreateTexture(4, 4, 1, gpu::TextureFormat::A8R8G8B8,
                                                                 gpu::TextureUsage::Managed).get()));
}

TEST_F(GlDeviceTest, ReleasingTheBoundTargetFallsBackToTheBackBuffer) {
    auto program = GeometryProgram(*mDevice);
    SetProjection(*program, kWidth, kHeight);
    auto vertices = VertexBufferOf(*mDevice, ColoredQuad(0, 0, 2, 2, 0xFFFFFFFF));
    auto target = mDevice->CreateTexture(8, 8, 1, gpu::TextureFormat::A8R8G8B8, gpu::TextureUsage::RenderTarget);
    ASSERT_TRUE(mDevice->SetRenderTarget(target.get()));
    // Destroys the target while it is bound. The device must notice this, because the next draw
    // names no target and is expected on the back buffer, placed by a projection of the back
    // buffer's size.
    target.reset();
    ASSERT_TRUE(DrawTriangles(*mDevice, *program, VertexLayout::VertexGeom, *vertices, sizeof(VertexGeom), 0, 2));
    EXPECT_EQ(Pixel(BackBuffer(), 1, 1), 0xFFFFFFFFu);
}

TEST_F(GlDeviceTest, DepthTestKeepsTheNearerDrawWhenWriting) {
    auto program = GeometryProgram(*mDevice);
    SetProjection(*program, kWidth, kHeight);
    // The nearer quad comes first in the buffer, so that the order of drawing alone would leave
    // the farther one on top. At (1, 1) both overlap and 0.75 loses to the stored 0.25; at (6, 1)
    // the farther quad is alone.
    std::vector<VertexGeom> quads = ColoredQuad(0, 0, 4, 4, 0xFFFF0000, 0.25f);
    const std::vector<VertexGeom> farther = ColoredQuad(0, 0, 8, 4, 0xFF0000FF, 0.75f);
    quads.insert(quads.end(), farther.begin(), farther.end());
    auto vertices = VertexBufferOf(*mDevice, quads);
    mDevice->SetDepth(true, true);
    ASSERT_TRUE(DrawTriangles(*mDevice, *program, VertexLayout::VertexGeom, *vertices, sizeof(VertexGeom), 0, 4));
    std::vector<uint32_t> pixels = BackBuffer();
    EXPECT_EQ(Pixel(pixels, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(pixels, 6, 1), 0xFF0000FFu);

    // Without writing, the farther quad no longer hides behind the first.
    mDevice->Clear(gpu::kClearTarget | gpu::kClearDepth, 0xFF000000, 1.0f, 0);
    // Writing is turned off after the clear, not before it, because OpenGL leaves the depth buffer
    // untouched by a clear while depth writes are off. The depth then stays 1.0, both quads pass
    // the test, and the one drawn last wins.
    mDevice->SetDepth(true, false);
    ASSERT_TRUE(mDevice->Draw(PrimitiveType::TriangleList, 0, 4));
    EXPECT_EQ(Pixel(BackBuffer(), 1, 1), 0xFF0000FFu);
}

TEST_F(GlDeviceTest, IndexedDrawsFromSixteenAndThirtyTwoBitIndices) {
    auto program = GeometryProgram(*mDevice);
    SetProjection(*program, kWidth, kHeight);
    // Two quads of four corners each: top-left, top-right, bottom-right, bottom-left.
    std::vector<VertexGeom> corners;
    for (float x0 : {0.0f, 10.0f}) {
        const std::vector<VertexGeom> q = ColoredQuad(x0, 0, x0 + 4, 4, x0 == 0 ? 0xFFFF0000 : 0xFF00FF00);
        // ColoredQuad gives six vertices for two triangles, and two of them repeat corners.
        // Picking 0, 1, 2 and 5 leaves the four different corners that the indices below refer to.
        corners.insert(corners.end(), {q[0], q[1], q[2], q[5]});
    }
    auto vertices = VertexBufferOf(*mDevice, corners);
    for (gpu::IndexType type : {gpu::IndexType::U16, gpu::IndexType::U32}) {
        mDevice->Clear(gpu::kClearTarget, 0xFF000000, 1.0f, 0);
        // The size is a count of indices, not of bytes, and stays at 12 for both widths.
        auto indices = mDevice->CreateIndexBuffer(12, type, gpu::Pool::Dynamic);
        ASSERT_NE(indices, nullptr);
        void* data = indices->Lock();
        const uint32_t order[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
        for (uint32_t i = 0; i < 12; ++i) {
            // The locked memory is untyped, so the elements have to be written in the width that
            // the buffer was created with.
            if (type == gpu::IndexType::U16) {
                static_cast<uint16_t*>(data)[i] = static_cast<uint16_t>(order[i]);
            } else {
                static_cast<uint32_t*>(data)[i] = order[i];
            }
        }
        ASSERT_TRUE(indices->Unlock());
        mDevice->SetProgram(program.get());
        mDevice->SetVertexLayout(VertexLayout::VertexGeom);
        mDevice->SetVertexBuffer(vertices.get(), sizeof(VertexGeom));
        mDevice->SetIndexBuffer(indices.get());
        // The numbers are the lowest vertex, the vertex count, the first index and the number of
        // triangles. Starting at index 6 reads 4, 5, 6, 4, 6, 7, all within vertices 4 to 7, so
        // just the green quad is drawn.
        ASSERT_TRUE(mDevice->DrawIndexed(PrimitiveType::TriangleList, 4, 4, 6, 2));
        // Starting at index 0 would reach vertices 0 to 3, below the stated range.
        EXPECT_FALSE(mDevice->DrawIndexed(PrimitiveType::TriangleList, 4, 4, 0, 2)) << "indices outside the range";
        // Three triangles from index 6 need 6 + 9 = 15 indices, and the buffer holds 12.
        EXPECT_FALSE(mDevice->DrawIndexed(PrimitiveType::TriangleList, 0, 8, 6, 3)) << "beyond the index buffer";
        const std::vector<uint32_t> pixels = BackBuffer();
        // The red quad would be here. Black shows that neither refused call drew anything.
        EXPECT_EQ(Pixel(pixels, 1, 1), 0xFF000000u);
        EXPECT_EQ(Pixel(pixels, 11, 1), 0xFF00FF00u);
    }
}

TEST_F(GlDeviceTest, DynamicBufferDrawsWhileLockedAndDiscardsOnTheNextLock) {
    auto program = GeometryProgram(*mDevice);
    SetProjection(*program, kWidth, kHeight);
    auto buffer = mDevice->CreateVertexBuffer(12 * sizeof(VertexGeom), gpu::Pool::Dynamic);
    auto* vertices = static_cast<VertexGeom*>(buffer->Lock());
    ASSERT_NE(vertices, nullptr);
    // A second lock is refused while the first is held, and the first pointer stays good for the
    // writes that follow.
    EXPECT_EQ(buffer->Lock(), nullptr);
    const std::vector<VertexGeom> first = ColoredQuad(0, 0, 2, 2, 0xFFFF0000);
    std::memcpy(vertices, first.data(), 6 * sizeof(VertexGeom));
    // Drawing from a locked buffer has to pass on what has been written so far; no unlock comes in
    // between.
    ASSERT_TRUE(DrawTriangles(*mDevice, *program, VertexLayout::VertexGeom, *buffer, sizeof(VertexGeom), 0, 2));
    // Written after the first draw, into the part it did not read, while still locked.
    const std::vector<VertexGeom> second = ColoredQuad(4, 0, 6, 2, 0xFF00FF00);
    std::memcpy(vertices + 6, second.data(), 6 * sizeof(VertexGeom));
    // Vertices 6 to 11 were written after the draw above. If the device took the buffer's contents
    // just once per lock, this draw would miss them.
    ASSERT_TRUE(mDevice->Draw(PrimitiveType::TriangleList, 6, 2));
    ASSERT_TRUE(buffer->Unlock());
    // The lock is already released, so a second unlock reports failure.
    EXPECT_FALSE(buffer->Unlock());
    std::vector<uint32_t> pixels = BackBuffer();
    EXPECT_EQ(Pixel(pixels, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(pixels, 5, 1), 0xFF00FF00u);

    // This lock discards the old contents, so just the part written again, vertices 0 to 5, is
    // drawn afterwards. The buffer is still bound and needs no new binding.
    vertices = static_cast<VertexGeom*>(buffer->Lock());
    const std::vector<VertexGeom> third = ColoredQuad(0, 0, 2, 2, 0xFF0000FF);
    std::memcpy(vertices, third.data(), 6 * sizeof(VertexGeom));
    ASSERT_TRUE(buffer->Unlock());
    ASSERT_TRUE(mDevice->Draw(PrimitiveType::TriangleList, 0, 2));
    // Vertices 6 to 14 would be needed, and the buffer has 12.
    EXPECT_FALSE(mDevice->Draw(PrimitiveType::TriangleList, 6, 3)) << "beyond the buffer";
    EXPECT_EQ(Pixel(BackBuffer(), 1, 1), 0xFF0000FFu);
}

// Each discard moves the buffer to other storage; a buffer kept bound must still draw each frame's bytes,
// whether the frame uploads at the draw (locked) or at the unlock.
TEST_F(GlDeviceTest, DynamicBufferKeptBoundShowsEveryFramesVerticesThroughManyDiscards) {
    auto program = GeometryProgram(*mDevice);
    SetProjection(*program, kWidth, kHeight);
    auto buffer = mDevice->CreateVertexBuffer(6 * sizeof(VertexGeom), gpu::Pool::Dynamic);
    ASSERT_NE(buffer->Lock(), nullptr);
    ASSERT_TRUE(buffer->Unlock());
    // Draws no triangles: the call serves to bind the program, the layout and the buffer once, and
    // has to succeed with a count of zero. Nothing is bound again in the loop.
    ASSERT_TRUE(DrawTriangles(*mDevice, *program, VertexLayout::VertexGeom, *buffer, sizeof(VertexGeom), 0, 0));
    for (uint32_t frame = 0; frame < 8; ++frame) {
        // Red runs from 20 to 230 and blue from 200 down to 60, so no channel overflows into the
        // next and each frame has its own colour. Frame 2 gives red 80 and blue 160, or
        // 0xFF5000A0, at x = 8.
        const uint32_t colour = 0xFF000000u | (frame * 30 + 20) << 16 | (200 - frame * 20);
        const float x = static_cast<float>(frame * 4);
        auto* vertices = static_cast<VertexGeom*>(buffer->Lock());
        ASSERT_NE(vertices, nullptr);
        const std::vector<VertexGeom> quad = ColoredQuad(x, 0, x + 2, 2, colour);
        std::memcpy(vertices, quad.data(), 6 * sizeof(VertexGeom));
        // Even frames draw before the unlock and odd frames after it, so the two ways of uploading
        // alternate on the same buffer.
        const bool drawLocked = frame % 2 == 0;
        if (drawLocked) {
            ASSERT_TRUE(mDevice->Draw(PrimitiveType::TriangleList, 0, 2));
        }
        ASSERT_TRUE(buffer->Unlock());
        if (!drawLocked) {
            ASSERT_TRUE(mDevice->Draw(PrimitiveType::TriangleList, 0, 2));
        }
        const std::vector<uint32_t> pixels = BackBuffer();
        EXPECT_EQ(Pixel(pixels, frame * 4 + 1, 1), colour) << "frame " << frame;
        if (frame > 0) {
            // frame * 4 - 3 is the probe of the frame before, (frame - 1) * 4 + 1. The back buffer
            // is not cleared in between, so that quad must still be there in its own colour.
            EXPECT_EQ(Pixel(pixels, frame * 4 - 3, 1),
                      0xFF000000u | ((frame - 1) * 30 + 20) << 16 | (200 - (frame - 1) * 20))
                << "frame " << frame << " redrew an earlier frame's bytes";
        }
    }
}

// Outputs the pixel stage never reads are not passed on (each would be set up per triangle), yet the vertex
// stage still computes them and the draw is unchanged.
TEST_F(GlDeviceTest, VertexOutputsThePixelStageDoesNotReadAreNotPassedOn) {
    // Writes three outputs besides the colour that the pixel stage reads: the position, a second
    // colour and a texture coordinate.
    const char* const vertexSource = R"(
float4x4 Proj;
struct VS_OUTPUT {
    float4 position : POSITION;
    float4 color : COLOR0;
    float4 specular : COLOR1;
    float2 uv : TEXCOORD1;
};
VS_OUTPUT vertex_shader(float3 position : POSITION, float4 color : COLOR0) {
    VS_OUTPUT output;
    output.position = mul(float4(position, 1.0), Proj);
    output.color = color;
    output.specular = color.bgra;
    output.uv = position.xy;
    return output;
}
)";
    const char* const pixelSource = R"(
float4 pixel_shader(float4 color : COLOR0) : COLOR0 {
    return color;
}
)";
    const shadercompiler::CompileResult vertex = shadercompiler::Compile(vertexSource, "vertex_shader", "vs_1_1");
    const shadercompiler::CompileResult pixel = shadercompiler::Compile(pixelSource, "pixel_shader", "ps_2_0");
    ASSERT_TRUE(vertex.ok && pixel.ok) << vertex.messages << pixel.messages;
    const std::string glsl = gpu::VertexStageForPixelStage(vertex.shader, pixel.shader);
    EXPECT_NE(glsl.find("out vec4 qv_v_COLOR0;"), std::string::npos) << glsl;
    // The search includes the "out" declaration because the names may still occur as plain
    // variables for the values being computed. Both vector widths are tried for each name, so the
    // check doesn't depend on how wide an output would be declared.
    for (const char* unread : {"qv_v_COLOR1;", "qv_v_TEXCOORD1;", "qv_v_POSITION0;"}) {
        EXPECT_EQ(glsl.find(std::string("out vec4 ") + unread), std::string::npos) << unread << "\n" << glsl;
        EXPECT_EQ(glsl.find(std::string("out vec2 ") + unread), std::string::npos) << unread << "\n" << glsl;
    }

    std::string message;
    auto program = mDevice->CreateProgram(vertex.shader, pixel.shader, &message);
    ASSERT_NE(program, nullptr) << message;
    SetProjection(*program, kWidth, kHeight);
    auto buffer = VertexBufferOf(*mDevice, ColoredQuad(2, 2, 6, 6, 0xFF20C040));
    ASSERT_TRUE(DrawTriangles(*mDevice, *program, VertexLayout::VertexGeom, *buffer, sizeof(VertexGeom), 0, 2));
    const std::vector<uint32_t> pixels = BackBuffer();
    // The colour must pass through unchanged. The pixel at (7, 7) is outside the quad from 2 to 6,
    // so a position damaged by the removal of outputs would show in one probe or the other.
    EXPECT_EQ(Pixel(pixels, 3, 3), 0xFF20C040u);
    EXPECT_EQ(Pixel(pixels, 7, 7), 0xFF000000u);
}

TEST_F(GlDeviceTest, RefusesSizesBeforeAllocating) {
    const uint32_t max = mDevice->GetCapabilities().maxTextureWidth;
    const struct {
        uint32_t width, height, levels;
        gpu::TextureFormat format;
        gpu::TextureUsage usage;
    } refused[] = {
        {0, 0, 1, gpu::TextureFormat::A8R8G8B8, gpu::TextureUsage::Managed},
        {max + 1, 4, 1, gpu::TextureFormat::A8R8G8B8, gpu::TextureUsage::Managed},
        {0x40000000, 0x40000000, 1, gpu::TextureFormat::Dxt5, gpu::TextureUsage::Managed},
        {8, 8, 5, gpu::TextureFormat::A8R8G8B8, gpu::TextureUsage::Managed},
        {8, 8, 1, gpu::TextureFormat::Dxt1, gpu::TextureUsage::RenderTarget},
        {8, 8, 2, gpu::TextureFormat::A8R8G8B8, gpu::TextureUsage::Dynamic},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(mDevice->CreateTexture(r.width, r.height, r.levels, r.format, r.usage), nullptr)
            << r.width << " x " << r.height << ", " << r.levels;
    }
    // 8 by 8 has four levels, 8, 4, 2 and 1, so four are accepted where the five in the table are
    // refused. The last two levels are smaller than a DXT block and must still be allowed.
    EXPECT_NE(mDevice->CreateTexture(8, 8, 4, gpu::TextureFormat::Dxt1, gpu::TextureUsage::Managed), nullptr);
    EXPECT_EQ(mDevice->CreateVertexBuffer(0, gpu::Pool::Dynamic), nullptr);
    // At 4 bytes each these indices take 0x1FFFFFFFC bytes, which 32 bits would cut to 0xFFFFFFFC,
    // so the size has to be checked before such a product is relied on.
    EXPECT_EQ(mDevice->CreateIndexBuffer(0x7FFFFFFF, gpu::IndexType::U32, gpu::Pool::Dynamic), nullptr);
    // Ensures that the whole range of 16-bit indices can be used.
    EXPECT_GE(mDevice->GetCapabilities().maxVertexIndex, 0xFFFFu);
    EXPECT_TRUE(mDevice->GetCapabilities().scissorTest);
}

TEST_F(GlDeviceTest, DynamicTextureLocksWithDiscardAndShowsTheNewContents) {
    auto texture = mDevice->CreateTexture(2, 2, 1, gpu::TextureFormat::A8R8G8B8, gpu::TextureUsage::Dynamic);
    auto program = TexturedProgram(*mDevice);
    SetProjection(*program, kWidth, kHeight);
    auto quad = VertexBufferOf(*mDevice, TexturedQuad(0, 0, 2, 2));
    mDevice->SetTexture(0, texture.get());
    // The texture is bound once, before the loop, so the second round shows that a new lock's
    // contents reach a texture that stays bound.
    for (uint32_t color : {0xFF102030u, 0xFF405060u}) {
        gpu::LockedRect locked;
        ASSERT_TRUE(texture->Lock(&locked));
        EXPECT_EQ(locked.pitch, 8u);
        for (uint32_t i = 0; i < 4; ++i) {
            // Steps through the rows by the pitch and not by the width: texel 3 is at 1 * 8 + 1 *
            // 4 = 12 bytes.
            std::memcpy(static_cast<uint8_t*>(locked.bits) + (i / 2) * locked.pitch + (i % 2) * 4, &color, 4);
        }
        ASSERT_TRUE(texture->Unlock());
        ASSERT_TRUE(DrawTriangles(*mDevice, *program, VertexLayout::Vertex2D, *quad, sizeof(Vertex2D), 0, 2));
        EXPECT_EQ(Pixel(BackBuffer(), 1, 1), color);
    }
    gpu::LockedRect locked;
    auto target = mDevice->CreateTexture(2, 2, 1, gpu::TextureFormat::A8R8G8B8, gpu::TextureUsage::RenderTarget);
    // A render target is filled by drawing, and its memory can't be locked.
    EXPECT_FALSE(target->Lock(&locked));
}

}  // namespace

}  // namespace gputest
