#pragma once

#include "Core/Base/NoCopy.h"
#include "Core/Base/WideString.h"
#include "Core/Resource/Resource.h"
#include "Core/Resource/ResourcePtr.h"

#include <map>
#include <memory>

namespace resource {

// Owns the map of one resource type; the resource manager keeps one per type in use.
class Destroyer : public base::NoCopy {
public:
    virtual ~Destroyer() = default;
    // The release path of a resource created in this map.
    virtual QVResultEnum ReleaseResource(Resource* resource) = 0;

protected:
    Destroyer() = default;
    static void SetOwner(Resource* resource, Destroyer* owner) { resource->mOwner = owner; }
    static ResourcePtr MakeHandle(Resource* resource) { return ResourcePtr(resource); }
};

// The map of type T from name (exact, code-unit order) to the shared object.
template <class T>
class MapDestroyer : public Destroyer {
public:
    // Objects still referenced outlive the map: their last handle deletes them.
    ~MapDestroyer() override {
        for (const auto& entry : mMap) {
            SetOwner(entry.second, nullptr);
        }
    }

    // The handle of the object of that name, created and initialised on first request but never loaded.
    ResourcePtr Get(const base::WString& name) {
        const auto found = mMap.find(name);
        if (found != mMap.end()) {
            return MakeHandle(found->second);
        }
        auto object = std::make_unique<T>();
        if (object->Init(name) != QV_OK) {
            return {};
        }
        SetOwner(object.get(), this);
        T* stored = object.release();
        mMap.emplace(name, stored);
        return MakeHandle(stored);
    }

    // Unloads (a failure is returned and the entry stays), deletes and forgets the object; an object of
    // another map is left alone.
    QVResultEnum Release(T* object) {
        for (auto entry = mMap.begin(); entry != mMap.end(); ++entry) {
            if (entry->second != object) {
                continue;
            }
            if (object->IsLoaded()) {
                const QVResultEnum result = object->UnLoad();
                if (result != QV_OK) {
                    return result;
                }
            }
            mMap.erase(entry);
            delete object;
            return QV_OK;
        }
        return QV_OK;
    }

    QVResultEnum ReleaseResource(Resource* resource) override { return Release(static_cast<T*>(resource)); }

private:
    std::map<base::WString, T*> mMap;
};

}  // namespace resource
