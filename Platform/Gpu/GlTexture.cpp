/*
 * Holds a texture's level 0 in GL and refills it when the texture is unlocked. Create allocates
 * the storage and, for a render target, joins it to a framebuffer with its own depth-stencil
 * buffer. OnUnlock then receives the bytes of level 0 and uploads them directly or after DXT
 * decoding. Creation expects the context to be current, while OnUnlock and the destructor make it
 * so themselves.
 */
#include "Platform/Gpu/GlTexture.h"

#include "Platform/Gpu/DxtDecoder.h"
#include "Platform/Gpu/GlContext.h"
#include "Platform/Gpu/GlConventions.h"
#include "Platform/Gpu/TextureLayout.h"

#include <vector>

namespace gpu {

std::unique_ptr<GlTexture> GlTexture::Create(std::shared_ptr<Bindings> bindings, std::shared_ptr<GlContext> context,
                                             uint32_t width, uint32_t height, uint32_t levels, TextureFormat format,
                                             TextureUsage usage) {
    std::unique_ptr<GlTexture> texture(
        new GlTexture(std::move(bindings), std::move(context), width, height, levels, format, usage));
    // On either failure below, the destructor frees the names made so far.
    if (!gl::AllocateTexture(texture->mName, width, height)) {
        return nullptr;
    }
    if (usage == TextureUsage::RenderTarget && !texture->CreateFramebuffer()) {
        return nullptr;
    }
    return texture;
}

GlTexture::GlTexture(std::shared_ptr<Bindings> bindings, std::shared_ptr<GlContext> context, uint32_t width,
                     uint32_t height, uint32_t levels, TextureFormat format, TextureUsage usage)
    : Texture(std::move(bindings), width, height, levels, format, usage), mContext(std::move(context)) {
    glGenTextures(1, &mName);
}

// GL ignores the name 0 in these calls, so a texture without a framebuffer needs no separate path.
GlTexture::~GlTexture() {
    if (mContext->MakeCurrent()) {
        glDeleteFramebuffers(1, &mFramebuffer);
        glDeleteRenderbuffers(1, &mDepthStencil);
        glDeleteTextures(1, &mName);
    }
}

bool GlTexture::CreateFramebuffer() {
    glGenRenderbuffers(1, &mDepthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(Width()),
                          static_cast<GLsizei>(Height()));
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mName, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mDepthStencil);
    // The error check also catches a renderbuffer allocation that ran out of memory.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && glGetError() == GL_NO_ERROR;
}

bool GlTexture::OnUnlock(std::span<const uint8_t> level0) {
    if (!mContext->MakeCurrent()) {
        return false;
    }
    if (!IsDxt(Format())) {
        // The upload gets a bare pointer and cannot see the length, so a short span has to be
        // refused here.
        if (level0.size() < LayoutOfLevel(Width(), Height(), Format()).byteSize) {
            return false;
        }
        gl::UploadTexture(mName, Width(), Height(), level0.data());
        return true;
    }
    // One 32-bit value per pixel; widening first keeps the product out of 32-bit arithmetic.
    std::vector<uint32_t> argb(size_t{Width()} * Height());
    if (!DecodeDxtLevel(Format(), Width(), Height(), level0, argb)) {
        return false;
    }
    gl::UploadTexture(mName, Width(), Height(), argb.data());
    return true;
}

}  // namespace gpu
