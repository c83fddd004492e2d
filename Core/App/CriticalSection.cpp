/*
 * Keeps one static lock and hands the same object to every caller.
 */
#include "Core/App/CriticalSection.h"

namespace app {

namespace {
CriticalSection gWindowCreationLock;
}

CriticalSection& WindowCreationLock() {
    return gWindowCreationLock;
}

}  // namespace app
