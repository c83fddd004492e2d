#pragma once

#include "Core/Base/Stream.h"
#include "Core/Base/WideString.h"

#include <memory>

namespace file {

class Container;

// A file that was found: where it lies and how to open it. The container is not owned and outlives it.
class FileInfo {
public:
    FileInfo(base::WString name, base::WString path, Container* container, bool inPack)
        : mName(std::move(name)), mPath(std::move(path)), mContainer(container), mInPack(inPack) {}
    virtual ~FileInfo() = default;

    // The container's stream for mPath; the caller owns it.
    std::unique_ptr<base::Stream> Open() const;

    base::WString mName;  // the last component of the path asked for, without the extension that matched
    base::WString mPath;  // the path inside the container, with the extension that matched
    Container* mContainer;
    bool mInPack;
};

}  // namespace file
