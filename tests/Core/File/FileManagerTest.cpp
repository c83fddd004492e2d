/*
 * Exercises the file manager on a temporary data root, together with the text reading and folder
 * creation helpers. Most tests write loose files, make that folder the current directory and then
 * ask the manager for relative paths. Where a pack is mounted, the same request goes to the pack
 * or to the disk depending on the path's prefix and on whether the pack file exists, and the tests
 * tell the two apart by giving each source different content. The folder creation tests need no
 * manager and check the result through std::filesystem.
 */
#include "Core/Base/Encoding.h"
#include "Core/Base/MakeDirectories.h"
#include "Core/File/Archiver.h"
#include "Core/File/FileInfo.h"
#include "Core/File/FileManagerWin32.h"
#include "Core/File/PackBuilder.h"
#include "Core/File/ReadTextFile.h"
#include "support/ScopedCurrentDirectory.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Names = std::vector<base::WString>;

// Folder iteration on disk has no guaranteed order, so listings of several loose files are sorted
// before they are compared.
Names Sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

// A data root as the current directory, with its own file manager.
struct DataRoot {
    // The order of these members matters: cwd is initialised from dir, so dir has to be declared
    // first, and destruction then runs the other way, with the folder going last.
    test::TempDir dir;
    test::ScopedCurrentDirectory cwd{dir.Path()};
    file::FileManagerWin32 files;
};

TEST(FileManager, OpenTriesTheExtensionsInOrder) {
    DataRoot root;
    root.dir.Write("td/sound/a.wav", "RIFF");
    // A decoy: "a" plus ".ogg" is a prefix of this name but not a file, so the search has to go on
    // to ".wav".
    root.dir.Write("td/sound/a.ogg.bak", "");
    // The empty extension asks for the path exactly as given. Neither "a" nor "a.ogg" exists, so
    // the third entry matches and the index is 2.
    const std::u16string_view extensions[] = {u"", u".ogg", u".wav"};
    int index = -1;
    const auto info = root.files.Open(u"td/sound/a", extensions, &index);
    ASSERT_TRUE(info);
    // The path carries the extension that matched, while the name has lost both folder and
    // extension.
    EXPECT_EQ(info->mPath, u"td/sound/a.wav");
    EXPECT_EQ(info->mName, u"a");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(info->mContainer, &root.files);
    EXPECT_FALSE(info->mInPack);
    EXPECT_EQ(file::ReadFileToString(*info->mContainer, info->mPath), "RIFF");
    EXPECT_FALSE(root.files.Open(u"td/sound/b", extensions));
}

TEST(FileManager, FoldersAreNotFilesAndFilesAreNotFolders) {
    DataRoot root;
    root.dir.Write("td/levels/a.xml", "");
    EXPECT_TRUE(root.files.Exists(u"td/levels/a.xml"));
    EXPECT_FALSE(root.files.Exists(u"td/levels"));
    EXPECT_FALSE(root.files.Open(u"td/levels"));
    EXPECT_TRUE(root.files.IsDirectory(u"td/levels"));
    EXPECT_FALSE(root.files.IsDirectory(u"td/levels/a.xml"));
    EXPECT_FALSE(root.files.IsDirectory(u"td/missing"));
    // Opening a folder as a stream must give nothing, just as Open does.
    EXPECT_FALSE(root.files.OpenStream(u"td/levels"));
}

TEST(FileManager, ListsFilesFlatOrRecursiveRelativeOrPrefixed) {
    DataRoot root;
    root.dir.Write("td/levels/a.xml", "");
    root.dir.Write("td/levels/b.xml", "");
    root.dir.Write("td/levels/sub/c.xml", "");
    root.dir.Write("td/levels/sub/deeper/d.xml", "");
    Names flat, recursive, prefixed, folders, none;
    // The second argument asks for subfolders and the last one for names relative to the folder
    // instead of prefixed with it. Backslashes and a trailing separator are accepted, and results
    // come back with forward slashes.
    root.files.ListFiles(u"td\\levels\\", false, flat, true);
    root.files.ListFiles(u"td/levels", true, recursive, true);
    root.files.ListFiles(u"td/levels/", false, prefixed, false);
    // Only direct subfolders are listed: "sub/deeper" must not appear.
    root.files.ListDirectories(u"td/levels", folders, false);
    root.files.ListFiles(u"td/missing", true, none, true);
    EXPECT_EQ(Sorted(flat), (Names{u"a.xml", u"b.xml"}));
    EXPECT_EQ(Sorted(recursive), (Names{u"a.xml", u"b.xml", u"sub/c.xml", u"sub/deeper/d.xml"}));
    EXPECT_EQ(Sorted(prefixed), (Names{u"td/levels/a.xml", u"td/levels/b.xml"}));
    EXPECT_EQ(folders, (Names{u"td/levels/sub"}));
    EXPECT_TRUE(none.empty());
}

TEST(FileManager, ListsTheCurrentFolderForAnEmptyFolder) {
    DataRoot root;
    root.dir.Write("a.txt", "");
    root.dir.Write("d/b.txt", "");
    Names files, folders;
    // With an empty folder the prefixed form adds nothing, so "a.txt" comes back without a leading
    // slash or dot.
    root.files.ListFiles(u"", false, files, false);
    root.files.ListDirectories(u"", folders, true);
    EXPECT_EQ(files, (Names{u"a.txt"}));
    EXPECT_EQ(folders, (Names{u"d"}));
}

// The whole "td/" tree is served by the pack when it exists and by the loose files otherwise.
TEST(FileManager, MountedPackWinsOverLooseFilesOnlyWhileItExists) {
    DataRoot root;
    root.dir.Write("td/x.xml", "packed");
    root.files.GetMounts()[u"td/"] = u"data.dat";
    ASSERT_EQ(file::BuildPack(root.files, u"td/", u"data.dat"), QV_OK);
    // Written after the build, so the pack and the disk now disagree and the text read shows which
    // one answered.
    root.dir.Write("td/x.xml", "loose");

    const auto packed = root.files.Open(u"td/x.xml");
    ASSERT_TRUE(packed);
    // Inside a pack the path is relative to the mount, so "td/" is gone. It has to be used with
    // the container returned beside it, not with the manager.
    EXPECT_EQ(packed->mPath, u"x.xml");
    EXPECT_TRUE(packed->mInPack);
    ASSERT_NE(dynamic_cast<file::Archiver*>(packed->mContainer), nullptr);
    EXPECT_EQ(packed->mContainer->GetPath(), u"td/");
    EXPECT_EQ(file::ReadTextFile(root.files, u"td/x.xml"), "packed");

    // The same manager is asked again after the pack is gone, so it may not hold on to its earlier
    // answer that the pack exists.
    std::filesystem::remove(root.dir.Path() / "data.dat");
    const auto loose = root.files.Open(u"td/x.xml");
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->mPath, u"td/x.xml");
    EXPECT_FALSE(loose->mInPack);
    EXPECT_EQ(file::ReadTextFile(root.files, u"td/x.xml"), "loose");
}

TEST(FileManager, PathsOutsideTheMountStayOnDisk) {
    DataRoot root;
    root.dir.Write("td/x.xml", "");
    root.dir.Write("td/a.txt", "packed");
    root.dir.Write("data/game.xml", "<Game/>");
    root.files.GetMounts()[u"td/"] = u"data.dat";
    ASSERT_EQ(file::BuildPack(root.files, u"td/", u"data.dat"), QV_OK);
    // The pack holds "a.txt" as a decoy: a search for "td/" anywhere in the path would find it at
    // index 2 and serve "packed".
    root.dir.Write("x/td/a.txt", "loose");
    EXPECT_EQ(file::ReadTextFile(root.files, u"data/game.xml"), "<Game/>");
    EXPECT_EQ(file::ReadTextFile(root.files, u"x/td/a.txt"), "loose") << "the prefix counts only at the start";
    const auto loose = root.files.Open(u"x/td/a.txt");
    ASSERT_TRUE(loose);
    EXPECT_FALSE(loose->mInPack);
    // The path begins with "td" but not with "td/", so the mount must not claim it even though the
    // pack holds "x.xml".
    EXPECT_FALSE(root.files.Exists(u"tdx/x.xml"));
}

struct TextCase {
    const char* what;
    std::string bytes;
    std::string text;
    bool bom;
};

TEST(ReadTextFile, StripsTheByteOrderMarkAndStopsAtNul) {
    const TextCase cases[] = {
        {"only a mark", "\xEF\xBB\xBF", "", true},
        {"mark and text", "\xEF\xBB\xBF<a/>", "<a/>", true},
        {"two bytes", "ab", "ab", false},
        {"empty", "", "", false},
        {"no mark", "abcdef", "abcdef", false},
        {"a NUL ends the text", std::string("ab\0cd", 5), "ab", false},
        {"half a mark",
         "\xEF\xBB"
         "x",
         "\xEF\xBB"
         "x",
         false},
    };
    for (const TextCase& c : cases) {
        DataRoot root;
        root.dir.Write("t.txt", c.bytes);
        // Starts as the opposite of the expected value, so the check fails if the function leaves
        // the flag untouched.
        bool bom = !c.bom;
        EXPECT_EQ(file::ReadTextFile(root.files, u"t.txt", &bom), c.text) << c.what;
        EXPECT_EQ(bom, c.bom) << c.what;
        // ReadFileToString keeps the byte order mark but also ends at the first NUL. Without a
        // NUL, find returns npos and substr keeps all the bytes.
        const std::string whole = c.bytes.substr(0, c.bytes.find('\0'));
        EXPECT_EQ(file::ReadFileToString(root.files, u"t.txt"), whole) << c.what;
    }
}

TEST(ReadTextFile, MissingFileGivesEmptyTextAndNoMark) {
    DataRoot root;
    // Starts true to prove that a missing file resets the flag.
    bool bom = true;
    EXPECT_EQ(file::ReadTextFile(root.files, u"missing.txt", &bom), "");
    EXPECT_FALSE(bom);
    EXPECT_EQ(file::ReadFileToString(root.files, u"missing.txt"), "");
}

TEST(MakeDirectories, CreatesEveryMissingParentAndAcceptsWhatExists) {
    test::TempDir dir;
    const base::WString root = base::ToWideString(dir.Path().string());
    // Mixes both separators and ends in two slashes. On POSIX a backslash is an ordinary name
    // character, so it has to be converted for a/b/c to appear as three folders.
    EXPECT_EQ(base::MakeDirectories(root + u"\\a\\b/c//"), QV_OK);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "a/b/c"));
    // Folders that are already there count as success, so callers need not test for them first.
    EXPECT_EQ(base::MakeDirectories(root + u"/a/b"), QV_OK);
    EXPECT_EQ(base::MakeDirectoriesRecursive(root + u"/a/b/c/d"), QV_OK);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "a/b/c/d"));
}

TEST(MakeDirectories, FailsWhereAFileStandsInTheWay) {
    test::TempDir dir;
    dir.Write("a/file", "");
    const base::WString root = base::ToWideString(dir.Path().string());
    // "a/file" is a regular file and cannot hold "b", so the call fails. An empty path fails as
    // well.
    EXPECT_EQ(base::MakeDirectories(root + u"/a/file/b"), QV_FAIL);
    EXPECT_EQ(base::MakeDirectories(u""), QV_FAIL);
}

TEST(MakeDirectories, RelativePathsGrowFromTheCurrentFolder) {
    test::TempDir dir;
    test::ScopedCurrentDirectory cwd(dir.Path());
    EXPECT_EQ(base::MakeDirectories(u"x/y"), QV_OK);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "x/y"));
}

}  // namespace
