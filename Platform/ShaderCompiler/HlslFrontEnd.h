#pragma once

#include "Platform/ShaderCompiler/CompiledShader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shadercompiler {

// HLSL in the DX9 dialect to SPIR-V in which every stage input and output carries its semantic as a
// decoration. False with the compiler's log in messages on failure; on success messages holds warnings.
bool HlslToSpirv(std::string_view source, std::string_view entry, Stage stage, std::vector<uint32_t>* spirv,
                 std::string* messages);

}  // namespace shadercompiler
