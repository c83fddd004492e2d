/*
 * Checks a file handle and a file stream, which take the same access and disposition values,
 * against real files. Each test that touches the disk works in its own temporary folder and
 * converts that folder's path to the wide form that Open takes. Results are then compared with the
 * bytes the folder helper writes or reads directly, so a wrong transfer cannot hide behind a
 * matching wrong answer. Opening is covered by a table of cases, the rest by short sequences whose
 * calls depend on the position left by the call before.
 */
#include "Core/Base/Encoding.h"
#include "Core/Base/FileStream.h"
#include "Core/File/FileHandleWin32.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

base::WString WidePath(const std::filesystem::path& path) {
    return base::ToWideString(path.string());
}

struct OpenCase {
    const char* what;
    bool fileExists;
    int access;
    int disposition;
    QVResultEnum result;
    const char* contentAfter;  // null: no file afterwards
};

TEST(FileHandleWin32, OpenFollowsAccessAndDisposition) {
    const OpenCase cases[] = {
        {"write, create always, existing: truncated", true, file::FILE_ACCESS_WRITE, file::FILE_CREATE_ALWAYS, QV_OK,
         ""},
        {"unknown disposition means create always", true, file::FILE_ACCESS_WRITE, 9, QV_OK, ""},
        {"create new, existing", true, file::FILE_ACCESS_WRITE, file::FILE_CREATE_NEW, QV_FAIL, "old"},
        {"create new, missing", false, file::FILE_ACCESS_READ_WRITE, file::FILE_CREATE_NEW, QV_OK, ""},
        {"read, open existing, missing", false, file::FILE_ACCESS_READ, file::FILE_OPEN_EXISTING, QV_FAIL, nullptr},
        {"read, open existing, existing", true, file::FILE_ACCESS_READ, file::FILE_OPEN_EXISTING, QV_OK, "old"},
        {"unknown access", true, 7, file::FILE_OPEN_EXISTING, QV_FAIL, "old"},
    };
    // Every case gets a fresh folder, so a file made by one case cannot decide the next. An
    // existing file starts as "old", which tells an untouched file from a truncated one.
    for (const OpenCase& c : cases) {
        test::TempDir dir;
        const auto path = dir.Path() / "f.bin";
        if (c.fileExists) {
            dir.Write("f.bin", "old");
        }
        file::FileHandleWin32 handle;
        EXPECT_EQ(handle.Open(WidePath(path), c.access, c.disposition), c.result) << c.what;
        // The path is set even when Open fails, since the QV_FAIL cases are checked here too.
        EXPECT_EQ(handle.GetPath(), WidePath(path)) << c.what;
        // Closed before the disk is examined. The result is not compared, because the table mixes
        // opened and refused handles.
        handle.Close();
        // A null contentAfter means no file, while "" means a file of zero bytes: a refused read
        // must not create one, a successful create new must.
        EXPECT_EQ(std::filesystem::exists(path), c.contentAfter != nullptr) << c.what;
        if (c.contentAfter != nullptr) {
            EXPECT_EQ(dir.Read("f.bin"), c.contentAfter) << c.what;
        }
    }
}

TEST(FileHandleWin32, FoldersDoNotOpenAsFiles) {
    test::TempDir dir;
    file::FileHandleWin32 handle;
    // On POSIX systems a plain read-only open of a folder succeeds, so refusing it there takes a
    // check of its own.
    EXPECT_EQ(handle.Open(WidePath(dir.Path()), file::FILE_ACCESS_READ, file::FILE_OPEN_EXISTING), QV_FAIL);
}

TEST(FileHandleWin32, CloseTwiceFailsTheSecondTimeAndEmptiesThePath) {
    test::TempDir dir;
    file::FileHandleWin32 handle;
    ASSERT_EQ(handle.Open(WidePath(dir.Path() / "a"), file::FILE_ACCESS_WRITE, file::FILE_CREATE_ALWAYS), QV_OK);
    EXPECT_EQ(handle.Close(), QV_OK);
    EXPECT_TRUE(handle.GetPath().empty());
    EXPECT_EQ(handle.Close(), QV_FAIL);
}

TEST(FileHandleWin32, ReadWriteAndSeekOnOneFile) {
    test::TempDir dir;
    file::FileHandleWin32 handle;
    ASSERT_EQ(handle.Open(WidePath(dir.Path() / "a"), file::FILE_ACCESS_READ_WRITE, file::FILE_CREATE_ALWAYS), QV_OK);
    base::u32 count = 0;
    ASSERT_EQ(handle.Write("0123456789", 10, &count), QV_OK);
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(handle.GetSize(), 10u);
    // The file's end origin is the size itself, unlike the bounded streams.
    EXPECT_EQ(handle.Seek(-3, base::SEEK_FROM_END), 7u);
    char out[8] = {};
    // Reading starts at 7 of 10, so a request for 8 bytes yields 3 and still returns QV_OK. The
    // count, not the result, says how much of the buffer is valid, and the position ends at 10.
    ASSERT_EQ(handle.Read(out, 8, &count), QV_OK);
    EXPECT_EQ(std::string(out, count), "789");
    // A seek before the start is refused and reports where the handle stays.
    EXPECT_EQ(handle.Seek(-100, base::SEEK_FROM_CURRENT), 10u);
    EXPECT_EQ(handle.Seek(2, base::SEEK_FROM_START), 2u);
    // The count pointer may be null when the caller does not need it.
    ASSERT_EQ(handle.Read(out, 2, nullptr), QV_OK);
    EXPECT_EQ(std::string(out, 2), "23");
}

TEST(FileHandleWin32, WritesThroughAReadOnlyHandleFail) {
    test::TempDir dir;
    dir.Write("a", "abc");
    file::FileHandleWin32 handle;
    ASSERT_EQ(handle.Open(WidePath(dir.Path() / "a"), file::FILE_ACCESS_READ, file::FILE_OPEN_EXISTING), QV_OK);
    EXPECT_EQ(handle.Write("x", 1), QV_FAIL);
    EXPECT_EQ(dir.Read("a"), "abc");
}

TEST(FileStream, UnopenedStreamIsEmptyAndTransfersNothing) {
    base::FileStream stream;
    char byte = 0;
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(stream.Read(&byte, 1), 0u);
    EXPECT_EQ(stream.Write(&byte, 1), 0u);
    EXPECT_FALSE(stream.IsEof());
}

TEST(FileStream, ReadsAFileAndNeverClaimsItsEnd) {
    test::TempDir dir;
    dir.Write("a", "hello");
    base::FileStream stream;
    ASSERT_EQ(stream.Open(WidePath(dir.Path() / "a"), file::FILE_ACCESS_READ, file::FILE_OPEN_EXISTING), QV_OK);
    char out[16] = {};
    EXPECT_EQ(stream.GetSize(), 5u);
    // The request exceeds the file, so the short count of 5 marks the end. The buffer was
    // zero-filled, which terminates the text for the comparison below.
    EXPECT_EQ(stream.Read(out, 16), 5u);
    EXPECT_EQ(std::string(out), "hello");
    // Even after a short read IsEof stays false, so a loop that waits for it would not finish;
    // callers have to go by the count or the size.
    EXPECT_FALSE(stream.IsEof());
}

TEST(FileStream, NonAsciiPathsReachTheDiskAsUtf8) {
    test::TempDir dir;
    base::FileStream stream;
    // Covers two-byte and three-byte UTF-8: U+00E9 becomes C3 A9 and U+65E5 becomes E6 97 A5, the
    // bytes used to find the file below.
    const base::WString path = WidePath(dir.Path()) + u"/\u00e9t\u00e9 \u65e5.txt";
    ASSERT_EQ(stream.Open(path, file::FILE_ACCESS_WRITE, file::FILE_CREATE_NEW), QV_OK);
    EXPECT_EQ(stream.Write("x", 1), 1u);
    // The stream is still open here, so the byte has to reach the file without waiting for a
    // close.
    EXPECT_EQ(dir.Read("\xc3\xa9t\xc3\xa9 \xe6\x97\xa5.txt"), "x");
}

}  // namespace
