#pragma once

#include "Core/Base/WideString.h"

namespace base {

// Paths are "/"-separated; "\" is accepted as a separator on input.

// The text after the last separator (the whole path without one).
WString GetFileName(const WString& path);
// The file name without its extension; a name whose only dot is its first character stays whole.
WString GetFileNameWithoutExtension(const WString& path);
// From the last "." of the file name to the end, dot included; empty without one.
WString GetFileExtension(const WString& path);
// Up to and including the last separator; empty without one.
WString GetDirectory(const WString& path);
// The directory part after a drive prefix ("C:"); empty when the drive is not followed by a separator.
WString GetDirectoryWithoutDrive(const WString& path);
WString StripTrailingSeparators(const WString& path);
WString ToForwardSlashes(const WString& path);
// "/" separators and exactly one trailing "/"; a path that ends up empty stays empty.
WString NormalizeDirectory(const WString& path);

}  // namespace base
