#include "Core/Base/SingletoneBase.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace base {

namespace {

struct Registry {
    std::vector<SingletoneBase*> singletons;
    std::vector<std::pair<SingletoneBase*, SingletoneBase*>> dependencies;  // dependent, dependency
};

Registry* gRegistry = nullptr;

void DestroyAllAtExit() {
    SingletoneBase::DestroyAll();
}

Registry& GetRegistry() {
    if (gRegistry == nullptr) {
        static bool exitHandlerRegistered = false;
        if (!exitHandlerRegistered) {
            exitHandlerRegistered = true;
            std::atexit(DestroyAllAtExit);
        }
        gRegistry = new Registry;
    }
    return *gRegistry;
}

bool Contains(const std::vector<SingletoneBase*>& list, SingletoneBase* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// True when a singleton still waiting in `remaining` depends on `candidate`.
bool IsNeededByRemaining(const Registry& registry, const std::vector<SingletoneBase*>& remaining,
                         SingletoneBase* candidate) {
    for (SingletoneBase* other : remaining) {
        if (other == candidate) {
            continue;
        }
        if (Contains(other->GetDependencies(), candidate)) {
            return true;
        }
    }
    for (const auto& [dependent, dependency] : registry.dependencies) {
        if (dependency == candidate && dependent != candidate && Contains(remaining, dependent)) {
            return true;
        }
    }
    return false;
}

}  // namespace

SingletoneBase::SingletoneBase() {
    GetRegistry().singletons.push_back(this);
}

SingletoneBase::~SingletoneBase() {
    // A singleton deleted outside DestroyAll must not stay listed.
    if (gRegistry != nullptr) {
        auto& list = gRegistry->singletons;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        auto& pairs = gRegistry->dependencies;
        pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                                   [this](const auto& pair) { return pair.first == this || pair.second == this; }),
                    pairs.end());
    }
}

std::vector<SingletoneBase*> SingletoneBase::GetDependencies() {
    return {};
}

void SingletoneBase::AddDependency(SingletoneBase* dependent, SingletoneBase* dependency) {
    GetRegistry().dependencies.emplace_back(dependent, dependency);
}

void SingletoneBase::SortForDestruction() {
    if (gRegistry == nullptr) {
        return;
    }
    // A stable topological order: repeatedly take the earliest singleton that nothing remaining depends on.
    // A dependency cycle leaves no such singleton; then the earliest one goes, so the sort always ends.
    std::vector<SingletoneBase*> remaining = gRegistry->singletons;
    std::vector<SingletoneBase*> ordered;
    ordered.reserve(remaining.size());
    while (!remaining.empty()) {
        auto next = std::find_if(remaining.begin(), remaining.end(), [&remaining](SingletoneBase* candidate) {
            return !IsNeededByRemaining(*gRegistry, remaining, candidate);
        });
        if (next == remaining.end()) {
            next = remaining.begin();
        }
        ordered.push_back(*next);
        remaining.erase(next);
    }
    // A GetDependencies that created a service meanwhile left it at the end of the registry; keep it.
    for (SingletoneBase* late : gRegistry->singletons) {
        if (!Contains(ordered, late)) {
            ordered.push_back(late);
        }
    }
    std::stable_partition(ordered.begin(), ordered.end(),
                          [](SingletoneBase* singleton) { return !singleton->IsDestroyedLast(); });
    gRegistry->singletons = std::move(ordered);
}

void SingletoneBase::DestroyAll() {
    if (gRegistry == nullptr) {
        return;
    }
    SortForDestruction();
    // Each destructor removes its own entry; one created meanwhile by a destructor is appended and goes in turn.
    while (gRegistry != nullptr && !gRegistry->singletons.empty()) {
        SingletoneBase* first = gRegistry->singletons.front();
        delete first;
    }
    delete gRegistry;
    gRegistry = nullptr;
}

std::vector<SingletoneBase*> SingletoneBase::Registered() {
    return gRegistry != nullptr ? gRegistry->singletons : std::vector<SingletoneBase*>{};
}

}  // namespace base
