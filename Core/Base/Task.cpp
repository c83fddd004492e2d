/*
 * Runs a tree of tasks from one Tick per step: a task is initialised on its first tick, its
 * children are ticked, it is updated itself, and it then finishes if nothing holds it open.
 * AddTask only queues a child in mPending, and UpdateChildren moves the queue into mChildren after
 * its walk, so a new child is first ticked one step later. A result other than QV_OK stops the
 * step at once and goes up to the caller.
 */
#include "Core/Base/Task.h"

namespace base {

Task::Task(bool autoDelete, bool autoFinish, bool keepsParentAlive, bool withLock)
    : mAutoFinish(autoFinish),
      mAutoDelete(autoDelete),
      mKeepsParentAlive(keepsParentAlive),
      mLock(withLock ? std::make_unique<app::CriticalSection>() : nullptr) {}

Task::~Task() {
    DeleteChildren();
}

QVResultEnum Task::Init() {
    return QV_OK;
}

QVResultEnum Task::Update(float) {
    return QV_OK;
}

void Task::Finish() {
    mFinished = true;
}

QVResultEnum Task::Tick(float dt) {
    if (mFinished && HasNoChildren()) {
        return QV_OK;
    }
    if (!mInitialized) {
        // Set before Init runs, so an Init that fails is not run again by the next Tick.
        mInitialized = true;
        if (QVResultEnum result = Init(); result != QV_OK) {
            return result;
        }
    }
    if (QVResultEnum result = UpdateChildren(dt); result != QV_OK) {
        return result;
    }
    if (QVResultEnum result = Update(dt); result != QV_OK) {
        return result;
    }
    app::CriticalSectionGuard guard(mLock.get());
    // HasKeepAliveChild looks at mChildren only, so a queued child must hold the task open by
    // itself until it has been moved there.
    if (!mFinishing && mPending.empty() && mAutoFinish && !HasKeepAliveChild()) {
        FinishAll();
    }
    return QV_OK;
}

QVResultEnum Task::UpdateChildren(float dt) {
    for (const Child& child : mChildren) {
        if (QVResultEnum result = child.task->Tick(dt); result != QV_OK) {
            return result;
        }
    }
    {
        app::CriticalSectionGuard guard(mLock.get());
        mChildren.splice(mChildren.end(), mPending);
    }
    for (auto it = mChildren.begin(); it != mChildren.end();) {
        // A copy, because erase destroys the list node while the task pointer and the owned flag
        // are still needed.
        const Child child = *it;
        if (child.task->mFinished && child.task->HasNoChildren()) {
            it = mChildren.erase(it);
            if (child.owned) {
                delete child.task;
            }
        } else {
            ++it;
        }
    }
    return QV_OK;
}

bool Task::AddTask(Task* child) {
    app::CriticalSectionGuard guard(mLock.get());
    mPending.push_back({child, child->mAutoDelete});
    return true;
}

void Task::FinishAll() {
    for (const Child& child : mChildren) {
        child.task->FinishAll();
    }
    mFinishing = true;
    Finish();
}

void Task::DeleteChildren() {
    // Pending children are children too: they would otherwise leak with their parent.
    std::list<Child> doomed;
    // Both lists are emptied before the first delete, so a child's destructor finds none of the
    // doomed children in them.
    doomed.splice(doomed.end(), mChildren);
    doomed.splice(doomed.end(), mPending);
    for (const Child& child : doomed) {
        if (child.owned) {
            delete child.task;
        }
    }
}

bool Task::HasKeepAliveChild() const {
    for (const Child& child : mChildren) {
        if (child.task->mKeepsParentAlive) {
            return true;
        }
    }
    return false;
}

}  // namespace base
