/*
 * Compiles small HLSL sources through Compile and checks what comes back: the reflected constants,
 * the stage inputs and outputs, and fragments of the generated GLSL. Constants are reached in two
 * steps, a handle from GetConstantByName and then Describe or one of the Write calls, which fill a
 * plain float array standing for the registers. Rejected sources must yield a message and no GLSL.
 * The GLSL checks search for exact text, so a change in the generator's naming or spacing breaks
 * them.
 */
#include "Platform/ShaderCompiler/ShaderCompiler.h"
#include "Platform/ShaderCompiler/Semantics.h"
#include "support/TintShaderSources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shadercompiler::Compile;
using shadercompiler::CompileResult;
using shadercompiler::ConstantKind;
using shadercompiler::ConstantTable;

const char* const kVertexSource = test::kTintVertexShader;
const char* const kPixelSource = test::kTintPixelShader;

// Reduces the variables to their semantics in order, so that one comparison covers the count, the
// order and the names.
std::vector<std::string> Semantics(const std::vector<shadercompiler::StageVariable>& variables) {
    std::vector<std::string> semantics;
    for (const auto& variable : variables) {
        semantics.push_back(variable.semantic);
    }
    return semantics;
}

TEST(ShaderCompilerTest, VertexStageReflectsProjectionAndSemantics) {
    const CompileResult result = Compile(kVertexSource, "vertex_shader", "vs_1_1");
    ASSERT_TRUE(result.ok) << result.messages;
    const shadercompiler::CompiledShader& shader = result.shader;
    EXPECT_EQ(shader.stage, shadercompiler::Stage::Vertex);
    // Registers hold four floats each, and the 4 x 4 matrix fills four of them.
    EXPECT_EQ(shader.registerCount, 4u);

    const ConstantTable& table = shader.constants;
    const shadercompiler::Constant* proj = table.Describe(table.GetConstantByName("Proj"));
    ASSERT_NE(proj, nullptr);
    EXPECT_EQ(proj->kind, ConstantKind::Numeric);
    EXPECT_EQ(proj->rows, 4u);
    EXPECT_EQ(proj->columns, 4u);
    // HLSL packs matrices by column unless told otherwise, so each register holds one column.
    EXPECT_TRUE(proj->registersHoldColumns);
    // Lookup is case-sensitive, and an unknown name gives a handle that tests false. "color2" is a
    // constant of the pixel shader and must not show up in this stage.
    EXPECT_FALSE(table.GetConstantByName("proj"));
    EXPECT_FALSE(table.GetConstantByName("color2"));

    EXPECT_EQ(Semantics(shader.inputs), (std::vector<std::string>{"POSITION0", "COLOR0", "COLOR1", "TEXCOORD0"}));
    EXPECT_EQ(Semantics(shader.outputs), (std::vector<std::string>{"POSITION0", "COLOR0", "TEXCOORD0"}));
    EXPECT_NE(shader.glsl.find("layout(location = 3) in vec2 qv_a_TEXCOORD0"), std::string::npos) << shader.glsl;
    // With a POSITION output the value goes through its own variable, and gl_Position is derived
    // from that.
    EXPECT_NE(shader.glsl.find("gl_Position = qv_ClipSpace(qv_v_POSITION0);"), std::string::npos) << shader.glsl;
}

TEST(ShaderCompilerTest, PixelStageReflectsSamplerAndVector) {
    const CompileResult result = Compile(kPixelSource, "pixel_shader", "ps_2_0");
    ASSERT_TRUE(result.ok) << result.messages;
    const ConstantTable& table = result.shader.constants;
    const shadercompiler::Constant* sampler = table.Describe(table.GetConstantByName("TextureSampler"));
    ASSERT_NE(sampler, nullptr);
    EXPECT_EQ(sampler->kind, ConstantKind::Sampler);
    EXPECT_EQ(sampler->samplerRegister, 0u);
    // The GLSL name may differ from the HLSL one, so the declaration is looked up through
    // glslName.
    EXPECT_NE(result.shader.glsl.find("uniform sampler2D " + sampler->glslName + ";"), std::string::npos);

    const shadercompiler::Constant* color2 = table.Describe(table.GetConstantByName("color2"));
    ASSERT_NE(color2, nullptr);
    // A float4 is described as a single row of four columns.
    EXPECT_EQ(color2->rows, 1u);
    EXPECT_EQ(color2->columns, 4u);
    // The sampler takes no float register, which leaves just the one for color2.
    EXPECT_EQ(result.shader.registerCount, 1u);
    // The values between the stages carry the same names in both.
    const CompileResult vertex = Compile(kVertexSource, "vertex_shader", "vs_1_1");
    ASSERT_TRUE(vertex.ok);
    // GLSL can match the stages' variables by name, so each pixel input needs a vertex output with
    // the same name and semantic. Vertex outputs that the pixel stage does not read are fine.
    for (const auto& input : result.shader.inputs) {
        bool written = false;
        for (const auto& output : vertex.shader.outputs) {
            written = written || (output.glslName == input.glslName && output.semantic == input.semantic);
        }
        EXPECT_TRUE(written) << input.semantic;
    }
}

TEST(ShaderCompilerTest, SystemPositionOutputAndExplicitSamplerRegister) {
    const char* const vertex = R"(
float4x4 Proj;
void vertex_shader(float3 position : POSITION, float4 color : COLOR0,
                   out float4 outPosition : SV_POSITION, out float4 outColor : COLOR0) {
    outPosition = mul(float4(position, 1.0), Proj);
    outColor = color;
})";
    const CompileResult v = Compile(vertex, "vertex_shader", "vs_2_0");
    ASSERT_TRUE(v.ok) << v.messages;
    // An SV_POSITION output is written to gl_Position directly and then converted in place, unlike
    // the POSITION case, which has a separate variable.
    EXPECT_NE(v.shader.glsl.find("gl_Position = qv_ClipSpace(gl_Position);"), std::string::npos) << v.shader.glsl;

    // The registers are neither contiguous nor start at zero, so numbering the samplers by order
    // of declaration, 0 and 1, would fail.
    const char* const pixel = R"(
sampler2D First : register(s2);
sampler2D Second : register(s5);
float4 pixel_shader(float2 uv : TEXCOORD0) : COLOR {
    return tex2D(First, uv) + tex2D(Second, uv);
})";
    const CompileResult p = Compile(pixel, "pixel_shader", "ps_2_0");
    ASSERT_TRUE(p.ok) << p.messages;
    EXPECT_EQ(p.shader.constants.Describe(p.shader.constants.GetConstantByName("First"))->samplerRegister, 2u);
    EXPECT_EQ(p.shader.constants.Describe(p.shader.constants.GetConstantByName("Second"))->samplerRegister, 5u);
    // The source says plain COLOR; the reflected semantic carries the index 0.
    EXPECT_EQ(Semantics(p.shader.outputs), (std::vector<std::string>{"COLOR0"}));
}

TEST(ShaderCompilerTest, FailuresCarryAMessage) {
    // Each case breaks one thing, and the label is printed when a check fails.
    const struct {
        const char* what;
        // A std::string rather than a char pointer, because the garbage case has a NUL as its
        // third byte. The explicit length of 6 keeps the bytes after it.
        std::string source;
        const char* entry;
        const char* profile;
    } cases[] = {
        {"empty source", "", "vertex_shader", "vs_1_1"},
        {"blank source", "  \n\t ", "vertex_shader", "vs_1_1"},
        {"malformed text", "float4x4 Proj; VS_OUTPUT vertex_shader( {", "vertex_shader", "vs_1_1"},
        {"garbage bytes", std::string("\x01\xff\x00\x7f{{", 6), "pixel_shader", "ps_2_0"},
        {"missing entry", kVertexSource, "main", "vs_1_1"},
        {"unknown profile", kVertexSource, "vertex_shader", "vs_9_9"},
        {"pixel source as vertex stage", kPixelSource, "pixel_shader", "vs_1_1"},
        {"effect sampler state", "texture g_MeshTexture;\n"
                                 "sampler TextureSampler = sampler_state { Texture = <g_MeshTexture>; };\n"
                                 "float4 pixel_shader(float2 uv : TEXCOORD0) : COLOR0 {\n"
                                 "    return tex2D(TextureSampler, uv);\n}\n",
         "pixel_shader", "ps_2_0"},
        {"no position written", "float4 vertex_shader(float4 c : COLOR0) : COLOR0 { return c; }", "vertex_shader",
         "vs_1_1"},
        {"unbindable vertex input", "float4 vertex_shader(float4 w : BLENDWEIGHT) : SV_POSITION { return w; }",
         "vertex_shader", "vs_1_1"},
    };
    for (const auto& c : cases) {
        const CompileResult result = Compile(c.source, c.entry, c.profile);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_FALSE(result.messages.empty()) << c.what;
        // A failed compile must not leave partial GLSL that a caller could take for a usable
        // shader.
        EXPECT_TRUE(result.shader.glsl.empty()) << c.what;
    }
}

// Writes the same matrix to a default and a row_major constant and looks at the raw floats, then
// covers scalars, vectors and the writes that must be refused.
TEST(ShaderCompilerTest, MatricesReachRegistersAsHlslReadsThem) {
    const char* const source = R"(
float4x4 ColumnMajor;
row_major float4x4 RowMajor;
float Scale;
float3 Offset;
float4 vertex_shader(float4 p : POSITION) : SV_POSITION {
    return mul(mul(p, ColumnMajor), RowMajor) * Scale + float4(Offset, 0);
})";
    const CompileResult result = Compile(source, "vertex_shader", "vs_2_0");
    ASSERT_TRUE(result.ok) << result.messages;
    const ConstantTable& table = result.shader.constants;
    // Sized from the reflected count, four floats to a register, so that each constant's offset
    // falls inside it.
    std::vector<float> registers(result.shader.registerCount * 4, 0.0f);
    float m[16];
    for (int i = 0; i < 16; ++i) {
        m[i] = static_cast<float>(i);  // m[row][column] = row * 4 + column
    }
    const auto columnMajor = table.GetConstantByName("ColumnMajor");
    const auto rowMajor = table.GetConstantByName("RowMajor");
    ASSERT_TRUE(table.WriteMatrix(columnMajor, m, registers));
    ASSERT_TRUE(table.WriteMatrix(rowMajor, m, registers));
    // Offsets are in bytes and a float takes 4, so dividing by 4 gives an index into the array.
    // Register 1 of a matrix then starts 4 floats further on.
    const uint32_t c = table.Describe(columnMajor)->byteOffset / 4;
    const uint32_t r = table.Describe(rowMajor)->byteOffset / 4;
    // Register 1 holds HLSL column 1 for the default layout and HLSL row 1 for row_major.
    EXPECT_EQ(std::vector<float>(registers.begin() + c + 4, registers.begin() + c + 8),
              (std::vector<float>{1, 5, 9, 13}));
    // The row_major matrix keeps the source rows, so its register 1 is m[4] to m[7]. The default
    // layout above gathers m[1], m[5], m[9] and m[13] instead.
    EXPECT_EQ(std::vector<float>(registers.begin() + r + 4, registers.begin() + r + 8),
              (std::vector<float>{4, 5, 6, 7}));

    const auto scale = table.GetConstantByName("Scale");
    const auto offset = table.GetConstantByName("Offset");
    EXPECT_TRUE(table.WriteFloat(scale, 2.5f, registers));
    EXPECT_EQ(registers[table.Describe(scale)->byteOffset / 4], 2.5f);
    // Four values are passed although Offset is a float3; the check looks at the first three, the
    // ones that belong to it.
    const float v[4] = {7, 8, 9, 10};
    EXPECT_TRUE(table.WriteVector(offset, v, registers));
    const uint32_t o = table.Describe(offset)->byteOffset / 4;
    EXPECT_EQ(std::vector<float>(registers.begin() + o, registers.begin() + o + 3), (std::vector<float>{7, 8, 9}));
    // Writes of the wrong shape return false: a matrix into a scalar, then a vector into a matrix.
    // So do a default-constructed handle and a span of 8 floats, which holds two registers where
    // the matrix needs four.
    EXPECT_FALSE(table.WriteMatrix(scale, m, registers));
    EXPECT_FALSE(table.WriteVector(rowMajor, v, registers));
    EXPECT_FALSE(table.WriteFloat(shadercompiler::ConstantHandle(), 1.0f, registers));
    EXPECT_FALSE(table.WriteMatrix(columnMajor, m, std::span<float>(registers).first(8)));
}

TEST(ShaderCompilerTest, SemanticsNormalizeAndMapToSlots) {
    // Normalizing raises the case and appends index 0 when none is given; an index already there
    // stays.
    EXPECT_EQ(shadercompiler::NormalizeSemantic("color"), "COLOR0");
    EXPECT_EQ(shadercompiler::NormalizeSemantic("TexCoord1"), "TEXCOORD1");
    EXPECT_EQ(shadercompiler::VertexInputSlot("POSITION0"), shadercompiler::kPositionSlot);
    EXPECT_EQ(shadercompiler::VertexInputSlot("COLOR1"), shadercompiler::kColor1Slot);
    // Texture coordinates take consecutive slots from kTexCoord0Slot. Index 7 is the last that
    // maps, and 8 gives no slot.
    EXPECT_EQ(shadercompiler::VertexInputSlot("TEXCOORD7"), shadercompiler::kTexCoord0Slot + 7);
    EXPECT_EQ(shadercompiler::VertexInputSlot("TEXCOORD8"), std::nullopt);
    EXPECT_EQ(shadercompiler::PixelOutputLocation("SV_TARGET0"), 0u);
    // A depth output is a valid semantic but has no colour location.
    EXPECT_EQ(shadercompiler::PixelOutputLocation("DEPTH0"), std::nullopt);
}

}  // namespace
