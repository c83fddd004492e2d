/*
 * Registers a texture with its owner for its lifetime; a null or detached owner is skipped.
 */
#include "Core/Render/Texture.h"

#include "Core/Render/Render.h"

namespace render {

Texture::Texture(Render* owner) : mOwner(owner) {
    if (mOwner != nullptr) {
        mOwner->RegisterTexture(this);
    }
}

Texture::~Texture() {
    if (mOwner != nullptr) {
        mOwner->UnregisterTexture(this);
    }
}

}  // namespace render
