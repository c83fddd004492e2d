#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/Stream.h"
#include "Core/Base/WideString.h"
#include "Platform/Desktop/NativeFile.h"

namespace file {

// Access rights of FileHandleWin32::Open.
enum : int {
    FILE_ACCESS_READ = 0,
    FILE_ACCESS_WRITE = 1,
    FILE_ACCESS_READ_WRITE = 2,
};

// What FileHandleWin32::Open does about an existing or missing file; an unknown value means the first.
enum : int {
    FILE_CREATE_ALWAYS = 0,  // create, or truncate an existing file
    FILE_CREATE_NEW = 1,     // create; fails when the file exists
    FILE_OPEN_EXISTING = 2,  // fails when the file is missing
};

// A raw operating-system file handle. Sizes and positions are 32-bit: larger files are not supported.
class FileHandleWin32 {
public:
    FileHandleWin32() = default;
    virtual ~FileHandleWin32() = default;  // the native file closes itself
    FileHandleWin32(const FileHandleWin32&) = delete;
    FileHandleWin32& operator=(const FileHandleWin32&) = delete;

    // Keeps the path even when the open fails; an unknown access value fails.
    QVResultEnum Open(const base::WString& path, int access, int disposition);
    // QV_FAIL when the handle was not open or the system reports an error.
    QVResultEnum Close();
    bool IsOpen() const { return mFile.IsOpen(); }

    QVResultEnum Read(void* destination, base::u32 count, base::u32* outCount = nullptr);
    QVResultEnum Write(const void* source, base::u32 count, base::u32* outCount = nullptr);
    // The new position; when the system refuses the move (e.g. before the start) the position stays and is
    // returned.
    base::u32 Seek(base::i32 offset, base::i32 origin);
    // 0 while closed; a size beyond 32 bits is reported as 0xFFFFFFFF.
    base::u32 GetSize() const;
    // Waits until everything written is on the storage device.
    QVResultEnum Flush();

    const base::WString& GetPath() const { return mPath; }

private:
    desktop::NativeFile mFile;
    base::WString mPath;
};

}  // namespace file
