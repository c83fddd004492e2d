/*
 * Drives a device through a simulated loss, a change of back buffer size and its own destruction,
 * and checks what survives. Overriding the window state makes the device report DeviceLost, then
 * DeviceNotReset, and a successful Reset brings it back to Ok. Buffers and textures from the
 * default pool have to be released before that reset and created again after it, while the
 * remaining objects are drawn again as they are. The outcome is judged by status codes and by
 * pixels read back.
 */
#include "GpuTestSupport.h"

#include <gtest/gtest.h>

namespace gputest {

namespace {

using gpu::Status;
using gpu::VertexLayout;
using gpu::WindowState;

// The two states differ in the second flag alone, and that flag decides whether the lost device
// answers DeviceLost or DeviceNotReset.
constexpr WindowState kFullScreenInactive{true, false, false};
constexpr WindowState kFullScreenActive{true, true, false};

TEST_F(GlDeviceTest, SimulatedLossAndResetRestoresBuffersAndTextures) {
    const gpu::PresentParameters parameters{kWidth, kHeight, false};
    auto texture = TextureOf(*mDevice, 2, 2, {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC});
    auto textured = TexturedProgram(*mDevice);
    SetProjection(*textured, kWidth, kHeight);
    auto geometry = GeometryProgram(*mDevice);
    SetProjection(*geometry, kWidth, kHeight);
    auto managedQuad = VertexBufferOf(*mDevice, TexturedQuad(0, 0, 2, 2));
    auto dynamicQuad = VertexBufferOf(*mDevice, ColoredQuad(4, 0, 6, 2, 0xFFFF0000), gpu::Pool::Dynamic);
    auto target = mDevice->CreateTexture(4, 4, 1, gpu::TextureFormat::A8R8G8B8, gpu::TextureUsage::RenderTarget);

    mDevice->OverrideWindowState(kFullScreenInactive);
    EXPECT_EQ(mDevice->TestCooperativeLevel(), Status::DeviceLost);
    EXPECT_EQ(mDevice->Present(), Status::DeviceLost);
    // Reset is refused while the state is still DeviceLost; it can succeed once the device reports
    // DeviceNotReset.
    EXPECT_EQ(mDevice->Reset(parameters), Status::DeviceLost);
    // What lives in the default pool is released during the loss, as the engine does.
    dynamicQuad.reset();
    target.reset();

    mDevice->OverrideWindowState(kFullScreenActive);
    EXPECT_EQ(mDevice->TestCooperativeLevel(), Status::DeviceNotReset);
    // Asked twice because the query must not change the state: DeviceNotReset stays until Reset is
    // called.
    EXPECT_EQ(mDevice->TestCooperativeLevel(), Status::DeviceNotReset);
    ASSERT_EQ(mDevice->Reset(parameters), Status::Ok);
    EXPECT_EQ(mDevice->TestCooperativeLevel(), Status::Ok);
    EXPECT_FALSE(mDevice->Draw(gpu::PrimitiveType::TriangleList, 0, 2)) << "a reset unbinds everything";

    dynamicQuad = VertexBufferOf(*mDevice, ColoredQuad(4, 0, 6, 2, 0xFFFF0000), gpu::Pool::Dynamic);
    target = mDevice->CreateTexture(4, 4, 1, gpu::TextureFormat::A8R8G8B8, gpu::TextureUsage::RenderTarget);
    ASSERT_TRUE(mDevice->SetRenderTarget(target.get()));
    // The target is cleared blue and the back buffer black, so a mix-up between the two surfaces
    // would show in either readback.
    ASSERT_TRUE(mDevice->Clear(gpu::kClearTarget, 0xFF0000FF, 1.0f, 0));
    ASSERT_TRUE(mDevice->SetRenderTarget(nullptr));
    mDevice->Clear(gpu::kClearTarget, 0xFF000000, 1.0f, 0);
    mDevice->SetTexture(0, texture.get());
    // The texture, managedQuad and both programs with their projections date from before the loss
    // and are not filled or set again, so the right pixels here prove that the reset restored
    // them.
    ASSERT_TRUE(DrawTriangles(*mDevice, *textured, VertexLayout::Vertex2D, *managedQuad, sizeof(Vertex2D), 0, 2));
    ASSERT_TRUE(DrawTriangles(*mDevice, *geometry, VertexLayout::VertexGeom, *dynamicQuad, sizeof(VertexGeom), 0, 2));
    ASSERT_EQ(mDevice->Present(), Status::Ok);

    const std::vector<uint32_t> pixels = BackBuffer();
    EXPECT_EQ(Pixel(pixels, 0, 0), 0xFF112233u);
    EXPECT_EQ(Pixel(pixels, 1, 1), 0xFFAABBCCu);
    EXPECT_EQ(Pixel(pixels, 5, 1), 0xFFFF0000u);
    std::vector<uint32_t> inside;
    ASSERT_TRUE(mDevice->ReadPixels(target.get(), &inside));
    EXPECT_EQ(inside[15], 0xFF0000FFu);
}

TEST_F(GlDeviceTest, ResetTakesTheNewBackBufferSize) {
    ASSERT_EQ(mDevice->Reset({24, 12, true}), Status::Ok);
    EXPECT_EQ(mDevice->BackBufferWidth(), 24u);
    auto program = GeometryProgram(*mDevice);
    SetProjection(*program, 24, 12);
    auto vertices = VertexBufferOf(*mDevice, ColoredQuad(0, 0, 24, 12, 0xFF00FF00));
    ASSERT_TRUE(DrawTriangles(*mDevice, *program, VertexLayout::VertexGeom, *vertices, sizeof(VertexGeom), 0, 2));
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(mDevice->ReadPixels(nullptr, &pixels));
    ASSERT_EQ(pixels.size(), 24u * 12u);
    // The first and last pixels are opposite corners, so the viewport must have grown or shrunk
    // with the back buffer to 24 by 12.
    EXPECT_EQ(pixels.front(), 0xFF00FF00u);
    EXPECT_EQ(pixels.back(), 0xFF00FF00u);
    EXPECT_EQ(mDevice->Reset({0, 12, true}), Status::InvalidCall);
}

TEST_F(GlDeviceTest, ObjectsMayOutliveTheirDevice) {
    auto texture = mDevice->CreateTexture(4, 4, 1, gpu::TextureFormat::A8R8G8B8, gpu::TextureUsage::RenderTarget);
    auto buffer = mDevice->CreateVertexBuffer(64, gpu::Pool::Dynamic);
    auto program = GeometryProgram(*mDevice);
    ASSERT_TRUE(mDevice->SetRenderTarget(texture.get()));
    // The device goes while its render target is still bound. Afterwards the texture refuses a
    // lock, the dynamic buffer still hands out memory, and the three destructors must cope without
    // a device.
    mDevice.reset();
    gpu::LockedRect locked;
    EXPECT_FALSE(texture->Lock(&locked));
    EXPECT_NE(buffer->Lock(), nullptr);
    texture.reset();
    buffer.reset();
    program.reset();
}

}  // namespace

}  // namespace gputest
