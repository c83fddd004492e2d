/*
 * Counts handles through a pointer to the counter inside the resource; where that pointer is null,
 * copying and releasing leave the resource alone.
 */
#include "Core/Resource/ResourcePtr.h"

#include "Core/Resource/Resource.h"

#include <utility>

namespace resource {

ResourcePtr ResourcePtr::Uncounted(Resource* resource) {
    ResourcePtr handle;
    handle.mResource = resource;
    return handle;
}

ResourcePtr::ResourcePtr(Resource* resource) : mResource(resource), mCount(&resource->mUseCount) {
    ++*mCount;
}

ResourcePtr::ResourcePtr(const ResourcePtr& other) : mResource(other.mResource), mCount(other.mCount) {
    if (mCount != nullptr) {
        ++*mCount;
    }
}

ResourcePtr::ResourcePtr(ResourcePtr&& other) noexcept
    : mResource(std::exchange(other.mResource, nullptr)), mCount(std::exchange(other.mCount, nullptr)) {}

// The parameter is already a separate handle, so after the swap its destructor releases the old
// resource, and self-assignment leaves the count as it was.
ResourcePtr& ResourcePtr::operator=(ResourcePtr other) noexcept {
    std::swap(mResource, other.mResource);
    std::swap(mCount, other.mCount);
    return *this;
}

ResourcePtr::~ResourcePtr() {
    Release();
}

QVResultEnum ResourcePtr::Release() {
    // Both members are cleared first, so the destructor finds nothing to do after an explicit
    // Release.
    Resource* resource = std::exchange(mResource, nullptr);
    int* count = std::exchange(mCount, nullptr);
    if (count == nullptr) {
        return QV_OK;
    }
    --*count;
    return *count <= 0 ? resource->Release() : QV_OK;
}

}  // namespace resource
