/*
 * Checks a compile request, then passes it through the front end and the back end, with SPIR-V as
 * the form between them. Bad arguments are answered with a message before either end is called.
 */
#include "Platform/ShaderCompiler/ShaderCompiler.h"

#include "Platform/ShaderCompiler/GlslBackEnd.h"
#include "Platform/ShaderCompiler/HlslFrontEnd.h"

#include <optional>

namespace shadercompiler {

namespace {

// Names must match exactly, case included: "VS_2_0" is unknown.
std::optional<Stage> StageOfProfile(std::string_view profile) {
    static constexpr std::string_view kVertexProfiles[] = {"vs_1_1", "vs_2_0", "vs_2_a", "vs_3_0"};
    static constexpr std::string_view kPixelProfiles[] = {"ps_2_0", "ps_2_a", "ps_2_b", "ps_3_0"};
    for (std::string_view known : kVertexProfiles) {
        if (profile == known) {
            return Stage::Vertex;
        }
    }
    for (std::string_view known : kPixelProfiles) {
        if (profile == known) {
            return Stage::Pixel;
        }
    }
    return std::nullopt;
}

// Empty text counts as blank too, since the search finds nothing in it either.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

CompileResult Compile(std::string_view source, std::string_view entry, std::string_view profile) {
    CompileResult result;
    const std::optional<Stage> stage = StageOfProfile(profile);
    if (!stage) {
        result.messages = "unknown profile \"" + std::string(profile) + "\"";
        return result;
    }
    if (IsBlank(source)) {
        result.messages = "empty source";
        return result;
    }
    if (entry.empty()) {
        result.messages = "no entry point";
        return result;
    }
    std::vector<uint32_t> spirv;
    // The back end runs only if the front end succeeded; both write to the same messages.
    result.ok = HlslToSpirv(source, entry, *stage, &spirv, &result.messages) &&
                SpirvToGlsl(spirv, *stage, &result.shader, &result.messages);
    if (!result.ok) {
        // A back end that fails midway may have filled part of the shader, so a failure hands out
        // an empty one.
        result.shader = CompiledShader();
    }
    return result;
}

}  // namespace shadercompiler
