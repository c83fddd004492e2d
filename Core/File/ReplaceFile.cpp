/*
 * Runs the caller's writer on a temporary file beside the target, then renames it to the target's
 * name.
 */
#include "Core/File/ReplaceFile.h"

#include "Core/File/FileManagerWin32.h"

namespace file {

QVResultEnum ReplaceFile(const base::WString& path, const std::function<QVResultEnum(base::FileStream&)>& write) {
    const base::WString temporary = path + u".tmp";
    base::FileStream stream;
    if (stream.Open(temporary, FILE_ACCESS_WRITE, FILE_CREATE_ALWAYS) != QV_OK) {
        return QV_FAIL;
    }
    const bool written = write(stream) == QV_OK && stream.GetHandle().Flush() == QV_OK;
    // Closed even after a failed write, so the handle is released before the file is renamed or
    // deleted.
    const bool closed = stream.GetHandle().Close() == QV_OK;
    if (written && closed && RenameFile(temporary, path) == QV_OK) {
        return QV_OK;
    }
    DeleteFile(temporary);
    return QV_FAIL;
}

}  // namespace file
