/*
 * Checks that route samples turned into bytes come back bit for bit, that damaged bytes or bytes
 * made for another level shape are refused, and that building routes fills in what a valid file
 * lacks. The fixture loads a small level, computes its routes and serializes them anew for each
 * test. The tests then read those bytes directly, alter them first, or put them in a temporary
 * folder for the route builder. In memory a record points at a link, in the bytes it holds the
 * link's index, so reading needs the loaded level.
 */
#include "td/data/TDRouteCacheFile.h"

#include "support/TempDir.h"
#include "td/data/TDLevel.h"
#include "td/data/TDRoutes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Links 0 (1-3) and 1 (3-5) make the route from spawn to goal; link 2 (5-6) leads on past the goal
// and gets no samples. The wave's y values -130 and -65 become lanes 20 and 0, so both records
// hold two lanes.
const char* kLevel = R"(<map><li>l/l.psd</li><budget>100</budget>
  <points>
    <point id="1" x="-40" y="100"><property name="spawn" value="1"/></point>
    <point id="3" x="400" y="300"/>
    <point id="5" x="1060" y="300"><property name="goal" value="1"/></point>
    <point id="6" x="900" y="700"/>
  </points>
  <links><link sid="1" eid="3" anchor_x="200" anchor_y="100"/><link sid="3" eid="5" anchor_x="700" anchor_y="250"/>
    <link sid="5" eid="6" anchor_x="1000" anchor_y="600"/></links>
  <spots/>
  <waves><wave spawn="1"><u id="1" y="-130"/><u id="1" y="-65"/></wave></waves>
</map>)";

// Overwrites four bytes in place, lowest byte first. The caller must keep at + 4 within the
// string, because operator[] does not check.
void putU32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

class TDRouteCacheFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(level.loadFromText(kLevel, nullptr), QV_OK);
        computeRoutes(level, computed);
        bytes = writeRouteCache(level, computed);
    }

    // Byte offsets of the first record's fields: count, link index, length count, 2 length pairs,
    // lane count, first lane, its sample count, its first sample.
    static constexpr size_t kLinkIndex = 4;
    // The length pairs start at byte 12 and take 8 bytes each, which puts the lane count at 28,
    // the sample count at 36 and the first sample at 40. Another number of lanes on the first link
    // would shift all three.
    static constexpr size_t kLaneCount = 12 + 2 * 8;
    static constexpr size_t kSampleCount = kLaneCount + 8;
    static constexpr size_t kFirstSample = kSampleCount + 4;

    TDLevel level;
    TDPathCache computed;
    std::string bytes;
};

TEST_F(TDRouteCacheFileTest, WrittenCacheReadsBackTheSameSamples) {
    TDPathCache read;
    ASSERT_EQ(readRouteCache(bytes, level, read), QV_OK);
    ASSERT_EQ(read.records().size(), computed.records().size());
    for (const auto& record : computed.records()) {
        for (const auto& [lane, samples] : record->lanes) {
            const TDSampleList* other = read.getSamples(record->link, lane);
            ASSERT_NE(other, nullptr);
            ASSERT_EQ(other->size(), samples.size());
            for (size_t i = 0; i < samples.size(); ++i) {
                EXPECT_EQ(std::memcmp(&(*other)[i], &samples[i], sizeof(TDPathSample)), 0);
            }
        }
    }
    EXPECT_EQ(read.records()[0]->lengths.size(), 2u);
    EXPECT_NEAR(read.records()[0]->lengths.at(0), level.linkLength(level.links()[0].get()), 5.0f);
}

TEST_F(TDRouteCacheFileTest, DamagedOrForeignCachesAreRefused) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    auto mutated = [&](const char* what, size_t at, uint32_t value) {
        std::string b = bytes;
        putU32(b, at, value);
        cases.push_back({what, b});
    };
    cases.push_back({"empty", ""});
    // Reading has to end exactly at the last byte; data left over is as wrong as data cut off.
    cases.push_back({"one byte more", bytes + '\0'});
    mutated("record count beyond the file", 0, 0xFFFFFFFFu);
    mutated("one record too many", 0, static_cast<uint32_t>(computed.records().size() + 1));
    mutated("link index past the links", kLinkIndex, 3);
    mutated("negative link index", kLinkIndex, 0xFFFFFFFFu);
    mutated("length count beyond the file", 8, 0x10000000u);
    mutated("lane count beyond the file", kLaneCount, 0x7FFFFFFFu);
    // A sample holds at least four 4-byte floats, so this many of them fill a multiple of 2^32
    // bytes: a size worked out in 32 bits would wrap to 0 and seem to fit.
    mutated("sample count beyond the file", kSampleCount, 0x40000000u);
    mutated("a single sample", kSampleCount, 1);
    mutated("not a number", kFirstSample + 12, 0x7FC00000u);
    // The fourth float of a sample is its y. Five pixels off is still a well-formed number, so
    // this can be refused only by comparing the sample with the level's own curve.
    float moved = 0.0f;
    std::memcpy(&moved, bytes.data() + kFirstSample + 12, 4);
    moved += 5.0f;
    uint32_t movedBits = 0;
    std::memcpy(&movedBits, &moved, 4);
    mutated("made for another shape of the level", kFirstSample + 12, movedBits);
    for (size_t cut : {size_t{3}, size_t{10}, kFirstSample + 7, bytes.size() - 1}) {
        cases.push_back({"cut short", bytes.substr(0, cut)});
    }
    for (const Case& c : cases) {
        TDPathCache cache;
        // A marker on a link that no route uses: one record must remain after the refusal, while a
        // full read would leave two.
        cache.setSamples(level.links()[2].get(), 5, TDSampleList(2));
        EXPECT_EQ(readRouteCache(c.bytes, level, cache), QV_FAIL) << c.what;
        EXPECT_EQ(cache.records().size(), 1u) << c.what;  // untouched
    }
}

TEST_F(TDRouteCacheFileTest, ValidFileServesTheRoutesAndGapsAreSampled) {
    // A cache that holds only lane 20 of the route's first link, with its tags marked.
    TDPathCache partial;
    // A copy, so the marking below leaves the fixture's samples at tag 0 and tells file samples
    // from computed ones.
    TDSampleList samples = *computed.getSamples(level.links()[0].get(), 20);
    for (TDPathSample& s : samples) {
        s.tag = 7;
    }
    partial.setSamples(level.links()[0].get(), 20, samples);
    test::TempDir dir;
    const auto path = dir.Write("td/levels_normal/level_01_01.cache", writeRouteCache(level, partial));
    const base::WString widePath = path.u16string();

    TDPathCache cache;
    ASSERT_EQ(buildRoutes(level, cache, widePath), QV_OK);
    EXPECT_EQ(cache.getSamples(level.links()[0].get(), 20)->front().tag, 7);  // from the file
    ASSERT_NE(cache.getSamples(level.links()[0].get(), 0), nullptr);        // sampled
    ASSERT_NE(cache.getSamples(level.links()[1].get(), 20), nullptr);
    EXPECT_EQ(cache.getSamples(level.links()[2].get(), 0), nullptr);  // on no route

    // The same cache object still holds tag 7 from the first build, so the 0 below shows that a
    // refused file leads to a fresh computation. QV_FAIL reports the file, not a lack of routes.
    dir.Write("td/levels_normal/level_01_01.cache", bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(buildRoutes(level, cache, widePath), QV_FAIL);
    EXPECT_EQ(cache.getSamples(level.links()[0].get(), 20)->front().tag, 0);  // computed instead
}

}  // namespace
