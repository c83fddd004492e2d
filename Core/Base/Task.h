#pragma once

#include "Core/App/CriticalSection.h"
#include "Core/Base/Result.h"

#include <list>
#include <memory>

namespace base {

// A node of the update tree. Children are not owned: a parent deletes a dropped child only when it is
// auto-delete; otherwise the child's owner does.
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
    void DeleteChildren();

    bool HasNoChildren() const { return mChildren.empty(); }
    bool HasKeepAliveChild() const;
    bool IsFinished() const { return mFinished; }
    bool IsFinishing() const { return mFinishing; }
    bool IsAutoDelete() const { return mAutoDelete; }

protected:
    bool mFinishing = false;
    bool mFinished = false;
    std::list<Task*> mChildren;
    std::list<Task*> mPending;
    bool mAutoFinish;
    bool mAutoDelete;
    bool mKeepsParentAlive;
    bool mInitialized = false;
    std::unique_ptr<app::CriticalSection> mLock;
};

}  // namespace base
