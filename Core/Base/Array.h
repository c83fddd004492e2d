#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>

namespace base {

// The engine's fixed-size array: every index is checked, and one out of bounds raises the standard
// out-of-range error.
template <class T, size_t N>
class Array {
public:
    T& operator[](size_t index) { return mItems[Checked(index)]; }
    const T& operator[](size_t index) const { return mItems[Checked(index)]; }
    void Fill(const T& value) { mItems.fill(value); }
    static constexpr size_t Size() { return N; }

private:
    static size_t Checked(size_t index) {
        if (index >= N) {
            throw std::out_of_range("array<>: index out of range");
        }
        return index;
    }

    std::array<T, N> mItems{};
};

}  // namespace base
