#pragma once

#include "Core/Base/Result.h"
#include "Core/Base/WideString.h"

namespace file {

class FileManagerWin32;

// Packs every loose file under the folder (names relative to it, in name order) into the pack. The pack is
// written to pack path + ".tmp" and takes its place only after a complete, checked write, so a failed build
// leaves the previous pack (or none) as it was. Failures are logged.
QVResultEnum BuildPack(FileManagerWin32& files, const base::WString& folderPrefix, const base::WString& packPath);
// Builds the pack of every mount in mount-table order; the first failure stops and is returned.
QVResultEnum BuildAllPacks(FileManagerWin32& files);

}  // namespace file
