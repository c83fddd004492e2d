#pragma once

#include "Core/Base/Singletone.h"
#include "Core/File/UserDataFileContainerWin32.h"

namespace file {

// The process-wide user-data folder, created with an empty root on first use; the start-up code sets the
// root. Tests build their own over a temporary folder.
class UserDataFileContainer : public base::Singletone<UserDataFileContainer>, public UserDataFileContainerWin32 {
public:
    // The file test, not the singleton's instance test.
    using UserDataFileContainerWin32::Exists;

    // It forwards to the file manager and reads its mount table.
    std::vector<base::SingletoneBase*> GetDependencies() override;
};

}  // namespace file
