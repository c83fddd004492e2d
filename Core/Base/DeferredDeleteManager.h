#pragma once

#include "Core/Base/DeferredDeletable.h"

#include <memory>
#include <vector>

namespace base {

// Objects that may still be referenced during the current frame wait here and die together at a fixed point.
class DeferredDeleteManager {
public:
    virtual ~DeferredDeleteManager();

    void Add(std::unique_ptr<DeferredDeletable> object);
    // Deletes every waiting object in the order it was added; objects added by those destructors go too.
    void DeleteAll();
    bool IsEmpty() const { return mObjects.empty(); }

private:
    std::vector<std::unique_ptr<DeferredDeletable>> mObjects;
};

}  // namespace base
