#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace desktop {

enum class FileAccess { Read, Write, ReadWrite };

enum class FileCreation {
    CreateAlways,  // create, or truncate an existing file
    CreateNew,     // create; fails when the file exists
    OpenExisting,  // fails when the file is missing
};

enum class SeekOrigin { Begin, Current, End };

// An open file of the operating system, addressed by a UTF-8 path. Folders are never opened as files.
class NativeFile {
public:
    NativeFile() = default;
    ~NativeFile();
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    bool Open(const std::string& path, FileAccess access, FileCreation creation);
    // False when the file was not open or the system reports an error while closing.
    bool Close();
    bool IsOpen() const { return mDescriptor >= 0; }

    // The count transferred (short only at the end of the file), or nothing on an error.
    std::optional<size_t> Read(void* destination, size_t count);
    std::optional<size_t> Write(const void* source, size_t count);
    // The new position, or nothing when the system refuses the move (e.g. before the start).
    std::optional<std::uint64_t> Seek(std::int64_t offset, SeekOrigin origin);
    std::optional<std::uint64_t> Size() const;
    // Waits until the written bytes are on the storage device.
    bool Sync();

private:
    int mDescriptor = -1;
};

}  // namespace desktop
