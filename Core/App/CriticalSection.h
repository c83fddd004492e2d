#pragma once

#include "Core/App/Win32/CriticalSectionWin32.h"

namespace app {

class CriticalSection : public CriticalSectionWin32 {};

// Holds a critical section for the lifetime of the guard.
class CriticalSectionGuard {
public:
    explicit CriticalSectionGuard(CriticalSection* section) : mSection(section) {
        if (mSection != nullptr) {
            mSection->Enter();
        }
    }
    ~CriticalSectionGuard() {
        if (mSection != nullptr) {
            mSection->Leave();
        }
    }
    CriticalSectionGuard(const CriticalSectionGuard&) = delete;
    CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

private:
    CriticalSection* mSection;
};

// The process-wide lock held while a window is created.
CriticalSection& WindowCreationLock();

}  // namespace app
