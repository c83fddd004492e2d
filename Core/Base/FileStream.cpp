/*
 * Passes transfers to the file handle and reports 0 for a failed call, whatever count it stored.
 */
#include "Core/Base/FileStream.h"

namespace base {

u32 FileStream::Read(void* destination, u32 count) {
    u32 got = 0;
    return mHandle.Read(destination, count, &got) == QV_OK ? got : 0;
}

u32 FileStream::Write(const void* source, u32 count) {
    u32 put = 0;
    return mHandle.Write(source, count, &put) == QV_OK ? put : 0;
}

}  // namespace base
