/*
 * Checks a bounded free list that a class plugs in through its own operator new and operator
 * delete. Deleting a Shot hands its block to the storage and creating one takes a block back,
 * while Kept() tells how many are waiting. The list is shared by all tests in the process, so the
 * fixture drains it first.
 */
#include "Core/Base/RecycledStorage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace {

constexpr std::size_t kBound = 3;

class Shot {
public:
    explicit Shot(int id) : id(id) {}
    virtual ~Shot() = default;

    static void* operator new(std::size_t size) { return Storage::Take(size); }
    // The destructor is virtual, so deleting a BigShot through a Shot pointer passes the size of
    // BigShot, which lets the storage tell the two apart.
    static void operator delete(void* memory, std::size_t size) noexcept { Storage::Give(memory, size); }

    using Storage = base::RecycledStorage<Shot, kBound>;
    int id;
    int hits = 0;
};

class BigShot : public Shot {
public:
    BigShot() : Shot(99) {}
    double extra[8] = {};
};

// Every test starts with nothing kept.
class RecycledStorageTest : public testing::Test {
protected:
    void SetUp() override {
        // Each Take removes one kept block, which is then freed for good, so the loop ends at
        // zero.
        while (Shot::Storage::Kept() > 0) {
            ::operator delete(Shot::Storage::Take(sizeof(Shot)));
        }
    }
};

TEST_F(RecycledStorageTest, TheNextObjectTakesADeletedOnesStorageAndStartsAsNew) {
    auto first = std::make_unique<Shot>(1);
    first->hits = 5;
    const void* storage = first.get();
    first.reset();
    EXPECT_EQ(Shot::Storage::Kept(), 1u);

    const auto second = std::make_unique<Shot>(2);
    EXPECT_EQ(second.get(), storage);
    EXPECT_EQ(second->id, 2);
    EXPECT_EQ(second->hits, 0) << "constructed afresh, nothing left of the deleted one";
    EXPECT_EQ(Shot::Storage::Kept(), 0u);
    auto third = std::make_unique<Shot>(3);
    EXPECT_NE(third.get(), second.get()) << "storage in use is never handed out";
}

TEST_F(RecycledStorageTest, KeepsNoMoreThanItsBoundAndLeavesOtherSizesToTheAllocator) {
    std::vector<std::unique_ptr<Shot>> shots;
    for (int i = 0; i < 5; ++i) {
        shots.push_back(std::make_unique<Shot>(i));
    }
    shots.push_back(std::make_unique<BigShot>());
    // Five Shots and one BigShot are deleted here, but only three blocks stay.
    shots.clear();
    EXPECT_EQ(Shot::Storage::Kept(), kBound) << "the derived one went back to the allocator";

    const std::unique_ptr<Shot> big = std::make_unique<BigShot>();
    EXPECT_EQ(Shot::Storage::Kept(), kBound) << "a larger object takes no kept block";
    EXPECT_EQ(big->id, 99);
    // Taking exactly as many Shots as were kept must empty the list.
    for (std::size_t i = 0; i < kBound; ++i) {
        shots.push_back(std::make_unique<Shot>(0));
    }
    EXPECT_EQ(Shot::Storage::Kept(), 0u);
    shots.clear();
}

}  // namespace
