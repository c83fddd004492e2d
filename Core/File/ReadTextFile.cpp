/*
 * Loads whole files into strings through a container. Both readers size the buffer from the
 * stream, demand exactly that many bytes and cut the result at the first NUL. A failed read gives
 * the same empty string as an empty file, so callers cannot tell the two apart.
 */
#include "Core/File/ReadTextFile.h"

#include "Core/Base/Encoding.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManager.h"

#include <cstring>

namespace file {

namespace {

std::unique_ptr<base::Stream> OpenFile(Container& from, const base::WString& path) {
    const auto info = from.Open(path);
    return info ? info->Open() : nullptr;
}

// The text before the first NUL byte.
std::string UpToNul(std::string text) {
    text.resize(std::strlen(text.c_str()));
    return text;
}

}  // namespace

std::string ReadFileToString(Container& from, const base::WString& path) {
    const auto stream = OpenFile(from, path);
    if (!stream) {
        return {};
    }
    const base::u32 size = stream->GetSize();
    std::string text(size, '\0');
    return stream->Read(text.data(), size) == size ? UpToNul(std::move(text)) : std::string();
}

std::string ReadTextFile(Container& from, const base::WString& path, bool* hadBom) {
    if (hadBom != nullptr) {
        *hadBom = false;
    }
    const auto stream = OpenFile(from, path);
    if (!stream) {
        return {};
    }
    const base::u32 size = stream->GetSize();
    std::string text(size, '\0');
    // A three-byte mark cannot fit here, so the bytes are read plainly and hadBom stays false.
    if (size <= 2) {
        return stream->Read(text.data(), size) == size ? UpToNul(std::move(text)) : std::string();
    }
    if (stream->Read(text.data(), 3) != 3) {
        return {};
    }
    const bool bom = base::HasUtf8Bom(text.data());
    if (bom && hadBom != nullptr) {
        *hadBom = true;
    }
    // With a mark, the rest overwrites it; without one, the three bytes already read are kept as
    // text. A 10-byte file with a mark thus gets its last 7 bytes at offset 0 and is cut to length
    // 7 below.
    char* rest = bom ? text.data() : text.data() + 3;
    if (stream->Read(rest, size - 3) != size - 3) {
        return {};
    }
    if (bom) {
        text.resize(size - 3);
    }
    return UpToNul(std::move(text));
}

std::string ReadFileToString(const base::WString& path) {
    return ReadFileToString(*FileManager::GetInstance(), path);
}

std::string ReadTextFile(const base::WString& path, bool* hadBom) {
    return ReadTextFile(*FileManager::GetInstance(), path, hadBom);
}

}  // namespace file
