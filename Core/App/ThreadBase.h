#pragma once

#include "Core/Base/Task.h"

namespace app {

// The thread branch of the task tree: a task with a loop of its own.
class ThreadBase : public base::Task {
public:
    using base::Task::Task;
};

}  // namespace app
