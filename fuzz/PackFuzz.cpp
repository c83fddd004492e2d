// Feeds arbitrary bytes to the pack reader as "data.dat" under the mount "td/" and uses whatever it accepts:
// every lookup, listing and body read must stay inside the bytes present.
#include "Core/File/Archiver.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManagerWin32.h"
#include "WorkFolder.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

void ReadWhole(base::Stream& stream) {
    unsigned char buffer[4096];
    const base::u32 size = stream.GetSize();
    base::u32 total = 0;
    while (base::u32 got = stream.Read(buffer, sizeof(buffer))) {
        total += got;
    }
    if (total > size) {
        __builtin_trap();
    }
}

}  // namespace

// Corpus paths given on the command line must be absolute: the run takes place in a folder of its own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::filesystem::current_path(fuzz::MakeWorkFolder("pack"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (FILE* out = std::fopen("data.dat", "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    file::FileManagerWin32 files;
    files.GetMounts()[u"td/"] = u"data.dat";
    file::Archiver pack(u"td/", u"data.dat", files);
    for (const auto& [name, entry] : pack.GetEntries()) {
        if (auto stream = pack.OpenStream(name)) {
            ReadWhole(*stream);
        }
        pack.DoIsDirectory(name);
    }
    std::vector<base::WString> names;
    files.ListFiles(u"td/", true, names, false);
    files.ListDirectories(u"td/", names, true);
    for (const base::WString& name : names) {
        if (auto info = files.Open(name)) {
            if (auto stream = info->Open()) {
                ReadWhole(*stream);
            }
        }
    }
    return 0;
}
