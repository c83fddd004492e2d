/*
 * Checks the path search over a level's links, the mapping of wave heights to lanes, the sampling
 * of curves into evenly spaced points and the movement along those points. Small levels are
 * assembled as XML text and loaded through the normal parser; the curve tests work on literal
 * control points. For exact results a simple step-by-step walk serves as the reference that the
 * production walk must match bit for bit. The last tests join the parts: routes are found, their
 * links sampled per lane and the results kept in a cache.
 */
#include "td/data/TDRoutes.h"

#include "td/data/TDBezier.h"
#include "td/data/TDLevel.h"
#include "td/data/TDRouteCacheFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

// Without a property the point is a plain junction; "spawn" or "goal" marks it as the start or end
// of routes.
std::string point(int id, float x, float y, const char* property = nullptr) {
    std::string xml = "<point id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
                      std::to_string(y) + "\">";
    if (property != nullptr) {
        xml += std::string("<property name=\"") + property + "\" value=\"1\"/>";
    }
    return xml + "</point>";
}

std::string link(int sid, int eid, float ax, float ay) {
    return "<link sid=\"" + std::to_string(sid) + "\" eid=\"" + std::to_string(eid) + "\" anchor_x=\"" +
           std::to_string(ax) + "\" anchor_y=\"" + std::to_string(ay) + "\"/>";
}

std::string levelXml(const std::string& points, const std::string& links, const std::string& waves) {
    return "<map><li>l/l.psd</li><budget>100</budget><points>" + points + "</points><links>" + links +
           "</links><spots/><waves>" + waves + "</waves></map>";
}

// EXPECT is used because ASSERT needs a function returning void. After a failed load the test
// therefore goes on with whatever the level holds.
TDLevel loadLevel(const std::string& xml) {
    TDLevel level;
    EXPECT_EQ(level.loadFromText(xml, nullptr), QV_OK);
    return level;
}

float straight(const TDLevel& level, int a, int b) {
    const TDPoint* p = level.findPoint(a);
    const TDPoint* q = level.findPoint(b);
    return (p->x + q->x) / 2.0f;  // anchor x on the chord
}

TEST(TDRoutesTest, ShortestRouteByStraightLinkLengths) {
    //      2
    //  1       4      5 is reached only through the long way 1-3-4
    //      3
    const TDLevel level = loadLevel(levelXml(
        point(1, 0, 0, "spawn") + point(2, 100, -100) + point(3, 100, 300) + point(4, 200, 0, "goal") +
            point(5, 900, 900),
        link(1, 2, 50, -50) + link(2, 4, 150, -50) + link(1, 3, 50, 150) + link(3, 4, 150, 150) +
            link(4, 5, 500, 500),
        "<wave spawn=\"1\"><u id=\"1\"/></wave>"));
    // Through 2 the links add up to about 141 + 141 = 283 pixels, through 3 to about 316 + 316 =
    // 632. The reverse query gives the mirrored list, so links can be travelled both ways whatever
    // their sid and eid.
    EXPECT_EQ(level.findPath(*level.findPoint(1), *level.findPoint(4)), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(level.findPath(*level.findPoint(4), *level.findPoint(1)), (std::vector<int>{4, 2, 1}));
    EXPECT_EQ(level.findPath(*level.findPoint(3), *level.findPoint(5)), (std::vector<int>{3, 4, 5}));
    // A route from a point to itself is an empty list, not a list of that one point.
    EXPECT_TRUE(level.findPath(*level.findPoint(1), *level.findPoint(1)).empty());
    (void)straight;
}

TEST(TDRoutesTest, EqualRoutesKeepTheOneFoundFirst) {
    // Two routes of equal length through 2 and through 3; 2 comes first in the point list.
    const TDLevel level = loadLevel(levelXml(
        point(1, 0, 0, "spawn") + point(3, 100, 100) + point(2, 100, -100) + point(4, 200, 0, "goal"),
        link(1, 3, 50, 50) + link(1, 2, 50, -50) + link(3, 4, 150, 50) + link(2, 4, 150, -50),
        "<wave spawn=\"1\"><u id=\"1\"/></wave>"));
    // Both ways measure about 283 pixels. Point 3 and its links are listed ahead of those of 2,
    // and the way through 3 is kept: a later route must be strictly shorter to replace an earlier
    // one.
    EXPECT_EQ(level.findPath(*level.findPoint(1), *level.findPoint(4)), (std::vector<int>{1, 3, 4}));
}

TEST(TDRoutesTest, UnreachableGoalGivesNoRoute) {
    const TDLevel level = loadLevel(levelXml(
        point(1, 0, 0, "spawn") + point(2, 100, 0, "goal") + point(3, 500, 500) + point(4, 600, 500),
        link(1, 2, 50, 0) + link(3, 4, 550, 500), "<wave spawn=\"1\"><u id=\"1\"/></wave>"));
    // The links form two separate pieces, 1-2 and 3-4. The search must end with an empty list
    // rather than a partial route.
    EXPECT_TRUE(level.findPath(*level.findPoint(3), *level.findPoint(2)).empty());
}

TEST(TDRoutesTest, NeighboursAndLinks) {
    const TDLevel level = loadLevel(levelXml(
        point(1, 0, 0, "spawn") + point(2, 30, 40, "goal") + point(3, 100, 0),
        link(1, 2, 15, 20) + link(2, 1, 0, 0) + link(1, 1, 5, 5) + link(3, 1, 50, 0) + link(1, 8, 0, 0),
        "<wave spawn=\"1\"><u id=\"1\"/></wave>"));
    const TDPoint& p1 = *level.findPoint(1);
    const TDPoint& p2 = *level.findPoint(2);
    std::vector<int> ids;
    for (const TDPoint* p : level.neighbours(p1)) {
        ids.push_back(p->id);
    }
    // Link 1-8 adds nothing, as no point 8 exists. The order is that of the links, not of the
    // points.
    EXPECT_EQ(ids, (std::vector<int>{2, 1, 3}));  // twice-listed 2 once; the loop gives the point itself
    // Direction is ignored and the first match wins: link 0 runs 1-2, yet it is returned ahead of
    // link 1, which runs 2-1 as asked.
    EXPECT_EQ(level.findLink(p2, p1), level.links()[0].get());
    // The offset (30, 40) gives 50. Points without a common link give -1, which cannot be mistaken
    // for a distance.
    EXPECT_EQ(level.linkDistance(p1, p2), 50.0f);
    EXPECT_EQ(level.linkDistance(p2, *level.findPoint(3)), -1.0f);
    // The anchor (15, 20) is the middle of the chord, so the curve is straight and its length
    // equals the distance between the points.
    EXPECT_NEAR(level.linkLength(level.links()[0].get()), 50.0f, 1e-3f);
    EXPECT_EQ(level.linkLength(nullptr), 0.0f);
    EXPECT_EQ(level.linkIndex(level.links()[3].get()), 3);
}

TEST(TDRoutesTest, LanesFromWaveY) {
    struct Case {
        // The values fit -(y + 65) * 20 / 65 with the fraction cut off towards zero: -100 gives
        // 10.77 and lane 10, -64 gives -0.31 and lane 0, -200 gives 41.5 and lane 41. Lanes are
        // not limited to the range -20 to 20.
        float y;
        int lane;
    } cases[] = {{-65, 0}, {0, -20}, {-130, 20}, {-100, 10}, {-64, 0}, {-200, 41}};
    for (const Case& c : cases) {
        EXPECT_EQ(laneFromY(c.y), c.lane) << c.y;
    }
}

TEST(TDBezierTest, NormalKeepsItsSideAtTheEnd) {
    const TDCurve line{{0, 0}, {50, 0}, {100, 0}};
    const math::Point2 start = bezierNormal(line, 0.0f);
    // At t = 1 there is no curve ahead to take a direction from, but the normal must not flip or
    // vanish, or a lane would jump to the other side at the link's end. For direction (1, 0) it is
    // (0, 1), so positive lanes lie at larger y here.
    const math::Point2 end = bezierNormal(line, 1.0f);
    EXPECT_NEAR(start.x, 0.0f, 1e-6f);
    EXPECT_NEAR(start.y, 1.0f, 1e-6f);
    EXPECT_NEAR(end.y, 1.0f, 1e-6f);
    EXPECT_NEAR(bezierNormal(line, 0.995f).y, 1.0f, 1e-6f);
    const math::Point2 shifted = bezierOffsetPoint(line, 0.5f, 20.0f);
    EXPECT_NEAR(shifted.x, 50.0f, 1e-4f);
    EXPECT_NEAR(shifted.y, 20.0f, 1e-4f);
    EXPECT_NEAR(bezierLength(line, 20.0f), 100.0f, 0.01f);
    EXPECT_EQ(bezierAdvance(line, 0.3f, 0.0f, 0.0f), 0.3f);
    // The walk moves in steps of 0.0001 in t, which is 0.01 pixels on this line, so 25 pixels take
    // about 2500 steps. The tolerance allows two steps.
    EXPECT_NEAR(bezierAdvance(line, 0.0f, 25.0f, 0.0f), 0.25f, 0.0002f);
}

TEST(TDBezierTest, SamplingGivesEvenlySpacedSamplesFromTheStart) {
    const TDCurve curve{{0, 0}, {200, 150}, {400, 0}};
    TDSampleList samples;
    sampleCurve(curve, 20.0f, 20, samples);
    // The start plus 20 pieces would be 21 samples. Each piece ends on the first step at or beyond
    // its length, and these small overshoots can push the last cut past the end of the curve,
    // leaving 20.
    ASSERT_GE(samples.size(), 20u);
    ASSERT_LE(samples.size(), 22u);
    const math::Point2 start = bezierOffsetPoint(curve, 0.0f, 20.0f);
    EXPECT_NEAR(samples[0].x, start.x, 1e-4f);
    EXPECT_NEAR(samples[0].y, start.y, 1e-4f);
    const float step = bezierLength(curve, 20.0f) / 20.0f;
    for (size_t i = 1; i < samples.size(); ++i) {
        const float d = std::hypot(samples[i].x - samples[i - 1].x, samples[i].y - samples[i - 1].y);
        EXPECT_NEAR(d, step, step * 0.01f) << i;
    }
}

// Builds a sample as sampling must: normal first, then the position shifted along it by lane, and
// tag 0. The results are compared as raw bytes, so the same curve functions have to be used here.
TDPathSample sampleAt(const TDCurve& curve, float t, float lane) {
    const math::Point2 n = bezierNormal(curve, t);
    const math::Point2 p = bezierOffsetPoint(curve, t, lane);
    return TDPathSample{n.x, n.y, p.x, p.y, 0};
}

// The walk along a lane one step at a time, step k at t0 + k * 0.0001: the t of every step where the
// distance walked since the last such step reaches piece. length gets the whole distance walked.
std::vector<float> plainWalk(const TDCurve& curve, float lane, float t0, int steps, float piece, float& length) {
    std::vector<float> cuts;
    math::Point2 previous = bezierOffsetPoint(curve, t0, lane);
    float walked = 0.0f;
    length = 0.0f;
    for (int k = 1; k <= steps; ++k) {
        // Computed from k each time instead of adding 0.0001 repeatedly, which would gather
        // rounding errors and end on other t values.
        const float t = t0 + static_cast<float>(k) * 0.0001f;
        const math::Point2 p = bezierOffsetPoint(curve, t, lane);
        const float dx = p.x - previous.x;
        const float dy = p.y - previous.y;
        // Kept as a plain square root: std::hypot may round differently, and the comparisons
        // against this walk are exact.
        const float d = std::sqrt(dx * dx + dy * dy);
        previous = p;
        length += d;
        walked += d;
        if (walked >= piece) {
            cuts.push_back(t);
            // The overshoot is dropped, not carried into the next piece, so a piece is as long as
            // asked or slightly longer.
            walked = 0.0f;
        }
    }
    return cuts;
}

// The advancing test picks its curves from this table by position, so inserting or reordering
// entries changes what its cases cover.
const struct {
    TDCurve curve;
    float lane;
    int count;
} kCurves[] = {
    {{{0, 0}, {200, 150}, {400, 0}}, 20.0f, 20},
    {{{0, 0}, {200, 150}, {400, 0}}, -40.0f, 30},
    {{{10, 300}, {10, 300}, {700, -20}}, 0.0f, 20},  // control point on the start
    {{{0, 0}, {900, 900}, {5, 3}}, 35.0f, 50},         // turns back on itself
    {{{3, 3}, {3, 3}, {3.05f, 3}}, 10.0f, 20},         // a few pixels long: its normals are rounding noise
};

// Sampling walks each lane once, in stretches that vectorize; its length and samples must be bit for bit
// those of the plain walk from t = 0 to 1, cut into pieces of length / count.
TEST(TDBezierTest, SamplesAreThoseOfThePlainWalk) {
    for (const auto& c : kCurves) {
        SCOPED_TRACE(testing::Message() << "lane " << c.lane << ", count " << c.count);
        float length = 0.0f;
        // An infinite piece is never reached, so this pass makes no cuts and measures the lane.
        // The second walk below then cuts at length / count, the same two stages sampling has to
        // reproduce.
        plainWalk(c.curve, c.lane, 0.0f, 10000, INFINITY, length);
        EXPECT_EQ(bezierLength(c.curve, c.lane), length);
        float unused = 0.0f;
        // The start is no cut of the walk, so it is added by hand. The end is not added: the last
        // sample may lie short of it.
        TDSampleList expected = {sampleAt(c.curve, 0.0f, c.lane)};
        for (const float t : plainWalk(c.curve, c.lane, 0.0f, 10000, length / static_cast<float>(c.count), unused)) {
            expected.push_back(sampleAt(c.curve, t, c.lane));
        }
        TDSampleList samples;
        sampleCurve(c.curve, c.lane, c.count, samples);
        ASSERT_EQ(samples.size(), expected.size());
        for (size_t i = 0; i < samples.size(); ++i) {
            EXPECT_EQ(std::memcmp(&samples[i], &expected[i], sizeof(TDPathSample)), 0) << "sample " << i;
        }
    }
}

// Advancing is the same walk from any t: across stretches, and past the curve's end.
TEST(TDBezierTest, AdvancingStopsWhereThePlainWalkFirstReachesTheDistance) {
    // Each case gives an index into kCurves, the starting t and the distance in pixels.
    const struct {
        int curve;
        float t;
        float distance;
    } cases[] = {{0, 0.0f, 26.0f}, {0, 0.1234f, 300.0f}, {1, 0.5f, 3.0f}, {3, 0.3f, 700.0f}, {2, 0.97f, 120.0f}};
    for (const auto& c : cases) {
        const auto& curve = kCurves[c.curve];
        float unused = 0.0f;
        // 20000 steps carry the walk to t + 2, beyond the curve's end, so that cases which run out
        // of curve still find a cut.
        const std::vector<float> cuts = plainWalk(curve.curve, curve.lane, c.t, 20000, c.distance, unused);
        ASSERT_FALSE(cuts.empty());
        EXPECT_EQ(bezierAdvance(curve.curve, c.t, c.distance, curve.lane), cuts.front()) << c.t << " + " << c.distance;
    }
    // The advance does not stop at 1. Near its end this curve covers about 1500 pixels per unit of
    // t, so 120 pixels add about 0.08 and lead to roughly 1.05; a caller that needs to stay on the
    // link must limit the result.
    EXPECT_GT(bezierAdvance(kCurves[2].curve, 0.97f, 120.0f, kCurves[2].lane), 1.0f);
    // So far below the curve that a step does not move t: the walk still ends.
    EXPECT_EQ(bezierAdvance(kCurves[0].curve, -1e30f, 5.0f, 0.0f), -1e30f);
}

TEST(TDBezierTest, CurveOfNoLengthStillGivesAWalkableList) {
    const TDCurve dot{{7, 7}, {7, 7}, {7, 7}};
    TDSampleList samples;
    sampleCurve(dot, 20.0f, 20, samples);
    // With length 0 a piece is 0 too, and a plain walk would cut at each of its 10000 steps. Two
    // samples are expected instead, and moving along them finishes at once rather than dividing by
    // a zero distance.
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(advanceProgress(samples, 0.0f, 5.0f), 1.0f);
}

TEST(TDPathCacheTest, MovingAlongSamples) {
    TDSampleList samples;
    // 21 samples, 10 pixels apart, so progress p lies at index p * 20 and at x = p * 200.
    for (int i = 0; i <= 20; ++i) {
        samples.push_back(TDPathSample{0, 1, static_cast<float>(i) * 10.0f, 5.0f, 0});
    }
    const math::Point2 middle = positionOnSamples(samples, 0.5f);
    EXPECT_EQ(middle.x, samples[10].x);
    EXPECT_EQ(positionOnSamples(samples, 1.0f).x, 200.0f);
    // 0.525 * 20 = 10.5, halfway between the samples at x = 100 and x = 110.
    EXPECT_NEAR(positionOnSamples(samples, 0.525f).x, 105.0f, 1e-3f);
    EXPECT_EQ(positionOnSamples(samples, -0.5f).x, 0.0f);
    EXPECT_EQ(positionOnSamples(samples, 7.0f).x, 200.0f);
    // NaN passes ordinary range comparisons unnoticed and has no valid conversion to an index, so
    // it has to be caught and is treated as the start.
    EXPECT_EQ(positionOnSamples(samples, std::nanf("")).x, 0.0f);
    // 50 pixels are 5 of the 20 intervals, which adds 0.25 to the progress.
    EXPECT_NEAR(advanceProgress(samples, 0.25f, 50.0f), 0.5f, 1e-6f);
    EXPECT_EQ(positionOnSamples({}, 0.5f).x, 0.0f);
    // One sample has no interval to move along, so the link counts as finished.
    EXPECT_EQ(advanceProgress({samples[0]}, 0.5f, 1.0f), 1.0f);
}

// Two spawns whose routes share the link 3-5, with lanes 20, 0 and -20.
const std::string kTwoSpawns = levelXml(
    point(1, -40, 100, "spawn") + point(2, -40, 500, "spawn") + point(3, 400, 300) + point(5, 1060, 300, "goal"),
    link(1, 3, 200, 100) + link(2, 3, 200, 500) + link(3, 5, 700, 250),
    "<wave spawn=\"1\"><u id=\"1\" y=\"-130\"/><u id=\"1\" y=\"-65\"/></wave>"
    "<wave spawn=\"2\"><u id=\"1\" y=\"0\"/><u id=\"1\" y=\"-65\"/></wave>");

TEST(TDRoutesTest, EveryRouteLinkIsSampledOncePerLane) {
    const TDLevel level = loadLevel(kTwoSpawns);
    TDPathCache cache;
    computeRoutes(level, cache);
    // The routes are 1-3-5 and 2-3-5: four link visits, but link 3-5 is common to both and gets a
    // single record.
    ASSERT_EQ(cache.records().size(), 3u);
    const TDLink* first = level.links()[0].get();
    const TDLink* second = level.links()[1].get();
    const TDLink* shared = level.links()[2].get();
    EXPECT_NE(cache.getSamples(first, 20), nullptr);
    EXPECT_NE(cache.getSamples(first, 0), nullptr);
    // Lanes come from the waves of the route's own spawn: spawn 1 sends lanes 20 and 0, spawn 2
    // sends -20 and 0. The shared link collects all of them, with lane 0 stored once.
    EXPECT_EQ(cache.getSamples(first, -20), nullptr);
    EXPECT_NE(cache.getSamples(second, -20), nullptr);
    EXPECT_EQ(cache.getSamples(second, 20), nullptr);
    for (int lane : {20, 0, -20}) {
        EXPECT_NE(cache.getSamples(shared, lane), nullptr) << lane;
    }
    // The first route meets links 0 and 2 before the second adds link 1, so record order differs
    // from link order.
    EXPECT_EQ(cache.records()[1]->link, shared);  // in the order the routes meet the links
    EXPECT_EQ(cache.records()[1]->lanes.size(), 3u);
    EXPECT_EQ(cache.getSamples(shared, 7), nullptr);
}

TEST(TDRoutesTest, RoutesEndAtTheLastGoal) {
    const TDLevel level = loadLevel(levelXml(
        point(1, 0, 0, "spawn") + point(2, 100, 0, "goal") + point(3, 200, 0, "goal"),
        link(1, 2, 50, 0) + link(2, 3, 150, 0), "<wave spawn=\"1\"><u id=\"1\"/></wave>"));
    TDPathCache cache;
    computeRoutes(level, cache);
    EXPECT_EQ(level.findGoalPoint()->id, 2);
    EXPECT_EQ(level.findLastGoalPoint()->id, 3);
    // The link from 2 to 3 has samples only because the route runs on past the first goal. The
    // unit gives no y, which counts as 0 and so means lane -20.
    EXPECT_NE(cache.getSamples(level.links()[1].get(), -20), nullptr);
}

TEST(TDRoutesTest, WithoutACacheFileTheRoutesAreComputed) {
    const TDLevel level = loadLevel(kTwoSpawns);
    TDPathCache cache;
    // Lane 99 comes from no wave, so it would remain visible if old content were kept.
    cache.setSamples(level.links()[0].get(), 99, TDSampleList(3));  // emptied first
    // QV_FAIL says that no file was used; the cache is complete all the same, so callers must not
    // take it for missing routes.
    EXPECT_EQ(buildRoutes(level, cache, u"no/such/level.cache"), QV_FAIL);
    EXPECT_EQ(cache.getSamples(level.links()[0].get(), 99), nullptr);
    EXPECT_EQ(cache.records().size(), 3u);
}

}  // namespace
