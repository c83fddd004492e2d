#pragma once

#include "Core/App/CriticalSection.h"
#include "Core/Base/Result.h"

#include <list>
#include <memory>

namespace base {

// A node of the update tree. A parent owns its auto-delete children and no others: it deletes an auto-delete
// child when the child is dropped, in DeleteChildren and in its own destructor; any other child belongs to
// whoever made it, may already be gone when the parent goes, and is only let go.
class Task {
public:
    Task(bool autoDelete, bool autoFinish, bool keepsParentAlive, bool withLock);
    virtual ~Task();
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    virtual QVResultEnum Init();
    virtual QVResultEnum Update(float dt);
    virtual void Finish();

    // One step of this task and its subtree: children first, then the task itself.
    QVResultEnum Tick(float dt);
    QVResultEnum UpdateChildren(float dt);
    // The child joins the children at the next UpdateChildren, so adding is safe from inside any update.
    bool AddTask(Task* child);
    // Finishes the subtree bottom-up: every child's subtree, then this task.
    void FinishAll();
    // Lets go of every child, current and pending, deleting the auto-delete ones.
    void DeleteChildren();

    bool HasNoChildren() const { return mChildren.empty(); }
    bool HasKeepAliveChild() const;
    bool IsFinished() const { return mFinished; }
    bool IsFinishing() const { return mFinishing; }
    bool IsAutoDelete() const { return mAutoDelete; }

protected:
    // A child with whether this task owns it, noted when it is added: an unowned child is never read once
    // its owner may have deleted it.
    struct Child {
        Task* task;
        bool owned;
    };

    bool mFinishing = false;
    bool mFinished = false;
    std::list<Child> mChildren;
    std::list<Child> mPending;
    bool mAutoFinish;
    bool mAutoDelete;
    bool mKeepsParentAlive;
    bool mInitialized = false;
    std::unique_ptr<app::CriticalSection> mLock;
};

}  // namespace base
