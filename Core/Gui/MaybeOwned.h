#pragma once

namespace layer {

// A pointer to content that is deleted with the holder, or when replaced, only when it was given owned.
template <class T>
class MaybeOwned {
public:
    MaybeOwned() = default;
    MaybeOwned(const MaybeOwned&) = delete;
    MaybeOwned& operator=(const MaybeOwned&) = delete;
    ~MaybeOwned() { Reset(nullptr, false); }

    void Reset(T* object, bool owned) {
        if (mOwned && object != mObject) {
            delete mObject;
        }
        mObject = object;
        mOwned = object != nullptr && owned;
    }

    T* Get() const { return mObject; }

private:
    T* mObject = nullptr;
    bool mOwned = false;
};

}  // namespace layer
