/*
 * Adapts the platform's native file to the engine's integer codes, QV results and 32-bit sizes.
 * The helpers translate disposition and seek origin into the platform's enums and cap 64-bit
 * values, and the methods turn an empty or false answer into QV_FAIL, or into a position or size
 * of 0.
 */
#include "Core/File/FileHandleWin32.h"

#include "Core/Base/Encoding.h"

#include <algorithm>

namespace file {

namespace {

base::u32 Clamp32(std::uint64_t value) {
    // The minimum is taken in 64 bits before the cast, so 0x100000000 becomes 0xFFFFFFFF and does
    // not wrap to 0.
    return static_cast<base::u32>(std::min<std::uint64_t>(value, UINT32_MAX));
}

desktop::FileCreation Creation(int disposition) {
    switch (disposition) {
        case FILE_CREATE_NEW:
            return desktop::FileCreation::CreateNew;
        case FILE_OPEN_EXISTING:
            return desktop::FileCreation::OpenExisting;
        default:
            return desktop::FileCreation::CreateAlways;
    }
}

desktop::SeekOrigin Origin(base::i32 origin) {
    switch (origin) {
        case base::SEEK_FROM_START:
            return desktop::SeekOrigin::Begin;
        case base::SEEK_FROM_CURRENT:
            return desktop::SeekOrigin::Current;
        // Any origin other than start or current counts as the end.
        default:
            return desktop::SeekOrigin::End;
    }
}

}  // namespace

QVResultEnum FileHandleWin32::Open(const base::WString& path, int access, int disposition) {
    mPath = path;
    desktop::FileAccess rights;
    switch (access) {
        case FILE_ACCESS_READ:
            rights = desktop::FileAccess::Read;
            break;
        case FILE_ACCESS_WRITE:
            rights = desktop::FileAccess::Write;
            break;
        case FILE_ACCESS_READ_WRITE:
            rights = desktop::FileAccess::ReadWrite;
            break;
        default:
            return QV_FAIL;
    }
    return mFile.Open(base::ToNarrowString(path), rights, Creation(disposition)) ? QV_OK : QV_FAIL;
}

QVResultEnum FileHandleWin32::Close() {
    if (!mFile.IsOpen()) {
        return QV_FAIL;
    }
    // The path goes before the system's answer is known, so it is empty even when closing fails. A
    // handle that was not open returned earlier and keeps its path.
    mPath.clear();
    return mFile.Close() ? QV_OK : QV_FAIL;
}

QVResultEnum FileHandleWin32::Read(void* destination, base::u32 count, base::u32* outCount) {
    const auto got = mFile.Read(destination, count);
    // Only a missing result is a failure: a count below the one asked for, even 0, returns QV_OK,
    // so callers that need all the bytes must check outCount. On failure outCount is not written.
    if (!got) {
        return QV_FAIL;
    }
    if (outCount != nullptr) {
        *outCount = static_cast<base::u32>(*got);
    }
    return QV_OK;
}

QVResultEnum FileHandleWin32::Write(const void* source, base::u32 count, base::u32* outCount) {
    const auto put = mFile.Write(source, count);
    if (!put) {
        return QV_FAIL;
    }
    if (outCount != nullptr) {
        *outCount = static_cast<base::u32>(*put);
    }
    return QV_OK;
}

base::u32 FileHandleWin32::Seek(base::i32 offset, base::i32 origin) {
    if (const auto position = mFile.Seek(offset, Origin(origin))) {
        return Clamp32(*position);
    }
    // After a refused move, a move by 0 from the current position reports where the file stands,
    // or 0 if that fails too.
    return Clamp32(mFile.Seek(0, desktop::SeekOrigin::Current).value_or(0));
}

base::u32 FileHandleWin32::GetSize() const {
    return Clamp32(mFile.Size().value_or(0));
}

QVResultEnum FileHandleWin32::Flush() {
    return mFile.Sync() ? QV_OK : QV_FAIL;
}

}  // namespace file
