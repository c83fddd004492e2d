#pragma once

#include <utility>

namespace base {

// A counted handle for objects that are not resources (delegates, listeners): copies count, the last
// release deletes the object through its virtual destructor.
template <class T>
class SharedPtr {
public:
    SharedPtr() = default;
    explicit SharedPtr(T* object) { ResetTo(object); }

    SharedPtr(const SharedPtr& other) : mObject(other.mObject), mCount(other.mCount) {
        if (mCount != nullptr) {
            ++*mCount;
        }
    }
    SharedPtr(SharedPtr&& other) noexcept
        : mObject(std::exchange(other.mObject, nullptr)), mCount(std::exchange(other.mCount, nullptr)) {}
    SharedPtr& operator=(SharedPtr other) noexcept {
        std::swap(mObject, other.mObject);
        std::swap(mCount, other.mCount);
        return *this;
    }
    ~SharedPtr() { Release(); }

    // Releases what is held, then holds the object with a count of its own (nothing for null). Resetting to
    // the object already held changes nothing, so it is never deleted under the handle.
    void ResetTo(T* object) {
        if (object != nullptr && object == mObject) {
            return;
        }
        Release();
        if (object != nullptr) {
            mObject = object;
            mCount = new int(1);
        }
    }

    void Release() {
        T* object = std::exchange(mObject, nullptr);
        int* count = std::exchange(mCount, nullptr);
        if (count != nullptr && --*count <= 0) {
            delete object;
            delete count;
        }
    }

    T* Get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }

private:
    T* mObject = nullptr;
    int* mCount = nullptr;
};

}  // namespace base
