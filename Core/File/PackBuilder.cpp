#include "Core/File/PackBuilder.h"

#include "Core/Base/FileStream.h"
#include "Core/Base/Log.h"
#include "Core/Base/MemoryStream.h"
#include "Core/Base/Path.h"
#include "Core/File/FileManagerWin32.h"
#include "Core/File/PackFormat.h"
#include "Core/File/ReplaceFile.h"

#include <vector>

namespace file {

namespace {

// Bodies are read through windows whose seeks take a signed 32-bit offset.
constexpr std::uint64_t kLargestPack = INT32_MAX;

QVResultEnum Refuse(const base::WString& packPath, const char16_t* why, const base::WString& detail = {}) {
    QV_LOG(u"Pack '%s' not built: %s%s\n", packPath, why, detail);
    return QV_FAIL;
}

// The entries of the loose files with their sizes and offsets, in name order.
QVResultEnum CollectEntries(FileManagerWin32& files, const base::WString& folder, const base::WString& packPath,
                            PackEntries& entries) {
    std::vector<base::WString> names;
    files.DoListFiles(folder, folder, {}, true, names, true);
    for (const base::WString& name : names) {
        base::FileStream file;
        if (file.Open(folder + name, FILE_ACCESS_READ, FILE_OPEN_EXISTING) != QV_OK) {
            return Refuse(packPath, u"cannot open ", folder + name);
        }
        entries[name].size = file.GetSize();
    }
    std::uint64_t offset = GetPackHeaderSize(entries);
    for (auto& [name, entry] : entries) {
        if (offset + entry.size > kLargestPack) {
            return Refuse(packPath, u"the files add up to more than 2 GiB");
        }
        entry.offset = static_cast<base::u32>(offset);
        offset += entry.size;
    }
    return QV_OK;
}

// Header and bodies in directory order; a file that changed its size since it was measured fails the build.
QVResultEnum WritePack(base::Stream& pack, const PackEntries& entries, const base::WString& folder,
                       const base::WString& packPath) {
    base::MemoryStream header;
    if (WritePackDirectory(header, entries) != QV_OK ||
        pack.CopyFrom(header, base::Stream::kWholeSource) != header.GetSize()) {
        return Refuse(packPath, u"cannot write the directory");
    }
    for (const auto& [name, entry] : entries) {
        base::FileStream file;
        if (file.Open(folder + name, FILE_ACCESS_READ, FILE_OPEN_EXISTING) != QV_OK) {
            return Refuse(packPath, u"cannot open ", folder + name);
        }
        if (pack.CopyFrom(file, base::Stream::kWholeSource) != entry.size) {
            return Refuse(packPath, u"cannot copy ", folder + name);
        }
    }
    return QV_OK;
}

}  // namespace

QVResultEnum BuildPack(FileManagerWin32& files, const base::WString& folderPrefix, const base::WString& packPath) {
    // The loose files are listed and read straight from the disk, past any mount of this folder.
    const base::WString folder = base::NormalizeDirectory(folderPrefix);
    PackEntries entries;
    if (CollectEntries(files, folder, packPath, entries) != QV_OK) {
        return QV_FAIL;
    }
    bool contentFailed = false;
    const QVResultEnum result = ReplaceFile(packPath, [&](base::FileStream& pack) {
        const QVResultEnum written = WritePack(pack, entries, folder, packPath);
        contentFailed = written != QV_OK;
        return written;
    });
    // WritePack logs its own failures; what is left is creating, finishing or renaming the file.
    if (result != QV_OK && !contentFailed) {
        return Refuse(packPath, u"cannot write ", packPath + u".tmp");
    }
    return result;
}

QVResultEnum BuildAllPacks(FileManagerWin32& files) {
    for (const auto& [prefix, packPath] : files.GetMounts()) {
        if (const QVResultEnum result = BuildPack(files, prefix, packPath); result != QV_OK) {
            return result;
        }
    }
    return QV_OK;
}

}  // namespace file
