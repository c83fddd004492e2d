/*
 * Reads and writes the directory at the front of a pack and works out its length. For writing, the
 * offsets must already be in the entries: the builder gets the first one from GetPackHeaderSize,
 * then has WritePackDirectory emit the same layout. For reading, ReadPackDirectory checks the
 * count and the extents as it goes, and CheckBodies compares the bodies with each other once the
 * end of the directory is known.
 */
#include "Core/File/PackFormat.h"

#include "Core/Base/Format.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace file {

namespace {

// sizeof counts the terminating null, so this is 7 - 1 = 6.
constexpr base::u32 kSignatureLength = sizeof(kPackSignature) - 1;
// Size 4, offset 4, one reserved byte and 4 more reserved bytes. The record is packed field by
// field because PackEntry in memory may contain padding.
constexpr base::u32 kRecordSize = 13;
// An entry with an empty name: its length field and its record.
constexpr base::u32 kSmallestEntry = 4 + kRecordSize;

// The lowest byte comes first whatever the host's byte order: 01 02 00 00 gives 513. The casts
// come before the shifts so that a high top byte is not shifted into the sign of an int.
base::u32 Decode32(const unsigned char* bytes) {
    return static_cast<base::u32>(bytes[0]) | static_cast<base::u32>(bytes[1]) << 8 |
           static_cast<base::u32>(bytes[2]) << 16 | static_cast<base::u32>(bytes[3]) << 24;
}

void Encode32(base::u32 value, unsigned char* bytes) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

base::WString EntryReason(const char16_t* what, base::u32 index) {
    return base::Format(what).Arg(index).GetOutput();
}

// Every body lies after the directory and no two share a byte; otherwise an entry would serve the directory's
// bytes or another entry's.
bool CheckBodies(const PackEntries& entries, std::uint64_t directoryEnd, base::WString& reason) {
    std::vector<std::pair<base::u32, const base::WString*>> starts;  // of the bodies that hold bytes
    for (const auto& [name, entry] : entries) {
        // This applies to empty bodies too, although they are left out of the overlap test below.
        if (entry.offset < directoryEnd) {
            reason = base::Format(u"the body of '%s' lies inside the directory").Arg(name).GetOutput();
            return false;
        }
        if (entry.size > 0) {
            starts.emplace_back(entry.offset, &name);
        }
    }
    std::sort(starts.begin(), starts.end());
    // In offset order, comparing neighbours is enough. A body at 100 of size 50 ends at 150: a
    // next start of 150 is accepted, 149 is an overlap. Two bodies at the same offset fail in
    // either order, as both hold bytes.
    for (size_t i = 1; i < starts.size(); ++i) {
        const PackEntry& previous = entries.at(*starts[i - 1].second);
        if (static_cast<std::uint64_t>(previous.offset) + previous.size > starts[i].first) {
            reason = base::Format(u"the bodies of '%s' and '%s' overlap")
                         .Arg(*starts[i - 1].second)
                         .Arg(*starts[i].second)
                         .GetOutput();
            return false;
        }
    }
    return true;
}

}  // namespace

std::uint64_t GetPackHeaderSize(const PackEntries& entries) {
    // The sum must match what WritePackDirectory writes, or the stored offsets would miss the
    // bodies. One entry named "a.txt" gives 14 + 4 + 10 + 13 = 41.
    std::uint64_t size = 4 + kSignatureLength + 4;
    for (const auto& [name, entry] : entries) {
        size += 4 + 2 * static_cast<std::uint64_t>(name.size()) + kRecordSize;
    }
    return size;
}

bool ReadPackDirectory(base::Stream& pack, PackEntries& out, base::WString& reason) {
    const std::uint64_t packSize = pack.GetSize();
    std::string signature;
    if (base::ReadString(pack, signature) != QV_OK || signature != kPackSignature) {
        reason = u"no pack signature";
        return false;
    }
    base::u32 count;
    if (base::ReadUInt32(pack, count) != QV_OK) {
        reason = u"no entry count";
        return false;
    }
    // With 170 bytes left, at most 170 / 17 = 10 entries can follow. Dividing avoids a product
    // that could wrap in 32 bits.
    if (count > base::GetRemaining(pack) / kSmallestEntry) {
        reason = base::Format(u"%u entries cannot fit in the directory").Arg(count).GetOutput();
        return false;
    }
    for (base::u32 i = 0; i < count; ++i) {
        base::WString name;
        unsigned char record[kRecordSize];
        if (base::ReadWideString(pack, name) != QV_OK || pack.Read(record, kRecordSize) != kRecordSize) {
            reason = EntryReason(u"directory entry %u is cut short", i);
            return false;
        }
        PackEntry entry;
        entry.size = Decode32(record);
        entry.offset = Decode32(record + 4);
        entry.reserved0 = record[8];
        entry.reserved1 = Decode32(record + 9);
        // The sum is taken in 64 bits; in 32 bits, an offset of 0xFFFFFFFF with size 2 would wrap
        // to 1 and pass.
        if (static_cast<std::uint64_t>(entry.offset) + entry.size > packSize) {
            reason = EntryReason(u"the body of entry %u lies past the end of the pack", i);
            return false;
        }
        out.emplace(std::move(name), entry);
    }
    // The stream now stands just behind the last record, so the pack size less the remaining bytes
    // is where the directory ends.
    return CheckBodies(out, packSize - base::GetRemaining(pack), reason);
}

QVResultEnum WritePackDirectory(base::Stream& pack, const PackEntries& entries) {
    // The count is tested before anything is written because its field has 32 bits. A later
    // failure can leave part of the header in the stream.
    if (entries.size() > UINT32_MAX || base::WriteUInt32(pack, kSignatureLength) != QV_OK ||
        pack.Write(kPackSignature, kSignatureLength) != kSignatureLength ||
        base::WriteUInt32(pack, static_cast<base::u32>(entries.size())) != QV_OK) {
        return QV_FAIL;
    }
    for (const auto& [name, entry] : entries) {
        unsigned char record[kRecordSize];
        Encode32(entry.size, record);
        Encode32(entry.offset, record + 4);
        record[8] = entry.reserved0;
        Encode32(entry.reserved1, record + 9);
        if (base::WriteWideString(pack, name) != QV_OK || pack.Write(record, kRecordSize) != kRecordSize) {
            return QV_FAIL;
        }
    }
    return QV_OK;
}

}  // namespace file
