#pragma once

#include "Core/Render/Image.h"
#include "Platform/Particles/Library.h"

#include <memory>
#include <vector>

namespace render {

// What the particle system and every emitter it made share: the library their handles belong to and the
// atlas images their lists draw with. Emitters keep it alive, so one may outlive the system.
struct ParticleContext {
    std::unique_ptr<particles::Library> library;
    std::vector<Image> atlases;  // by the library's texture index; an empty image where a load failed
};

}  // namespace render
