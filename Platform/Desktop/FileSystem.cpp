/*
 * Lists folder entries by pattern and wraps the POSIX calls that create, delete and rename them.
 * FindFiles and FindFirstFile both run Enumerate, which looks a plain name up directly and
 * otherwise tests each entry of the folder with MatchesPattern; the callback's result decides
 * whether the walk goes on. Failures come back as an empty result or false, without a reason.
 */
#include "Platform/Desktop/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

namespace desktop {

namespace {

bool HasWildcards(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

// In UTF-8 the bytes after a character's first have the form 10xxxxxx; skipping them moves by
// whole characters.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

struct SplitPattern {
    std::string folder;  // "." for the current folder
    std::string name;    // the last component
};

// Trailing "/" are dropped first, so "td/" names the folder td.
SplitPattern Split(std::string pattern) {
    while (pattern.size() > 1 && pattern.back() == '/') {
        pattern.pop_back();
    }
    const size_t slash = pattern.rfind('/');
    if (slash == std::string::npos) {
        return {".", pattern};
    }
    // The root has no component after its slash, so "/" serves as the name too; an empty name
    // would find nothing.
    if (pattern == "/") {
        return {"/", "/"};
    }
    return {slash == 0 ? "/" : pattern.substr(0, slash), pattern.substr(slash + 1)};
}

// Calls visit(entry) for every match until it returns false.
template <class Visit>
void Enumerate(const std::string& pattern, Visit visit) {
    const SplitPattern split = Split(pattern);
    // Only the last component is searched for wildcards; in the folder part they are ordinary
    // characters.
    if (!HasWildcards(split.name)) {
        struct stat info;
        if (!split.name.empty() && stat(pattern.c_str(), &info) == 0) {
            visit(FoundFile{split.name, S_ISDIR(info.st_mode)});
        }
        return;
    }
    DIR* folder = opendir(split.folder.c_str());
    if (folder == nullptr) {
        return;
    }
    const int folderDescriptor = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        if (!MatchesPattern(entry->d_name, split.name)) {
            continue;
        }
        // Links count as what they point at, like any other lookup by name.
        struct stat info;
        // The lookup starts at the open folder because d_name holds no path. A link that points
        // nowhere still counts as a match, but not as a directory.
        const bool directory = fstatat(folderDescriptor, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        if (!visit(FoundFile{entry->d_name, directory})) {
            break;
        }
    }
    // This closes folderDescriptor too, which belongs to the folder stream.
    closedir(folder);
}

}  // namespace

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // Greedy match with one backtrack point at the last "*": linear in practice, never exponential.
    size_t n = 0, p = 0;
    size_t starPattern = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            ++n;
            while (n < name.size() && IsContinuationByte(name[n])) {
                ++n;
            }
        } else if (p < pattern.size() && pattern[p] == '*') {
            // The "*" takes nothing at first. Its place is kept for a later mismatch to return to,
            // and a further "*" replaces it.
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() && pattern[p] == name[n]) {
            ++p;
            ++n;
        } else if (starPattern != std::string_view::npos) {
            // The "*" takes one more character.
            p = starPattern + 1;
            // With name "aab" and pattern "*ab", the "b" fails against the second "a"; the "*"
            // then takes the first "a" and the match restarts at "ab".
            do {
                ++starName;
            } while (starName < name.size() && IsContinuationByte(name[starName]));
            n = starName;
        } else {
            return false;
        }
    }
    // The name is used up, so the rest of the pattern can match only if it is all "*".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::vector<FoundFile> FindFiles(const std::string& pattern) {
    std::vector<FoundFile> found;
    Enumerate(pattern, [&](FoundFile entry) {
        found.push_back(std::move(entry));
        return true;
    });
    return found;
}

std::optional<FoundFile> FindFirstFile(const std::string& pattern) {
    std::optional<FoundFile> first;
    Enumerate(pattern, [&](FoundFile entry) {
        first = std::move(entry);
        return false;
    });
    return first;
}

bool MakeDirectory(const std::string& path) {
    // The process's umask takes its bits away from 0777.
    return !path.empty() && mkdir(path.c_str(), 0777) == 0;
}

bool DeleteFile(const std::string& path) {
    return !path.empty() && unlink(path.c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    return !from.empty() && !to.empty() && std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace desktop
