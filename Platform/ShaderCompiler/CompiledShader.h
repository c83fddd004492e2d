#pragma once

#include "Platform/ShaderCompiler/ConstantTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shadercompiler {

enum class Stage {
    Vertex,
    Pixel,
};

// A value entering or leaving a stage, by its normalized semantic ("COLOR0").
struct StageVariable {
    std::string semantic;
    std::string glslName;
};

// The GLSL of one stage and what the GPU layer needs to link and feed it.
//
// A vertex stage declares and calls, at the end of main, `vec4 qv_ClipSpace(vec4)` with the position the HLSL
// wrote; the GPU layer links its definition, which carries the device's clip-space conventions.
struct CompiledShader {
    Stage stage = Stage::Vertex;
    std::string glsl;
    std::string registerArrayName;  // the uniform vec4 array of the numeric constants; empty when none
    uint32_t registerCount = 0;     // four floats each
    ConstantTable constants;
    std::vector<StageVariable> inputs;   // vertex: attributes by slot; pixel: values from the vertex stage
    std::vector<StageVariable> outputs;  // vertex: values for the pixel stage; pixel: colour outputs
};

inline constexpr const char* kClipSpaceFunction = "qv_ClipSpace";

}  // namespace shadercompiler
