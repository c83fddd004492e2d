#pragma once

#include "Platform/Gpu/Texture.h"

#include <epoxy/gl.h>

#include <memory>

namespace gpu {

class GlContext;

// A texture as RGBA8 level 0; DXT levels are decoded on the CPU when unlocked. A render target carries its
// own framebuffer with a depth-stencil buffer of its size.
class GlTexture : public Texture {
public:
    // Null when the device cannot allocate it. Leaves another framebuffer bound.
    static std::unique_ptr<GlTexture> Create(std::shared_ptr<Bindings> bindings, std::shared_ptr<GlContext> context,
                                             uint32_t width, uint32_t height, uint32_t levels, TextureFormat format,
                                             TextureUsage usage);
    ~GlTexture() override;

    GLuint Name() const { return mName; }
    GLuint Framebuffer() const { return mFramebuffer; }

private:
    GlTexture(std::shared_ptr<Bindings> bindings, std::shared_ptr<GlContext> context, uint32_t width,
              uint32_t height, uint32_t levels, TextureFormat format, TextureUsage usage);
    bool CreateFramebuffer();
    bool OnUnlock(std::span<const uint8_t> level0) override;

    std::shared_ptr<GlContext> mContext;
    GLuint mName = 0;
    GLuint mFramebuffer = 0;
    GLuint mDepthStencil = 0;
};

}  // namespace gpu
