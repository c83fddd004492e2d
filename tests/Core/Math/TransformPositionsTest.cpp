/*
 * Checks math::TransformPositions, which rewrites the positions inside raw vertex bytes, against
 * transforming the same points one at a time with the matrix of the same transform. MakeVertices
 * packs points into bytes, the call under test changes them in place, PositionAt reads them back
 * and ExpectPatternKept looks at the bytes in between. A second test covers translations small
 * enough to be left out.
 */
#include "Core/Math/TransformPositions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Vertices of an odd stride with the position two bytes in, so that nothing is float-aligned; the other
// bytes hold a pattern that must survive.
constexpr size_t kStride = 19;
// A vertex is 2 pattern bytes, 12 position bytes and 5 more pattern bytes, so the position of
// vertex 1 starts at byte 19 + 2 = 21.
constexpr size_t kOffset = 2;
constexpr unsigned char kFill = 0xAB;

std::vector<unsigned char> MakeVertices(const std::vector<math::Point3>& positions) {
    std::vector<unsigned char> bytes(positions.size() * kStride, kFill);
    for (size_t i = 0; i < positions.size(); ++i) {
        const float xyz[3] = {positions[i].x, positions[i].y, positions[i].z};
        // Copied bytewise because a float pointer to such an address could be misaligned.
        std::memcpy(&bytes[i * kStride + kOffset], xyz, sizeof xyz);
    }
    return bytes;
}

math::Point3 PositionAt(const std::vector<unsigned char>& bytes, size_t i) {
    float xyz[3];
    std::memcpy(xyz, &bytes[i * kStride + kOffset], sizeof xyz);
    return {xyz[0], xyz[1], xyz[2]};
}

void ExpectPatternKept(const std::vector<unsigned char>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const size_t inVertex = i % kStride;
        if (inVertex < kOffset || inVertex >= kOffset + 12) {
            ASSERT_EQ(bytes[i], kFill) << "byte " << i;
        }
    }
}

const std::vector<math::Point3> kPositions = {{0, 0, 0},     {1, 2, 3},        {-4, 5, 6},     {7, -8, 9},
                                              {10, 11, -12}, {0.5f, 0.25f, 0}, {100, 200, 300}};

TEST(TransformPositions, EveryPathGivesThePointsOfTheMatrix) {
    struct Case {
        const char* name;
        math::Transform3D transform;
    };
    std::vector<Case> cases(4);
    cases[0].name = "translations and scale pending";
    cases[0].transform.Translate({1, 2, 3});
    cases[0].transform.Scale({2, 3, 4});
    cases[0].transform.Translate({-5, 0, 1});
    cases[1].name = "rotation pending";
    cases[1].transform.Translate({1, 0, 0});
    cases[1].transform.Rotate({0.1f, 0.2f, 0.3f});
    cases[2].name = "matrix mode";
    cases[2].transform.Scale({-1, 1, 1});
    cases[2].transform.Translate({3, 3, 3});
    cases[3].name = "identity";

    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bytes = MakeVertices(kPositions);
        math::TransformPositions(bytes.data(), kStride, kOffset, kPositions.size(), c.transform);
        for (size_t i = 0; i < kPositions.size(); ++i) {
            math::Point3 expected;
            // Point3's == allows 0.0002 on each axis, so small rounding differences between the
            // two routes pass.
            c.transform.GetMatrix().TransformPoint(kPositions[i], expected);
            EXPECT_EQ(PositionAt(bytes, i), expected) << i;
        }
        ExpectPatternKept(bytes);
    }
}

TEST(TransformPositions, TranslationsWithinTheToleranceAreSkipped) {
    math::Transform3D tiny;
    tiny.Translate({0.0001f, 0, -0.0002f});
    const std::vector<unsigned char> before = MakeVertices(kPositions);
    std::vector<unsigned char> bytes = before;
    math::TransformPositions(bytes.data(), kStride, kOffset, kPositions.size(), tiny);
    // Comparing the raw bytes shows that not even a last bit changed, which Point3's == would let
    // through.
    EXPECT_EQ(bytes, before);

    // Beside a scale, a tiny translation is still skipped while the scale applies.
    math::Transform3D scaled;
    scaled.Translate({0.0001f, 0, 0});
    scaled.Scale({2, 2, 2});
    // The first call left the bytes as they were, so this one starts from the original points. Had
    // the translation counted, vertex 1 would give (1 + 0.0001) * 2 = 2.0002, too far from 2 for
    // EXPECT_FLOAT_EQ.
    math::TransformPositions(bytes.data(), kStride, kOffset, kPositions.size(), scaled);
    EXPECT_FLOAT_EQ(PositionAt(bytes, 1).x, 2.f);
    EXPECT_FLOAT_EQ(PositionAt(bytes, 0).x, 0.f);
}

}  // namespace
