#pragma once

#include "Core/Base/SingletoneBase.h"

namespace base {

// A process-wide service created by its getter on first use. Its destructor clears the instance, so a getter
// called after the service was deleted creates a fresh one instead of handing out freed memory.
template <class T>
class Singletone : public SingletoneBase {
public:
    static T* GetInstance() {
        if (sInstance == nullptr) {
            SetInstance(new T());
        }
        return sInstance;
    }
    // The game's spelling of the getter.
    static T* instance() { return GetInstance(); }
    static bool Exists() { return sInstance != nullptr; }

protected:
    // For getters that create the instance through a factory.
    static T* CurrentInstance() { return sInstance; }
    static void SetInstance(T* instance) {
        sInstance = instance;
        sRegistered = instance;
    }

    Singletone() = default;
    ~Singletone() override {
        if (sRegistered == this) {
            sInstance = nullptr;
            sRegistered = nullptr;
        }
    }

private:
    static inline T* sInstance = nullptr;
    // The instance seen as a registry entry: the destructor compares against it without touching the
    // already destroyed T part.
    static inline SingletoneBase* sRegistered = nullptr;
};

}  // namespace base
