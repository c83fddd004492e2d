#pragma once

#include "Platform/ShaderCompiler/CompiledShader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shadercompiler {

// SPIR-V from the HLSL front end to GLSL 330: attributes bound by semantic slot, values between the stages
// named by semantic, the global constants flattened into one register array per stage, samplers reflected
// with their registers. False with a message when the code uses what the GPU layer cannot run.
bool SpirvToGlsl(const std::vector<uint32_t>& spirv, Stage stage, CompiledShader* shader, std::string* messages);

}  // namespace shadercompiler
