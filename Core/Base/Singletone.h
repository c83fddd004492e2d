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
            new T();  // registers itself and sets sInstance through the constructor below
        }
        return sInstance;
    }
    // The game's spelling of the getter.
    static T* instance() { return GetInstance(); }
    static bool Exists() { return sInstance != nullptr; }

protected:
    // The current instance without creating one, for getters that create through a factory.
    static T* CurrentInstance() { return sInstance; }

    Singletone() { sInstance = static_cast<T*>(this); }
    ~Singletone() override {
        if (sInstance == static_cast<T*>(this)) {
            sInstance = nullptr;
        }
    }

private:
    static inline T* sInstance = nullptr;
};

}  // namespace base
