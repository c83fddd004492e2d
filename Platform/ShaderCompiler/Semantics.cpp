/*
 * Turns HLSL semantics into attribute slots, output locations and GLSL names. The lookups split a
 * semantic into base and index and compare the base in upper case, so callers pass it through
 * NormalizeSemantic first; a semantic without a slot or location gives nullopt.
 */
#include "Platform/ShaderCompiler/Semantics.h"

#include <cctype>

namespace shadercompiler {

namespace {

// Splits "TEXCOORD3" into ("TEXCOORD", 3); a semantic without digits has index 0.
struct SplitSemantic {
    std::string_view base;
    uint32_t index = 0;
};

SplitSemantic Split(std::string_view semantic) {
    size_t digits = semantic.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(semantic[digits - 1]))) {
        --digits;
    }
    SplitSemantic split{semantic.substr(0, digits), 0};
    for (char c : semantic.substr(digits)) {
        split.index = split.index * 10 + static_cast<uint32_t>(c - '0');
        // Stopping past 1000 keeps a long number from wrapping round to a small valid index:
        // COLOR99999 stops at 9999, which the lookups below refuse.
        if (split.index > 1000) {
            break;
        }
    }
    return split;
}

}  // namespace

std::string NormalizeSemantic(std::string_view semantic) {
    std::string upper;
    upper.reserve(semantic.size() + 1);
    for (char c : semantic) {
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // "SV_Target" becomes "SV_TARGET0", and an empty semantic becomes "0".
    if (upper.empty() || !std::isdigit(static_cast<unsigned char>(upper.back()))) {
        upper += '0';
    }
    return upper;
}

std::optional<uint32_t> VertexInputSlot(std::string_view normalizedSemantic) {
    const SplitSemantic split = Split(normalizedSemantic);
    if (split.base == "POSITION" && split.index == 0) {
        return kPositionSlot;
    }
    if (split.base == "COLOR" && split.index < 2) {
        return kColor0Slot + split.index;
    }
    if (split.base == "TEXCOORD" && split.index < 8) {
        // TEXCOORD7 gives 3 + 7 = 10, the last slot before the normal's 11.
        return kTexCoord0Slot + split.index;
    }
    if (split.base == "NORMAL" && split.index == 0) {
        return kNormalSlot;
    }
    return std::nullopt;
}

std::optional<uint32_t> PixelOutputLocation(std::string_view normalizedSemantic) {
    const SplitSemantic split = Split(normalizedSemantic);
    if ((split.base == "COLOR" || split.base == "SV_TARGET") && split.index < 4) {
        return split.index;
    }
    return std::nullopt;
}

std::string VaryingName(std::string_view normalizedSemantic) {
    return "qv_v_" + std::string(normalizedSemantic);
}

}  // namespace shadercompiler
