#pragma once

#include "Core/Base/Singletone.h"
#include "Core/File/FileManagerWin32.h"

namespace file {

// The process-wide virtual file system, created on first use.
class FileManager : public base::Singletone<FileManager>, public FileManagerWin32 {};

}  // namespace file
