/*
 * Checks the vector half of C3DMath: lengths, products, point transforms, the way from world space
 * to pixels and back, clamping, and the distance to a segment. Expected values are small enough to
 * work out by hand, and the edge cases are a zero vector, w = 0, crossed limits and a segment
 * without length. Several tests pass the same array as input and output, since callers may do
 * that. The fixture supplies an identity matrix to stand in for whichever transform a test wants
 * out of the way.
 */
#include "core/math3d.h"

#include "tests/core/math3d_expect.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

struct Math3DVectors : ::testing::Test
{
    C3DMath math;
    // Refilled by SetUp before each test; tests pass it on as an input only.
    float identity[16];

    void SetUp() override { math.MatrixIdentity(identity); }
};

} // namespace

TEST_F(Math3DVectors, NormalizeScalesToUnitAndKeepsZero)
{
    float v3[3] = {3, 0, 4};
    // The input is also the output, and the returned pointer is the output. The length is 5, so
    // the vector becomes 3/5, 0, 4/5.
    EXPECT_EQ(math.Vec3Normalize(v3, v3), v3);
    ExpectFloats(v3, {0.6f, 0, 0.8f});

    const float zero3[3] = {0, 0, 0};
    // Starts at 7 so that the zeros below must have been written. Dividing by the zero length
    // would give NaN instead.
    float out3[3] = {7, 7, 7};
    ExpectFloats(math.Vec3Normalize(out3, zero3), {0, 0, 0});

    const float v2[2] = {-3, 4};
    float out2[2];
    ExpectFloats(math.Vec2Normalize(out2, v2), {-0.6f, 0.8f});
    EXPECT_FLOAT_EQ(math.Vec2Length(v2), 5.0f);

    const float zero2[2] = {0, 0};
    ExpectFloats(math.Vec2Normalize(out2, zero2), {0, 0});
}

TEST_F(Math3DVectors, CrossAndDot)
{
    const float x[3] = {1, 0, 0};
    const float y[3] = {0, 1, 0};
    float out[3];
    ExpectFloats(math.Vec3Cross(out, x, y), {0, 0, 1});
    ExpectFloats(math.Vec3CrossProduct(out, y, x), {0, 0, -1});

    // The output may be one of the operands.
    float a[3] = {1, 2, 3};
    const float b[3] = {4, 5, 6};
    math.Vec3Cross(a, a, b);
    // 2x6 - 3x5 = -3, 3x4 - 1x6 = 6, 1x5 - 2x4 = -3. Storing the first component before computing
    // the second would give 3x4 + 3x6 = 30 for y.
    ExpectFloats(a, {-3, 6, -3});

    // A fresh copy of 1, 2, 3, because the in-place product has overwritten a.
    const float c[3] = {1, 2, 3};
    EXPECT_FLOAT_EQ(math.Vec3Dot(c, b), 32.0f);
    EXPECT_FLOAT_EQ(math.Vec3Length(b), std::sqrt(77.0f));
}

TEST_F(Math3DVectors, TransformPointAddsTheFourthRowWithoutDividing)
{
    float m[16];
    math.MatrixIdentity(m);
    math.SetTranslationXYZ(m, 10, 20, 30);
    m[3] = 5; // a w column that a divide would show
    m[15] = 2;
    float p[3] = {1, 2, 3};
    // w would be 1 x 5 + 2 = 7 here, and dividing by it would turn 11 into 11/7.
    ExpectFloats(math.Vec3TransformPoint(p, p, m), {11, 22, 33});
    const float q[3] = {1, 2, 3};
    EXPECT_FLOAT_EQ(math.Vec3TransformZ(q, m), 33.0f);

    const float v[4] = {1, 2, 3, 1};
    float out[4];
    // The four-component form does return w, the 7 that the point form leaves out, and divides
    // nothing either.
    ExpectFloats(math.Vec4Transform(out, v, m), {11, 22, 33, 7});
}

TEST_F(Math3DVectors, ProjectMapsClipSpaceToPixelsWithYDown)
{
    struct Case
    {
        float point[3];
        uint32_t width;
        float expected[3];
    };
    // Pixel x is 320 + 320x, pixel y is 240 - 240y, and depth is (z + 1) / 2. A width of 641 is
    // halved to 320 first, so x = 1 gives 640 and not 641.
    const Case cases[] = {
        {{0, 0, 0}, 640, {320, 240, 0.5f}},
        {{1, 1, 1}, 640, {640, 0, 1}},
        {{-1, -1, -1}, 640, {0, 480, 0}},
        {{1, 0, 0}, 641, {640, 240, 0.5f}}, // half sizes are rounded down
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.point[0]);
        float out[3];
        // A null world matrix means no world transform.
        ExpectFloats(math.Vec3Project(out, c.width, 480, nullptr, identity, identity, c.point),
                     {c.expected[0], c.expected[1], c.expected[2]});
    }

    float world[16];
    math.MatrixTranslate(math.MatrixIdentity(world), 0.5f, 0, 0);
    const float origin[3] = {0, 0, 0};
    float out[3];
    // The world offset of 0.5 moves the origin to x = 0.5, which is 320 + 160 = 480 pixels.
    ExpectFloats(math.Vec3Project(out, 640, 480, world, identity, identity, origin), {480, 240, 0.5f});

    float flat[16];
    // Makes w zero for the origin. The division is then left out and the answer is the fixed
    // triple (0, 0, -1), whose depth lies outside the usual 0 to 1.
    math.MatrixIdentity(flat)[15] = 0;
    ExpectFloats(math.Vec3Project(out, 640, 480, nullptr, identity, flat, origin), {0, 0, -1});
}

TEST_F(Math3DVectors, ProjectGivesDepthZeroAtNearAndOneAtFar)
{
    float projection[16];
    math.MatrixPerspectiveLH(projection, 1.5707964f, 640.0f / 480.0f, 1, 100);
    const float nearPoint[3] = {0, 0, 1};
    const float farPoint[3] = {0, 0, 100};
    float out[3];
    ExpectFloats(math.Vec3Project(out, 640, 480, nullptr, identity, projection, nearPoint), {320, 240, 0});
    // At the far plane the depth comes from a difference divided by w = 100, so more rounding is
    // allowed than at the near plane.
    ExpectFloats(math.Vec3Project(out, 640, 480, nullptr, identity, projection, farPoint), {320, 240, 1},
                 1e-4f);
}

TEST_F(Math3DVectors, UnprojectDividesByWAndDoesNotFlipY)
{
    const float centre[3] = {320, 240, 0.5f};
    const float corner[3] = {640, 480, 1};
    float out[3];
    ExpectFloats(math.Vec3Unproject(out, 640, 480, identity, centre), {0, 0, 0});
    // Each component is 2 x pixel / size - 1, depth included as 2 x 1 - 1. Pixel y = 480 gives +1,
    // whereas Vec3Project puts y = -1 there: the two are not inverses of each other in y.
    ExpectFloats(math.Vec3Unproject(out, 640, 480, identity, corner), {1, 1, 1});

    float half[16];
    math.MatrixIdentity(half)[15] = 2;
    // w is 2, so each component is halved.
    ExpectFloats(math.Vec3Unproject(out, 640, 480, half, corner), {0.5f, 0.5f, 0.5f});

    float flat[16];
    math.MatrixIdentity(flat)[15] = 0;
    // Filled with 9 so that the zeros returned for w = 0 must have been written.
    float filled[3] = {9, 9, 9};
    ExpectFloats(math.Vec3Unproject(filled, 640, 480, flat, centre), {0, 0, 0});
}

TEST_F(Math3DVectors, ClampAppliesLowerThenUpper)
{
    // The fields follow the argument order of the clamp calls, upper limit before lower.
    struct Case
    {
        float v[3];
        float upper[3];
        float lower[3];
        float expected[3];
    };
    // The second case fixes the order of the two steps: -5 is raised to 2 and then cut to 1.
    // Cutting first would end at 2.
    const Case cases[] = {
        {{-5, 0.5f, 9}, {1, 1, 1}, {0, 0, 0}, {0, 0.5f, 1}},
        // Lower above upper: every component ends at upper.
        {{-5, 1.5f, 9}, {1, 1, 1}, {2, 2, 2}, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        float v[3] = {c.v[0], c.v[1], c.v[2]};
        float out[3];
        ExpectFloats(math.Vec3ClampCopy(out, v, c.upper, c.lower),
                     {c.expected[0], c.expected[1], c.expected[2]});
        // The copying form must leave its input alone; the in-place form below then needs the
        // original values.
        ExpectFloats(v, {c.v[0], c.v[1], c.v[2]});
        EXPECT_EQ(math.Vec3Clamp(v, c.upper, c.lower), v);
        ExpectFloats(v, {c.expected[0], c.expected[1], c.expected[2]});
    }
}

TEST_F(Math3DVectors, DistancePointSegment)
{
    struct Case
    {
        const char* name;
        float p[3];
        float a[3];
        float b[3];
        float expected;
    };
    // Past either end the distance is to that end point: from (7, 0, 4) to (4, 0, 0) it is the
    // length of (3, 0, 4), 5. With a equal to b there is no direction to project on, and the
    // distance to that one point is the answer.
    const Case cases[] = {
        {"beside the middle", {1, 2, 0}, {0, 0, 0}, {4, 0, 0}, 2},
        {"before a", {-3, 4, 0}, {0, 0, 0}, {4, 0, 0}, 5},
        {"beyond b", {7, 0, 4}, {0, 0, 0}, {4, 0, 0}, 5},
        {"degenerate segment", {3, 4, 0}, {0, 0, 0}, {0, 0, 0}, 5},
        // Rounding takes the squared distance to the line a hair below zero here.
        {"on the segment", {-0.351700217f, 0, 0}, {-0.774528503f, 0, 0}, {7.45451355f, 0, 0}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const float d = math.DistancePointSegment(c.p, c.a, c.b);
        // The square root of a value slightly below zero would be NaN, so the method has to catch
        // that before taking the root.
        EXPECT_FALSE(std::isnan(d));
        EXPECT_NEAR(d, c.expected, 1e-5f);
    }
}
