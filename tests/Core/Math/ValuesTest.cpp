/*
 * Pins the exact behaviour of the small maths values: comparison tolerance, colour packing,
 * rectangles and boxes, hashed random numbers and stepping helpers. Most tests run a table of
 * inputs with expected results, many of them at a limit such as a tolerance, a wrap or an empty
 * box. The random tests share a process-wide counter, so those that depend on its value set it to
 * 0 first and put it back to 0 at the end.
 */
#include "Core/Math/BoundingBox.h"
#include "Core/Math/MathFunctions.h"
#include "Core/Math/Point3.h"
#include "Core/Math/Point4.h"
#include "Core/Math/Random.h"
#include "Core/Math/Rect.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>

namespace {

TEST(Point3, EqualWithinTheToleranceOnEveryAxis) {
    struct Case {
        math::Point3 a;
        math::Point3 b;
        bool equal;
    };
    // The tolerance holds for each axis by itself and includes its limit: 0.0002 is equal, 0.00021
    // is not. The fourth row is off on three axes at once and still equal.
    const Case cases[] = {
        {{0, 0, 0}, {0.0002f, 0, 0}, true},   {{0, 0, 0}, {0, -0.0002f, 0}, true},
        {{0, 0, 0}, {0, 0, 0.00021f}, false}, {{5, 5, 5}, {5.0001f, 4.9999f, 5.0001f}, true},
        {{1, 2, 3}, {1, 2, 3.5f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.b.x << " " << c.b.y << " " << c.b.z;
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(Point4, ToARGBTakesTheLowByteOfEachScaledChannel) {
    struct Case {
        math::Point4 colour;
        uint32_t argb;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each channel is multiplied by 255 and truncated, so 0.5 gives 127.5 and then 0x7F, not 0x80.
    // NaN and 1e30 fit no integer channel and are expected to give a byte of 0.
    const Case cases[] = {
        {{1, 0.5f, 0, 1}, 0xFFFF7F00u},        {{0, 0, 0, 0}, 0x00000000u},
        {{1.004f, 0, 0, 1}, 0xFF000000u},  // 256 wraps to 0
        {{-0.5f, 0, 0, 1}, 0xFF810000u},   // trunc(-127.5) = -127, low byte 0x81
        {{1.f / 255.f, 0, 0, 0}, 0x00010000u}, {{nan, 0, 0, 1}, 0xFF000000u},
        {{1e30f, 0, 1, 1}, 0xFF0000FFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.colour.ToARGB(), c.argb) << std::hex << c.argb;
    }
}

TEST(Point4, FromARGBAndModulation) {
    const math::Point4 colour = math::Point4::FromARGB(0x80FF3300u);
    EXPECT_FLOAT_EQ(colour.r, 1.f);
    EXPECT_FLOAT_EQ(colour.g, 0x33 / 255.f);
    EXPECT_FLOAT_EQ(colour.b, 0.f);
    EXPECT_FLOAT_EQ(colour.a, 0x80 / 255.f);
    // The round trip depends on rounding in the division and multiplication: a green channel that
    // came back just under 51 would be truncated to 0x32.
    EXPECT_EQ(colour.ToARGB(), 0x80FF3300u);

    const math::Point4 product = math::Point4(1, 0.5f, 0.25f, 1) * math::Point4(0.5f, 0.5f, 4, 0);
    EXPECT_EQ(product.ToARGB(), math::Point4(0.5f, 0.25f, 1, 0).ToARGB());
}

TEST(Rect, UniteHoldsBoth) {
    struct Case {
        math::Rect a;
        math::Rect b;
        math::Rect united;
    };
    // In the third row x runs from -4 to the larger right edge, 10 + 1 = 11, which makes the width
    // 15; y runs from -3 to 2 + 2 = 4, which makes the height 7.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {0, 0, 15, 15}},
        {{5, 5, 10, 10}, {0, 0, 1, 1}, {0, 0, 15, 15}},
        {{-4, 2, 2, 2}, {10, -3, 1, 1}, {-4, -3, 15, 7}},
        {{1, 1, 8, 8}, {2, 2, 2, 2}, {1, 1, 8, 8}},
    };
    for (const Case& c : cases) {
        const math::Rect r = c.a.Unite(c.b);
        EXPECT_EQ(r.x, c.united.x);
        EXPECT_EQ(r.y, c.united.y);
        EXPECT_EQ(r.w, c.united.w);
        EXPECT_EQ(r.h, c.united.h);
    }
}

TEST(BoundingBox, StartsEmptyAndGrowsToWhatIsAdded) {
    math::BoundingBox box;
    // An empty box has its limits the wrong way round, so the first point replaces both, and
    // adding an empty box to another changes no minimum or maximum.
    EXPECT_EQ(box.min.x, FLT_MAX);
    EXPECT_EQ(box.max.z, -FLT_MAX);

    box.AddPoint({1, 2, 3});
    EXPECT_EQ(box.min, math::Point3(1, 2, 3));
    EXPECT_EQ(box.max, math::Point3(1, 2, 3));

    math::BoundingBox other;
    other.AddPoint({-1, 5, 0});
    box.AddBox(other);
    box.AddBox(math::BoundingBox());  // an empty box adds nothing
    // The limits are taken axis by axis, so a corner of the result can mix both boxes: -1 and 0
    // come from other, 2 from the first point.
    EXPECT_EQ(box.min, math::Point3(-1, 2, 0));
    EXPECT_EQ(box.max, math::Point3(1, 5, 3));
}

TEST(BoundingBox, Corners) {
    math::BoundingBox box;
    box.AddPoint({0, 10, 20});
    box.AddPoint({1, 11, 21});
    // Corners 0 to 3 lie at the lowest y and 4 to 7 at the highest. Within each four the order
    // goes around the rectangle in x and z, so neighbours differ in one axis.
    const math::Point3 corners[] = {{0, 10, 20}, {0, 10, 21}, {1, 10, 21}, {1, 10, 20},
                                    {0, 11, 20}, {0, 11, 21}, {1, 11, 21}, {1, 11, 20}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(box.GetCorner(i), corners[i]) << i;
    }
    // An index outside 0 to 7 gives a default point.
    EXPECT_EQ(box.GetCorner(-1), math::Point3());
    EXPECT_EQ(box.GetCorner(8), math::Point3());
}

// Hash values of the seeds, worked out apart from the engine.
float Expected(uint32_t hash) {
    // Dividing by 2 to the 32nd is exact in double, so the one rounding happens on the way to
    // float. That is how a hash just below the top becomes 1.
    return static_cast<float>(hash / 4294967296.0);
}

TEST(Random, SeedsHashReproducibly) {
    EXPECT_EQ(math::Random(1), Expected(0x20b1b623u));
    EXPECT_EQ(math::Random(2), Expected(0x71cabd6fu));
    EXPECT_EQ(math::Random(3), Expected(0x0cf6a810u));
    EXPECT_EQ(math::Random(26244664), 1.f);  // the hash 0xffffffa2 rounds up to the top of the range
    EXPECT_EQ(math::Random(12345391), 0.f);
}

TEST(Random, SeedZeroDrawsTheCounterAndOtherSeedsLeaveIt) {
    math::SetRandomCounter(0);
    // The counter is raised before it is used, so from 0 the first draw hashes 1. Random(7) does
    // not touch it, Random(0) draws 2 and the last call draws 3.
    EXPECT_EQ(math::Random(), math::Random(1));
    EXPECT_EQ(math::Random(7), math::Random(7));
    EXPECT_EQ(math::Random(0), math::Random(2));
    EXPECT_EQ(math::Random(), math::Random(3));

    math::SetRandomCounter(0);
    EXPECT_EQ(math::Random(), Expected(0x20b1b623u));
    math::SetRandomCounter(0);
}

TEST(Random, ASequenceOfItsOwnLeavesTheCounterAndSkipsSeedZero) {
    math::SetRandomCounter(0);
    math::RandomSequence sequence(40);
    // The sequence also steps before it hashes: starting at 40, the two calls use 41 and 42.
    EXPECT_EQ(sequence.Next(), math::Random(41));
    EXPECT_EQ(sequence.NextRange(20.0f, 30.0f), math::RandomRange(20.0f, 30.0f, 42));
    EXPECT_EQ(math::Random(), math::Random(1)) << "the process-wide counter has not moved";

    math::RandomSequence wrapping(0xffffffffu);
    // The step after 0xffffffff wraps to 0, which as a seed would draw the shared counter, so the
    // sequence goes on to 1.
    EXPECT_EQ(wrapping.Next(), math::Random(1));
    math::SetRandomCounter(0);
}

TEST(Random, RangeScalesTheSameHash) {
    EXPECT_EQ(math::RandomRange(0, 1, 2), math::Random(2));
    EXPECT_FLOAT_EQ(math::RandomRange(20, 30, 2), 20 + 10 * Expected(0x71cabd6fu));
    // With the ends swapped the value runs downwards from 30, so the first argument is where hash
    // 0 lands, not the smaller end.
    EXPECT_FLOAT_EQ(math::RandomRange(30, 20, 2), 30 - 10 * Expected(0x71cabd6fu));
    EXPECT_EQ(math::RandomRange(-5, 5, 26244664), 5.f);
    EXPECT_EQ(math::RandomRange(4, 4, 9), 4.f);

    math::SetRandomCounter(0);
    EXPECT_EQ(math::RandomRange(0, 1), math::Random(1));
    math::SetRandomCounter(0);
}

TEST(Approach, StepsTowardsTheTarget) {
    struct Case {
        float value;
        float step;
        float target;
        float after;
        bool reached;
    };
    const Case cases[] = {
        {0.95f, 0.1f, 1.f, 1.f, true},  {0.5f, 0.1f, 1.f, 0.6f, false}, {1.f, 0.1f, 1.f, 1.f, true},
        {0.5f, 0.1f, 0.f, 0.4f, false}, {0.05f, 0.1f, 0.f, 0.f, true},
    };
    for (const Case& c : cases) {
        // Approach changes its argument, and the table is const.
        float value = c.value;
        EXPECT_EQ(math::Approach(value, c.step, c.target), c.reached) << c.value;
        EXPECT_FLOAT_EQ(value, c.after) << c.value;
    }
}

TEST(IsNearZero, IncludesTheEpsilon) {
    // 0.5 is exact in binary, so this compares at the limit itself.
    EXPECT_TRUE(math::IsNearZero(0.5f, 0.5f));
    EXPECT_TRUE(math::IsNearZero(-0.5f, 0.5f));
    EXPECT_FALSE(math::IsNearZero(0.51f, 0.5f));
}

}  // namespace
