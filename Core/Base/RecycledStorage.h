#pragma once

#include <cstddef>
#include <new>

namespace base {

// Keeps the storage of deleted objects of one class, up to a bound, for the next ones made: objects made per
// shot or hit then cost no allocation once the game is warm. Only the memory is kept; every object is
// constructed and destroyed as usual. A class uses it through its own operators:
//     static void* operator new(std::size_t size) { return base::RecycledStorage<X>::Take(size); }
//     static void operator delete(void* p, std::size_t size) noexcept { base::RecycledStorage<X>::Give(p, size); }
// Blocks of another size (a derived class) go to the global allocator. Main thread only.
template <class T, std::size_t MaxKept = 256>
class RecycledStorage {
public:
    static void* Take(std::size_t size) {
        if (size != sizeof(T) || sFree == nullptr) {
            return ::operator new(size);
        }
        Block* block = sFree;
        sFree = block->next;
        --sKept;
        return block;
    }

    static void Give(void* memory, std::size_t size) noexcept {
        if (memory == nullptr) {
            return;
        }
        if (size != sizeof(T) || sKept >= MaxKept) {
            ::operator delete(memory);
            return;
        }
        sFree = ::new (memory) Block{sFree};
        ++sKept;
    }

    static std::size_t Kept() { return sKept; }

private:
    struct Block {
        Block* next;
    };
    static_assert(sizeof(T) >= sizeof(Block) && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    // Plain pointers, so that objects deleted during static destruction still find them.
    static inline Block* sFree = nullptr;
    static inline std::size_t sKept = 0;
};

}  // namespace base
