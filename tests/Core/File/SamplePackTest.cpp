/*
 * Packs a copy of the sample data tree and checks that the file manager still returns the same
 * bytes. The loose bytes are first kept in memory; then td/ is mounted on the pack, the pack is
 * built, and the loose tree is deleted so that reads can't fall back on it. Last, an image
 * container is opened through the same mount.
 */
#include "Core/Base/Encoding.h"
#include "Core/Base/Stream.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManagerWin32.h"
#include "Core/File/ImageContainer.h"
#include "Core/File/PackBuilder.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

namespace fs = std::filesystem;

// Failing to find the file and failing to open it both give a marker, so a missing file differs
// from an empty one.
std::string ReadThrough(file::FileContainer& files, const std::string& path) {
    auto found = files.Open(base::ToWideString(path));
    auto stream = found != nullptr ? found->Open() : nullptr;
    if (stream == nullptr) {
        return "<missing>";
    }
    std::string bytes(stream->GetSize(), '\0');
    bytes.resize(stream->Read(bytes.data(), static_cast<base::u32>(bytes.size())));
    return bytes;
}

// The shipped data tree, copied into a temporary data root, packed, and its loose copy removed.
struct PackedSample {
    test::TempDir dir;
    std::map<std::string, std::string> loose;  // relative path -> bytes
    file::FileManagerWin32 files;

    // Copies the tree and records its bytes; packing and removal are left to the test.
    PackedSample() {
        fs::copy(fs::path(QV_SAMPLE) / "td", dir.Path() / "td", fs::copy_options::recursive);
        for (const auto& entry : fs::recursive_directory_iterator(dir.Path() / "td")) {
            if (entry.is_regular_file()) {
                loose[fs::relative(entry.path(), dir.Path()).generic_string()] = test::TempDir::ReadFile(entry.path());
            }
        }
    }
};

TEST(SamplePack, EveryFileReadsBackFromThePackAsItWasLoose) {
    PackedSample sample;
    test::ScopedCurrentDirectory cwd{sample.dir.Path()};
    sample.files.GetMounts()[u"td/"] = u"data.dat";
    ASSERT_EQ(file::BuildPack(sample.files, u"td/", u"data.dat"), QV_OK);
    fs::remove_all(sample.dir.Path() / "td");
    // An empty tree would let the loop below pass without a check.
    ASSERT_FALSE(sample.loose.empty());
    for (const auto& [path, bytes] : sample.loose) {
        // Comparing inside EXPECT_TRUE keeps file contents out of the failure output.
        EXPECT_TRUE(ReadThrough(sample.files, path) == bytes) << path;
    }

    auto sides = sample.files.OpenImageContainer(u"td/data/sides");
    ASSERT_NE(sides, nullptr);
    ASSERT_NE(sides->GetImageInfo(u"l"), nullptr);
    EXPECT_FLOAT_EQ(sides->GetImageInfo(u"l")->mRect.h, 768.f);
}

}  // namespace
