#pragma once

#include "Platform/ShaderCompiler/CompiledShader.h"

#include <string>
#include <string_view>

namespace shadercompiler {

struct CompileResult {
    bool ok = false;
    CompiledShader shader;
    // On failure the reason; on success the compiler's warnings, often empty.
    std::string messages;
};

// Compiles one HLSL stage in the DX9 dialect: entry e.g. "vertex_shader", profile "vs_1_1" or "ps_2_0" (the
// profile picks the stage). Never throws; a failure carries its message.
CompileResult Compile(std::string_view source, std::string_view entry, std::string_view profile);

}  // namespace shadercompiler
