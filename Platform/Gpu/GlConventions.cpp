/*
 * Turns the engine's drawing conventions into GL calls on the current context. The vertical flip
 * is split in two: the shader text and ClipTransform draw surfaces upside down, and BlitToWindow
 * mirrors the image back, so uploads, scissor rectangles and read-backs pass rows through
 * unchanged. No state is remembered here; functions that must disturb the scissor test or depth
 * mask take the caller's values to restore them.
 */
#include "Platform/Gpu/GlConventions.h"

namespace gpu::gl {

namespace {

// Textures are made and filled on a unit of their own, so that no sampler register's binding changes.
void BindForUpload(GLuint texture) {
    // Sampler registers use units 0 to kSamplerCount - 1, so this is the first unit past them. It
    // stays active afterwards, which is why BindSampledTexture selects its own unit each time.
    glActiveTexture(GL_TEXTURE0 + kSamplerCount);
    glBindTexture(GL_TEXTURE_2D, texture);
}

}  // namespace

void ApplyDefaultState() {
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

void ApplyBlendMode(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            return;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // The first two factors weigh the colour, the last two the alpha. Source alpha 0.5
            // over target alpha 0.25 mixes the colours half and half but stores alpha 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
            return;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
            return;
    }
}

void ApplyDepth(bool enable, bool write) {
    if (enable) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    } else {
        // GL writes no depth while the test is off, so the mask can keep its last value.
        glDisable(GL_DEPTH_TEST);
    }
}

void ApplyScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // GL wants a corner and a size: left 10 and right 50 give a width of 40. The top goes in as
    // GL's lower edge because row 0 of a surface is GL's lowest row.
    glScissor(left, top, right - left, bottom - top);
}

void BindTarget(GLuint framebuffer, uint32_t width, uint32_t height) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
}

void ClearTarget(uint32_t flags, uint32_t argb, float z, uint32_t stencil, bool scissorEnabled, bool depthWrite) {
    GLbitfield mask = 0;
    if (flags & kClearTarget) {
        // For 0x80FF0000 the shifts give red 255 / 255 = 1.0 and alpha 128 / 255, about 0.5.
        const auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
        glClearColor(channel(16), channel(8), channel(0), channel(24));
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kClearDepth) {
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kClearStencil) {
        glClearStencil(static_cast<GLint>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // glClear obeys both the scissor box and the depth mask; left as they were, they could confine
    // the clear or suppress its depth part.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(mask);
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    if (scissorEnabled) {
        glEnable(GL_SCISSOR_TEST);
    }
}

const char* ClipSpaceShaderSource() {
    return R"(#version 330
uniform vec4 qv_ClipTransform;

// xy: (1, -1) turns the image upside down, (1 / width, 1 / height) moves it half a pixel right and down so
// that integer coordinates land on pixel centres. z: from 0..w to -w..w.
vec4 qv_ClipSpace(vec4 position) {
    position.xy = position.xy * qv_ClipTransform.xy + qv_ClipTransform.zw * position.w;
    position.z = 2.0 * position.z - position.w;
    return position;
}
)";
}

// Clip space is 2 wide, so 1 / width is half a pixel. At width 800, a vertex on the left edge
// moves from -1 to -1 + 1 / 800, the centre of pixel 0. The shader multiplies the shift by w so
// that it survives the perspective divide.
std::array<float, 4> ClipTransform(uint32_t width, uint32_t height) {
    return {1.0f, -1.0f, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)};
}

GLenum PrimitiveMode(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::PointList:
            return GL_POINTS;
        case PrimitiveType::LineList:
            return GL_LINES;
        case PrimitiveType::LineStrip:
            return GL_LINE_STRIP;
        case PrimitiveType::TriangleList:
            return GL_TRIANGLES;
        case PrimitiveType::TriangleStrip:
            return GL_TRIANGLE_STRIP;
        case PrimitiveType::TriangleFan:
            return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

void SetVertexAttribute(const VertexAttribute& attribute, uint32_t stride) {
    // With a buffer bound to GL_ARRAY_BUFFER, GL takes this pointer as a byte offset into it. The
    // attribute records that buffer, so the caller must bind it first.
    const void* offset = reinterpret_cast<const void*>(static_cast<uintptr_t>(attribute.offset));
    const auto s = static_cast<GLsizei>(stride);
    glEnableVertexAttribArray(attribute.slot);
    switch (attribute.kind) {
        case AttributeKind::Float2:
            glVertexAttribPointer(attribute.slot, 2, GL_FLOAT, GL_FALSE, s, offset);
            return;
        case AttributeKind::Float3:
            glVertexAttribPointer(attribute.slot, 3, GL_FLOAT, GL_FALSE, s, offset);
            return;
        case AttributeKind::Float4:
            glVertexAttribPointer(attribute.slot, 4, GL_FLOAT, GL_FALSE, s, offset);
            return;
        case AttributeKind::ColorArgb:
            // GL_BGRA stands in place of the component count and swaps red and blue: bytes 00 00
            // FF FF arrive in the shader as opaque red.
            glVertexAttribPointer(attribute.slot, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, s, offset);
            return;
    }
}

bool AllocateTexture(GLuint texture, uint32_t width, uint32_t height) {
    // Errors left by earlier calls are dropped, so the check at the end speaks for this allocation
    // alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    BindForUpload(texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    return glGetError() == GL_NO_ERROR;
}

void UploadTexture(GLuint texture, uint32_t width, uint32_t height, const void* argb) {
    BindForUpload(texture);
    // Replaces texels in existing storage, so AllocateTexture must have run for at least this
    // size.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, argb);
}

void ConfigureSampler(GLuint sampler) {
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void BindSampledTexture(uint32_t samplerRegister, GLuint texture) {
    glActiveTexture(GL_TEXTURE0 + samplerRegister);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void ReadTarget(GLuint framebuffer, uint32_t width, uint32_t height, uint32_t* argb) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, argb);
}

void BlitToWindow(GLuint backBuffer, uint32_t width, uint32_t height, int windowWidth, int windowHeight,
                  bool scissorEnabled) {
    const auto w = static_cast<GLint>(width);
    const auto h = static_cast<GLint>(height);
    const bool sameSize = w == windowWidth && h == windowHeight;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The destination's y runs from windowHeight down to 0, so source row 0 lands at the top of
    // the window. Equal sizes copy pixel for pixel; others are filtered. The window stays bound
    // for drawing, and the caller must bind its target again.
    glBlitFramebuffer(0, 0, w, h, 0, windowHeight, windowWidth, 0, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    if (scissorEnabled) {
        glEnable(GL_SCISSOR_TEST);
    }
}

}  // namespace gpu::gl
