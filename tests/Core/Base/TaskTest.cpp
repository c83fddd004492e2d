/*
 * Checks the life cycle of a task tree that is driven by calling Tick on its root. A pass ticks
 * the joined children first, then the task itself, then takes in newly added children, so a new
 * child first runs one pass later. Tasks that write Init, Update and Finish to a shared journal
 * make this order visible. The last test counts destructor calls instead, to show which children a
 * parent deletes and which it only lets go.
 */
#include "Core/Base/Task.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records every Init, Update and Finish into a shared journal.
class JournalTask : public base::Task {
public:
    JournalTask(std::string name, std::vector<std::string>* journal, bool autoFinish = false,
                bool keepsParentAlive = false, bool autoDelete = false)
        : base::Task(autoDelete, autoFinish, keepsParentAlive, /*withLock=*/true),
          mName(std::move(name)),
          mJournal(journal) {}

    QVResultEnum Init() override {
        mJournal->push_back(mName + ".init");
        return mInitResult;
    }
    QVResultEnum Update(float) override {
        mJournal->push_back(mName + ".update");
        if (mOnUpdate) {
            mOnUpdate();
        }
        return QV_OK;
    }
    void Finish() override {
        mJournal->push_back(mName + ".finish");
        // The base call is what marks the task finished; without it the journal entry would appear
        // but the task would go on running.
        base::Task::Finish();
    }

    std::string mName;
    std::vector<std::string>* mJournal;
    QVResultEnum mInitResult = QV_OK;
    // Lets a test change the tree from inside a running pass.
    std::function<void()> mOnUpdate;
};

TEST(Task, AutoFinishWithoutChildrenFinishesOnFirstTickAfterInitAndUpdate) {
    std::vector<std::string> journal;
    JournalTask task("t", &journal, /*autoFinish=*/true);
    EXPECT_EQ(task.Tick(0.016f), QV_OK);
    EXPECT_EQ(journal, (std::vector<std::string>{"t.init", "t.update", "t.finish"}));
    EXPECT_TRUE(task.IsFinished());
    journal.clear();
    // A finished task without children does nothing on further ticks.
    task.Tick(0.016f);
    EXPECT_TRUE(journal.empty());
}

TEST(Task, KeepAliveChildHoldsAutoFinishingParentUntilDropped) {
    std::vector<std::string> journal;
    JournalTask parent("p", &journal, /*autoFinish=*/true);
    JournalTask child("c", &journal, /*autoFinish=*/false, /*keepsParentAlive=*/true);
    parent.AddTask(&child);
    parent.Tick(0.f);  // child joins only after this pass's walk
    // The child is now joined and holds the parent open, although the parent would finish by
    // itself.
    parent.Tick(0.f);
    EXPECT_FALSE(parent.IsFinished());
    child.FinishAll();
    parent.Tick(0.f);  // the finished child is dropped at the end of the children's walk
    EXPECT_TRUE(parent.HasNoChildren());
    EXPECT_TRUE(parent.IsFinished());
}

TEST(Task, ChildAddedDuringWalkIsNotTickedInThatPass) {
    std::vector<std::string> journal;
    JournalTask parent("p", &journal);
    JournalTask first("a", &journal);
    JournalTask late("b", &journal);
    parent.AddTask(&first);
    // The first pass joins the child and the second initializes it, so the pass under test records
    // updates only.
    parent.Tick(0.f);
    parent.Tick(0.f);
    first.mOnUpdate = [&] { parent.AddTask(&late); };
    journal.clear();
    parent.Tick(0.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.update", "p.update"}));
    first.mOnUpdate = nullptr;
    journal.clear();
    parent.Tick(0.f);
    // The late child now gets Init and Update in one pass, after its older sibling and before the
    // parent.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.update", "b.init", "b.update", "p.update"}));
}

TEST(Task, FinishedChildWithChildrenStaysUntilItsLastChildIsDropped) {
    std::vector<std::string> journal;
    JournalTask root("r", &journal);
    JournalTask middle("m", &journal);
    JournalTask leaf("l", &journal);
    root.AddTask(&middle);
    middle.AddTask(&leaf);
    // Each level joins one pass after the level above: pass one joins the middle task, pass two
    // joins the leaf, and pass three initializes the leaf.
    for (int pass = 0; pass < 3; ++pass) {
        root.Tick(0.f);
    }
    // Finishes this task alone; unlike FinishAll it leaves the leaf running.
    middle.Finish();
    root.Tick(0.f);
    EXPECT_FALSE(root.HasNoChildren());
    journal.clear();
    root.Tick(0.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"l.update", "m.update", "r.update"}))
        << "a finished task with children is still ticked for their sake";
    leaf.Finish();
    // A finished task is dropped by its direct parent, so the removal climbs one level per pass.
    root.Tick(0.f);  // middle drops leaf
    root.Tick(0.f);  // root drops middle
    EXPECT_TRUE(root.HasNoChildren());
}

TEST(Task, FinishAllRunsBottomUp) {
    std::vector<std::string> journal;
    JournalTask root("r", &journal);
    JournalTask child("c", &journal);
    JournalTask grandchild("g", &journal);
    root.AddTask(&child);
    child.AddTask(&grandchild);
    root.Tick(0.f);
    root.Tick(0.f);
    journal.clear();
    // Children finish before the task that holds them, so a parent's Finish runs when those below
    // it are done.
    root.FinishAll();
    EXPECT_EQ(journal, (std::vector<std::string>{"g.finish", "c.finish", "r.finish"}));
    EXPECT_TRUE(root.IsFinishing());
}

TEST(Task, FailedInitIsReturnedAndNotRetried) {
    std::vector<std::string> journal;
    JournalTask task("t", &journal);
    task.mInitResult = QV_FAIL;
    EXPECT_EQ(task.Tick(0.f), QV_FAIL);
    // The failure is reported once; the next tick skips Init and goes straight to Update.
    EXPECT_EQ(task.Tick(0.f), QV_OK);
    EXPECT_EQ(journal, (std::vector<std::string>{"t.init", "t.update"}));
}

TEST(Task, AutoDeleteChildIsDeletedWhenDropped) {
    std::vector<std::string> journal;
    JournalTask parent("p", &journal);
    // Must come from new, as the parent deletes it when dropping it; the pointer is not to be used
    // after that.
    auto* child = new JournalTask("c", &journal, /*autoFinish=*/true, false, /*autoDelete=*/true);
    parent.AddTask(child);
    parent.Tick(0.f);
    parent.Tick(0.f);  // the child finishes itself, then is dropped and deleted (ASan checks the delete)
    EXPECT_TRUE(parent.HasNoChildren());
}

// Counts its own destruction, so a test can tell which children a parent deleted.
class CountedTask : public base::Task {
public:
    CountedTask(bool autoDelete, int* deleted) : base::Task(autoDelete, false, false, false), mDeleted(deleted) {}
    ~CountedTask() override { ++*mDeleted; }
    int* mDeleted;
};

// Whichever way a parent goes, it deletes its auto-delete children (joined or pending, with their own
// auto-delete children) and lets go of the others.
TEST(Task, AParentDeletesItsAutoDeleteChildrenAndNoOthers) {
    for (const bool byDeleteChildren : {true, false}) {
        SCOPED_TRACE(byDeleteChildren ? "DeleteChildren" : "destructor");
        int ownedDeleted = 0;
        int autoDeleted = 0;
        // On the stack and without auto-delete, so a parent deleting it would be an error; it
        // shares a counter with the parent to reveal that.
        CountedTask owned(/*autoDelete=*/false, &ownedDeleted);
        auto parent = std::make_unique<CountedTask>(false, &ownedDeleted);
        auto* joined = new CountedTask(/*autoDelete=*/true, &autoDeleted);
        joined->AddTask(new CountedTask(true, &autoDeleted));
        parent->AddTask(joined);
        parent->AddTask(&owned);
        // Joins both children, so that the one added next is the only one still waiting.
        parent->Tick(0.f);
        parent->AddTask(new CountedTask(true, &autoDeleted));  // still pending
        if (byDeleteChildren) {
            parent->DeleteChildren();
            EXPECT_TRUE(parent->HasNoChildren());
            // The three are the joined child, its own child and the pending one.
            EXPECT_EQ(autoDeleted, 3);
        }
        parent.reset();
        // Still 3 after the destructor: children already deleted must not be deleted again.
        EXPECT_EQ(autoDeleted, 3);
        EXPECT_EQ(ownedDeleted, 1) << "only the parent itself; the owned child lives on";
    }
}

}  // namespace
