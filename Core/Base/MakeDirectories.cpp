/*
 * Creates a folder chain by recursing up to the nearest existing folder, then creating the rest on
 * the way back down.
 */
#include "Core/Base/MakeDirectories.h"

#include "Core/Base/Path.h"
#include "Core/File/FileManager.h"

namespace base {

QVResultEnum MakeDirectoriesRecursive(const WString& path) {
    if (file::FileManager::GetInstance()->IsDirectory(path)) {
        return QV_OK;
    }
    const WString parent = StripTrailingSeparators(GetDirectory(path));
    // An empty parent ends the recursion: "a" has no directory part, and that of "/a" strips to
    // nothing.
    if (!parent.empty()) {
        if (const QVResultEnum result = MakeDirectoriesRecursive(parent); result != QV_OK) {
            return result;
        }
    }
    return file::CreateDirectory(path);
}

QVResultEnum MakeDirectories(const WString& path) {
    return MakeDirectoriesRecursive(StripTrailingSeparators(NormalizeDirectory(path)));
}

}  // namespace base
