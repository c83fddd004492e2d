/*
 * Checks the order in which a process-wide registry destroys its singletons. Service<N> gives each
 * number its own singleton type that appends "sN" to a shared list when deleted, so the list shows
 * the order of destruction. Tests create instances through GetInstance, link them by a declared
 * list or an explicit pair, and then call DestroyAll. The fixture empties the registry around each
 * test because it outlives them.
 */
#include "Core/Base/Singletone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gDeleted;

template <int N>
class Service : public base::Singletone<Service<N>> {
public:
    ~Service() override { gDeleted.push_back("s" + std::to_string(N)); }
    std::vector<base::SingletoneBase*> GetDependencies() override { return mDependencies; }
    std::vector<base::SingletoneBase*> mDependencies;
    int mValue = N;
};

class RegistryTest : public testing::Test {
protected:
    void SetUp() override {
        base::SingletoneBase::DestroyAll();
        // Cleared after DestroyAll, since leftover services would add their own entries while
        // being destroyed.
        gDeleted.clear();
    }
    void TearDown() override { base::SingletoneBase::DestroyAll(); }
};

TEST_F(RegistryTest, DependentsGoBeforeTheirDependencies) {
    auto* config = Service<1>::GetInstance();
    auto* files = Service<2>::GetInstance();
    auto* app = Service<3>::GetInstance();
    // The chain runs against the order of creation: s3 needs s2 and s2 needs s1, so creation order
    // alone could not give the expected result.
    app->mDependencies = {files};
    files->mDependencies = {config};
    base::SingletoneBase::DestroyAll();
    EXPECT_EQ(gDeleted, (std::vector<std::string>{"s3", "s2", "s1"}));
}

TEST_F(RegistryTest, ExplicitPairOrdersLikeADeclaredDependency) {
    auto* resources = Service<1>::GetInstance();
    auto* app = Service<2>::GetInstance();
    // The first argument is the dependent and is destroyed first.
    base::SingletoneBase::AddDependency(app, resources);
    base::SingletoneBase::DestroyAll();
    EXPECT_EQ(gDeleted, (std::vector<std::string>{"s2", "s1"}));
}

TEST_F(RegistryTest, UnregisteredDependencyIsIgnoredAndOrderKept) {
    Service<1>::GetInstance();
    auto* second = Service<2>::GetInstance();
    // This address belongs to no object, so the registry may compare it with its entries but must
    // not dereference it.
    static base::SingletoneBase* const kNeverRegistered = reinterpret_cast<base::SingletoneBase*>(0x10);
    second->mDependencies = {kNeverRegistered};
    base::SingletoneBase::DestroyAll();
    EXPECT_EQ(gDeleted, (std::vector<std::string>{"s1", "s2"}));
}

TEST_F(RegistryTest, DependencyCycleStillDestroysEveryone) {
    auto* a = Service<1>::GetInstance();
    auto* b = Service<2>::GetInstance();
    a->mDependencies = {b};
    b->mDependencies = {a};
    base::SingletoneBase::DestroyAll();
    // No order can satisfy a cycle, so only the number of deletions is checked.
    EXPECT_EQ(gDeleted.size(), 2u);
    EXPECT_TRUE(base::SingletoneBase::Registered().empty());
}

TEST_F(RegistryTest, GetterAfterDestructionGivesAFreshInstance) {
    Service<1>::GetInstance()->mValue = 42;
    base::SingletoneBase::DestroyAll();
    EXPECT_FALSE(Service<1>::Exists());
    EXPECT_EQ(Service<1>::GetInstance()->mValue, 1) << "a new object, not the freed one";
}

// A destructor that reaches for another service re-creates it; that one is deleted in turn.
class Reviver : public base::Singletone<Reviver> {
public:
    // Runs in the middle of DestroyAll, so the registry grows while it is being emptied.
    ~Reviver() override { Service<7>::GetInstance(); }
};

TEST_F(RegistryTest, ServiceCreatedDuringDestructionIsDeletedToo) {
    Reviver::GetInstance();
    base::SingletoneBase::DestroyAll();
    EXPECT_EQ(gDeleted, (std::vector<std::string>{"s7"}));
    EXPECT_FALSE(Service<7>::Exists());
}

}  // namespace
