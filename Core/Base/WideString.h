#pragma once

#include <string>

namespace base {

// Displayed text and paths are UTF-16 inside the engine; narrow std::string holds UTF-8.
using WString = std::u16string;

}  // namespace base
