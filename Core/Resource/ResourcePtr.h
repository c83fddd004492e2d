#pragma once

#include "Core/Base/Result.h"

namespace resource {

class Resource;

// A counted handle to a resource. Copies count; the destructor releases, and the last release hands the
// resource back to the manager, which unloads and deletes it. A handle made by Uncounted carries no count
// and never releases what it points at.
class ResourcePtr {
public:
    ResourcePtr() = default;
    static ResourcePtr Uncounted(Resource* resource);

    ResourcePtr(const ResourcePtr& other);
    ResourcePtr(ResourcePtr&& other) noexcept;
    ResourcePtr& operator=(ResourcePtr other) noexcept;
    ~ResourcePtr();

    // Lowers the count, releases the resource when it was the last handle and leaves this handle empty;
    // the result is the resource's release (a failed unload keeps it with the manager).
    QVResultEnum Release();

    Resource* Get() const { return mResource; }
    Resource* operator->() const { return mResource; }
    explicit operator bool() const { return mResource != nullptr; }
    // The resource as the type it was requested under.
    template <class T>
    T* As() const {
        return static_cast<T*>(mResource);
    }
    // The number of counted handles to the resource; 0 for an empty or uncounted handle.
    int GetUseCount() const { return mCount != nullptr ? *mCount : 0; }

private:
    friend class Destroyer;

    // A new counted handle: the resource's count goes up by one.
    explicit ResourcePtr(Resource* resource);

    Resource* mResource = nullptr;
    int* mCount = nullptr;
};

}  // namespace resource
