/*
 * Reads and writes the sampled lanes of a level as little-endian bytes, so that stored routes can
 * take the place of computed ones. The layout is a record count, then per record a link position,
 * a table of lane lengths and the lanes with their samples; reader and writer must change
 * together. Reading checks each count against the bytes left and each lane's start against the
 * link's curve, and passes records to the cache only when the whole file fits. On failure the
 * cache is left as it was.
 */
#include "td/data/TDRouteCacheFile.h"

#include "Core/Base/FileStream.h"
#include "Core/Base/Log.h"
#include "td/data/TDBezier.h"
#include "td/data/TDLevel.h"
#include "td/data/TDPathCache.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Five fields of four bytes: tag, nx, ny, x and y.
constexpr size_t kSampleBytes = 20;
// Far beyond any level's routes; a larger file is not read into memory.
constexpr uint32_t kMaxFileBytes = 64u << 20;
// A sample list starts at its link's start point, shifted by the lane; a file whose first sample lies
// farther off than this was made for another shape of the level.
constexpr float kStartTolerance = 1.0f;

// Little-endian reads that never pass the end of the bytes.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : mBytes(bytes) {}

    size_t remaining() const { return mBytes.size() - mPos; }

    bool u32(uint32_t& out) {
        if (remaining() < 4) {
            return false;
        }
        out = 0;
        for (int i = 3; i >= 0; --i) {
            // The cast to uint8_t keeps a byte above 127 from spreading its sign over the higher
            // bits; the bytes 01 02 00 00 give 513.
            out = (out << 8) | static_cast<uint8_t>(mBytes[mPos + static_cast<size_t>(i)]);
        }
        mPos += 4;
        return true;
    }
    bool i32(int32_t& out) {
        uint32_t u = 0;
        if (!u32(u)) {
            return false;
        }
        std::memcpy(&out, &u, 4);
        return true;
    }
    bool f32(float& out) {
        uint32_t u = 0;
        if (!u32(u)) {
            return false;
        }
        std::memcpy(&out, &u, 4);
        // The position has moved on even when an infinite or NaN value is refused, so the caller
        // must give up the read.
        return std::isfinite(out);
    }
    // A count is believable only when that many items of the given size fit in what is left.
    bool count(uint32_t& out, size_t itemBytes) { return u32(out) && out <= remaining() / itemBytes; }

private:
    std::string_view mBytes;
    size_t mPos = 0;
};

void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}
void putI32(std::string& out, int32_t v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    putU32(out, u);
}
void putF32(std::string& out, float v) {
    uint32_t u = 0;
    std::memcpy(&u, &v, 4);
    putU32(out, u);
}

bool startsAtLink(const TDSampleList& samples, const TDCurve& curve, int lane) {
    // The lane number itself is the offset given to bezierOffsetPoint, so the start is compared
    // for this lane and not for the centre line. The list must not be empty; readLane has made
    // sure of that.
    const math::Point2 start = bezierOffsetPoint(curve, 0.0f, static_cast<float>(lane));
    return std::hypot(samples.front().x - start.x, samples.front().y - start.y) <= kStartTolerance;
}

bool readLane(ByteReader& in, const TDCurve& curve, TDLinkSamples& record) {
    int32_t lane = 0;
    uint32_t sampleCount = 0;
    // count divides the bytes left instead of multiplying the count, which cannot overflow: with
    // 40 bytes left at most 2 samples pass, so the list below is never sized from a damaged
    // number. Fewer than two samples would give no spacing to walk by.
    if (!in.i32(lane) || !in.count(sampleCount, kSampleBytes) || sampleCount < 2) {
        return false;
    }
    TDSampleList samples(sampleCount);
    for (TDPathSample& s : samples) {
        if (!in.i32(s.tag) || !in.f32(s.nx) || !in.f32(s.ny) || !in.f32(s.x) || !in.f32(s.y)) {
            return false;
        }
    }
    if (!startsAtLink(samples, curve, lane)) {
        return false;
    }
    record.lanes[lane] = std::move(samples);
    return true;
}

bool readRecord(ByteReader& in, const TDLevel& level, std::unique_ptr<TDLinkSamples>& out) {
    int32_t linkIndex = 0;
    uint32_t lengthCount = 0;
    if (!in.i32(linkIndex) || linkIndex < 0 || static_cast<size_t>(linkIndex) >= level.links().size()) {
        return false;
    }
    const TDLink& link = *level.links()[static_cast<size_t>(linkIndex)];
    const std::optional<TDCurve> curve = level.linkCurve(link);
    // Eight bytes are one lane number and one length.
    if (!curve || !in.count(lengthCount, 8)) {
        return false;
    }
    auto record = std::make_unique<TDLinkSamples>();
    // The record keeps the address of the level's own link, so the link must live as long as the
    // record is used.
    record->link = &link;
    for (uint32_t i = 0; i < lengthCount; ++i) {
        int32_t lane = 0;
        float length = 0.0f;
        if (!in.i32(lane) || !in.f32(length)) {
            return false;
        }
        record->lengths[lane] = length;
    }
    uint32_t laneCount = 0;
    // Here eight bytes are the least a lane takes: its number and its sample count.
    if (!in.count(laneCount, 8)) {
        return false;
    }
    for (uint32_t i = 0; i < laneCount; ++i) {
        if (!readLane(in, *curve, *record)) {
            return false;
        }
    }
    out = std::move(record);
    return true;
}

}  // namespace

QVResultEnum readRouteCache(std::string_view bytes, const TDLevel& level, TDPathCache& cache) {
    ByteReader in(bytes);
    uint32_t recordCount = 0;
    // Twelve bytes are the smallest record: link position, length count and lane count.
    if (!in.count(recordCount, 12)) {
        QV_LOG(u"route cache: the record count does not fit the file\n");
        return QV_FAIL;
    }
    std::vector<std::unique_ptr<TDLinkSamples>> records;
    for (uint32_t i = 0; i < recordCount; ++i) {
        std::unique_ptr<TDLinkSamples> record;
        if (!readRecord(in, level, record)) {
            QV_LOG(u"route cache: record %d is damaged or does not fit the level\n", static_cast<int>(i));
            return QV_FAIL;
        }
        records.push_back(std::move(record));
    }
    if (in.remaining() != 0) {
        QV_LOG(u"route cache: %d bytes follow the last record\n", static_cast<int>(in.remaining()));
        return QV_FAIL;
    }
    for (auto& record : records) {
        cache.addRecord(std::move(record));
    }
    return QV_OK;
}

QVResultEnum loadRouteCache(const base::WString& path, const TDLevel& level, TDPathCache& cache) {
    base::FileStream file;
    // A file that cannot be opened fails without a log line, unlike the cases below.
    if (file.Open(path, file::FILE_ACCESS_READ, file::FILE_OPEN_EXISTING) != QV_OK) {
        return QV_FAIL;
    }
    if (file.GetSize() > kMaxFileBytes) {
        QV_LOG(u"route cache %s is too large to be a route cache\n", path);
        return QV_FAIL;
    }
    std::string bytes(file.GetSize(), '\0');
    if (file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) {
        QV_LOG(u"route cache %s cannot be read\n", path);
        return QV_FAIL;
    }
    if (readRouteCache(bytes, level, cache) != QV_OK) {
        QV_LOG(u"route cache %s is not used; the routes are computed\n", path);
        return QV_FAIL;
    }
    return QV_OK;
}

std::string writeRouteCache(const TDLevel& level, const TDPathCache& cache) {
    std::string out;
    putU32(out, static_cast<uint32_t>(cache.records().size()));
    for (const auto& record : cache.records()) {
        const std::optional<TDCurve> curve = level.linkCurve(*record->link);
        // An address means nothing in a file, so the link is stored by its position in the level.
        // The cache must have been filled for this same level: a foreign link gives -1, which
        // readRecord refuses.
        putI32(out, level.linkIndex(record->link));
        putU32(out, static_cast<uint32_t>(record->lanes.size()));
        for (const auto& [lane, samples] : record->lanes) {
            putI32(out, lane);
            // The length is computed from the curve, not taken from the record, whose lengths are
            // filled only when a file is read.
            putF32(out, curve ? bezierLength(*curve, static_cast<float>(lane)) : 0.0f);
        }
        putU32(out, static_cast<uint32_t>(record->lanes.size()));
        for (const auto& [lane, samples] : record->lanes) {
            putI32(out, lane);
            putU32(out, static_cast<uint32_t>(samples.size()));
            for (const TDPathSample& s : samples) {
                putI32(out, s.tag);
                putF32(out, s.nx);
                putF32(out, s.ny);
                putF32(out, s.x);
                putF32(out, s.y);
            }
        }
    }
    return out;
}
