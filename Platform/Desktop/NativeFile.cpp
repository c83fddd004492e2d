/*
 * Wraps one POSIX descriptor, with -1 standing for closed. Open stores the descriptor only after
 * it has passed the folder check, so the other methods need only test IsOpen. Read, Write and Seek
 * share the kernel's file position, so each transfer starts where the last one or a seek left it.
 * Closing happens explicitly or in the destructor, which drops any error.
 */
#include "Platform/Desktop/NativeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace desktop {

namespace {

int AccessFlags(FileAccess access) {
    switch (access) {
        case FileAccess::Read:
            return O_RDONLY;
        case FileAccess::Write:
            return O_WRONLY;
        case FileAccess::ReadWrite:
            return O_RDWR;
    }
    return O_RDONLY;
}

int CreationFlags(FileCreation creation) {
    switch (creation) {
        case FileCreation::CreateAlways:
            return O_CREAT | O_TRUNC;
        case FileCreation::CreateNew:
            return O_CREAT | O_EXCL;
        case FileCreation::OpenExisting:
            return 0;
    }
    return 0;
}

int Whence(SeekOrigin origin) {
    switch (origin) {
        case SeekOrigin::Begin:
            return SEEK_SET;
        case SeekOrigin::Current:
            return SEEK_CUR;
        case SeekOrigin::End:
            return SEEK_END;
    }
    return SEEK_SET;
}

}  // namespace

NativeFile::~NativeFile() {
    Close();
}

bool NativeFile::Open(const std::string& path, FileAccess access, FileCreation creation) {
    // An open object refuses a second Open, which would otherwise leak the first descriptor.
    if (IsOpen() || path.empty()) {
        return false;
    }
    int descriptor;
    do {
        // O_CLOEXEC keeps the file from leaking into programs this process executes. The mode 0666
        // matters only when a file is created, and the umask then reduces it.
        descriptor = open(path.c_str(), AccessFlags(access) | CreationFlags(creation) | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        return false;
    }
    // A folder opens for reading here, but it is not a file.
    struct stat info;
    // Checking the open descriptor rather than the path means the answer concerns the very file
    // that was opened.
    if (fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(descriptor);
        return false;
    }
    mDescriptor = descriptor;
    return true;
}

bool NativeFile::Close() {
    if (!IsOpen()) {
        return false;
    }
    const int descriptor = mDescriptor;
    // Cleared before closing, so a failed close still leaves the object closed and ready for
    // another Open.
    mDescriptor = -1;
    // The descriptor is gone after close even when it reports EINTR, so it is never retried.
    return close(descriptor) == 0;
}

std::optional<size_t> NativeFile::Read(void* destination, size_t count) {
    if (!IsOpen()) {
        return std::nullopt;
    }
    auto* bytes = static_cast<unsigned char*>(destination);
    size_t done = 0;
    // One read may return less than asked. With a count of 100 and reads of 60, 30 and then 0, the
    // result is 90.
    while (done < count) {
        const ssize_t got = read(mDescriptor, bytes + done, count - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Bytes from earlier rounds are already in the destination and the position has moved,
            // but their count is lost.
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    return done;
}

std::optional<size_t> NativeFile::Write(const void* source, size_t count) {
    if (!IsOpen()) {
        return std::nullopt;
    }
    const auto* bytes = static_cast<const unsigned char*>(source);
    size_t done = 0;
    while (done < count) {
        const ssize_t put = write(mDescriptor, bytes + done, count - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // Zero progress counts as failure too, since repeating it could loop forever; hence a
        // result is always the full count.
        if (put <= 0) {
            return std::nullopt;
        }
        done += static_cast<size_t>(put);
    }
    return done;
}

std::optional<std::uint64_t> NativeFile::Seek(std::int64_t offset, SeekOrigin origin) {
    if (!IsOpen()) {
        return std::nullopt;
    }
    // Moving past the end is accepted and does not change the size. Offset -10 from End in a
    // 100-byte file gives 90.
    const off_t position = lseek(mDescriptor, static_cast<off_t>(offset), Whence(origin));
    if (position < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(position);
}

std::optional<std::uint64_t> NativeFile::Size() const {
    struct stat info;
    if (!IsOpen() || fstat(mDescriptor, &info) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

bool NativeFile::Sync() {
    return IsOpen() && fsync(mDescriptor) == 0;
}

}  // namespace desktop
