/*
 * Describes each vertex layout as a stride and a table of attribute offsets, looked up by enum
 * value.
 */
#include "Platform/Gpu/VertexLayouts.h"

#include "Platform/ShaderCompiler/Semantics.h"

namespace gpu {

namespace {

using shadercompiler::kColor0Slot;
using shadercompiler::kColor1Slot;
using shadercompiler::kPositionSlot;
using shadercompiler::kTexCoord0Slot;

// Offsets are running sizes: 16 bytes of position, two 4-byte colours, then 8 bytes of uv end at
// the stride of 32.
constexpr VertexAttribute kVertex2D[] = {
    {kPositionSlot, AttributeKind::Float4, 0},
    {kColor0Slot, AttributeKind::ColorArgb, 16},
    {kColor1Slot, AttributeKind::ColorArgb, 20},
    {kTexCoord0Slot, AttributeKind::Float2, 24},
};
constexpr VertexAttribute kVertexGeom[] = {
    {kPositionSlot, AttributeKind::Float3, 0},
    {kColor0Slot, AttributeKind::ColorArgb, 12},
};
constexpr VertexAttribute kVertexRT[] = {
    {kPositionSlot, AttributeKind::Float4, 0},
    {kTexCoord0Slot, AttributeKind::Float2, 16},
};

// In the order of VertexLayout, whose values index this table unchecked.
const VertexLayoutInfo kLayouts[] = {
    {32, kVertex2D},
    {16, kVertexGeom},
    {24, kVertexRT},
};

}  // namespace

const VertexLayoutInfo& LayoutInfo(VertexLayout layout) {
    return kLayouts[static_cast<int>(layout)];
}

}  // namespace gpu
