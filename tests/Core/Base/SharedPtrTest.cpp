/*
 * Checks that a shared handle deletes its object once, when the last handle lets go. Each listener
 * raises an outside counter in its destructor, so the tests can watch deletions after the object
 * is gone.
 */
#include "Core/Base/SharedPtr.h"

#include <gtest/gtest.h>

namespace {

struct Listener {
    explicit Listener(int* deaths) : mDeaths(deaths) {}
    virtual ~Listener() { ++*mDeaths; }
    int* mDeaths;
};

struct DerivedListener : Listener {
    using Listener::Listener;
};

TEST(SharedPtr, LastCopyDeletesThroughTheVirtualDestructor) {
    int deaths = 0;
    {
        base::SharedPtr<Listener> first;
        first.ResetTo(new DerivedListener(&deaths));
        base::SharedPtr<Listener> second = first;
        // The second handle still holds the object, so giving up the first must not delete it.
        first.Release();
        EXPECT_FALSE(first);
        EXPECT_EQ(deaths, 0);
        EXPECT_TRUE(second);
    }
    EXPECT_EQ(deaths, 1);
}

TEST(SharedPtr, ResetToReleasesTheOldObjectAndNullHoldsNothing) {
    int deaths = 0;
    base::SharedPtr<Listener> handle(new Listener(&deaths));
    Listener* kept = new Listener(&deaths);
    handle.ResetTo(kept);
    EXPECT_EQ(deaths, 1);
    handle.ResetTo(kept);  // the same object stays alive
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(handle.Get(), kept);
    handle.ResetTo(nullptr);
    EXPECT_EQ(deaths, 2);
    EXPECT_FALSE(handle);
}

}  // namespace
