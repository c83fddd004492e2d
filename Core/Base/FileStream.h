#pragma once

#include "Core/Base/Stream.h"
#include "Core/File/FileHandleWin32.h"

namespace base {

// A stream over a file handle. It does not track its end (IsEof stays false): readers go by GetSize.
// Constructed closed; a stream whose open failed has size 0 and transfers nothing.
class FileStream : public Stream {
public:
    u32 GetSize() override { return mHandle.GetSize(); }
    // The count transferred; 0 when the handle call fails.
    u32 Read(void* destination, u32 count) override;
    u32 Write(const void* source, u32 count) override;
    u32 Seek(i32 offset, i32 origin) override { return mHandle.Seek(offset, origin); }

    // The access and disposition values of file::FileHandleWin32::Open.
    QVResultEnum Open(const WString& path, int access, int disposition) {
        return mHandle.Open(path, access, disposition);
    }
    file::FileHandleWin32& GetHandle() { return mHandle; }

private:
    file::FileHandleWin32 mHandle;
};

}  // namespace base
