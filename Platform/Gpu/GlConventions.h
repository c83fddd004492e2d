#pragma once

#include "Platform/Gpu/Types.h"
#include "Platform/Gpu/VertexLayouts.h"

#include <epoxy/gl.h>

#include <array>
#include <cstdint>

// Every place where OpenGL's conventions differ from the ones the engine was written for, in one file:
// colours are ARGB values (BGRA bytes), vertices carry a half-pixel offset for pixel centres on integer
// coordinates, depth runs 0..1, v = 0 is the top row of an image, and the engine neither culls nor blends its
// alpha channel like its colour. Every surface the device draws into (the back buffer included) is a
// framebuffer object drawn upside down, so that its row 0 is the top row: textures, render targets, scissor
// rectangles and read-backs all count rows from the top, and only the blit to the window turns the image
// the right way up. Row-vector matrices need nothing here: the shaders keep HLSL's meaning of mul(), and the
// constant table places a matrix in registers the way HLSL reads them (ConstantTable::WriteMatrix).
namespace gpu::gl {

// No face culling, no blending, scissor, depth and stencil tests off, depth compared less-or-equal.
void ApplyDefaultState();
// Blending always sums the alpha channel one to one, separately from the colour.
void ApplyBlendMode(BlendMode mode);
void ApplyDepth(bool enable, bool write);
// Right and bottom exclusive, rows from the top.
void ApplyScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Binds a surface with a viewport over all of it.
void BindTarget(GLuint framebuffer, uint32_t width, uint32_t height);
// Clears the bound surface whole, whatever the scissor and depth-write state; both are restored.
void ClearTarget(uint32_t flags, uint32_t argb, float z, uint32_t stencil, bool scissorEnabled, bool depthWrite);

// The vertex stage's last step (the compiler ends each vertex shader with it): the half-pixel shift, the
// upside-down surface and the 0..1 depth range, applied to the clip-space position. The transform is
// ClipTransform of the bound surface's size.
const char* ClipSpaceShaderSource();
inline constexpr const char* kClipTransformUniform = "qv_ClipTransform";
std::array<float, 4> ClipTransform(uint32_t width, uint32_t height);

GLenum PrimitiveMode(PrimitiveType type);
// ARGB colours are read as BGRA bytes, normalized.
void SetVertexAttribute(const VertexAttribute& attribute, uint32_t stride);

// A level 0 of RGBA8 texels, the only level ever filled: the maximum level stays 0, or sampling with a mip
// filter would find the texture incomplete.
bool AllocateTexture(GLuint texture, uint32_t width, uint32_t height);
// ARGB values, rows from the top, width per row.
void UploadTexture(GLuint texture, uint32_t width, uint32_t height, const void* argb);
void BindSampledTexture(uint32_t samplerRegister, GLuint texture);
// Linear filtering with a linear mip filter, clamped at the edges.
void ConfigureSampler(GLuint sampler);

// ARGB values of a surface, rows from the top.
void ReadTarget(GLuint framebuffer, uint32_t width, uint32_t height, uint32_t* argb);
// Shows the back buffer the right way up, scaled to the window's drawable size.
void BlitToWindow(GLuint backBuffer, uint32_t width, uint32_t height, int windowWidth, int windowHeight,
                  bool scissorEnabled);

}  // namespace gpu::gl
