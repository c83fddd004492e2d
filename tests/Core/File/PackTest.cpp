/*
 * Verifies the pack format from both sides: packs are built from loose trees and compared byte by
 * byte, and packs assembled by hand are fed to the reader. The small byte helpers define the
 * layout independently of the builder, so a mistake shared by builder and reader would still show.
 * Most tests run in a root where "td/" is mounted to "data.dat", and log lines are collected
 * through one recorder for the whole process. Tests that count log lines have to clear it first.
 */
#include "Core/Base/Encoding.h"
#include "Core/Base/Log.h"
#include "Core/Base/MemoryStream.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManagerWin32.h"
#include "Core/File/PackBuilder.h"
#include "Core/File/PackFormat.h"
#include "Core/File/ReadTextFile.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Names = std::vector<base::WString>;

Names Sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Writes the lowest byte first whatever the host's byte order: 72 becomes 48 00 00 00 in
// hexadecimal.
std::string Le32(base::u32 value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>(value >> (8 * i));
    }
    return bytes;
}

// The length prefix counts characters, not bytes, and each character takes two bytes with the low
// one first. "a" gives 01 00 00 00 61 00, so a name of n characters takes 4 + 2n bytes.
std::string Name16(const std::string& ascii) {
    std::string bytes = Le32(static_cast<base::u32>(ascii.size()));
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// The fixed part after a name takes 13 bytes: size, offset and five zero bytes. Offsets count from
// the start of the pack, not from the end of the directory.
std::string Record(base::u32 size, base::u32 offset) {
    return Le32(size) + Le32(offset) + std::string(5, '\0');
}

// Ten bytes: the signature's length and its six letters. With the four-byte entry count the header
// is 14 bytes, the base of the offsets worked out in the tests below.
const std::string kHead = Le32(6) + "qvpack";

// Collects what reaches the main log, for the tests that expect a refusal to be reported.
std::vector<std::string>& LogLines() {
    struct Recording : base::LogOutput {
        std::vector<std::string> lines;
        void Write(const base::WString& text) override { lines.push_back(base::ToNarrowString(text)); }
    };
    // Registered once, on the first call. Lines logged before that are not captured, so the
    // clear() at the start of a test also makes sure the recorder is in place.
    static Recording* recording = [] {
        auto output = std::make_unique<Recording>();
        // The raw pointer is taken before ownership moves to the main log, which has to keep the
        // output alive for the later calls.
        Recording* raw = output.get();
        base::MainLog::GetInstance()->AddOutput(std::move(output));
        return raw;
    }();
    return recording->lines;
}

// A data root as the current directory with "td/" mounted to "data.dat".
struct PackRoot {
    test::TempDir dir;
    test::ScopedCurrentDirectory cwd{dir.Path()};
    file::FileManagerWin32 files;

    // The mount is set before any pack exists; until one is built, "td/" is served from the loose
    // files.
    PackRoot() { files.GetMounts()[u"td/"] = u"data.dat"; }
    std::string Pack() const { return dir.Read("data.dat"); }
};

TEST(BuildPack, EmptyFolderGivesTheBareHeader) {
    PackRoot root;
    std::filesystem::create_directories(root.dir.Path() / "td");
    ASSERT_EQ(file::BuildPack(root.files, u"td/", u"data.dat"), QV_OK);
    EXPECT_EQ(root.Pack(), kHead + Le32(0));
}

TEST(BuildPack, EntriesAreSortedAndBodiesFollowTheDirectory) {
    PackRoot root;
    root.dir.Write("td/b.txt", "bbb");
    root.dir.Write("td/a/c.txt", "ccccc");
    ASSERT_EQ(file::BuildPack(root.files, u"td/", u"data.dat"), QV_OK);
    // The directory takes 14 + (18 + 13) + (14 + 13) = 72 bytes, so the first body starts at 72
    // and the second at 72 + 5 = 77, ending at 80. "a/c.txt" comes first although it was written
    // second.
    const std::string expected =
        kHead + Le32(2) + Name16("a/c.txt") + Record(5, 72) + Name16("b.txt") + Record(3, 77) + "ccccc" + "bbb";
    EXPECT_EQ(expected.size(), 80u);
    EXPECT_EQ(root.Pack(), expected);
    // The temporary file must be gone once the pack is in place.
    EXPECT_FALSE(std::filesystem::exists(root.dir.Path() / "data.dat.tmp"));
}

TEST(BuildPack, NamesSortByCodeUnitsSoDotComesBeforeSlash) {
    PackRoot root;
    root.dir.Write("td/a/b", "2");
    root.dir.Write("td/a.b", "1");
    // The folder is given without its trailing slash here, and the names must still come out
    // relative to it.
    ASSERT_EQ(file::BuildPack(root.files, u"td", u"data.dat"), QV_OK);
    file::Archiver pack(u"td/", u"data.dat", root.files);
    ASSERT_TRUE(pack.IsReadable());
    Names order;
    for (const auto& [name, entry] : pack.GetEntries()) {
        order.push_back(name);
    }
    // The dot is 0x2E and the slash 0x2F, so "a.b" precedes "a/b"; a walk that finished each
    // folder in turn could give the other order.
    EXPECT_EQ(order, (Names{u"a.b", u"a/b"}));
}

// The same tree read loose and packed gives the same names and the same bytes.
TEST(BuildPack, PackedTreeReadsBackByteForByte) {
    PackRoot root;
    std::string binary;
    for (int i = 0; i < 70000; ++i) {
        // The shift makes each 256-byte block differ from the others within the first 65536 bytes,
        // so a block lost, repeated or swapped changes the comparison. At 70000 bytes the file is
        // also longer than a 16-bit size could express.
        binary += static_cast<char>((i * 31) ^ (i >> 8));
    }
    root.dir.Write("td/data/binary.bin", binary);
    root.dir.Write("td/levels_normal/level_01_01.xml", "<Level/>");
    root.dir.Write("td/levels_normal/deep/er/x.txt", "x");
    root.dir.Write("td/\xc3\xa9t\xc3\xa9.csv", "k;v\n");
    root.dir.Write("td/empty", "");

    // Names and bytes are gathered before the build, because afterwards "td/" is answered by the
    // pack and the comparison would be of the pack with itself.
    Names loose;
    root.files.ListFiles(u"td/", true, loose, false);
    std::vector<std::string> looseBytes;
    for (const auto& name : Sorted(loose)) {
        looseBytes.push_back(root.dir.Read(base::ToNarrowString(name)));
    }
    ASSERT_EQ(file::BuildPack(root.files, u"td/", u"data.dat"), QV_OK);

    Names packed;
    root.files.ListFiles(u"td/", true, packed, false);
    EXPECT_EQ(Sorted(packed), Sorted(loose));
    for (size_t i = 0; i < packed.size(); ++i) {
        // looseBytes follows the sorted names, so the packed names are sorted as well for index i
        // to mean the same file in both.
        const auto info = root.files.Open(Sorted(packed)[i]);
        ASSERT_TRUE(info) << base::ToNarrowString(packed[i]);
        EXPECT_TRUE(info->mInPack);
        const auto stream = info->Open();
        ASSERT_TRUE(stream);
        std::string bytes(stream->GetSize(), '\0');
        EXPECT_EQ(stream->Read(bytes.data(), static_cast<base::u32>(bytes.size())), bytes.size());
        EXPECT_EQ(bytes, looseBytes[i]) << base::ToNarrowString(packed[i]);
    }
}

TEST(BuildPack, RebuildReplacesThePackWithTheLooseFiles) {
    PackRoot root;
    root.dir.Write("td/a.txt", "first");
    ASSERT_EQ(file::BuildPack(root.files, u"td/", u"data.dat"), QV_OK);
    root.dir.Write("td/b.txt", "second");
    // The old pack is already on disk when this manager starts, and it holds only a.txt. Finding
    // b.txt afterwards proves that the build read the loose files and not the mounted pack.
    file::FileManagerWin32 fresh;
    fresh.GetMounts()[u"td/"] = u"data.dat";
    ASSERT_EQ(file::BuildAllPacks(fresh), QV_OK);
    Names names;
    fresh.ListFiles(u"td/", true, names, true);
    EXPECT_EQ(names, (Names{u"a.txt", u"b.txt"}));
}

// A file that cannot be read ends the build; the previous pack stays and nothing half-written is left.
TEST(BuildPack, FailedBuildKeepsThePreviousPack) {
    PackRoot root;
    root.dir.Write("td/a.txt", "first");
    ASSERT_EQ(file::BuildPack(root.files, u"td/", u"data.dat"), QV_OK);
    const std::string before = root.Pack();
    // A link to a missing target is still listed in its folder but cannot be opened, which makes
    // the build fail partway.
    std::filesystem::create_symlink("nowhere", root.dir.Path() / "td/broken");
    LogLines().clear();
    EXPECT_EQ(file::BuildPack(root.files, u"td/", u"data.dat"), QV_FAIL);
    // The old pack has to match to the last byte, so a failed build may not touch it.
    EXPECT_EQ(root.Pack(), before);
    EXPECT_FALSE(std::filesystem::exists(root.dir.Path() / "data.dat.tmp"));
    ASSERT_FALSE(LogLines().empty());
    EXPECT_NE(LogLines().back().find("cannot open td/broken"), std::string::npos) << LogLines().back();
}

TEST(BuildPack, PackThatCannotBeCreatedFailsAndStopsTheOtherMounts) {
    PackRoot root;
    root.dir.Write("td/a.txt", "a");
    root.dir.Write("ui/b.txt", "b");
    // The folder "missing" does not exist and is not created. The test relies on "td/" being built
    // before "ui/": the failure ends the run, so ui.dat never appears.
    root.files.GetMounts()[u"td/"] = u"missing/data.dat";
    root.files.GetMounts()[u"ui/"] = u"ui.dat";
    EXPECT_EQ(file::BuildAllPacks(root.files), QV_FAIL);
    EXPECT_FALSE(std::filesystem::exists(root.dir.Path() / "ui.dat"));
}

struct ArchiverFixture {
    PackRoot root;
    ArchiverFixture() {
        // This path differs from the next only in letter case, so the fixture needs a
        // case-sensitive file system; elsewhere the second write would replace the first.
        root.dir.Write("td/Levels/x.xml", "");
        root.dir.Write("td/levels/x.xml", "one");
        root.dir.Write("td/levels/y.xml", "two");
        root.dir.Write("td/levels/sub/y.xml", "");
        root.dir.Write("td/levels/sub/z.xml", "");
        root.dir.Write("td/levels/other/w.xml", "");
        // A fatal gtest assertion returns from its function and cannot be used in a constructor,
        // hence EXPECT here.
        EXPECT_EQ(file::BuildPack(root.files, u"td/", u"data.dat"), QV_OK);
        // The loose copies go, so every answer below comes from the pack.
        std::filesystem::remove_all(root.dir.Path() / "td");
    }
};

TEST(Archiver, LookupsAreExactLetterCaseIncluded) {
    ArchiverFixture f;
    EXPECT_TRUE(f.root.files.Exists(u"td/levels/x.xml"));
    EXPECT_TRUE(f.root.files.Exists(u"td/Levels/x.xml"));
    EXPECT_FALSE(f.root.files.Exists(u"td/LEVELS/x.xml"));
    EXPECT_FALSE(f.root.files.Exists(u"td/levels"));
    const std::u16string_view extensions[] = {u".json", u".xml"};
    int index = -1;
    const auto info = f.root.files.Open(u"td/levels/y", extensions, &index);
    ASSERT_TRUE(info);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(info->mPath, u"levels/y.xml");
    EXPECT_EQ(info->mName, u"y");
}

TEST(Archiver, FoldersAreImpliedByNames) {
    ArchiverFixture f;
    EXPECT_TRUE(f.root.files.IsDirectory(u"td/levels"));
    EXPECT_TRUE(f.root.files.IsDirectory(u"td/levels/sub"));
    EXPECT_FALSE(f.root.files.IsDirectory(u"td/levels/x.xml"));
    // "td/lev" begins several names, but a folder counts only where a slash follows. The mount's
    // own root, with nothing after the prefix, is not reported as a folder either.
    EXPECT_FALSE(f.root.files.IsDirectory(u"td/lev"));
    EXPECT_FALSE(f.root.files.IsDirectory(u"td/"));
}

TEST(Archiver, ListsInNameOrderWithEachFolderOnce) {
    ArchiverFixture f;
    Names flat, recursive, folders, relativeFolders;
    // None of these lists is sorted by the test, since the pack's own name order is part of what
    // is checked. "sub" holds two files but may appear only once among the folders.
    f.root.files.ListFiles(u"td\\levels", false, flat, false);
    f.root.files.ListFiles(u"td/levels/", true, recursive, true);
    f.root.files.ListDirectories(u"td/levels/", folders, false);
    f.root.files.ListDirectories(u"td/", relativeFolders, true);
    EXPECT_EQ(flat, (Names{u"td/levels/x.xml", u"td/levels/y.xml"}));
    EXPECT_EQ(recursive, (Names{u"other/w.xml", u"sub/y.xml", u"sub/z.xml", u"x.xml", u"y.xml"}));
    EXPECT_EQ(folders, (Names{u"td/levels/other", u"td/levels/sub"}));
    EXPECT_EQ(relativeFolders, (Names{u"Levels", u"levels"}));
}

TEST(Archiver, OpenedFilesAreIndependentStreams) {
    ArchiverFixture f;
    const auto info = f.root.files.Open(u"td/levels/x.xml");
    ASSERT_TRUE(info);
    const auto first = info->Open();
    const auto second = info->Open();
    const auto other = f.root.files.Open(u"td/levels/y.xml")->Open();
    // The reads are interleaved on purpose. If the streams shared one position in the pack, the
    // second would not start at "one" again, and the last read would not find the single byte left
    // of the first.
    char a[2] = {}, b[3] = {}, c[3] = {};
    EXPECT_EQ(first->Read(a, 2), 2u);
    EXPECT_EQ(other->Read(c, 3), 3u);
    EXPECT_EQ(second->Read(b, 3), 3u);
    EXPECT_EQ(std::string(a, 2), "on");
    EXPECT_EQ(std::string(b, 3), "one");
    EXPECT_EQ(std::string(c, 3), "two");
    EXPECT_EQ(first->Read(a, 2), 1u);
}

struct CorruptCase {
    const char* what;
    std::string bytes;
};

std::vector<CorruptCase> CorruptPacks() {
    // With one entry named "x.xml" the directory ends at 14 + 14 + 13 = 41, the lowest offset a
    // body may have.
    const std::string entry = Name16("x.xml") + Record(4, 41);
    const std::string good = kHead + Le32(1) + entry + "loose";
    // Each case breaks one rule. Offset 37 with size 4 ends exactly at 41 and so lies in the
    // directory; offset 40 is refused even for an empty body. 0xFFFFFFF8 + 0x10 wraps to 8 in 32
    // bits, which would pass a careless end check. With two entries "a" and "x.xml" the directory
    // ends at 60, so bodies at 60 to 64 and 62 to 66 overlap.
    std::vector<CorruptCase> cases = {
        {"bad signature", Le32(6) + "qvpock" + Le32(0)},
        {"signature length not 6", Le32(7) + "qvpack\0" + Le32(0)},
        {"huge signature length", Le32(0xFFFFFFF0) + "qvpack" + Le32(0)},
        {"huge count", kHead + Le32(0xFFFFFFFF) + entry},
        {"count beyond the entries", kHead + Le32(2) + entry + "body"},
        {"huge name length", kHead + Le32(1) + Le32(0x7FFFFFFF) + "xx" + Record(0, 0)},
        {"offset past the end", kHead + Le32(1) + Name16("x.xml") + Record(4, 1000) + "body"},
        {"size past the end", kHead + Le32(1) + Name16("x.xml") + Record(0xFFFFFFFF, 41) + "body"},
        {"offset and size wrap round", kHead + Le32(1) + Name16("x.xml") + Record(0x10, 0xFFFFFFF8) + "body"},
        {"empty file", ""},
        {"body at offset 0", kHead + Le32(1) + Name16("x.xml") + Record(4, 0) + "body"},
        {"body inside the directory", kHead + Le32(1) + Name16("x.xml") + Record(4, 37) + "body"},
        {"empty body inside the directory", kHead + Le32(1) + Name16("x.xml") + Record(0, 40) + "body"},
        {"bodies overlap", kHead + Le32(2) + Name16("a") + Record(4, 60) + Name16("x.xml") + Record(4, 62) +
                               std::string(10, 'x')},
        {"body within another", kHead + Le32(2) + Name16("a") + Record(8, 60) + Name16("x.xml") + Record(2, 62) +
                                    std::string(10, 'x')},
    };
    // Every cut through the directory or the body.
    for (size_t length = 1; length < good.size() - 1; ++length) {
        cases.push_back({"truncated", good.substr(0, length)});
    }
    return cases;
}

// A corrupt pack is refused as a whole, reported once, and the loose files serve in its place.
TEST(Archiver, CorruptPacksAreRefusedAndTheLooseFilesServe) {
    for (const CorruptCase& c : CorruptPacks()) {
        PackRoot root;
        root.dir.Write("td/x.xml", "loose");
        root.dir.Write("data.dat", c.bytes);
        LogLines().clear();
        EXPECT_EQ(file::ReadTextFile(root.files, u"td/x.xml"), "loose") << c.what << " " << c.bytes.size();
        EXPECT_TRUE(root.files.IsDirectory(u"td")) << c.what;
        // One line after two lookups: the refusal is remembered for the manager and not logged
        // again on every access.
        ASSERT_EQ(LogLines().size(), 1u) << c.what << " " << c.bytes.size();
        EXPECT_NE(LogLines()[0].find("Pack 'data.dat' refused"), std::string::npos) << LogLines()[0];

        // Built after the log was checked, so whatever this second reader reports stays out of the
        // count.
        file::Archiver pack(u"td/", u"data.dat", root.files);
        EXPECT_FALSE(pack.IsReadable()) << c.what;
        EXPECT_TRUE(pack.GetEntries().empty()) << c.what;
    }
}

TEST(Archiver, PackWrittenByHandIsRead) {
    PackRoot root;
    root.dir.Write("data.dat", kHead + Le32(1) + Name16("x.xml") + Record(4, 41) + "pack");
    EXPECT_EQ(file::ReadTextFile(root.files, u"td/x.xml"), "pack");
}

TEST(Archiver, BodiesMayMeetAndEmptyBodiesMaySitAnywhereAfterTheDirectory) {
    PackRoot root;
    // The directory ends at 14 + 19 + 19 + 27 = 79. "aa" fills 79 to 81, the empty body sits at
    // 81, and "pack" starts at the same offset without counting as an overlap.
    root.dir.Write("data.dat", kHead + Le32(3) + Name16("a") + Record(2, 79) + Name16("b") + Record(0, 81) +
                                   Name16("x.xml") + Record(4, 81) + "aapack");
    LogLines().clear();
    EXPECT_EQ(file::ReadTextFile(root.files, u"td/x.xml"), "pack");
    EXPECT_EQ(file::ReadTextFile(root.files, u"td/a"), "aa");
    EXPECT_TRUE(LogLines().empty()) << LogLines()[0];
}

TEST(Archiver, APackWithoutEntriesIsReportedForItHidesTheLooseFiles) {
    PackRoot root;
    root.dir.Write("td/x.xml", "loose");
    root.dir.Write("data.dat", kHead + Le32(0));
    LogLines().clear();
    // Unlike a corrupt pack, this one is well formed and stays mounted, so the loose file cannot
    // be seen; the log line is the only hint.
    EXPECT_FALSE(root.files.Exists(u"td/x.xml"));
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_NE(LogLines()[0].find("Pack 'data.dat' holds no entries"), std::string::npos) << LogLines()[0];
}

TEST(PackFormat, RepeatedNameKeepsItsFirstEntry) {
    // The directory ends at 14 + 2 * (6 + 13) = 52, where both bodies start. The sizes differ so
    // that the check below can tell which record was kept, and the repeat does not make the read
    // fail.
    const std::string bytes =
        kHead + Le32(2) + Name16("a") + Record(1, 52) + Name16("a") + Record(2, 52) + std::string(20, 'x');
    base::MemoryStream stream(bytes.data(), static_cast<base::u32>(bytes.size()));
    file::PackEntries entries;
    base::WString reason;
    ASSERT_TRUE(file::ReadPackDirectory(stream, entries, reason));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.at(u"a").size, 1u);
}

}  // namespace
