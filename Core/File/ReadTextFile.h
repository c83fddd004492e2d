#pragma once

#include "Core/Base/WideString.h"

#include <string>

namespace file {

class Container;

// The whole file as text up to its first NUL byte; empty when the file is missing or cannot be read whole.
std::string ReadFileToString(Container& from, const base::WString& path);
// The same without a leading UTF-8 byte-order mark; hadBom (when given) tells whether there was one.
std::string ReadTextFile(Container& from, const base::WString& path, bool* hadBom = nullptr);

// Both through the process-wide file manager.
std::string ReadFileToString(const base::WString& path);
std::string ReadTextFile(const base::WString& path, bool* hadBom = nullptr);

}  // namespace file
