/*
 * Splits and rewrites paths purely as text, without asking the file system. Both separators are
 * recognized when splitting, but only ToForwardSlashes and NormalizeDirectory replace them. The
 * other functions return pieces of the input with its separators unchanged.
 */
#include "Core/Base/Path.h"

namespace base {

namespace {

bool IsSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

// The index of the last separator, or npos.
size_t LastSeparator(const WString& path) {
    return path.find_last_of(u"/\\");
}

}  // namespace

WString GetFileName(const WString& path) {
    const size_t separator = LastSeparator(path);
    return separator == WString::npos ? path : path.substr(separator + 1);
}

WString GetFileNameWithoutExtension(const WString& path) {
    const WString name = GetFileName(path);
    const size_t dot = name.rfind(u'.');
    // "a.tar.gz" gives "a.tar", and ".cfg" stays ".cfg".
    return (dot == WString::npos || dot == 0) ? name : name.substr(0, dot);
}

WString GetFileExtension(const WString& path) {
    const size_t dot = path.rfind(u'.');
    const size_t separator = LastSeparator(path);
    // A dot before the last separator belongs to a folder, so "a.b/c" has no extension.
    if (dot == WString::npos || (separator != WString::npos && dot < separator)) {
        return {};
    }
    return path.substr(dot);
}

WString GetDirectory(const WString& path) {
    const size_t separator = LastSeparator(path);
    return separator == WString::npos ? WString() : path.substr(0, separator + 1);
}

WString GetDirectoryWithoutDrive(const WString& path) {
    const WString directory = GetDirectory(path);
    const size_t colon = directory.find(u':');
    if (colon == WString::npos) {
        return directory;
    }
    // "C:a/b" is relative to the drive's current folder and gives an empty result, while "C:/a/b"
    // gives "/a/".
    if (colon + 1 >= directory.size() || !IsSeparator(directory[colon + 1])) {
        return {};
    }
    return directory.substr(colon + 1);
}

WString StripTrailingSeparators(const WString& path) {
    size_t end = path.size();
    // A path made only of separators, such as "/", ends up empty.
    while (end > 0 && IsSeparator(path[end - 1])) {
        --end;
    }
    return path.substr(0, end);
}

WString ToForwardSlashes(const WString& path) {
    WString result = path;
    for (char16_t& c : result) {
        if (c == u'\\') {
            c = u'/';
        }
    }
    return result;
}

WString NormalizeDirectory(const WString& path) {
    // Stripping first collapses repeated trailing separators: "a\b//" becomes "a/b/".
    WString result = StripTrailingSeparators(ToForwardSlashes(path));
    if (!result.empty()) {
        result += u'/';
    }
    return result;
}

}  // namespace base
