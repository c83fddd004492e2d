/*
 * Checks the path of a shader pair from HLSL source to register values: it is compiled for both
 * stages, variables are added to it by name, their values are recorded into the render's command
 * buffer, and a replay from the start of that buffer writes them into the program. Failures are
 * tested at the point where they appear, some when compiling or adding, one not before replay. The
 * last tests load pairs through the resource manager, from a temporary folder and from the sample.
 */
#include "Core/Render/Graphics.h"
#include "Core/Render/Shader.h"
#include "Core/Render/ShaderImpl.h"
#include "Core/Render/ShaderTextured.h"
#include "Core/Render/Shaders/DX9/ShaderImplDX9.h"
#include "Core/Resource/ResourceManager.h"
#include "support/LogCapture.h"
#include "support/RenderTestSupport.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using render::ShaderImpl;
using Lines = std::vector<std::string>;

// The tests depend on the names in both sources: the pixel entry has to be called pixel_shader,
// and Proj and color2 are looked up later.
const char* const kVertexSource = R"(
float4x4 Proj;
float4 vertex_shader(float4 position : POSITION) : POSITION {
    return mul(position, Proj);
}
)";

// No sampler is declared here, which a later test uses to have a texture variable refused.
const char* const kPixelSource = R"(
float4 color2;
float4 pixel_shader() : COLOR0 {
    return color2;
}
)";

bool Contains(const Lines& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&part](const std::string& line) { return line.find(part) != std::string::npos; });
}

// The first n floats of a program's register array.
std::vector<float> Registers(const gpu::Program& program, gpu::Stage stage, size_t n) {
    const std::span<const float> registers = program.Registers(stage);
    return std::vector<float>(registers.begin(), registers.begin() + static_cast<std::ptrdiff_t>(n));
}

class ShaderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mRecording.Init(), QV_OK);
        test::CaptureMainLog().Clear();
    }

    render::RenderDX9& Render() { return mRecording.Render(); }

    test::RecordingRender mRecording;
    // A reference to the captured text, so it shows lines logged after the fixture was built. The
    // log outlives a single test, hence the clear in SetUp.
    const Lines& mLog = test::CaptureMainLog().text;
};

TEST_F(ShaderTest, APairCompilesWithItsConstantTables) {
    std::unique_ptr<ShaderImpl> pair;
    ASSERT_EQ(Render().CreateShaderImpl(kVertexSource, kPixelSource, pair), QV_OK);
    auto* dx9 = static_cast<render::ShaderImplDX9*>(pair.get());
    EXPECT_TRUE(dx9->GetProgram()->Constants(gpu::Stage::Vertex).GetConstantByName("Proj"));
    EXPECT_TRUE(dx9->GetProgram()->Constants(gpu::Stage::Pixel).GetConstantByName("color2"));
    EXPECT_FALSE(dx9->GetProgram()->Constants(gpu::Stage::Vertex).GetConstantByName("color2")) << "per stage";
}

TEST_F(ShaderTest, SourcesThatDoNotCompileFailWithTheirMessage) {
    // Each row must log the general failure line and a detail of its own. The last one is
    // well-formed HLSL whose function is called main, so the detail is the name of the entry that
    // was looked for.
    const struct {
        const char* what;
        std::string vertex;
        std::string pixel;
        const char* logged;
    } cases[] = {
        {"empty vertex stage", "", kPixelSource, "empty source"},
        {"malformed pixel stage", kVertexSource, "float4 pixel_shader() : COLOR0 { return 1 }", "ERROR"},
        {"no entry", kVertexSource, "float4 main() : COLOR0 { return 1; }", "pixel_shader"},
    };
    for (const auto& c : cases) {
        test::CaptureMainLog().Clear();
        std::unique_ptr<ShaderImpl> pair;
        EXPECT_EQ(Render().CreateShaderImpl(c.vertex, c.pixel, pair), QV_FAIL) << c.what;
        EXPECT_EQ(pair, nullptr);
        EXPECT_TRUE(Contains(mLog, "failed to compile")) << c.what;
        EXPECT_TRUE(Contains(mLog, c.logged)) << c.what;
    }
}

TEST_F(ShaderTest, VariablesReplayTheirValuesIntoTheProgram) {
    std::unique_ptr<ShaderImpl> pair;
    ASSERT_EQ(Render().CreateShaderImpl(kVertexSource, kPixelSource, pair), QV_OK);
    // The pointer kind keeps the address of the matrix and reads it at replay; the variable kind
    // holds a value of its own. The matrix therefore has to outlive the replay: it holds 7 when
    // recorded and 9 when replayed, and the registers show the 9.
    render::ShaderScalarPointer<math::Matrix4, 1>* proj = nullptr;
    render::ShaderScalarVariable<math::Point4, 1>* color = nullptr;
    ASSERT_EQ(pair->AddVariable("Proj", render::STAGE_VERTEX, proj), QV_OK);
    ASSERT_EQ(pair->AddVariable("color2", render::STAGE_PIXEL, color), QV_OK);
    math::Matrix4 matrix(true);
    matrix.m[12] = 7.f;
    proj->Set(&matrix);
    color->Set({0.25f, 0.5f, 0.75f, 1.f});

    render::CommandBuffer& stream = Render().GetCommandBuffer();
    stream.Rewind();
    ASSERT_EQ(pair->RecordVariables(stream), QV_OK);
    EXPECT_FALSE(pair->HaveVariablesChanged());
    matrix.m[12] = 9.f;  // read at replay time
    // Rewind is needed twice: before recording, to write from the start, and here, to read from
    // it.
    stream.Rewind();
    ASSERT_EQ(pair->ReplayVariables(stream), QV_OK);
    const gpu::Program& program = *static_cast<render::ShaderImplDX9*>(pair.get())->GetProgram();
    EXPECT_EQ(Registers(program, gpu::Stage::Pixel, 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.f}));
    // All 16 values are searched for the 9, so the test does not depend on whether the matrix is
    // stored by rows or by columns.
    const std::vector<float> vertex = Registers(program, gpu::Stage::Vertex, 16);
    EXPECT_NE(std::find(vertex.begin(), vertex.end(), 9.f), vertex.end());

    color->Set({0.25f, 0.5f, 0.75f, 1.f});
    EXPECT_FALSE(pair->HaveVariablesChanged()) << "the same value marks nothing";
}

TEST_F(ShaderTest, AConstantTheShaderLacksFailsOnlyAtReplay) {
    std::unique_ptr<ShaderImpl> pair;
    ASSERT_EQ(Render().CreateShaderImpl(kVertexSource, kPixelSource, pair), QV_OK);
    render::ShaderScalarVariable<math::Point4, 1>* missing = nullptr;
    // A scalar name is not checked when it is added, so the mistake shows at replay; a sampler
    // name is checked at once.
    ASSERT_EQ(pair->AddVariable("missing", render::STAGE_PIXEL, missing), QV_OK);
    render::ShaderTextureVariable<1>* sampler = nullptr;
    EXPECT_EQ(pair->AddVariable("TextureSampler", render::STAGE_PIXEL, sampler), QV_FAIL) << "no such sampler";
    render::CommandBuffer& stream = Render().GetCommandBuffer();
    stream.Rewind();
    ASSERT_EQ(pair->RecordVariables(stream), QV_OK);
    stream.Rewind();
    EXPECT_EQ(pair->ReplayVariables(stream), QV_FAIL);
    stream.Rewind();
}

TEST_F(ShaderTest, APairHoldsAtMost255Variables) {
    std::unique_ptr<ShaderImpl> pair;
    ASSERT_EQ(Render().CreateShaderImpl(kVertexSource, kPixelSource, pair), QV_OK);
    render::ShaderScalarVariable<math::Point4, 1>* variable = nullptr;
    for (int i = 0; i < 255; ++i) {
        // The same name may be added again and takes a new place each time, so one constant is
        // enough to fill the pair.
        ASSERT_EQ(pair->AddVariable("color2", render::STAGE_PIXEL, variable), QV_OK) << i;
    }
    EXPECT_EQ(pair->AddVariable("color2", render::STAGE_PIXEL, variable), QV_FAIL);
    // It pointed at the 255th variable before the call, so null shows that a failed call clears
    // it.
    EXPECT_EQ(variable, nullptr);
    EXPECT_EQ(pair->GetVariableCount(), 255u);
}

TEST_F(ShaderTest, APairBoundAgainSendsAllItsValuesAgain) {
    render::Image image = test::ImageOf(Render(), 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
    ASSERT_EQ(Render().BeginScene(), QV_OK);
    {
        render::Graphics graphics(&Render());
        graphics.DrawImage(image);
        graphics.SetShaderMode(render::SHADER_MODE_TINT);
        graphics.DrawImage(image);
        graphics.SetShaderMode(render::SHADER_MODE_MULTIPLY);
        graphics.DrawImage(image);
    }
    Render().EndScene();
    Lines variables;
    for (const std::string& line : test::RecordedCommands(Render())) {
        if (line.rfind("ShaderVariables", 0) == 0 || line == "SetShader") {
            variables.push_back(line);
        }
    }
    // The three modes bind a shader three times, and two variables follow each time though the
    // image stays the same. Registers belong to a program, so values sent to one pair are not
    // there in another.
    EXPECT_EQ(variables, (Lines{"SetShader", "ShaderVariables 2", "SetShader", "ShaderVariables 2", "SetShader",
                                "ShaderVariables 2"}));
    Render().GetCommandBuffer().Rewind();
}

TEST_F(ShaderTest, ShadersLoadFromAFolderOfBothStages) {
    test::TempDir folder;
    // The three bytes are a UTF-8 byte order mark, and the source has to compile in spite of them.
    folder.Write("shaders/Both/VS.hlsl", std::string("\xEF\xBB\xBF") + kVertexSource);
    folder.Write("shaders/Both/PS.hlsl", kPixelSource);
    folder.Write("shaders/VertexOnly/VS.hlsl", kVertexSource);
    test::ScopedCurrentDirectory current(folder.Path());
    resource::ResourceManager manager;
    const struct {
        const char16_t* name;
        QVResultEnum result;
    } cases[] = {
        {u"shaders/Both/", QV_OK},
        {u"shaders/VertexOnly/", QV_FAIL},
        {u"shaders/Missing/", QV_FAIL},
    };
    for (const auto& c : cases) {
        // A handle comes back even for a folder that does not exist; the failure shows at Load,
        // which is called after SetRender has given the shader its render.
        resource::ResourcePtr handle = manager.Get<render::Shader>(c.name);
        ASSERT_TRUE(handle);
        auto* shader = handle.As<render::Shader>();
        ASSERT_EQ(shader->SetRender(&Render()), QV_OK);
        EXPECT_EQ(shader->Load(), c.result);
        EXPECT_EQ(shader->IsLoaded(), c.result == QV_OK);
        EXPECT_EQ(shader->GetImpl() != nullptr, c.result == QV_OK);
    }
    EXPECT_EQ(render::Shader().SetRender(nullptr), QV_FAIL);
}

TEST_F(ShaderTest, TheGamesTintShaderHasWhatTheGameSets) {
    test::ScopedCurrentDirectory current(QV_SAMPLE);
    resource::ResourceManager manager;
    resource::ResourcePtr handle = manager.Get<render::ShaderTextured>(u"td/Shaders/MobShader/DX/");
    auto* shader = handle.As<render::ShaderTextured>();
    ASSERT_EQ(shader->SetRender(&Render()), QV_OK);
    ASSERT_EQ(shader->Load(), QV_OK);
    render::ShaderScalarVariable<math::Point4, 1>* tint = nullptr;
    // Adding the variable proves little, as a scalar with an unknown name is accepted too; the
    // lookups below check the names in the compiled tables.
    ASSERT_EQ(shader->GetImpl()->AddVariable("color2", render::STAGE_PIXEL, tint), QV_OK);
    const gpu::Program& program = *static_cast<render::ShaderImplDX9*>(shader->GetImpl())->GetProgram();
    EXPECT_TRUE(program.Constants(gpu::Stage::Vertex).GetConstantByName("Proj"));
    EXPECT_TRUE(program.Constants(gpu::Stage::Pixel).GetConstantByName("color2"));
    EXPECT_TRUE(program.Constants(gpu::Stage::Pixel).GetConstantByName("TextureSampler"));
}

}  // namespace
