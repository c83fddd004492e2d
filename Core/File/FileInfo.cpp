/*
 * Opens a found file by asking its container for mPath.
 */
#include "Core/File/FileInfo.h"

#include "Core/File/Container.h"

namespace file {

std::unique_ptr<base::Stream> FileInfo::Open() const {
    return mContainer->OpenStream(mPath);
}

}  // namespace file
