#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace shadercompiler {

// Vertex attribute slots by input semantic; the vertex layouts of the GPU layer feed the same slots.
inline constexpr uint32_t kPositionSlot = 0;
inline constexpr uint32_t kColor0Slot = 1;
inline constexpr uint32_t kColor1Slot = 2;
inline constexpr uint32_t kTexCoord0Slot = 3;  // TEXCOORD0..7 take slots 3..10
inline constexpr uint32_t kNormalSlot = 11;

// Upper case with an explicit index: "color" -> "COLOR0", "TexCoord1" -> "TEXCOORD1".
std::string NormalizeSemantic(std::string_view semantic);

// The attribute slot of a normalized vertex input semantic, or nothing for one the layer does not bind.
std::optional<uint32_t> VertexInputSlot(std::string_view normalizedSemantic);

// The colour output location of a normalized pixel output semantic (COLORn, SV_TARGETn), or nothing.
std::optional<uint32_t> PixelOutputLocation(std::string_view normalizedSemantic);

// The GLSL name of a value passed between the stages: both stages use it, so linking matches by semantic.
std::string VaryingName(std::string_view normalizedSemantic);

}  // namespace shadercompiler
