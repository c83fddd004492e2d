/*
 * Checks in-memory streams, read-only windows onto another stream, the length-prefixed string
 * helpers and stream-to-stream copying. Most tests fill a source with bytes whose value follows
 * from their index, so a wrong offset shows up as a wrong value. They then read, seek, write or
 * copy, and compare both the returned count and the data. Two small stream subclasses misbehave on
 * purpose, one giving no data and one running out of room, to show that copying ends instead of
 * looping.
 */
#include "Core/Base/FrameStream.h"
#include "Core/Base/MemoryStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace {

using base::i32;
using base::u32;

// The byte at index i is i modulo 256, since the counter wraps in an unsigned char.
std::vector<unsigned char> Bytes(size_t count) {
    std::vector<unsigned char> bytes(count);
    std::iota(bytes.begin(), bytes.end(), static_cast<unsigned char>(0));
    return bytes;
}

std::string Read(base::Stream& stream, u32 count) {
    std::string out(count, '\0');
    // Shrinks the result to what was really delivered, so callers can check a short read by the
    // string's size.
    out.resize(stream.Read(out.data(), count));
    return out;
}

// Reports a size it cannot deliver: every read gives nothing.
class EmptyingStream : public base::MemoryStream {
public:
    u32 GetSize() override { return 1000; }
    u32 Read(void*, u32) override { return 0; }
};

// Accepts only the first few bytes ever written.
class FullStream : public base::MemoryStream {
public:
    explicit FullStream(u32 room) : mRoom(room) {}
    u32 Write(const void* source, u32 count) override {
        // A write that does not fit is cut, not refused: with room for 30, a request for 100
        // stores 30 and later ones return 0.
        const u32 n = std::min(count, mRoom);
        mRoom -= n;
        return n == 0 ? 0 : base::MemoryStream::Write(source, n);
    }

private:
    u32 mRoom;
};

TEST(MemoryStream, ReadsItsCopyBackAndEndsThere) {
    const auto bytes = Bytes(10);
    base::MemoryStream stream(bytes.data(), 10);
    std::vector<unsigned char> out(10);
    // Asking for 20 with a buffer of 10 works only because the stream never copies more than it
    // holds.
    EXPECT_EQ(stream.Read(out.data(), 20), 10u);
    EXPECT_EQ(out, bytes);
    EXPECT_TRUE(stream.IsEof());
    EXPECT_EQ(stream.Read(out.data(), 1), 0u);
}

TEST(MemoryStream, WritePastTheEndGrowsToExactlyTheNewEndAndKeepsTheStart) {
    const auto bytes = Bytes(10);
    base::MemoryStream stream(bytes.data(), 10);
    // Two of the four bytes overwrite positions 8 and 9 and two extend the stream, so it ends at
    // 12.
    stream.Seek(8, base::SEEK_FROM_START);
    const unsigned char tail[4] = {0xA0, 0xA1, 0xA2, 0xA3};
    EXPECT_EQ(stream.Write(tail, 4), 4u);
    EXPECT_EQ(stream.GetSize(), 12u);
    EXPECT_EQ(stream.GetPosition(), 12u);
    EXPECT_EQ(std::vector<unsigned char>(stream.GetData(), stream.GetData() + 12),
              (std::vector<unsigned char>{0, 1, 2, 3, 4, 5, 6, 7, 0xA0, 0xA1, 0xA2, 0xA3}));
}

// Written a byte at a time, the stream must not copy itself on every write (quadratic time): its storage
// moves only when it grows geometrically, and every byte survives the moves.
TEST(MemoryStream, ManySmallWritesMoveTheStorageOnlyLogarithmicallyOften) {
    base::MemoryStream stream;
    int moves = 0;
    const unsigned char* last = nullptr;
    for (int i = 0; i < 4096; ++i) {
        const auto byte = static_cast<unsigned char>(i * 7);
        ASSERT_EQ(stream.Write(&byte, 1), 1u);
        // Counts a changed data pointer as a move; the first write counts too, because it starts
        // from null.
        moves += stream.GetData() != last;
        last = stream.GetData();
    }
    EXPECT_EQ(stream.GetSize(), 4096u);
    // Doubling from one byte to 4096 takes 12 moves after the first allocation, so 16 leaves a
    // little slack while growth by a fixed small step would fail.
    EXPECT_LE(moves, 16);
    for (int i = 0; i < 4096; ++i) {
        ASSERT_EQ(stream.GetData()[i], static_cast<unsigned char>(i * 7)) << i;
    }
}

TEST(MemoryStream, ResizeKeepsTheStartAndClampsThePosition) {
    const auto bytes = Bytes(10);
    base::MemoryStream stream(bytes.data(), 10);
    stream.Seek(9, base::SEEK_FROM_START);
    stream.Resize(4, true);
    // Position 9 no longer exists in a stream of 4 bytes, so it is pulled back to the new end.
    EXPECT_EQ(stream.GetPosition(), 4u);
    stream.Seek(0, base::SEEK_FROM_START);
    EXPECT_EQ(Read(stream, 10), std::string("\x00\x01\x02\x03", 4));
    stream.Resize(0, true);
    EXPECT_EQ(stream.GetData(), nullptr);
}

struct SeekCase {
    u32 start;
    i32 offset;
    i32 origin;
    u32 expected;
};

// Memory streams and windows share the bounded rule: the end origin counts from the last byte.
TEST(BoundedStreams, SeekCountsFromTheLastByteAndClampsToTheData) {
    // For 10 bytes the end origin is position 9, so an offset of 5 gives 14, which is cut to 10,
    // the position after the last byte. Going below the start gives 0, and the unknown origin 7
    // leaves the position at 4.
    const SeekCase cases[] = {
        {0, 0, base::SEEK_FROM_END, 9},
        {0, 5, base::SEEK_FROM_END, 10},
        {4, -20, base::SEEK_FROM_CURRENT, 0},
        {4, 3, base::SEEK_FROM_CURRENT, 7},
        {4, 30, base::SEEK_FROM_START, 10},
        {4, -1, base::SEEK_FROM_START, 0},
        {4, 2, 7, 4},
    };
    const auto bytes = Bytes(100);
    for (const SeekCase& c : cases) {
        base::MemoryStream memory(bytes.data(), 10);
        base::MemoryStream source(bytes.data(), 100);
        // The window begins at byte 50 of its source, yet its positions count from its own start,
        // so it shares the expected values with the plain stream.
        base::FrameStream frame(source, 50, 10);
        for (base::Stream* stream : {static_cast<base::Stream*>(&memory), static_cast<base::Stream*>(&frame)}) {
            stream->Seek(static_cast<i32>(c.start), base::SEEK_FROM_START);
            EXPECT_EQ(stream->Seek(c.offset, c.origin), c.expected)
                << "from " << c.start << " by " << c.offset << " origin " << c.origin;
        }
    }
}

TEST(FrameStream, ReadsOnlyItsWindowAndWritesNothing) {
    const auto bytes = Bytes(1000);
    auto source = std::make_unique<base::MemoryStream>(bytes.data(), 1000);
    // This form takes over the source, so no one else has to keep it alive; the form taking a
    // reference needs the source to outlive the window.
    base::FrameStream frame(std::move(source), 100, 50);
    std::vector<unsigned char> out(80);
    EXPECT_EQ(frame.Read(out.data(), 80), 50u);
    // Window byte 0 is source byte 100.
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 50, bytes.begin() + 100));
    EXPECT_EQ(frame.Read(out.data(), 80), 0u);
    EXPECT_TRUE(frame.IsEof());
    EXPECT_EQ(frame.Write(out.data(), 10), 0u);
    EXPECT_EQ(frame.GetSize(), 50u);
}

TEST(FrameStream, WindowsOnOneSourceReadIndependently) {
    const auto bytes = Bytes(200);
    base::MemoryStream source(bytes.data(), 200);
    base::FrameStream first(source, 10, 20);
    base::FrameStream second(source, 100, 20);
    EXPECT_EQ(Read(first, 2), std::string("\x0A\x0B"));
    EXPECT_EQ(Read(second, 2), std::string("\x64\x65"));
    // The second window moved the shared source to around byte 100, so the first one must restore
    // its own place to continue at byte 12.
    EXPECT_EQ(Read(first, 2), std::string("\x0C\x0D"));
}

TEST(FrameStream, WindowPastTheSourceReadsShort) {
    const auto bytes = Bytes(100);
    base::MemoryStream source(bytes.data(), 100);
    base::FrameStream beyond(source, 90, 50);
    // The window claims 50 bytes from position 90, but the source ends at 100, leaving 10.
    EXPECT_EQ(Read(beyond, 50).size(), 10u);
    base::FrameStream outside(source, 500, 50);
    EXPECT_EQ(Read(outside, 50).size(), 0u);
}

TEST(StreamHelpers, WideStringsRoundTripAsLittleEndianUnits) {
    base::MemoryStream stream;
    const base::WString text = u"a\u00e9\U0001F600";
    ASSERT_EQ(base::WriteWideString(stream, text), QV_OK);
    // The count is in UTF-16 units, not characters: the last character takes the surrogate pair
    // D83D DE00, so there are 4 units, and 4 count bytes plus 8 data bytes make 12.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize()),
              std::string("\x04\x00\x00\x00"
                          "a\x00\xe9\x00\x3d\xd8\x00\xde",
                          12));
    stream.Seek(0, base::SEEK_FROM_START);
    base::WString back;
    ASSERT_EQ(base::ReadWideString(stream, back), QV_OK);
    EXPECT_EQ(back, text);
}

struct ShortCase {
    const char* what;
    std::string bytes;
    QVResultEnum wide;
    QVResultEnum narrow;
};

// Counts that promise more than the stream holds fail before anything is read or allocated.
TEST(StreamHelpers, CountsBeyondTheDataFail) {
    // The same bytes can fail one reader and suit the other: a count of 3 needs 6 bytes as wide
    // text but only 3 as narrow text, and 4 are there.
    const ShortCase cases[] = {
        {"3 units in 4 bytes",
         std::string("\x03\x00\x00\x00"
                     "abcd",
                     8),
         QV_FAIL, QV_OK},
        {"huge count",
         std::string("\xff\xff\xff\xff"
                     "ab",
                     6),
         QV_FAIL, QV_FAIL},
        {"count cut short", std::string("\x03\x00", 2), QV_FAIL, QV_FAIL},
    };
    for (const ShortCase& c : cases) {
        base::MemoryStream wide(c.bytes.data(), static_cast<u32>(c.bytes.size()));
        base::WString wideOut;
        EXPECT_EQ(base::ReadWideString(wide, wideOut), c.wide) << c.what;
        // A fresh stream, because the wide read may have moved the position of the first one.
        base::MemoryStream narrow(c.bytes.data(), static_cast<u32>(c.bytes.size()));
        std::string narrowOut;
        EXPECT_EQ(base::ReadString(narrow, narrowOut), c.narrow) << c.what;
    }
}

TEST(StreamHelpers, ReadStringAndIntegers) {
    const std::string bytes(
        "\x02\x00\x00\x00"
        "hi"
        "\xfe\xff\xff\xff"
        "\x01",
        11);
    base::MemoryStream stream(bytes.data(), static_cast<u32>(bytes.size()));
    std::string text;
    ASSERT_EQ(base::ReadString(stream, text), QV_OK);
    EXPECT_EQ(text, "hi");
    i32 value = 0;
    ASSERT_EQ(stream.ReadInt32(value), QV_OK);
    EXPECT_EQ(value, -2);
    // Only one byte is left, too few for an integer.
    EXPECT_EQ(stream.ReadInt32(value), QV_FAIL);
}

TEST(CopyFrom, WholeSourceStartsAtItsBeginningWhereverItStood) {
    const auto bytes = Bytes(1000);
    base::MemoryStream source(bytes.data(), 1000);
    source.Seek(500, base::SEEK_FROM_START);
    base::MemoryStream target;
    // The special count rewinds the source, so all 1000 bytes arrive although it stood at 500.
    EXPECT_EQ(target.CopyFrom(source, base::Stream::kWholeSource), 1000u);
    EXPECT_EQ(std::vector<unsigned char>(target.GetData(), target.GetData() + target.GetSize()), bytes);
}

TEST(CopyFrom, CountIsCutToWhatRemainsAndZeroCopiesNothing) {
    const auto bytes = Bytes(1000);
    base::MemoryStream source(bytes.data(), 1000);
    source.Seek(950, base::SEEK_FROM_START);
    base::MemoryStream target;
    // An ordinary count starts at the current position instead, where 1000 - 950 = 50 bytes
    // remain.
    EXPECT_EQ(target.CopyFrom(source, 100), 50u);
    EXPECT_EQ(target.GetData()[0], bytes[950]);
    EXPECT_EQ(target.CopyFrom(source, 0), 0u);
    EXPECT_EQ(target.GetSize(), 50u);
}

TEST(CopyFrom, LargeSourceCopiesInChunksByteForByte) {
    // The extra 17 bytes make the last chunk a partial one for any power-of-two chunk size above
    // 1.
    std::vector<unsigned char> bytes(3 * 1024 * 1024 + 17);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The pattern repeats only every 251 * 256 = 64256 bytes, so chunks swapped or shifted by
        // a power of two would not match.
        bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
    }
    base::MemoryStream source(bytes.data(), static_cast<u32>(bytes.size()));
    base::MemoryStream target;
    EXPECT_EQ(target.CopyFrom(source, base::Stream::kWholeSource), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), target.GetData()));
}

TEST(CopyFrom, StopsWhenTheSourceGivesNothingOrTheTargetIsFull) {
    // It promises 1000 bytes and delivers none, so a copy that trusted the size alone would never
    // finish.
    EmptyingStream empty;
    base::MemoryStream target;
    EXPECT_EQ(target.CopyFrom(empty, base::Stream::kWholeSource), 0u);

    const auto bytes = Bytes(100);
    base::MemoryStream source(bytes.data(), 100);
    FullStream full(30);
    // The result counts the bytes the target accepted, not those read from the source.
    EXPECT_EQ(full.CopyFrom(source, base::Stream::kWholeSource), 30u);
}

}  // namespace
