/*
 * Checks the value an Envelope gives at a time against a table of keys, behaviours and expected
 * results. Each case builds its own envelope and makes one Evaluate call, so a failing case does
 * not disturb the next. A second test uses two-dimensional Bezier segments whose time curve is
 * hard to search, and asks mainly that Evaluate returns with a usable number.
 */
#include "Core/Gui/Envelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using animation::Envelope;
using animation::EnvelopeKey;

// Fills params from the front and leaves the other entries as EnvelopeKey sets them. The only
// bound on the loop is params.size(), so a caller must not pass more values than key.params holds;
// the cases here pass at most four.
EnvelopeKey Key(float time, float value, int32_t shape = Envelope::SHAPE_LINEAR, std::vector<float> params = {}) {
    EnvelopeKey key;
    key.time = time;
    key.value = value;
    key.shape = shape;
    for (size_t i = 0; i < params.size(); ++i) {
        key.params[i] = params[i];
    }
    return key;
}

// 0 at time 0 rising to 10 at time 1 in a straight line.
const std::vector<EnvelopeKey> kRamp = {Key(0.f, 0.f), Key(1.f, 10.f)};

TEST(EnvelopeTest, EvaluatesEveryShapeAndBehaviour) {
    // Time handles a third of the span long make a segment's time curve a straight line, so only
    // its value curve bends. At time 0.25 that gives 10 * (3 * 0.0625 - 2 * 0.015625) = 1.5625.
    const float third = 1.f / 3.f;
    const struct {
        const char* name;
        // A segment takes its shape from the key that ends it, so the stepped and unknown-shape
        // cases set the shape on the second key only.
        std::vector<EnvelopeKey> keys;
        // Behaviour before the first key; post is the one after the last. The case names give the
        // codes: 0 reset, 1 constant, 2 repeat, 3 oscillate, 4 offset repeat, 5 linear.
        int32_t pre;
        int32_t post;
        float time;
        float expected;
    } cases[] = {
        {"no keys", {}, 1, 1, 5.f, 0.f},
        {"one key before", {Key(1.f, 3.f)}, 0, 0, -10.f, 3.f},
        {"one key after", {Key(1.f, 3.f)}, 0, 0, 100.f, 3.f},
        {"linear start", kRamp, 1, 1, 0.f, 0.f},
        {"linear middle", kRamp, 1, 1, 0.5f, 5.f},
        {"linear end", kRamp, 1, 1, 1.f, 10.f},
        {"stepped holds the earlier key", {Key(0.f, 0.f), Key(1.f, 10.f, Envelope::SHAPE_STEPPED)}, 1, 1, 0.5f, 0.f},
        {"stepped at its key", {Key(0.f, 0.f), Key(1.f, 10.f, Envelope::SHAPE_STEPPED)}, 1, 1, 1.f, 10.f},
        {"TCB of zeros is straight", {Key(0.f, 0.f, 0), Key(1.f, 10.f, 0)}, 1, 1, 0.25f, 2.5f},
        {"TCB full tension eases", {Key(0.f, 0.f, 0, {1.f}), Key(1.f, 10.f, 0, {1.f})}, 1, 1, 0.25f, 1.5625f},
        {"Hermite flat tangents", {Key(0.f, 0.f, 1), Key(1.f, 10.f, 1)}, 1, 1, 0.5f, 5.f},
        {"Hermite outgoing tangent", {Key(0.f, 0.f, 1, {0.f, 4.f}), Key(1.f, 10.f, 1)}, 1, 1, 0.5f, 5.5f},
        {"Bezier incoming tangent", {Key(0.f, 0.f, 2), Key(1.f, 10.f, 2, {4.f})}, 1, 1, 0.5f, 4.5f},
        {"2D Bezier middle",
         {Key(0.f, 0.f, 5, {0.f, 0.f, third, 0.f}), Key(1.f, 10.f, 5, {-third, 0.f})},
         1,
         1,
         0.5f,
         5.f},
        {"2D Bezier quarter",
         {Key(0.f, 0.f, 5, {0.f, 0.f, third, 0.f}), Key(1.f, 10.f, 5, {-third, 0.f})},
         1,
         1,
         0.25f,
         1.5625f},
        {"unknown shape gives the offset", {Key(0.f, 0.f), Key(1.f, 10.f, 9)}, 1, 1, 0.5f, 0.f},
        {"unknown shape under offset repeat", {Key(0.f, 0.f), Key(1.f, 10.f, 9)}, 1, 4, 2.5f, 20.f},
        {"reset before", kRamp, 0, 1, -1.f, 0.f},
        {"reset after", kRamp, 1, 0, 2.f, 0.f},
        {"constant before", kRamp, 1, 1, -5.f, 0.f},
        {"constant after", kRamp, 1, 1, 5.f, 10.f},
        {"repeat after", kRamp, 1, 2, 1.25f, 2.5f},
        {"repeat one span past the end is the first key", kRamp, 1, 2, 2.f, 0.f},
        {"repeat before", kRamp, 2, 1, -0.75f, 2.5f},
        {"oscillate after an odd period runs backwards", kRamp, 1, 3, 1.25f, 7.5f},
        {"oscillate after an even period runs forwards", kRamp, 1, 3, 2.25f, 2.5f},
        {"oscillate before mirrors the first period", kRamp, 3, 1, -0.25f, 2.5f},
        {"offset repeat after two periods", kRamp, 1, 4, 2.25f, 22.5f},
        {"offset repeat on a key", kRamp, 1, 4, 3.f, 30.f},
        {"offset repeat before", kRamp, 4, 1, -0.75f, -7.5f},
        {"linear after", kRamp, 1, 5, 3.f, 30.f},
        {"linear before", kRamp, 5, 1, -2.f, -20.f},
        {"just past a key stays in the segment ending there",
         {Key(0.f, 0.f), Key(1.f, 10.f), Key(2.f, 0.f)},
         1,
         1,
         1.0001f,
         10.001f},
        {"well past a key is in the next segment", {Key(0.f, 0.f), Key(1.f, 10.f), Key(2.f, 0.f)}, 1, 1, 1.5f, 5.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Envelope envelope(c.keys, c.pre, c.post);
        // The tolerance still tells two segments apart just past a key: at 1.0001 the rising one
        // gives 10.001 and the falling one 9.999.
        EXPECT_NEAR(envelope.Evaluate(c.time), c.expected, 1e-3f);
    }
}

TEST(EnvelopeTest, TwoDimensionalBezierSearchAlwaysEnds) {
    const float third = 1.f / 3.f;
    // Slightly past the segment's end, where the segment's time curve never reaches.
    const Envelope pastTheEnd(
        {Key(0.f, 0.f, 5, {0.f, 0.f, third, 0.f}), Key(1.f, 10.f, 5, {-third, 0.f}), Key(2.f, 10.f)}, 1, 1);
    // The last two keys both hold 10, so either segment may answer; the point is that the call
    // returns.
    EXPECT_NEAR(pastTheEnd.Evaluate(1.00015f), 10.f, 1e-2f);
    // Handles that bend the time curve backwards.
    const Envelope bent({Key(0.f, 0.f, 5, {0.f, 0.f, 5.f, 3.f}), Key(1.f, 10.f, 5, {-5.f, -3.f})}, 1, 1);
    // The control times are 0, 5, -4 and 1, so the curve overshoots to about 1.54, falls to about
    // -0.54 and climbs back. One time can match several points, hence no exact value is expected.
    for (float time : {0.1f, 0.5f, 0.9f}) {
        EXPECT_TRUE(std::isfinite(bent.Evaluate(time))) << time;
    }
}

}  // namespace
