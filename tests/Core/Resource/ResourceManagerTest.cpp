/*
 * Follows named resources through their life: created by Get, loaded on request, shared through
 * counted handles, and unloaded and deleted when the last handle goes. Probe resources write what
 * happens to them into one global journal and take from it the results they should return, so a
 * test can make init, load or unload fail at a chosen moment. The fixture resets the journal and
 * the captured log before each test. Tests then act through ResourcePtr handles and check the use
 * count, the journal and the warnings.
 */
#include "Core/Resource/ResourceManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// What every probe resource did; reset by each test's fixture.
struct Journal {
    int constructed = 0;
    int destroyed = 0;
    int loads = 0;
    int unloads = 0;
    QVResultEnum initResult = QV_OK;
    QVResultEnum loadResult = QV_OK;
    QVResultEnum unloadResult = QV_OK;
};
// Global because the manager constructs the probes itself, leaving a test no object to configure
// beforehand.
Journal gJournal;

class ProbeResource : public resource::Resource {
public:
    ProbeResource() { ++gJournal.constructed; }
    ~ProbeResource() override { ++gJournal.destroyed; }

protected:
    QVResultEnum DoInit() override { return gJournal.initResult; }
    QVResultEnum DoLoad() override {
        // Counted before the result is returned, so failed attempts count as well.
        ++gJournal.loads;
        return gJournal.loadResult;
    }
    QVResultEnum DoUnLoad() override {
        ++gJournal.unloads;
        return gJournal.unloadResult;
    }
};

// A second type, to show that each type has a map of its own.
class OtherProbeResource : public ProbeResource {};

class ResourceManagerTest : public testing::Test {
protected:
    void SetUp() override {
        gJournal = Journal{};
        test::CaptureMainLog().Clear();
    }

    // A reference to the captured log, so it shows messages written after the fixture was built.
    const std::vector<std::string>& mHtml = test::CaptureMainLog().html;
    // A manager per test, so that no entry carries over. As a member it outlives the handles local
    // to the test body.
    resource::ResourceManager mManager;
};

TEST_F(ResourceManagerTest, SharedByNameUntilTheLastHandleGoes) {
    resource::ResourcePtr first = mManager.Get<ProbeResource>(u"td/data/sound/a.ogg");
    resource::ResourcePtr second = mManager.Get<ProbeResource>(u"td/data/sound/a.ogg");
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(second.GetUseCount(), 2);
    EXPECT_EQ(gJournal.loads, 0) << "Get never loads";
    // Loaded so that releasing the last handle has something to unload.
    ASSERT_EQ(first->Load(), QV_OK);

    EXPECT_EQ(first.Release(), QV_OK);
    EXPECT_FALSE(first);
    EXPECT_EQ(second.GetUseCount(), 1);
    EXPECT_EQ(gJournal.destroyed, 0);

    EXPECT_EQ(second.Release(), QV_OK);
    EXPECT_EQ(gJournal.unloads, 1);
    EXPECT_EQ(gJournal.destroyed, 1);

    resource::ResourcePtr third = mManager.Get<ProbeResource>(u"td/data/sound/a.ogg");
    EXPECT_EQ(gJournal.constructed, 2) << "the entry was erased, so a new object is made";
    EXPECT_FALSE(third->IsLoaded());
}

TEST_F(ResourceManagerTest, NamesAreExactAndTypesHaveSeparateMaps) {
    resource::ResourcePtr lower = mManager.Get<ProbeResource>(u"a.png");
    resource::ResourcePtr upper = mManager.Get<ProbeResource>(u"A.png");
    resource::ResourcePtr other = mManager.Get<OtherProbeResource>(u"a.png");
    EXPECT_NE(lower.Get(), upper.Get());
    EXPECT_NE(lower.Get(), other.Get());
    EXPECT_EQ(lower->GetName(), u"a.png");
    // One object for each pair of type and name. The second type counts too because its base
    // constructor runs.
    EXPECT_EQ(gJournal.constructed, 3);
}

TEST_F(ResourceManagerTest, RepeatedLoadAndUnLoadWarnInTheBlockStyleAndSucceed) {
    resource::ResourcePtr font = mManager.Get<ProbeResource>(u"td/data/fonts/main_42_3");
    EXPECT_EQ(font->Load(), QV_OK);
    EXPECT_EQ(font->Load(), QV_OK);
    EXPECT_EQ(gJournal.loads, 1);
    EXPECT_EQ(font->UnLoad(), QV_OK);
    EXPECT_EQ(font->UnLoad(), QV_OK);
    EXPECT_EQ(gJournal.unloads, 1);
    // The whole log is compared: one warning for each repeated call and none for the first ones.
    EXPECT_EQ(mHtml,
              (std::vector<std::string>{
                  "<div class=\"block\">Trying to Load already loaded resource 'td/data/fonts/main_42_3'.\n</div>",
                  "<div class=\"block\">Trying to UnLoad already unloaded resource "
                  "'td/data/fonts/main_42_3'.\n</div>",
              }));
}

TEST_F(ResourceManagerTest, FailedLoadIsReturnedAndLeavesTheResourceUnloaded) {
    resource::ResourcePtr shader = mManager.Get<ProbeResource>(u"td/Shaders/MobShader/DX/");
    gJournal.loadResult = QV_FAIL;
    EXPECT_EQ(shader->Load(), QV_FAIL);
    EXPECT_FALSE(shader->IsLoaded());
    gJournal.loadResult = QV_OK;
    EXPECT_EQ(shader->Load(), QV_OK) << "a later load tries again";
    EXPECT_TRUE(mHtml.empty());
}

TEST_F(ResourceManagerTest, FailedUnloadOnReleaseKeepsTheEntry) {
    resource::ResourcePtr handle = mManager.Get<ProbeResource>(u"x");
    // Stays usable after Release empties the handle, but only because the failed unload keeps the
    // object alive.
    ProbeResource* object = handle.As<ProbeResource>();
    handle->Load();
    gJournal.unloadResult = QV_FAIL;
    EXPECT_EQ(handle.Release(), QV_FAIL);
    EXPECT_EQ(gJournal.destroyed, 0);
    EXPECT_TRUE(object->IsLoaded());

    resource::ResourcePtr again = mManager.Get<ProbeResource>(u"x");
    EXPECT_EQ(again.Get(), object);
    // The count had dropped to 0 while the entry stayed, so the new handle makes it 1.
    EXPECT_EQ(again.GetUseCount(), 1);
    gJournal.unloadResult = QV_OK;
    EXPECT_EQ(again.Release(), QV_OK);
    EXPECT_EQ(gJournal.destroyed, 1);
}

TEST_F(ResourceManagerTest, FailedInitGivesAnEmptyHandleAndStoresNothing) {
    gJournal.initResult = QV_FAIL;
    EXPECT_FALSE(mManager.Get<ProbeResource>(u"broken"));
    // The object was made and deleted within Get; the next Get has to construct another.
    EXPECT_EQ(gJournal.destroyed, 1);
    gJournal.initResult = QV_OK;
    EXPECT_TRUE(mManager.Get<ProbeResource>(u"broken"));
    EXPECT_EQ(gJournal.constructed, 2);
}

TEST_F(ResourceManagerTest, HandlesCountByValue) {
    resource::ResourcePtr original = mManager.Get<ProbeResource>(u"y");
    {
        resource::ResourcePtr copy = original;
        EXPECT_EQ(original.GetUseCount(), 2);
        // A move transfers the share without changing the count; copy no longer holds one.
        resource::ResourcePtr moved = std::move(copy);
        EXPECT_FALSE(copy);
        EXPECT_EQ(original.GetUseCount(), 2);
    }
    EXPECT_EQ(original.GetUseCount(), 1);

    resource::ResourcePtr other = mManager.Get<ProbeResource>(u"z");
    other = original;  // the only handle of "z" goes
    EXPECT_EQ(gJournal.destroyed, 1);
    EXPECT_EQ(original.GetUseCount(), 2);
    // Two shares of "y" are left; it is deleted with the second of them, which brings the total to
    // 2.
    original = resource::ResourcePtr();
    other = resource::ResourcePtr();
    EXPECT_EQ(gJournal.destroyed, 2);
}

TEST_F(ResourceManagerTest, UncountedHandleNeverReleasesItsObject) {
    // Lives on the stack, so a handle that deleted it would cause undefined behaviour. Uncounted
    // handles report 0 shares and leave it alone.
    ProbeResource builtIn;
    {
        resource::ResourcePtr handle = resource::ResourcePtr::Uncounted(&builtIn);
        resource::ResourcePtr copy = handle;
        EXPECT_EQ(copy.Get(), &builtIn);
        EXPECT_EQ(copy.GetUseCount(), 0);
        EXPECT_EQ(handle.Release(), QV_OK);
        EXPECT_FALSE(handle);
    }
    EXPECT_EQ(gJournal.destroyed, 0);
}

TEST_F(ResourceManagerTest, HandleOutlivingItsManagerStillUnloadsAndDeletes) {
    resource::ResourcePtr survivor;
    {
        resource::ResourceManager shortLived;
        survivor = shortLived.Get<ProbeResource>(u"late");
        survivor->Load();
    }
    // The manager is gone, but an object that still has a handle stays.
    EXPECT_EQ(gJournal.destroyed, 0);
    EXPECT_EQ(survivor.Release(), QV_OK);
    EXPECT_EQ(gJournal.unloads, 1);
    EXPECT_EQ(gJournal.destroyed, 1);
}

// Uses no fixture, since it touches no probe.
TEST(ResourceManagerInstance, ProcessWideInstanceIsNotATestsOwnManager) {
    resource::ResourceManager own;
    EXPECT_NE(resource::ResourceManager::GetInstance(), &own);
    EXPECT_EQ(resource::ResourceManager::GetInstance(), resource::ResourceManager::GetInstance());
}

}  // namespace
