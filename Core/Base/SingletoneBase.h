#pragma once

#include "Core/Base/NoCopy.h"

#include <vector>

namespace base {

// Every process-wide service registers here on construction; DestroyAll deletes them all, each before the
// services it depends on.
class SingletoneBase : public NoCopy {
public:
    SingletoneBase();
    virtual ~SingletoneBase();

    virtual std::vector<SingletoneBase*> GetDependencies();
    // Services every other one may use while it is deleted (the log) go after all the others.
    virtual bool IsDestroyedLast() const { return false; }

    static void AddDependency(SingletoneBase* dependent, SingletoneBase* dependency);
    // Orders the registry so that every dependency stands after all its dependents.
    static void SortForDestruction();
    // Deletes every registered singleton; runs at the end of main and again, harmlessly, at process exit.
    static void DestroyAll();

    // The registered singletons in their current order (for tests and diagnostics).
    static std::vector<SingletoneBase*> Registered();
};

}  // namespace base
