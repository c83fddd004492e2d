/*
 * Tests the command stream that the renderer records during a scene and replays on the device
 * later. A test changes a render state, draws, ends the scene and compares the recorded commands
 * as lines of text, which shows which state changes were written and which draws were joined. The
 * fixture opens a scene with a complete state, so a test has to alter just the field it is about.
 * The last tests write to the stream by hand to check replay and growth, and one test reads the
 * projection matrix directly.
 */
#include "Core/Render/Render.h"
#include "Core/Render/RenderTarget.h"
#include "Core/Render/Shader.h"
#include "Core/Render/ShaderImpl.h"
#include "Core/Render/Texture.h"
#include "Core/Render/Vertices.h"
#include "support/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using render::PRIM_TRIANGLE_LIST;
using Lines = std::vector<std::string>;

// A renderer over a recording device and a state that draws textured quads from buffers of its own.
class CommandStreamTest : public testing::Test {
protected:
    // The order matters: the renderer must be initialised before it can create buffers, and
    // BeginScene comes last, so that the recording starts with a finished state.
    void SetUp() override {
        ASSERT_EQ(mRecording.Init(), QV_OK);
        mVertices = NewVertexBuffer(render::VertexFormatOf<render::SVertex2D>());
        mOtherVertices = NewVertexBuffer(render::VertexFormatOf<render::SVertex2D>());
        mGeomVertices = NewVertexBuffer(render::VertexFormatOf<render::SVertexGeom>());
        ASSERT_EQ(Render().CreateIndexBufferImpl(2, 64, true, mIndices), QV_OK);
        mShader = Render().GetTexturedMultShader().As<render::Shader>();
        // Setting the projection marks a shader variable, which is why the first draw of a test is
        // preceded by a ShaderVariables line.
        mShader->SetProjection(&Render().GetProjection());
        mState.mShader = mShader->GetImpl();
        // The state holds plain pointers; the fixture's members own the buffers and keep them
        // alive for the whole test.
        mState.mVertexBuffer = mVertices.get();
        mState.mIndexBuffer = mIndices.get();
        mState.mBlendMode = render::BLEND_ALPHA;
        ASSERT_EQ(Render().BeginScene(), QV_OK);
    }

    // Ends the scene and starts a new recording, for tables of cases.
    void Restart() {
        // Rewinding after EndScene drops what EndScene recorded, and doing it before BeginScene
        // leaves that command at the start of the new recording. The results go unchecked because
        // a table loop may have ended its scene already.
        Render().EndScene();
        Render().GetCommandBuffer().Rewind();
        Render().BeginScene();
    }

    render::RenderDX9& Render() { return mRecording.Render(); }

    std::unique_ptr<render::Buffer> NewVertexBuffer(const render::VertexFormat& format) {
        std::unique_ptr<render::Buffer> buffer;
        // A function that returns a value cannot use ASSERT_EQ, which needs a void return type.
        EXPECT_EQ(Render().CreateVertexBufferImpl(format, 64, true, buffer), QV_OK);
        return buffer;
    }

    // Draws two triangles over four vertices. Quad number n in the buffers is DrawQuad(6 * n, 4 *
    // n), since it takes six indices and four vertices.
    void DrawQuad(int startIndex, int minVertex) {
        Render().ApplyState(mState, true);
        ASSERT_EQ(Render().DrawIndexed(PRIM_TRIANGLE_LIST, startIndex, 2, minVertex, 4), QV_OK);
    }

    // The commands after BeginScene and the first draw's state.
    Lines CommandsAfterFirstDraw() {
        Lines lines = test::RecordedCommands(Render());
        // rfind with position 0 tests for a prefix. Without a matching line the iterator is the
        // end and the result is empty, so the comparison in the test fails instead of reading past
        // the list.
        const auto draw = std::find_if(lines.begin(), lines.end(),
                                       [](const std::string& line) { return line.rfind("DrawIndexed", 0) == 0; });
        return Lines(draw, lines.end());
    }

    // Members are destroyed in reverse order, so being declared first keeps the renderer alive
    // until the buffers it made are gone.
    test::RecordingRender mRecording;
    std::unique_ptr<render::Buffer> mVertices;
    std::unique_ptr<render::Buffer> mOtherVertices;
    std::unique_ptr<render::Buffer> mGeomVertices;
    std::unique_ptr<render::Buffer> mIndices;
    render::Shader* mShader = nullptr;
    render::RenderState mState;
};

TEST_F(CommandStreamTest, AdjacentDrawsWithTheSameStateMergeIntoOne) {
    DrawQuad(0, 0);
    DrawQuad(6, 4);
    ASSERT_EQ(Render().EndScene(), QV_OK);
    // The last four numbers of a DrawIndexed line are the first index, the primitive count, the
    // lowest vertex and the vertex count. The second quad starts at index 6, right after the six
    // indices of the first, so the two become one draw of 4 triangles over 8 vertices.
    EXPECT_EQ(test::RecordedCommands(Render()), (Lines{
                                                    "BeginScene",
                                                    "SetShader",
                                                    "SetVertexFormat 0",
                                                    "SetVertexBuffer",
                                                    "SetIndexBuffer",
                                                    "SetBlendMode 1",
                                                    "ShaderVariables 2",
                                                    "DrawIndexed 3 2 0 4 0 8",
                                                    "EndScene",
                                                }));
}

TEST_F(CommandStreamTest, IndexedMergeWidensTheVertexRangeBothWays) {
    DrawQuad(0, 8);
    DrawQuad(6, 2);
    ASSERT_EQ(Render().EndScene(), QV_OK);
    // The quads use vertices 8 to 11 and 2 to 5, so the joined range starts at 2 and has 12 - 2 =
    // 10 vertices. It includes 6 and 7, which neither quad uses.
    EXPECT_EQ(CommandsAfterFirstDraw(), (Lines{"DrawIndexed 3 2 0 4 2 10", "EndScene"}));
}

TEST_F(CommandStreamTest, DrawsThatCannotMergeStaySeparate) {
    const struct {
        const char* what;
        int firstType;
        int secondType;
        int secondStart;
        Lines expected;
    } cases[] = {
        {"strips",
         render::PRIM_TRIANGLE_STRIP,
         render::PRIM_TRIANGLE_STRIP,
         2,
         {"Draw 4 0 1", "Draw 4 2 1", "EndScene"}},
        {"fans", render::PRIM_TRIANGLE_FAN, render::PRIM_TRIANGLE_FAN, 3, {"Draw 5 0 1", "Draw 5 3 1", "EndScene"}},
        {"a gap", PRIM_TRIANGLE_LIST, PRIM_TRIANGLE_LIST, 4, {"Draw 3 0 1", "Draw 3 4 1", "EndScene"}},
        {"other types", PRIM_TRIANGLE_LIST, render::PRIM_LINE_LIST, 3, {"Draw 3 0 1", "Draw 1 3 1", "EndScene"}},
        {"lines", render::PRIM_LINE_LIST, render::PRIM_LINE_LIST, 2, {"Draw 1 0 2", "EndScene"}},
    };
    for (const auto& c : cases) {
        Restart();
        // The state is applied once for both draws, so the type and the position alone decide
        // whether they merge.
        Render().ApplyState(mState, true);
        Render().Draw(c.firstType, 0, 1);
        Render().Draw(c.secondType, c.secondStart, 1);
        Render().EndScene();
        Lines lines = test::RecordedCommands(Render());
        const auto draw = std::find_if(lines.begin(), lines.end(),
                                       [](const std::string& line) { return line.rfind("Draw ", 0) == 0; });
        EXPECT_EQ(Lines(draw, lines.end()), c.expected) << c.what;
    }
}

TEST_F(CommandStreamTest, AChangedShaderVariableBreaksTheMergeAndIsRecordedFirst) {
    DrawQuad(0, 0);
    math::Matrix4 other(true);
    mShader->SetProjection(&other);
    DrawQuad(6, 4);
    mShader->SetProjection(&other);  // the same pointer again marks nothing
    DrawQuad(12, 8);
    Render().EndScene();
    // The first quad has to be written out before the variable changes, as it was drawn with the
    // old projection. The second and third share the new one and merge into 4 triangles from index
    // 6.
    EXPECT_EQ(CommandsAfterFirstDraw(),
              (Lines{"DrawIndexed 3 2 0 2 0 4", "ShaderVariables 1", "DrawIndexed 3 2 6 4 4 8", "EndScene"}));
}

TEST_F(CommandStreamTest, AVertexBufferOfTheSameFormatRecordsNoFormat) {
    DrawQuad(0, 0);
    mState.mVertexBuffer = mOtherVertices.get();
    DrawQuad(6, 4);
    mState.mVertexBuffer = mGeomVertices.get();
    // Now the layout differs as well, so the format is recorded ahead of the buffer. The earlier
    // swap between two buffers of one format recorded the buffer alone, though it still kept the
    // draws apart.
    DrawQuad(12, 8);
    Render().EndScene();
    EXPECT_EQ(CommandsAfterFirstDraw(), (Lines{
                                            "DrawIndexed 3 2 0 2 0 4",
                                            "SetVertexBuffer",
                                            "DrawIndexed 3 2 6 2 4 4",
                                            "SetVertexFormat 1",
                                            "SetVertexBuffer",
                                            "DrawIndexed 3 2 12 2 8 4",
                                            "EndScene",
                                        }));
}

TEST_F(CommandStreamTest, ATargetSwitchRecordsTheScissorAgain) {
    std::unique_ptr<render::RenderTarget> target;
    ASSERT_EQ(Render().CreateRenderTarget(64, 64, target, true), QV_OK);
    mState.mScissorEnable = true;
    mState.mScissorRect = {10.7f, 20.2f, 100.9f, 50.5f};
    DrawQuad(0, 0);
    // The target is the one field that changes here. The scissor flag and rectangle are as before
    // but are recorded again after the switch, and the rectangle loses its fractions: 10.7 becomes
    // 10 and 100.9 becomes 100.
    mState.mTarget = target->GetTexture();
    DrawQuad(6, 4);
    Render().EndScene();
    EXPECT_EQ(CommandsAfterFirstDraw(), (Lines{
                                            "DrawIndexed 3 2 0 2 0 4",
                                            "SetRenderTarget",
                                            "ScissorEnable 1",
                                            "ScissorRect 10 20 100 50",
                                            "DrawIndexed 3 2 6 2 4 4",
                                            "EndScene",
                                        }));
}

TEST_F(CommandStreamTest, ScissorAndDepthAreComparedOnlyWhileEnabled) {
    mState.mScissorRect = {1, 2, 3, 4};
    mState.mDepthWrite = false;
    DrawQuad(0, 0);
    mState.mScissorRect = {5, 6, 7, 8};  // scissor off: no change
    mState.mDepthWrite = true;           // depth off: no change
    DrawQuad(6, 4);
    // With depth on, the write flag counts, and both go into one command: Depth 1 0 means enabled
    // without writing. The first two quads, drawn while it was off, have merged into 8 vertices.
    mState.mDepthEnable = true;
    mState.mDepthWrite = false;
    DrawQuad(12, 8);
    Render().EndScene();
    EXPECT_EQ(CommandsAfterFirstDraw(),
              (Lines{"DrawIndexed 3 2 0 4 0 8", "Depth 1 0", "DrawIndexed 3 2 12 2 8 4", "EndScene"}));
}

// The offset is added before scaling, and a size is scaled alone. In the last row x is (0 + 100) *
// 0.5 = 50 and the width 200 * 0.5 = 100. Fractions are cut towards zero, so -3.7 gives -3 and
// -0.5 gives 0, where rounding down would give -4 and -1.
TEST_F(CommandStreamTest, ScissorRectanglesMapThroughTheTargetScaleAndOffset) {
    const struct {
        float scale;
        float offset;
        math::RectF rect;
        const char* expected;
    } cases[] = {
        {1.f, 0.f, {10.7f, 20.2f, 100.9f, 50.5f}, "ScissorRect 10 20 100 50"},
        {1.f, 0.f, {-3.7f, -0.5f, 1.5f, 2.f}, "ScissorRect -3 0 1 2"},
        // A screen drawn at half size with a bar of 50 pixels: the offset is in design units.
        {0.5f, 100.f, {0.f, 0.f, 200.f, 100.f}, "ScissorRect 50 50 100 50"},
    };
    std::unique_ptr<render::RenderTarget> target;
    ASSERT_EQ(Render().CreateRenderTarget(8, 8, target, false), QV_OK);
    for (const auto& c : cases) {
        Restart();
        mState.mTargetScaleX = mState.mTargetScaleY = c.scale;
        mState.mTargetOffsetX = mState.mTargetOffsetY = c.offset;
        mState.mScissorEnable = true;
        mState.mScissorRect = c.rect;
        render::RenderState other = mState;
        other.mTarget = target->GetTexture();
        Render().ApplyState(other, true);  // a target change carries scale and offset
        // Going to the other target and back makes this a target change, so the scale and offset
        // of the current row are taken over.
        Render().ApplyState(mState, true);
        Render().DrawIndexed(PRIM_TRIANGLE_LIST, 0, 2, 0, 4);
        const Lines lines = test::RecordedCommands(Render());
        // Searches the whole recording because the detour through the other target records
        // commands too.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.expected), lines.end()) << c.expected;
    }
}

// Has a suite name of its own because googletest does not allow TEST and TEST_F to share one, and
// it needs a screen of a known size.
TEST(RenderProjectionTest, OrthographicProjectionMapsTheScreenToClipSpace) {
    test::RecordingRender recording;
    ASSERT_EQ(recording.Init(800, 600), QV_OK);
    const math::Matrix4& m = recording.Render().GetProjection();
    // Multiplies the row vector (x, y, 0, 1) by the matrix and keeps x and y. The screen's y grows
    // downwards and clip space's upwards, so y = 600 maps to -1 and y = 0 to 1.
    const auto clip = [&m](float x, float y) {
        return std::pair<float, float>(x * m.m[0] + y * m.m[4] + m.m[12], x * m.m[1] + y * m.m[5] + m.m[13]);
    };
    EXPECT_EQ(clip(400, 300), (std::pair<float, float>(0.f, 0.f)));
    EXPECT_EQ(clip(0, 600), (std::pair<float, float>(-1.f, -1.f)));
    EXPECT_EQ(clip(0, 0), (std::pair<float, float>(-1.f, 1.f)));

    std::unique_ptr<render::RenderTarget> target;
    ASSERT_EQ(recording.Render().CreateRenderTarget(800, 600, target, true), QV_OK);
    // A target of the screen's size made with the flag gets the same matrix, element for element.
    EXPECT_EQ(std::vector<float>(target->mProjection.m, target->mProjection.m + 16), std::vector<float>(m.m, m.m + 16));
    ASSERT_EQ(recording.Render().CreateRenderTarget(800, 600, target, false), QV_OK);
    EXPECT_EQ(target->mProjection.m[0], 1.f) << "identity without the flag";
    EXPECT_EQ(target->mProjection.m[12], 0.f);
}

TEST_F(CommandStreamTest, ReplayOfAnEmptyFrameEndsAtOnce) {
    // SetUp has already recorded a BeginScene, which has to go for the frame to be empty.
    Render().GetCommandBuffer().Rewind();
    mRecording.Device().ClearCalls();
    EXPECT_EQ(Render().ReplayCommandBuffer(), QV_OK);
    EXPECT_EQ(Render().GetCommandBuffer().GetPosition(), 0u);
    EXPECT_TRUE(mRecording.Calls().empty());
}

TEST_F(CommandStreamTest, ReplaySkipsUnknownOpcodesAndFailsOnAShortPayload) {
    render::CommandBuffer& stream = Render().GetCommandBuffer();
    stream.Rewind();
    // An unknown opcode is skipped by itself, without a payload. If 15 or 99 swallowed the number
    // after it, the blend command would be lost; the final 2 is that command's payload.
    for (int32_t opcode : {int32_t{15}, int32_t{99}, int32_t{render::CMD_SET_BLEND_MODE}, int32_t{2}}) {
        stream.Put(opcode);
    }
    mRecording.Device().ClearCalls();
    EXPECT_EQ(Render().ReplayCommandBuffer(), QV_OK);
    EXPECT_EQ(mRecording.Calls(), (Lines{"SetBlendMode Additive"}));

    stream.Put(render::CMD_SCISSOR_RECT);
    stream.Put(int32_t{1});
    stream.Put(int32_t{2});  // two of four numbers, then the end of the frame
    EXPECT_EQ(Render().ReplayCommandBuffer(), QV_FAIL);
    EXPECT_EQ(stream.GetPosition(), 0u) << "rewound after a failed replay";
}

TEST_F(CommandStreamTest, TheRecordingBufferGrowsByHalfOrToTheWriteAndKeepsItsSize) {
    render::CommandBuffer stream;
    const std::vector<uint8_t> bytes(5000, 7);
    stream.Write(bytes.data(), 10);
    // Growing by half gives nothing on an empty buffer, so the size becomes the end of the write
    // plus 1024.
    EXPECT_EQ(stream.GetSize(), 10u + 1024u);
    stream.Write(bytes.data(), 1100);
    // The write ends at 10 + 1100 = 1110, beyond 1034, and half as much again, 1551, is enough.
    EXPECT_EQ(stream.GetSize(), (10u + 1024u) * 3 / 2);
    stream.Write(bytes.data(), 5000);
    // The write ends at 6110 and growing 1551 by half reaches only 2326, so the size again becomes
    // the end of the write plus 1024, 7134.
    EXPECT_EQ(stream.GetSize(), 10u + 1100u + 5000u + 1024u);
    const base::u32 size = stream.GetSize();
    stream.Rewind();
    stream.Write(bytes.data(), 100);
    EXPECT_EQ(stream.GetSize(), size) << "rewound, never truncated";
}

}  // namespace
