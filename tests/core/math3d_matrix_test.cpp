/*
 * Checks the matrix half of C3DMath against hand-worked numbers, against slower reference sums, or
 * against a second method that has to agree. Matrices are 16 floats in row order and points are
 * row vectors, so the translation sits in elements 12 to 14 and a newly applied operation acts on
 * a point before the ones already in the matrix. Most methods hand back their output pointer,
 * which lets calls nest, as in a rotation around MatrixIdentity(m). MatrixEqual and
 * MatrixIsIdentity compare exactly, while ExpectFloats, ExpectIdentity and EXPECT_NEAR leave room
 * for rounding.
 */
#include "core/math3d.h"

#include "tests/core/math3d_expect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

namespace
{

// The float nearest to a quarter turn. Its cosine is about -4.4e-8 and not 0, so results of
// quarter turns are compared with a tolerance.
constexpr float kHalfPi = 1.5707964f;

// GoogleTest builds a new fixture for each test. The helpers fill a buffer of 16 floats that
// belongs to the caller.
struct Math3DMatrices : ::testing::Test
{
    C3DMath math;

    // A general matrix: every element non-zero, no symmetry.
    static void General(float* m, float base)
    {
        for (int k = 0; k < 16; ++k)
        {
            // Elements are multiples of 0.25, which floats hold exactly: with base 0.5, k = 4
            // gives 0.5 + 6 - 1 = 5.5. Products of two such matrices are therefore exact as well,
            // and exact comparisons make sense.
            m[k] = base + static_cast<float>((k * 7) % 11) - 0.25f * static_cast<float>(k);
        }
    }

    // Rotation about all three axes, then a translation.
    void RigidMotion(float* m)
    {
        // The rows stay unit length and perpendicular, so a scale applied later can be read
        // straight from the row lengths.
        const float angles[3] = {0.3f, -1.1f, 2.0f};
        math.MatrixRotateXYZ(math.MatrixIdentity(m), angles);
        // The translation is written last and directly into its row, so the rotation does not turn
        // it. NormalizeAxes relies on these three numbers.
        math.SetTranslationXYZ(m, 4, -5, 6);
    }
};

} // namespace

TEST_F(Math3DMatrices, TranslateThenScaleScalesPointsFirst)
{
    float m[16];
    math.MatrixIdentity(m);
    math.MatrixTranslate(m, 1, 2, 3);
    // The scale lands on the three axis rows and leaves the translation row at 1, 2, 3. Applied on
    // the other side it would have doubled that row to 2, 4, 6.
    math.MatrixScaleUniform(m, 2);
    ExpectFloats(m, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1});

    float p[3] = {1, 1, 1};
    // Scale first, then move: (1, 1, 1) becomes (2, 2, 2) and then (3, 4, 5). Input and output are
    // the same array here.
    ExpectFloats(math.Vec3TransformPoint(p, p, m), {3, 4, 5});

    // A rotation applied after a translation acts first as well.
    math.MatrixTranslate(math.MatrixIdentity(m), 5, 0, 0);
    math.MatrixRotateZ(m, kHalfPi);
    const float x[3] = {1, 0, 0};
    // The turn takes (1, 0, 0) to (0, 1, 0) and the translation then adds 5 to x. In the opposite
    // order the result would be (0, 6, 0).
    ExpectFloats(math.Vec3TransformPoint(p, x, m), {5, 1, 0});
}

TEST_F(Math3DMatrices, TranslationAndScaleHelpersAgree)
{
    float a[16];
    float b[16];
    float rotated[16];
    // Starting from a turned matrix matters: the offsets have to run along the matrix's own axes.
    // From identity, simply adding them to the translation row would pass too.
    RigidMotion(rotated);

    std::memcpy(a, rotated, sizeof(a));
    std::memcpy(b, rotated, sizeof(b));
    math.MatrixTranslateX(a, 1);
    math.MatrixTranslateY(a, 2);
    math.MatrixTranslateZ(a, 3);
    const float v[3] = {1, 2, 3};
    math.MatrixTranslateVector(b, v);
    ExpectFloats(a, {b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                     b[14], b[15]});

    // Only a is scaled, so b still holds the translation that a must have kept. The rotation rows
    // have length 1, hence the lengths read back are the factors 1, 2 and 3.
    math.MatrixScaleVector(a, v);
    float scale[3];
    ExpectFloats(math.MatrixGetScale(scale, a), {1, 2, 3});
    float t[3];
    ExpectFloats(math.GetTranslation(t, a), {b[12], b[13], b[14]});
}

TEST_F(Math3DMatrices, MultiplyIsSafeWhenTheOutputIsAnOperand)
{
    float a[16];
    float b[16];
    General(a, 1.0f);
    General(b, -2.0f);
    float expected[16];
    // This result goes to a separate buffer, so it can serve as the reference for both in-place
    // calls below.
    math.MatrixMultiply(expected, a, b);
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            // The reference product: element (r, c) is row r of a times column c of b. Summing in
            // double keeps its own rounding out of the comparison.
            double sum = 0;
            for (int k = 0; k < 4; ++k)
            {
                sum += static_cast<double>(a[4 * r + k]) * b[4 * k + c];
            }
            EXPECT_FLOAT_EQ(expected[4 * r + c], static_cast<float>(sum)) << r << c;
        }
    }

    float left[16];
    std::memcpy(left, a, sizeof(left));
    // Without a temporary copy, writing left[0] would destroy the value that the other three
    // elements of row 0 still need.
    math.MatrixMultiply(left, left, b);
    EXPECT_TRUE(math.MatrixEqual(left, expected));

    float right[16];
    std::memcpy(right, b, sizeof(right));
    // The second operand is read by columns, so here an early write would spoil the rows computed
    // afterwards.
    math.MatrixMultiply(right, a, right);
    EXPECT_TRUE(math.MatrixEqual(right, expected));

    // Each row operation writes its own row only.
    float rows[16] = {};
    math.MatrixMultiplyRow2(rows, a, b);
    for (int k = 0; k < 16; ++k)
    {
        // Row 2 covers elements 8 to 11; the other twelve must keep the zeros they started with.
        EXPECT_EQ(rows[k], (k / 4 == 2) ? expected[k] : 0.0f) << k;
    }
}

TEST_F(Math3DMatrices, TransposeInPlace)
{
    float m[16];
    General(m, 0.5f);
    float t[16];
    math.MatrixTranspose(t, m);
    math.MatrixTranspose(m, m);
    EXPECT_TRUE(math.MatrixEqual(t, m));
    // The comparison above would also hold if both calls merely copied. So t is refilled with the
    // untransposed values, where element 1 is 7.25 and element 4 is 5.5, to show that elements
    // really changed places.
    General(t, 0.5f);
    EXPECT_EQ(m[1], t[4]);
    EXPECT_EQ(m[14], t[11]);
}

TEST_F(Math3DMatrices, IdentityAndExactComparisons)
{
    float m[16];
    EXPECT_TRUE(math.MatrixIsIdentity(math.SetIdentity(m)));
    // Small enough to vanish in a tolerance check, but the identity test allows no deviation at
    // all.
    m[14] = 1e-7f;
    EXPECT_FALSE(math.MatrixIsIdentity(m));
    float n[16];
    std::memcpy(n, m, sizeof(n));
    EXPECT_TRUE(math.MatrixEqual(m, n));
    // m[3] is 0, so the two matrices now differ by 1e-30 in a single element.
    n[3] = 1e-30f;
    EXPECT_FALSE(math.MatrixEqual(m, n));
}

TEST_F(Math3DMatrices, QuarterTurnsMapTheUnitAxes)
{
    struct Case
    {
        // A pointer to a member function, so one loop can run each rotation through the same
        // C3DMath object.
        float* (C3DMath::*rotate)(float*, float);
        float from[3];
        float to[3];
    };
    // Positive turns run x to y about Z, y to z about X, and z to x about Y. The plain versions
    // are tested with both axes they move, which fixes the signs of both sine terms; the Full
    // versions get one axis each.
    const Case cases[] = {
        {&C3DMath::MatrixRotateZ, {1, 0, 0}, {0, 1, 0}},
        {&C3DMath::MatrixRotateZ, {0, 1, 0}, {-1, 0, 0}},
        {&C3DMath::MatrixRotateX, {0, 1, 0}, {0, 0, 1}},
        {&C3DMath::MatrixRotateX, {0, 0, 1}, {0, -1, 0}},
        {&C3DMath::MatrixRotateY, {0, 0, 1}, {1, 0, 0}},
        {&C3DMath::MatrixRotateY, {1, 0, 0}, {0, 0, -1}},
        {&C3DMath::MatrixRotateZFull, {1, 0, 0}, {0, 1, 0}},
        {&C3DMath::MatrixRotateXFull, {0, 1, 0}, {0, 0, 1}},
        {&C3DMath::MatrixRotateYFull, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from[0] << c.from[1] << c.from[2]);
        float m[16];
        (math.*c.rotate)(math.MatrixIdentity(m), kHalfPi);
        float p[3];
        ExpectFloats(math.Vec3TransformPoint(p, c.from, m), {c.to[0], c.to[1], c.to[2]});
    }
}

TEST_F(Math3DMatrices, TwoRowRotationsEqualTheFullProducts)
{
    struct Case
    {
        float* (C3DMath::*fast)(float*, float);
        float* (C3DMath::*full)(float*, float);
    };
    const Case cases[] = {
        {&C3DMath::MatrixRotateX, &C3DMath::MatrixRotateXFull},
        {&C3DMath::MatrixRotateY, &C3DMath::MatrixRotateYFull},
        {&C3DMath::MatrixRotateZ, &C3DMath::MatrixRotateZFull},
    };
    for (const Case& c : cases)
    {
        float a[16];
        float b[16];
        // Both copies start from the same general matrix, with a filled fourth column, so elements
        // that an identity would hide take part as well.
        General(a, 0.75f);
        General(b, 0.75f);
        (math.*c.fast)(a, 0.7f);
        (math.*c.full)(b, 0.7f);
        // The comparison is exact: the short form has to round the same way as the full product,
        // not merely come close.
        EXPECT_TRUE(math.MatrixEqual(a, b));
    }

    float a[16];
    float b[16];
    General(a, -1.5f);
    General(b, -1.5f);
    // Three different angles of mixed sign, so exchanging two of them or dropping one would show.
    const float angles[3] = {0.4f, -2.2f, 1.3f};
    math.MatrixRotateXYZ(a, angles);
    math.MatrixRotateXYZFull(b, angles);
    EXPECT_TRUE(math.MatrixEqual(a, b));

    // m = Rz x Ry x Rx x m: a point meets the y turn before the x turn.
    float m[16];
    const float quarterXY[3] = {kHalfPi, kHalfPi, 0};
    math.MatrixRotateXYZ(math.MatrixIdentity(m), quarterXY);
    const float y[3] = {0, 1, 0};
    float p[3];
    // The y turn leaves (0, 1, 0) alone and the x turn takes it to (0, 0, 1). With the x turn
    // first the point would reach (0, 0, 1) and then go on to (1, 0, 0).
    ExpectFloats(math.Vec3TransformPoint(p, y, m), {0, 0, 1});
}

TEST_F(Math3DMatrices, Determinant)
{
    // The fourth column is filled, so all 16 elements count: the upper left 3x3 block alone would
    // give -21.
    float m[16] = {2, -1, 0, 3, 1, 4, 2, -2, 0, 3, -1, 1, 5, 0, 2, 1};
    EXPECT_FLOAT_EQ(math.MatrixDeterminant(m), 69.0f);
    // Swapping two rows changes the sign.
    for (int c = 0; c < 4; ++c)
    {
        // Exchanges row 0 with row 3, element by element.
        std::swap(m[c], m[12 + c]);
    }
    EXPECT_FLOAT_EQ(math.MatrixDeterminant(m), -69.0f);

    float s[16];
    math.MatrixScale(math.MatrixIdentity(s), 2, 3, 4);
    // For a plain scale the determinant is the product of the factors, 2 x 3 x 4.
    EXPECT_FLOAT_EQ(math.MatrixDeterminant(s), 24.0f);
}

TEST_F(Math3DMatrices, InverseTimesOriginalIsIdentity)
{
    float m[16];
    RigidMotion(m);
    float scaled[16];
    std::memcpy(scaled, m, sizeof(scaled));
    // Uneven factors break the shortcut of transposing the rotation part, which is enough to
    // invert the rigid matrix m but not this one.
    math.MatrixScale(scaled, 2, 0.5f, 3);

    for (const float* source : {static_cast<const float*>(m), static_cast<const float*>(scaled)})
    {
        float inverse[16];
        float ignored = 123.0f;
        math.MatrixInverse(inverse, &ignored, source);
        // The second argument is an output that MatrixInverse leaves alone, so the marker value
        // has to survive.
        EXPECT_EQ(ignored, 123.0f);
        float product[16];
        // The inverse must work from both sides.
        ExpectIdentity(math.MatrixMultiply(product, inverse, source));
        ExpectIdentity(math.MatrixMultiply(product, source, inverse));

        float inPlace[16];
        std::memcpy(inPlace, source, sizeof(inPlace));
        math.MatrixInvert(inPlace);
        // Exact equality again: inverting in place has to give the same floats as writing to a
        // separate buffer.
        EXPECT_TRUE(math.MatrixEqual(inPlace, inverse));
    }

    // The fourth column is copied, not inverted.
    float t[16];
    math.MatrixIdentity(t);
    t[3] = 0.5f;
    t[7] = -0.5f;
    math.MatrixInvert(t);
    // A full 4x4 inverse would turn the fourth column around to -0.5 and 0.5; here both values
    // come back unchanged.
    ExpectFloats(t, {1, 0, 0, 0.5f, 0, 1, 0, -0.5f, 0, 0, 1, 0, 0, 0, 0, 1});
}

TEST_F(Math3DMatrices, NormalizeAxes)
{
    float m[16];
    RigidMotion(m);
    float expected[16];
    std::memcpy(expected, m, sizeof(expected));
    math.MatrixScale(m, 2, 3, 4);
    // Set after the scale and in both matrices, so the check shows that normalizing the axes does
    // not touch the fourth column.
    m[3] = 0.25f;
    expected[3] = 0.25f;
    math.MatrixNormalizeAxes(m);
    for (int k = 0; k < 16; ++k)
    {
        EXPECT_NEAR(m[k], expected[k], 1e-6f) << k;
    }

    // One zero axis resets all three; the translation stays.
    math.MatrixScale(m, 2, 0, 4);
    // Written again after the scale, so the expected 0.25 does not depend on what scaling does to
    // this element.
    m[3] = 0.25f;
    math.MatrixNormalizeAxes(m);
    ExpectFloats(m, {1, 0, 0, 0.25f, 0, 1, 0, 0, 0, 0, 1, 0, 4, -5, 6, 1});
}

TEST_F(Math3DMatrices, AxesAreTheFirstThreeRows)
{
    float m[16];
    float general[16];
    // The general background makes a setter visible that writes beyond its three elements, for
    // example into the fourth column.
    General(general, 3.0f);
    std::memcpy(m, general, sizeof(m));
    const float x[3] = {1, 2, 3};
    const float y[3] = {4, 5, 6};
    const float z[3] = {7, 8, 9};
    math.SetAxisX(m, x);
    math.SetAxisY(m, y);
    math.SetAxisZ(m, z);
    ExpectFloats(m, {1, 2, 3, general[3], 4, 5, 6, general[7], 7, 8, 9, general[11], general[12], general[13],
                     general[14], general[15]});
    float out[3];
    ExpectFloats(math.GetAxisX(out, m), {1, 2, 3});
    ExpectFloats(math.GetAxisY(out, m), {4, 5, 6});
    ExpectFloats(math.GetAxisZ(out, m), {7, 8, 9});
}

TEST_F(Math3DMatrices, LookAtTurnsTheAxesAndKeepsThePosition)
{
    float m[16];
    // A leftover size of 5 that the look-at has to replace with unit axes.
    math.MatrixScale(math.MatrixIdentity(m), 5, 5, 5);
    math.SetTranslationXYZ(m, 1, 2, 3);
    // A marker in the fourth column, which must still be there after both calls.
    m[7] = 0.5f;
    const float ahead[3] = {1, 2, 10};
    math.MatrixLookAt(m, ahead);
    // The target minus the position is (0, 0, 7), normalized (0, 0, 1). Facing along z gives the
    // identity axes.
    ExpectFloats(m, {1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1, 0, 1, 2, 3, 1});

    const float right[3] = {4, 2, 3};
    EXPECT_EQ(math.MatrixLookAtCopy(m, right), m);
    // The direction (3, 0, 0) becomes the z axis (1, 0, 0). The x axis is up cross z, (0, 1, 0) x
    // (1, 0, 0) = (0, 0, -1), and y stays up.
    ExpectFloats(m, {0, 0, -1, 0, 0, 1, 0, 0.5f, 1, 0, 0, 0, 1, 2, 3, 1});
}

TEST_F(Math3DMatrices, MultiplyRotationKeepsTheTranslation)
{
    float m[16];
    math.MatrixIdentity(m);
    math.SetTranslationXYZ(m, 1, 2, 3);
    float r[16];
    math.MatrixRotateZ(math.MatrixIdentity(r), kHalfPi);
    // This offset must be ignored. A full product m x r would turn (1, 2, 3) into (-2, 1, 3) and
    // end at (8, 11, 13).
    math.SetTranslationXYZ(r, 10, 10, 10);
    math.MatrixMultiplyRotation(m, r);
    ExpectFloats(m, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
}

TEST_F(Math3DMatrices, Projections)
{
    float lh[16];
    math.MatrixPerspectiveLH(lh, kHalfPi, 2, 1, 3);
    // The cotangent of half the angle is 1, divided by aspect 2 for x. Depth uses (3 + 1) / (3 -
    // 1) = 2 and -2 x 3 x 1 / 2 = -3, so z = 1 gives -1 / 1 and z = 3 gives 3 / 3: clip depth runs
    // from -1 to 1.
    ExpectFloats(lh, {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 1, 0, 0, -3, 0});
    float rh[16];
    math.MatrixPerspectiveRH(rh, kHalfPi, 2, 1, 3);
    // The right-handed form negates the third row, so points in front have negative z: z = -1
    // gives depth -1 with w = 1.
    ExpectFloats(rh, {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0});

    float ortho[16];
    math.MatrixOrtho(ortho, 0, 640, 480, 0, -1, 1);
    // The scale terms are as small as 1/320 and 1/240, so the tolerance is given explicitly and
    // kept far below them.
    ExpectFloats(ortho, {2.0f / 640, 0, 0, 0, 0, -1.0f / 240, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}, 1e-7f);

    float screen[16];
    math.MatrixScreen(screen, 640, 480);
    // Maps the unit square to pixels with y turned over: y = 0 lands on 480 and y = 1 on 0.
    ExpectFloats(screen, {640, 0, 0, 0, 0, -480, 0, 0, 0, 0, 1, 0, 0, 480, 0, 1});
}

TEST_F(Math3DMatrices, YawFollowsTheQuadrantOfTheZAxis)
{
    struct Case
    {
        float z[3];
        double expected;
    };
    // The angle is atan(x / z), moved by half a turn when z is negative, towards the sign of x.
    // For (1, 0, -1) that is -45 + 180 = 135 degrees, for (-1, 0, -1) it is 45 - 180 = -135. The
    // last case shows that y plays no part.
    const Case cases[] = {
        {{0, 0, 1}, 0.0},
        {{1, 0, 1}, std::atan(1.0)},
        {{-1, 0, 1}, -std::atan(1.0)},
        {{1, 0, -1}, -std::atan(1.0) + 3.1415927},
        {{-1, 0, -1}, std::atan(1.0) - 3.1415927},
        {{0, 7, 5}, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.z[0] << " " << c.z[2]);
        float m[16];
        math.MatrixIdentity(m);
        math.SetAxisZ(m, c.z);
        // A position with other signs than the axis, which would disturb the result if it were
        // read by mistake.
        math.SetTranslationXYZ(m, -9, 9, -9);
        EXPECT_NEAR(math.MatrixGetYaw(m), c.expected, 1e-6);
    }
}

TEST_F(Math3DMatrices, AnglesOfSingleTurns)
{
    struct Case
    {
        float* (C3DMath::*rotate)(float*, float);
        float angle;
        float expected[3];
    };
    // The y turn of 2.5 lies beyond a quarter turn. An arcsine alone would answer pi - 2.5, about
    // 0.64, so this case needs the full range for y while x and z stay 0.
    const Case cases[] = {
        {&C3DMath::MatrixRotateX, 0.5f, {0.5f, 0, 0}},   {&C3DMath::MatrixRotateY, 0.5f, {0, 0.5f, 0}},
        {&C3DMath::MatrixRotateY, 2.5f, {0, 2.5f, 0}},   {&C3DMath::MatrixRotateZ, 0.5f, {0, 0, 0.5f}},
        {&C3DMath::MatrixRotateZ, -0.5f, {0, 0, -0.5f}}, {&C3DMath::MatrixRotateZ, 0.0f, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        float m[16];
        (math.*c.rotate)(math.MatrixIdentity(m), c.angle);
        math.SetTranslationXYZ(m, 3, 4, 5);
        float x;
        float y;
        float z;
        math.MatrixGetAnglesXYZ(m, &x, &y, &z);
        EXPECT_NEAR(x, c.expected[0], 1e-6f);
        EXPECT_NEAR(y, c.expected[1], 1e-6f);
        EXPECT_NEAR(z, c.expected[2], 1e-6f);
        float angles[3];
        // Tolerance 0: the array form must return the same three floats as the form with separate
        // pointers.
        ExpectFloats(math.MatrixGetAngles(angles, m), {x, y, z}, 0);
    }
}
