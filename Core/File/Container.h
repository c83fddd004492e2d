#pragma once

#include "Core/Base/Stream.h"
#include "Core/Base/WideString.h"

#include <memory>
#include <span>
#include <string_view>

namespace file {

class FileInfo;

// The endings tried in order after a path ("" tries the path itself), e.g. {u"", u".ogg", u".wav"}.
using Extensions = std::span<const std::u16string_view>;

// Something that holds files by path: the disk, a pack archive, the user-data folder, a layered document.
class Container {
public:
    virtual ~Container() = default;

    // The file at the path with the first extension that exists (its position goes to outIndex), or null.
    virtual std::unique_ptr<FileInfo> Open(const base::WString& path, Extensions extensions = {},
                                           int* outIndex = nullptr) = 0;
    // The file's bytes for reading, or null.
    virtual std::unique_ptr<base::Stream> OpenStream(const base::WString& path) = 0;
    // The container's root as a path prefix.
    virtual base::WString GetPath() const = 0;
};

}  // namespace file
