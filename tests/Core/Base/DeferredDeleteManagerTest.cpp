/*
 * Checks that queued objects stay alive until DeleteAll or the manager's end, and then die in the
 * order they were added. Each test object writes its name to a journal from its destructor, so the
 * journal is the record of the order. A destructor may also queue further objects in the manager
 * that is deleting it, and the same call has to pick those up.
 */
#include "Core/Base/DeferredDeleteManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Notes its name in a journal when it dies and may then run a last action.
class Journaled : public base::DeferredDeletable {
public:
    Journaled(std::string name, std::vector<std::string>* journal, std::function<void()> onDelete = {})
        : mName(std::move(name)), mJournal(journal), mOnDelete(std::move(onDelete)) {}
    // The name is noted before the action runs, so an object stands in the journal ahead of those
    // it queues.
    ~Journaled() override {
        mJournal->push_back(mName);
        if (mOnDelete) {
            mOnDelete();
        }
    }

private:
    std::string mName;
    std::vector<std::string>* mJournal;
    std::function<void()> mOnDelete;
};

using Journal = std::vector<std::string>;

TEST(DeferredDeleteManager, DeleteAllDeletesEveryObjectInTheOrderAdded) {
    // The journal is declared before the manager, since destructors run by the manager's end still
    // write to it.
    Journal journal;
    base::DeferredDeleteManager manager;
    for (const char* name : {"a", "b", "c"}) {
        manager.Add(std::make_unique<Journaled>(name, &journal));
    }
    EXPECT_TRUE(journal.empty()) << "nothing dies before the fixed point";
    manager.DeleteAll();
    EXPECT_EQ(journal, (Journal{"a", "b", "c"}));
    EXPECT_TRUE(manager.IsEmpty());
    manager.DeleteAll();
    EXPECT_EQ(journal.size(), 3u) << "each object dies once";
}

TEST(DeferredDeleteManager, ObjectsQueuedWhileItDeletesGoInTheSameCall) {
    Journal journal;
    base::DeferredDeleteManager manager;
    // Traced: the queue starts as parent, sibling. The parent's death adds the child behind the
    // sibling, and the child's death adds the grandchild, so newcomers wait for those already
    // queued.
    manager.Add(std::make_unique<Journaled>("parent", &journal, [&] {
        manager.Add(std::make_unique<Journaled>("child", &journal, [&] {
            manager.Add(std::make_unique<Journaled>("grandchild", &journal));
        }));
    }));
    manager.Add(std::make_unique<Journaled>("sibling", &journal));
    manager.DeleteAll();
    EXPECT_EQ(journal, (Journal{"parent", "sibling", "child", "grandchild"}));
    EXPECT_TRUE(manager.IsEmpty());
}

TEST(DeferredDeleteManager, TheManagersEndDeletesWhatStillWaits) {
    Journal journal;
    {
        base::DeferredDeleteManager manager;
        manager.Add(std::make_unique<Journaled>("a", &journal));
        // A null pointer is accepted and leaves no trace in the journal.
        manager.Add(nullptr);
    }
    EXPECT_EQ(journal, (Journal{"a"}));
}

}  // namespace
