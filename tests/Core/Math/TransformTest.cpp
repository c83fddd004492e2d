/*
 * Tests the lazily evaluated 2D and 3D transforms by replaying lists of operations twice, once on
 * the transform and once as a plain product of matrices, and comparing the elements. The Lazy
 * functions build the first form and the Product functions the second, from the same Op list.
 * Fixed tables also pin whether a sequence ends in matrix mode, and seeded random lists widen the
 * coverage. The 2D side multiplies for column vectors and the 3D side for row vectors, so the
 * order of the factors differs between them. Further tests check Matrix4 operations directly,
 * since the 3D products rest on them.
 */
#include "Core/Math/Matrix3.h"
#include "Core/Math/Matrix4.h"
#include "Core/Math/Transform2D.h"
#include "Core/Math/Transform3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.1415927f;

// One operation of a transform sequence, replayed on the lazy transform and on an explicit matrix product.
struct Op {
    // The order of the kinds matters twice: Describe uses the value as an index into "TRS", and
    // RandomOps casts a number from 0 to 2 to it.
    enum Kind { kTranslate, kRotate, kScale } kind;
    // The meaning depends on the kind and the dimension. A 2D rotation reads a alone, as radians,
    // while a 3D rotation reads a, b and c as angles about x, y and z. The 2D replays ignore c.
    float a;
    float b;
    float c = 0.f;
};

std::string Describe(const std::vector<Op>& ops) {
    std::string text;
    for (const Op& op : ops) {
        text += "TRS"[op.kind];
        // std::to_string prints six decimals, so operations retyped from a failure message are
        // close to the failing ones but not bit for bit the same.
        text += "(" + std::to_string(op.a) + "," + std::to_string(op.b) + "," + std::to_string(op.c) + ") ";
    }
    return text;
}

// Float products of a few operations agree to a few units in the fourth decimal, relative to their size.
void ExpectNearElements(const float* actual, const float* expected, int count) {
    for (int i = 0; i < count; ++i) {
        // The tolerance is absolute up to magnitude 1 and relative above it: an expected 0.5
        // allows 0.0001, an expected 250 allows 0.025. Without the lower limit, an expected 0
        // would allow no error at all.
        EXPECT_NEAR(actual[i], expected[i], 1e-4f * std::max(1.f, std::fabs(expected[i]))) << "element " << i;
    }
}

void ExpectNear(const math::Matrix3& actual, const math::Matrix3& expected) {
    // Walks the three rows as one run of nine floats starting at the first element.
    ExpectNearElements(&actual.m[0][0], &expected.m[0][0], 9);
}

void ExpectNear(const math::Matrix4& actual, const math::Matrix4& expected) {
    ExpectNearElements(actual.m, expected.m, 16);
}

// Column vectors: a later operation multiplies on the left.
math::Matrix3 Product2D(const std::vector<Op>& ops) {
    math::Matrix3 product = math::Matrix3::Identity();
    for (const Op& op : ops) {
        math::Matrix3 step = op.kind == Op::kTranslate ? math::Matrix3::Translation(op.a, op.b)
                             : op.kind == Op::kRotate  ? math::Matrix3::Rotation(op.a)
                                                       : math::Matrix3::Scaling(op.a, op.b);
        // For a translation T followed by a rotation R this yields R * T, which applies T to a
        // column vector first.
        product = math::Matrix3::Multiply(step, product);
    }
    return product;
}

math::Transform2D Lazy2D(const std::vector<Op>& ops) {
    math::Transform2D transform;
    for (const Op& op : ops) {
        switch (op.kind) {
            case Op::kTranslate:
                transform.Translate(op.a, op.b);
                break;
            case Op::kRotate:
                transform.Rotate(op.a);
                break;
            case Op::kScale:
                transform.Scale(op.a, op.b);
                break;
        }
    }
    return transform;
}

math::Matrix4 RotationMatrix(const math::Point3& euler) {
    math::Matrix4 rotation(true);
    rotation.SetRotation(euler);
    return rotation;
}

// Row vectors: a later operation multiplies on the right.
math::Matrix4 Product3D(const std::vector<Op>& ops) {
    math::Matrix4 product(true);
    for (const Op& op : ops) {
        const math::Point3 v(op.a, op.b, op.c);
        math::Matrix4 step(true);
        if (op.kind == Op::kTranslate) {
            step.SetTranslation(v);
        } else if (op.kind == Op::kRotate) {
            step = RotationMatrix(v);
        } else {
            step.SetScale(v);
        }
        // Appending on the right turns T followed by R into T * R, the mirror image of the order
        // in Product2D.
        product *= step;
    }
    return product;
}

math::Transform3D Lazy3D(const std::vector<Op>& ops) {
    math::Transform3D transform;
    for (const Op& op : ops) {
        const math::Point3 v(op.a, op.b, op.c);
        switch (op.kind) {
            case Op::kTranslate:
                transform.Translate(v);
                break;
            case Op::kRotate:
                transform.Rotate(v);
                break;
            case Op::kScale:
                transform.Scale(v);
                break;
        }
    }
    return transform;
}

// The seed of the caller's generator fixes the list, because a braced initializer evaluates its
// values from left to right. Adding or removing a draw changes every later operation, and the
// later lists taken from the same generator too.
std::vector<Op> RandomOps(std::mt19937& random, int length) {
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_real_distribution<float> value(-3.f, 3.f);
    std::uniform_int_distribution<int> mirror(0, 3);
    std::vector<Op> ops;
    for (int i = 0; i < length; ++i) {
        Op op{static_cast<Op::Kind>(kind(random)), value(random), value(random), value(random)};
        // One scale in four gets the mirror. The short circuit draws from the generator for scales
        // alone, so the other kinds use up one number fewer.
        if (op.kind == Op::kScale && mirror(random) == 0) {
            op.a = -1.f;  // the horizontal mirror has a pending path of its own
        }
        ops.push_back(op);
    }
    return ops;
}

struct Sequence2D {
    const char* name;
    std::vector<Op> ops;
    // The value IsMatrixMode must give once the whole list has been applied.
    bool matrixMode;
};

TEST(Transform2D, SequencesMatchTheExplicitProduct) {
    // A translation, rotation and translation fit the pending parts, as do a lone mirror of x and
    // two rotations in a row, whose angles add up. The rows that combine a scale with another
    // operation expect matrix mode, and so do the lone scales by (-2, 1) and (1, -1). A change to
    // what can stay pending has to change the flags here, while the matrices must stay equal.
    const std::vector<Sequence2D> sequences = {
        {"fresh", {}, false},
        {"translate, rotate, translate",
         {{Op::kTranslate, 10, 0}, {Op::kRotate, kPi / 2, 0}, {Op::kTranslate, 0, 5}},
         false},
        {"scale, translate, scale", {{Op::kScale, 2, 2}, {Op::kTranslate, 3, 0}, {Op::kScale, 2, 2}}, true},
        {"mirror", {{Op::kScale, -1, 1}}, false},
        {"negative scale", {{Op::kScale, -2, 1}}, true},
        {"negative y scale", {{Op::kScale, 1, -1}}, true},
        {"mirror twice", {{Op::kScale, -1, 1}, {Op::kScale, -1, 1}}, true},
        {"rotations add", {{Op::kRotate, 0.3f, 0}, {Op::kRotate, 0.4f, 0}}, false},
        {"rotate after scale", {{Op::kScale, 2, 3}, {Op::kRotate, 0.5f, 0}}, true},
        {"scale after rotate", {{Op::kRotate, 0.5f, 0}, {Op::kScale, 2, 3}}, true},
        {"scale after translate", {{Op::kTranslate, 1, 1}, {Op::kScale, 2, 3}}, true},
        // A rotation after the post-translation must rotate it too.
        {"rotate, translate, rotate",
         {{Op::kTranslate, 4, 1}, {Op::kRotate, 0.7f, 0}, {Op::kTranslate, -2, 3}, {Op::kRotate, 1.1f, 0}},
         true},
        {"translate then matrix mode translate",
         {{Op::kScale, -2, 1}, {Op::kTranslate, 5, 6}, {Op::kRotate, 0.2f, 0}, {Op::kTranslate, 1, 0}},
         true},
    };
    for (const Sequence2D& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        const math::Transform2D transform = Lazy2D(sequence.ops);
        ExpectNear(transform.GetMatrix(), Product2D(sequence.ops));
        EXPECT_EQ(transform.IsMatrixMode(), sequence.matrixMode);
    }
}

TEST(Transform2D, RandomSequencesMatchTheExplicitProduct) {
    std::mt19937 random(2024);
    for (int i = 0; i < 500; ++i) {
        // The lengths cycle through 1 to 6, so both short lists that may stay pending and longer
        // mixed ones are covered.
        const std::vector<Op> ops = RandomOps(random, 1 + i % 6);
        SCOPED_TRACE(Describe(ops));
        ExpectNear(Lazy2D(ops).GetMatrix(), Product2D(ops));
    }
}

TEST(Transform2D, DocumentedPoints) {
    math::Transform2D rotated;
    rotated.Translate(10, 0);
    rotated.RotateDegrees(90);
    rotated.Translate(0, 5);
    const math::Point2 end = rotated.GetMatrix().TransformPoint({0, 0});
    // The rotated point comes from Matrix3::Rotation itself, so this checks the order of the steps
    // and leaves the direction of the rotation open. The last translation is added after the
    // rotation and is not turned by it.
    const math::Point2 expected = math::Matrix3::Rotation(kPi / 2).TransformPoint({10, 0});
    EXPECT_NEAR(end.x, expected.x, 1e-4f);
    EXPECT_NEAR(end.y, expected.y + 5, 1e-4f);

    math::Transform2D scaled;
    scaled.Scale(2, 2);
    scaled.Translate(3, 0);
    scaled.Scale(2, 2);
    // The point (1, 0) is doubled to 2, moved to 5 and doubled again to 10. Applying the steps in
    // reverse gives the same number here, so the table above is what settles the order for other
    // lists.
    const math::Point2 p = scaled.GetMatrix().TransformPoint({1, 0});
    EXPECT_FLOAT_EQ(p.x, 10.f);
    EXPECT_FLOAT_EQ(p.y, 0.f);
}

TEST(Transform2D, ResetLeavesMatrixModeAndCopiesKeepPendingParts) {
    math::Transform2D transform;
    transform.Scale(-2, 1);
    // Stops here if the scale did not reach matrix mode, since Reset would then have nothing to
    // leave.
    ASSERT_TRUE(transform.IsMatrixMode());
    transform.Reset();
    EXPECT_FALSE(transform.IsMatrixMode());
    ExpectNear(transform.GetMatrix(), math::Matrix3::Identity());

    transform.Translate(1, 2);
    transform.Rotate(0.5f);
    const math::Transform2D copy = transform;
    // The angle is read from the copy before its matrix is asked for, which shows that the pending
    // parts were copied.
    EXPECT_TRUE(copy.HasRotation());
    EXPECT_FLOAT_EQ(copy.GetAngle(), 0.5f);
    ExpectNear(copy.GetMatrix(), transform.GetMatrix());
}

TEST(Matrix4, SetRotationIsRollThenPitchThenYaw) {
    // With row vectors each row of the matrix is the image of an axis. In rx, elements 4 to 6 send
    // the y axis to (0, cos a, sin a); ry and rz follow the same layout.
    const auto rx = [](float a) {
        math::Matrix4 r(true);
        r.m[5] = std::cos(a);
        r.m[6] = std::sin(a);
        r.m[9] = -std::sin(a);
        r.m[10] = std::cos(a);
        return r;
    };
    const auto ry = [](float a) {
        math::Matrix4 r(true);
        r.m[0] = std::cos(a);
        r.m[2] = -std::sin(a);
        r.m[8] = std::sin(a);
        r.m[10] = std::cos(a);
        return r;
    };
    const auto rz = [](float a) {
        math::Matrix4 r(true);
        r.m[0] = std::cos(a);
        r.m[1] = std::sin(a);
        r.m[4] = -std::sin(a);
        r.m[5] = std::cos(a);
        return r;
    };
    // The first three turn about a single axis and check the signs of each factor. They would pass
    // in whatever order the factors came, so the last one, with three nonzero angles, is what pins
    // the order.
    const math::Point3 angles[] = {{0.3f, 0, 0}, {0, 0.4f, 0}, {0, 0, 0.5f}, {0.3f, -1.2f, 2.5f}};
    for (const math::Point3& e : angles) {
        // The leftmost factor acts first on a row vector: z, then x, then y.
        ExpectNear(RotationMatrix(e), rz(e.z) * rx(e.x) * ry(e.y));
    }
}

TEST(Matrix4, Multiply3x3UsesOnlyTheBlockOfTheRightHandSide) {
    math::Matrix4 a;
    math::Matrix4 b;
    for (int i = 0; i < 16; ++i) {
        // With 1 to 16 in a and 16 down to 1 in b no element is zero, so a value taken from the
        // fourth row or column of b would change the product.
        a.m[i] = static_cast<float>(i + 1);
        b.m[i] = static_cast<float>(16 - i);
    }
    math::Matrix4 block(true);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            block.m[row * 4 + col] = b.m[row * 4 + col];
        }
    }
    // The rest of block is identity, so the fourth column of a comes through as it was, while its
    // last row is still multiplied by the 3x3 part.
    ExpectNear(math::Matrix4::Multiply3x3(a, b), a * block);
}

TEST(Matrix4, ScaleAndTranslateActAfterTheMatrix) {
    math::Matrix4 m(true);
    m.SetRotation({0.2f, 0.4f, 0.6f});
    m.SetTranslation({1, 2, 3});
    // Copied before m is scaled, so that the two routes start from the same matrix. The scale also
    // acts on the translation, which goes from (1, 2, 3) to (2, 6, 12).
    math::Matrix4 expected = m;
    math::Matrix4 s(true);
    s.SetScale({2, 3, 4});
    expected *= s;
    m.Scale({2, 3, 4});
    ExpectNear(m, expected);

    math::Point3 p(1, 1, 1);
    math::Point3 moved;
    // This call must come first, because the in-place version overwrites p. For the same reason
    // the check after Translate spells out the point (1, 1, 1) again.
    m.TransformPoint(p, moved);
    m.TransformPointInPlace(p);
    EXPECT_EQ(p, moved);
    m.Translate({1, 0, 0});
    math::Point3 shifted;
    m.TransformPoint({1, 1, 1}, shifted);
    EXPECT_EQ(shifted, moved + math::Point3(1, 0, 0));
}

struct Sequence3D {
    const char* name;
    std::vector<Op> ops;
    bool matrixMode;
};

TEST(Transform3D, SequencesMatchTheExplicitProduct) {
    // The rules differ from 2D in three places: a translation followed by a scale stays pending, a
    // second rotation goes to matrix mode because Euler angles about different axes do not add,
    // and a mirror of x has no pending form.
    const std::vector<Sequence3D> sequences = {
        {"fresh", {}, false},
        {"layer build: scale, rotate, translate",
         {{Op::kScale, 2, 2, 1}, {Op::kRotate, 0, 0, 0.5f}, {Op::kTranslate, 100, 50, 0}},
         true},
        {"translate, rotate, translate",
         {{Op::kTranslate, 1, 2, 3}, {Op::kRotate, 0.1f, 0.2f, 0.3f}, {Op::kTranslate, 4, 5, 6}},
         false},
        {"second rotation", {{Op::kRotate, 0.1f, 0, 0}, {Op::kRotate, 0, 0.2f, 0}}, true},
        {"scale, translate, scale", {{Op::kScale, 2, 2, 2}, {Op::kTranslate, 3, 0, 0}, {Op::kScale, 2, 2, 2}}, true},
        {"translate, scale", {{Op::kTranslate, 3, 0, 0}, {Op::kScale, 2, 3, 4}}, false},
        {"negative scale", {{Op::kScale, -1, 1, 1}}, true},
    };
    for (const Sequence3D& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        const math::Transform3D transform = Lazy3D(sequence.ops);
        ExpectNear(transform.GetMatrix(), Product3D(sequence.ops));
        EXPECT_EQ(transform.IsMatrixMode(), sequence.matrixMode);
    }
}

TEST(Transform3D, RandomSequencesAndCombinationsMatchTheExplicitProduct) {
    std::mt19937 random(7);
    for (int i = 0; i < 300; ++i) {
        const std::vector<Op> first = RandomOps(random, 1 + i % 5);
        const std::vector<Op> second = RandomOps(random, 1 + i % 3);
        SCOPED_TRACE(Describe(first) + "| " + Describe(second));
        // Checking the first list alone tells a fault in the sequence from one in Combine.
        ExpectNear(Lazy3D(first).GetMatrix(), Product3D(first));

        math::Transform3D combined = Lazy3D(first);
        // The argument acts after what is already there, so its matrix stands on the right of the
        // product.
        combined.Combine(Lazy3D(second));
        ExpectNear(combined.GetMatrix(), Product3D(first) * Product3D(second));
    }
}

TEST(Transform3D, ResetStartsOver) {
    // Two rotations are the shortest way into matrix mode without a scale, and the assertion below
    // confirms that they got there.
    math::Transform3D transform = Lazy3D({{Op::kRotate, 1, 0, 0}, {Op::kRotate, 0, 1, 0}});
    ASSERT_TRUE(transform.IsMatrixMode());
    transform.Reset();
    EXPECT_FALSE(transform.IsMatrixMode());
    ExpectNear(transform.GetMatrix(), math::Matrix4(true));
}

}  // namespace
