#pragma once

#include "Core/Base/Singletone.h"
#include "Core/Resource/Destroyer.h"

#include <memory>
#include <vector>

namespace resource {

// Resources by type and name with counted handles. The process-wide instance comes from GetInstance;
// tests build their own.
class ResourceManager : public base::Singletone<ResourceManager> {
public:
    ResourceManager() = default;
    // Frees the maps in first-use order; the objects still referenced stay with their handles.
    ~ResourceManager() override;

    template <class T>
    ResourcePtr Get(const base::WString& name) {
        return GetMap<T>().Get(name);
    }

    template <class T>
    QVResultEnum Release(T* object) {
        return GetMap<T>().Release(object);
    }

private:
    template <class T>
    MapDestroyer<T>& GetMap() {
        for (const auto& destroyer : mDestroyers) {
            if (auto* map = dynamic_cast<MapDestroyer<T>*>(destroyer.get())) {
                return *map;
            }
        }
        mDestroyers.push_back(std::make_unique<MapDestroyer<T>>());
        return static_cast<MapDestroyer<T>&>(*mDestroyers.back());
    }

    std::vector<std::unique_ptr<Destroyer>> mDestroyers;  // one per type used, in first-use order
};

}  // namespace resource
