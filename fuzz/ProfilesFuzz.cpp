// "profiles.xml" from arbitrary bytes in a user-data folder of its own: loaded, walked, changed and saved
// back; a save must leave a file that loads again with the same profiles.
#include "Core/Base/Encoding.h"
#include "Core/File/Profiles.h"
#include "Core/File/UserDataFileContainer.h"
#include "WorkFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

const std::filesystem::path& WorkFolder() {
    static const std::filesystem::path folder = fuzz::MakeWorkFolder("profiles");
    return folder;
}

// Empties the folder, so that kept copies of bad files do not pile up from one input to the next.
void ClearWorkFolder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(WorkFolder(), ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

file::UserDataFileContainer& Folder() {
    static file::UserDataFileContainer folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Folder().SetRootPath(base::ToWideString(WorkFolder().string() + "/"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ClearWorkFolder();
    if (FILE* out = std::fopen((WorkFolder() / "profiles.xml").c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    std::vector<base::WString> names;
    {
        file::Profiles profiles(&Folder());
        profiles.Load();
        names = profiles.GetProfileNames();
        if (!names.empty()) {
            profiles.SetCurrentProfile(names.back());
            profiles.RenameCurrentProfile(names.back() + u"'");
            profiles.RemoveProfile(names.front());
        }
        if (profiles.Save() != QV_OK) {
            return 0;
        }
        names = profiles.GetProfileNames();
    }
    file::Profiles reloaded(&Folder());
    reloaded.Load();
    if (reloaded.GetProfileNames() != names) {
        __builtin_trap();
    }
    return 0;
}
