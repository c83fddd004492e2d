/*
 * Names the file manager as the singleton this container depends on.
 */
#include "Core/File/UserDataFileContainer.h"

#include "Core/File/FileManager.h"

namespace file {

std::vector<base::SingletoneBase*> UserDataFileContainer::GetDependencies() {
    return {FileManager::GetInstance()};
}

}  // namespace file
