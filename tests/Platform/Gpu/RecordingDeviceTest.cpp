/*
 * Checks the device that logs its calls as text instead of needing a window or real pixels. The
 * tests drive it through loss and reset, bindings and draws, program linking and texture locks,
 * and compare return values with the recorded list. The common thread is that a refused call
 * reports failure and leaves no entry in the log. Shaders come from the real compiler, so the
 * program checks work on true inputs and outputs.
 */
#include "Platform/Gpu/RecordingDevice.h"
#include "Platform/ShaderCompiler/ShaderCompiler.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using gpu::PrimitiveType;
using gpu::RecordingDevice;
using gpu::Status;
using gpu::WindowState;
using Calls = std::vector<std::string>;

// A failed compile is reported but the result is still returned, so the test goes on and may fail
// again where the shader is used.
shadercompiler::CompiledShader CompileStage(const char* source, const char* entry, const char* profile) {
    const shadercompiler::CompileResult result = shadercompiler::Compile(source, entry, profile);
    EXPECT_TRUE(result.ok) << result.messages;
    return result.shader;
}

const char* const kVertex = R"(
float4x4 Proj;
void vertex_shader(float3 p : POSITION, float4 c : COLOR0, out float4 o : SV_POSITION, out float4 oc : COLOR0) {
    o = mul(float4(p, 1.0), Proj);
    oc = c;
})";
const char* const kPixel = "float4 pixel_shader(float4 c : COLOR0) : COLOR0 { return c; }";

// The steps share one device and depend on their order, because a loss is remembered. The same
// full-screen, active window gives Ok before the loss and DeviceNotReset after it, until a Reset
// succeeds.
TEST(RecordingDeviceTest, CooperativeLevelFollowsTheWindow) {
    RecordingDevice device;
    const gpu::PresentParameters parameters{800, 600, false};
    const struct {
        const char* what;
        // Its values are full screen, active and minimised, in that order.
        WindowState window;
        Status level;
    } steps[] = {
        {"windowed", {false, true, false}, Status::Ok},
        {"windowed and minimised", {false, false, true}, Status::Ok},
        {"full screen and active", {true, true, false}, Status::Ok},
        {"full screen and inactive", {true, false, false}, Status::DeviceLost},
        {"full screen and minimised", {true, true, true}, Status::DeviceLost},
        {"back", {true, true, false}, Status::DeviceNotReset},
        {"still not reset", {true, true, false}, Status::DeviceNotReset},
    };
    for (const auto& step : steps) {
        device.OverrideWindowState(step.window);
        EXPECT_EQ(device.TestCooperativeLevel(), step.level) << step.what;
        EXPECT_EQ(device.GetWindowState().minimised, step.window.minimised) << step.what;
    }
    // The forced failure applies to one Reset; the next call with the same parameters succeeds and
    // ends the loss.
    device.FailNextReset(Status::DriverInternalError);
    EXPECT_EQ(device.Reset(parameters), Status::DriverInternalError);
    EXPECT_EQ(device.TestCooperativeLevel(), Status::DeviceNotReset) << "a failed reset leaves it lost";
    EXPECT_EQ(device.Reset(parameters), Status::Ok);
    EXPECT_EQ(device.TestCooperativeLevel(), Status::Ok);

    // A loss counts even when nobody asked while it lasted.
    device.OverrideWindowState(WindowState{true, false, false});
    // The window is active again before any query, yet the short inactive spell must still have
    // been noted when the override was set.
    device.OverrideWindowState(WindowState{true, true, false});
    EXPECT_EQ(device.TestCooperativeLevel(), Status::DeviceNotReset);
    // Dropping the override brings Present back to Ok here, though no Reset came in between.
    device.OverrideWindowState(std::nullopt);
    EXPECT_EQ(device.Present(), Status::Ok);
    device.FailNextPresent(Status::DeviceLost);
    EXPECT_EQ(device.Present(), Status::DeviceLost);
}

TEST(RecordingDeviceTest, RecordsCallsAfterTheChecks) {
    RecordingDevice device;
    std::string message;
    auto program = device.CreateProgram(CompileStage(kVertex, "vertex_shader", "vs_1_1"),
                                        CompileStage(kPixel, "pixel_shader", "ps_2_0"), &message);
    ASSERT_NE(program, nullptr) << message;
    // Room for four vertices of 16 bytes, the size of a VertexGeom: three floats and one packed
    // colour.
    auto vertices = device.CreateVertexBuffer(4 * 16, gpu::Pool::Dynamic);
    auto indices = device.CreateIndexBuffer(6, gpu::IndexType::U16, gpu::Pool::Dynamic);
    auto* index = static_cast<uint16_t*>(indices->Lock());
    const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(index, quad, sizeof quad);
    ASSERT_TRUE(indices->Unlock());
    // Drops whatever the setup logged, so the expected list starts at the first binding. Object
    // numbers are kept: program 1, vertex buffer 2 and index buffer 3, in order of creation.
    device.ClearCalls();

    EXPECT_FALSE(device.Draw(PrimitiveType::TriangleList, 0, 1)) << "nothing bound";
    device.SetProgram(program.get());
    device.SetVertexLayout(gpu::VertexLayout::VertexGeom);
    // A stride of 12 is accepted and recorded here; the mismatch with the 16-byte layout is found
    // when drawing.
    device.SetVertexBuffer(vertices.get(), 12);
    EXPECT_FALSE(device.Draw(PrimitiveType::TriangleList, 0, 1)) << "stride below the layout's";
    device.SetVertexBuffer(vertices.get(), 16);
    device.SetIndexBuffer(indices.get());
    device.SetBlendMode(gpu::BlendMode::Additive);
    // The arguments are first vertex, vertex count, start index and triangle count. Two triangles
    // are logged as the six indices they read.
    EXPECT_TRUE(device.DrawIndexed(PrimitiveType::TriangleList, 0, 4, 0, 2));
    EXPECT_FALSE(device.DrawIndexed(PrimitiveType::TriangleList, 1, 3, 0, 2)) << "index 0 outside [1, 4)";
    // A strip of n triangles reads n + 2 vertices: two need four, which just fits, and three need
    // five.
    EXPECT_TRUE(device.Draw(PrimitiveType::TriangleStrip, 0, 2));
    EXPECT_FALSE(device.Draw(PrimitiveType::TriangleStrip, 0, 3)) << "five vertices in a buffer of four";
    // Drawing nothing succeeds but is not logged, whereas a Clear without flags is a failure.
    EXPECT_TRUE(device.Draw(PrimitiveType::TriangleList, 0, 0));
    EXPECT_FALSE(device.Clear(0, 0, 1.0f, 0));
    EXPECT_TRUE(device.Clear(gpu::kClearTarget | gpu::kClearDepth, 0xFF102030, 1.0f, 0));
    // Destroying a buffer is logged and also unbinds it, which the draw after the comparison
    // relies on.
    vertices.reset();

    // The refused draws, the empty draw and the flagless Clear must be absent. In the Clear entry,
    // 3 is the target and depth flags combined, followed by colour, depth and stencil.
    EXPECT_EQ(device.Calls(), (Calls{
                                  "SetProgram #1",
                                  "SetVertexLayout VertexGeom",
                                  "SetVertexBuffer #2 12",
                                  "SetVertexBuffer #2 16",
                                  "SetIndexBuffer #3",
                                  "SetBlendMode Additive",
                                  "DrawIndexed TriangleList minVertex=0 vertices=4 startIndex=0 indices=6",
                                  "Draw TriangleStrip start=0 vertices=4",
                                  "Clear 3 FF102030 1 0",
                                  "Release #2",
                              }));
    EXPECT_FALSE(device.Draw(PrimitiveType::TriangleList, 0, 1)) << "the released buffer is unbound";
}

TEST(RecordingDeviceTest, RefusesObjectsOfAnotherDevice) {
    RecordingDevice device;
    RecordingDevice other;
    // Made as a render target so that its usage would suit SetRenderTarget; what remains to refuse
    // is its owner.
    auto foreign = other.CreateTexture(4, 4, 1, gpu::TextureFormat::A8R8G8B8, gpu::TextureUsage::RenderTarget);
    EXPECT_FALSE(device.SetTexture(0, foreign.get()));
    EXPECT_FALSE(device.SetRenderTarget(foreign.get()));
    // Sampler indices end at kSamplerCount - 1, and an index past that is refused even for a null
    // texture.
    EXPECT_FALSE(device.SetTexture(gpu::kSamplerCount, nullptr));
    EXPECT_TRUE(device.Calls().empty());
}

TEST(RecordingDeviceTest, ProgramsCheckTheirStagesAndKeepConstants) {
    RecordingDevice device;
    const shadercompiler::CompiledShader vertex = CompileStage(kVertex, "vertex_shader", "vs_1_1");
    const shadercompiler::CompiledShader pixel = CompileStage(kPixel, "pixel_shader", "ps_2_0");
    // Reads a TEXCOORD1 that the vertex shader never writes, so linking must fail and name that
    // semantic.
    const shadercompiler::CompiledShader readsUv =
        CompileStage("float4 pixel_shader(float2 uv : TEXCOORD1) : COLOR0 { return uv.xyxy; }", "pixel_shader",
                     "ps_2_0");
    std::string message;
    // The stages are swapped on purpose: each shader is valid, but in the wrong place.
    EXPECT_EQ(device.CreateProgram(pixel, vertex, &message), nullptr);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(device.CreateProgram(vertex, readsUv, &message), nullptr);
    EXPECT_NE(message.find("TEXCOORD1"), std::string::npos) << message;

    auto program = device.CreateProgram(vertex, pixel, &message);
    ASSERT_NE(program, nullptr);
    float m[16] = {};
    m[12] = 7.0f;  // translation x, in the fourth row
    const gpu::ConstantHandle proj = program->Constants(gpu::Stage::Vertex).GetConstantByName("Proj");
    ASSERT_TRUE(program->SetMatrix(gpu::Stage::Vertex, proj, m));
    // Registers hold the matrix by columns. Register 0 takes m[0], m[4], m[8] and m[12], so the 7
    // written at m[12] turns up as its fourth float.
    EXPECT_EQ(program->Registers(gpu::Stage::Vertex)[3], 7.0f) << "register 0 holds column 0";
    EXPECT_FALSE(program->SetMatrix(gpu::Stage::Pixel, proj, m)) << "no such constant in the pixel stage";
    EXPECT_FALSE(program->SetFloat(gpu::Stage::Vertex, gpu::ConstantHandle(), 1.0f));
}

TEST(RecordingDeviceTest, TexturesKeepWhatWasWrittenAndRenderTargetsRefuseLocks) {
    RecordingDevice device;
    auto texture = device.CreateTexture(8, 4, 1, gpu::TextureFormat::Dxt5, gpu::TextureUsage::Managed);
    ASSERT_NE(texture, nullptr);
    gpu::LockedRect locked;
    ASSERT_TRUE(texture->Lock(&locked));
    // Dxt5 stores each 4 x 4 block in 16 bytes. A width of 8 is two blocks, so 32 bytes a row, and
    // a height of 4 is a single row of blocks; byte 31 is the last one.
    EXPECT_EQ(locked.pitch, 32u);
    EXPECT_EQ(locked.rows, 1u);
    // A texture that is already locked refuses a second lock, and the first one stays valid for
    // the write below.
    EXPECT_FALSE(texture->Lock(&locked));
    static_cast<uint8_t*>(locked.bits)[31] = 0xAB;
    ASSERT_TRUE(texture->Unlock());
    ASSERT_EQ(RecordingDevice::RecordedContents(*texture).size(), 32u);
    EXPECT_EQ(RecordingDevice::RecordedContents(*texture)[31], 0xAB);

    auto target = device.CreateTexture(8, 4, 1, gpu::TextureFormat::A8R8G8B8, gpu::TextureUsage::RenderTarget);
    EXPECT_FALSE(target->Lock(&locked));
    EXPECT_FALSE(target->Unlock());
    EXPECT_EQ(device.CreateTexture(9000, 4, 1, gpu::TextureFormat::A8R8G8B8, gpu::TextureUsage::Managed), nullptr);
}

}  // namespace
