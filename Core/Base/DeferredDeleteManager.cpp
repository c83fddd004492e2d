/*
 * Owns the objects handed to it, ignoring null, until DeleteAll or its own destructor destroys
 * them.
 */
#include "Core/Base/DeferredDeleteManager.h"

#include <utility>

namespace base {

DeferredDeleteManager::~DeferredDeleteManager() {
    DeleteAll();
}

void DeferredDeleteManager::Add(std::unique_ptr<DeferredDeletable> object) {
    if (object != nullptr) {
        mObjects.push_back(std::move(object));
    }
}

void DeferredDeleteManager::DeleteAll() {
    while (!mObjects.empty()) {
        std::vector<std::unique_ptr<DeferredDeletable>> batch;
        // Swapping first lets a destructor call Add without changing the vector being walked; the
        // outer loop then takes the newcomers.
        batch.swap(mObjects);
        for (auto& object : batch) {
            object.reset();
        }
    }
}

}  // namespace base
