/*
 * Builds the small scenes the GPU tests draw: it compiles and links programs, turns quads and
 * pixel arrays into device buffers and textures, and issues the draws. A test usually gets a
 * device from the fixture, links a program, sets its projection, uploads vertices, draws and reads
 * the back buffer. Setup problems are reported as gtest failures at the point where they occur, so
 * a helper can return a null program after recording one.
 */
#include "GpuTestSupport.h"

#include "Platform/ShaderCompiler/ShaderCompiler.h"
#include "support/GlDriver.h"
#include "support/TintShaderSources.h"

#include <cstring>

namespace gputest {

namespace {

// The position is a row vector multiplied from the left, so Proj must carry its translation in the
// fourth row, as OrthoProjection lays it out.
const char* const kGeometryVertex = R"(
float4x4 Proj;
struct VS_OUTPUT {
    float4 position : SV_POSITION;
    float4 color : COLOR0;
};
VS_OUTPUT vertex_shader(float3 position : POSITION, float4 color : COLOR0) {
    VS_OUTPUT output;
    output.position = mul(float4(position, 1.0), Proj);
    output.color = color;
    return output;
}
)";

const char* const kGeometryPixel = R"(
float4 pixel_shader(float4 color : COLOR0) : COLOR0 {
    return color;
}
)";

// The checks are EXPECT because gtest's ASSERT needs a void function. A failed compile therefore
// still reaches CreateProgram, and callers must be ready for a null result.
std::unique_ptr<gpu::Program> Link(gpu::Device& device, const char* vertexSource, const char* pixelSource) {
    const shadercompiler::CompileResult vertex = shadercompiler::Compile(vertexSource, "vertex_shader", "vs_1_1");
    const shadercompiler::CompileResult pixel = shadercompiler::Compile(pixelSource, "pixel_shader", "ps_2_0");
    EXPECT_TRUE(vertex.ok) << vertex.messages;
    EXPECT_TRUE(pixel.ok) << pixel.messages;
    std::string message;
    std::unique_ptr<gpu::Program> program = device.CreateProgram(vertex.shader, pixel.shader, &message);
    EXPECT_NE(program, nullptr) << message;
    return program;
}

}  // namespace

void OrthoProjection(float width, float height, float (&matrix)[16]) {
    // Scales pixels to a range of 2, then shifts by the last row, with y flipped. For 64 x 32, x =
    // 64 gives 64 * 2/64 - 1 = 1 and y = 32 gives 32 * -2/32 + 1 = -1, the bottom-right corner of
    // clip space.
    const float m[16] = {2.0f / width, 0, 0, 0, 0, -2.0f / height, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    std::memcpy(matrix, m, sizeof m);
}

std::vector<Vertex2D> TexturedQuad(float x0, float y0, float x1, float y1, uint32_t diffuse) {
    x0 -= 0.5f;
    y0 -= 0.5f;
    x1 -= 0.5f;
    y1 -= 0.5f;
    const Vertex2D tl{x0, y0, 0, 1, diffuse, 0, 0, 0};
    const Vertex2D tr{x1, y0, 0, 1, diffuse, 0, 1, 0};
    const Vertex2D br{x1, y1, 0, 1, diffuse, 0, 1, 1};
    const Vertex2D bl{x0, y1, 0, 1, diffuse, 0, 0, 1};
    // Both triangles share the tl-br diagonal and run in the same direction round the quad. One
    // quad is six vertices, so it is drawn as two triangles.
    return {tl, tr, br, tl, br, bl};
}

std::vector<VertexGeom> ColoredQuad(float x0, float y0, float x1, float y1, uint32_t diffuse, float z) {
    x0 -= 0.5f;
    y0 -= 0.5f;
    x1 -= 0.5f;
    y1 -= 0.5f;
    const VertexGeom tl{x0, y0, z, diffuse};
    const VertexGeom tr{x1, y0, z, diffuse};
    const VertexGeom br{x1, y1, z, diffuse};
    const VertexGeom bl{x0, y1, z, diffuse};
    return {tl, tr, br, tl, br, bl};
}

std::unique_ptr<gpu::Program> TexturedProgram(gpu::Device& device) {
    return Link(device, test::kTintVertexShader, test::kTintPixelShader);
}

std::unique_ptr<gpu::Program> GeometryProgram(gpu::Device& device) {
    return Link(device, kGeometryVertex, kGeometryPixel);
}

void SetProjection(gpu::Program& program, float width, float height) {
    float projection[16];
    OrthoProjection(width, height, projection);
    const gpu::ConstantHandle proj = program.Constants(gpu::Stage::Vertex).GetConstantByName("Proj");
    // ASSERT leaves this function alone; the calling test runs on unless it checks for the failure
    // itself.
    ASSERT_TRUE(program.SetMatrix(gpu::Stage::Vertex, proj, projection));
}

template <typename Vertex>
std::unique_ptr<gpu::VertexBuffer> VertexBufferOf(gpu::Device& device, const std::vector<Vertex>& vertices,
                                                  gpu::Pool pool) {
    const auto bytes = static_cast<uint32_t>(vertices.size() * sizeof(Vertex));
    std::unique_ptr<gpu::VertexBuffer> buffer = device.CreateVertexBuffer(bytes, pool);
    void* data = buffer->Lock();
    std::memcpy(data, vertices.data(), bytes);
    buffer->Unlock();
    return buffer;
}

// The template's body lives in this source file, so other files can link against just the vertex
// types instantiated here. A new vertex struct needs its own line.
template std::unique_ptr<gpu::VertexBuffer> VertexBufferOf(gpu::Device&, const std::vector<Vertex2D>&, gpu::Pool);
template std::unique_ptr<gpu::VertexBuffer> VertexBufferOf(gpu::Device&, const std::vector<VertexGeom>&, gpu::Pool);

std::unique_ptr<gpu::Texture> TextureOf(gpu::Device& device, uint32_t width, uint32_t height,
                                        const std::vector<uint32_t>& argb) {
    std::unique_ptr<gpu::Texture> texture =
        device.CreateTexture(width, height, 1, gpu::TextureFormat::A8R8G8B8, gpu::TextureUsage::Managed);
    gpu::LockedRect locked;
    EXPECT_TRUE(texture->Lock(&locked));
    for (uint32_t y = 0; y < height; ++y) {
        // Rows are copied one at a time because the pitch, in bytes, may be larger than width * 4.
        // The argb vector must hold at least width * height values.
        std::memcpy(static_cast<uint8_t*>(locked.bits) + y * locked.pitch, argb.data() + y * width, width * 4);
    }
    EXPECT_TRUE(texture->Unlock());
    return texture;
}

bool DrawTriangles(gpu::Device& device, gpu::Program& program, gpu::VertexLayout layout, gpu::VertexBuffer& buffer,
                   uint32_t stride, uint32_t firstVertex, uint32_t triangles) {
    device.SetProgram(&program);
    device.SetVertexLayout(layout);
    device.SetVertexBuffer(&buffer, stride);
    // The last argument counts triangles while firstVertex counts vertices: the second quad of a
    // buffer starts at vertex 6 and takes 2 triangles.
    return device.Draw(gpu::PrimitiveType::TriangleList, firstVertex, triangles);
}

void GlDeviceTest::SetUp() {
    test::KeepGlDriverLoaded();
    std::string error;
    mDevice = gpu::GlDevice::CreateOffscreen({kWidth, kHeight, true}, &error);
    ASSERT_NE(mDevice, nullptr) << error;
    // Gives each test a known start: opaque black, farthest depth, stencil 0. A fatal failure in
    // SetUp makes gtest skip the test body, so tests can use mDevice without checking it.
    ASSERT_TRUE(mDevice->Clear(gpu::kClearTarget | gpu::kClearDepth | gpu::kClearStencil, 0xFF000000, 1.0f, 0));
}

std::vector<uint32_t> GlDeviceTest::BackBuffer() {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(mDevice->ReadPixels(nullptr, &pixels));
    return pixels;
}

}  // namespace gputest
