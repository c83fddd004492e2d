/*
 * Resets the maps front to back, an order a vector's destructor does not guarantee.
 */
#include "Core/Resource/ResourceManager.h"

namespace resource {

ResourceManager::~ResourceManager() {
    for (auto& destroyer : mDestroyers) {
        destroyer.reset();
    }
}

}  // namespace resource
