#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// Folder entries and folder operations over UTF-8 paths.

struct FoundFile {
    std::string name;  // the last path component
    bool directory = false;
};

// The entries that match a pattern: a path whose last component may hold the wildcards "*" (any run of
// characters) and "?" (one character). Without wildcards it names one entry. Like the system's own listing,
// "*" also yields the entries "." and "..". Order is the file system's.
std::vector<FoundFile> FindFiles(const std::string& pattern);
// The first entry FindFiles would give, without listing the rest of the folder.
std::optional<FoundFile> FindFirstFile(const std::string& pattern);

// Wildcard match of a file name: "*" and "?" as above, "?" matching one UTF-8 character; letter case counts.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// Each returns false when the system refuses, e.g. when the folder already exists or the parent is missing.
bool MakeDirectory(const std::string& path);
// Files only; a folder is not deleted.
bool DeleteFile(const std::string& path);
// Moves a file to a new name; an existing file of that name is replaced in one step.
bool RenameFile(const std::string& from, const std::string& to);

}  // namespace desktop
