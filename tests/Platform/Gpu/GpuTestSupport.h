#pragma once

#include "Platform/Gpu/Device.h"
#include "Platform/Gpu/GlDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gputest {

// The vertex layouts as the engine writes them.
struct Vertex2D {
    float x, y, z, w;
    uint32_t diffuse;
    uint32_t specular;
    float u, v;
};
struct VertexGeom {
    float x, y, z;
    uint32_t diffuse;
};

// The engine's screen projection: row vectors, (0, 0) at the top-left, (w, h) at the bottom-right.
void OrthoProjection(float width, float height, float (&matrix)[16]);

// Two triangles over [x0, x1) x [y0, y1) in pixels, with the half-pixel offset the engine puts on every vertex.
std::vector<Vertex2D> TexturedQuad(float x0, float y0, float x1, float y1, uint32_t diffuse = 0xFFFFFFFF);
std::vector<VertexGeom> ColoredQuad(float x0, float y0, float x1, float y1, uint32_t diffuse, float z = 0.0f);

// A textured pair (Proj, TextureSampler, color2: rgb lerps towards color2 by its alpha, alpha is texture x
// diffuse) and a geometry pair (the diffuse colour), compiled and linked; Proj is set for the back buffer.
std::unique_ptr<gpu::Program> TexturedProgram(gpu::Device& device);
std::unique_ptr<gpu::Program> GeometryProgram(gpu::Device& device);
void SetProjection(gpu::Program& program, float width, float height);

// A managed vertex buffer holding the vertices.
template <typename Vertex>
std::unique_ptr<gpu::VertexBuffer> VertexBufferOf(gpu::Device& device, const std::vector<Vertex>& vertices,
                                                  gpu::Pool pool = gpu::Pool::Managed);

// A managed A8R8G8B8 texture of ARGB values, rows from the top.
std::unique_ptr<gpu::Texture> TextureOf(gpu::Device& device, uint32_t width, uint32_t height,
                                        const std::vector<uint32_t>& argb);

// Binds what a list draw of triangles needs and draws them.
bool DrawTriangles(gpu::Device& device, gpu::Program& program, gpu::VertexLayout layout, gpu::VertexBuffer& buffer,
                   uint32_t stride, uint32_t firstVertex, uint32_t triangles);

// Tests that need pixels run on an off-screen device of 64 x 32.
class GlDeviceTest : public ::testing::Test {
protected:
    static constexpr uint32_t kWidth = 64;
    static constexpr uint32_t kHeight = 32;

    void SetUp() override;
    std::vector<uint32_t> BackBuffer();
    uint32_t Pixel(const std::vector<uint32_t>& pixels, uint32_t x, uint32_t y) const { return pixels[y * kWidth + x]; }

    std::unique_ptr<gpu::GlDevice> mDevice;
};

}  // namespace gputest
