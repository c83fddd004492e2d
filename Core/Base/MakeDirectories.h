#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/WideString.h"

namespace base {

// Creates the folder and every missing parent, parents first; QV_OK at once when the file manager already
// sees a folder there.
QVResultEnum MakeDirectoriesRecursive(const WString& path);
// The same for a path in any form ("\" separators, trailing separators).
QVResultEnum MakeDirectories(const WString& path);

}  // namespace base
