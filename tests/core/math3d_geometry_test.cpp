/*
 * Checks the geometry queries of C3DMath against tables of small cases worked out by hand. They
 * cover the winding of a triangle, a ray against a triangle, a circle against a triangle in the
 * plane, and a sphere against a view frustum. Each table loops over its cases with a trace that
 * names the failing one, and many cases come in pairs just on either side of a limit.
 */
#include "core/math3d.h"

#include <gtest/gtest.h>

namespace
{

constexpr float kHalfPi = 1.5707964f;

struct Math3DGeometry : ::testing::Test
{
    C3DMath math;
};

} // namespace

TEST_F(Math3DGeometry, TriangleWindingModes)
{
    const float a[3] = {0, 0, 0};
    const float b[3] = {1, 0, 0};
    const float c[3] = {0, 1, 0};
    struct Case
    {
        uint32_t mode;
        ResultCode counterClockwise; // z of (a - b) x (a - c) above 0
        ResultCode clockwise;
        ResultCode flat;
    };
    // For a, b, c the z is (-1)(-1) - 0 * 0 = 1; swapping b and c makes it -1, and repeating b
    // makes it 0. Mode 0 accepts all three, modes 1 and 3 need z above 0, and mode 2 takes the
    // rest, so a flat triangle counts with the clockwise ones.
    const Case cases[] = {
        {0, RESULT_OK, RESULT_OK, RESULT_OK},
        {1, RESULT_OK, RESULT_FAIL, RESULT_FAIL},
        {2, RESULT_FAIL, RESULT_OK, RESULT_OK},
        {3, RESULT_OK, RESULT_FAIL, RESULT_FAIL},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.mode);
        EXPECT_EQ(math.TestTriangleWinding(a, b, c, nullptr, k.mode), k.counterClockwise);
        EXPECT_EQ(math.TestTriangleWinding(a, c, b, nullptr, k.mode), k.clockwise);
        EXPECT_EQ(math.TestTriangleWinding(a, b, b, nullptr, k.mode), k.flat);
    }
}

TEST_F(Math3DGeometry, RayTriangleAnswersTheSignedDistanceOrZero)
{
    const float c0[3] = {0, 0, 5};
    const float c1[3] = {1, 0, 5};
    const float c2[3] = {0, 1, 5};
    struct Case
    {
        const char* name;
        float origin[3];
        float direction[3];
        float t;
        float u;
        float v;
    };
    // The answer is a distance, whatever the length of the direction: (0, 0, 2) still gives 5. The
    // slanted ray gives the square root of 0.0625 + 0.25 + 25, about 5.0312. A miss answers 0 and
    // leaves u and v at -1. An origin on the plane also answers 0 but writes u and v, so only they
    // tell the two apart.
    const Case cases[] = {
        {"in front", {0.25f, 0.5f, 0}, {0, 0, 2}, 5, 0.25f, 0.5f},
        {"behind", {0.25f, 0.5f, 10}, {0, 0, 3}, -5, 0.25f, 0.5f},
        {"against the direction", {0.25f, 0.5f, 0}, {0, 0, -1}, -5, 0.25f, 0.5f},
        {"slanted", {0, 0, 0}, {0.25f, 0.5f, 5}, 5.0311529f, 0.25f, 0.5f},
        {"outside u", {-0.1f, 0.5f, 0}, {0, 0, 1}, 0, -1, -1},
        {"outside u + v", {0.6f, 0.6f, 0}, {0, 0, 1}, 0, -1, -1},
        {"parallel", {0.25f, 0.25f, 0}, {1, 0, 0}, 0, -1, -1},
        {"origin on the plane, pointing away", {0.25f, 0.25f, 5}, {0, 0, 1}, 0, 0.25f, 0.25f},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        // Both windings hit.
        for (bool swapped : {false, true})
        {
            // Values that no hit can produce, so that an untouched output is noticed.
            float u = -1;
            float v = -1;
            // Swapping c1 and c2 swaps the meaning of u and v, so the output pointers are swapped
            // too and the same expected values serve both windings.
            const float t = swapped ? math.IntersectRayTriangle(k.origin, k.direction, c0, c2, c1, &v, &u)
                                    : math.IntersectRayTriangle(k.origin, k.direction, c0, c1, c2, &u, &v);
            EXPECT_NEAR(t, k.t, 1e-5f);
            EXPECT_NEAR(u, k.u, 1e-6f);
            EXPECT_NEAR(v, k.v, 1e-6f);
        }
    }

    const float origin[3] = {0.25f, 0.25f, 0};
    const float direction[3] = {0, 0, 1};
    // Either output may be null when only the distance is wanted.
    EXPECT_NEAR(math.IntersectRayTriangle(origin, direction, c0, c1, c2, nullptr, nullptr), 5.0f, 1e-5f);
    const float miss[3] = {2, 2, 0};
    EXPECT_EQ(math.IntersectRayTriangle(miss, direction, c0, c1, c2, nullptr, nullptr), 0.0f);
}

TEST_F(Math3DGeometry, CircleTriangle)
{
    struct Case
    {
        const char* name;
        float cx;
        float cy;
        float r;
        float triangle[6];
        bool expected;
    };
    // The centre-inside step holds for the winding (0, 0), (0, 10), (10, 0) only.
    const Case cases[] = {
        {"centre on a corner, r = 0", 10, 0, 0, {0, 0, 10, 0, 0, 10}, true},
        {"corner inside the circle", 11, 0, 1.5f, {0, 0, 10, 0, 0, 10}, true},
        {"inside, passing winding", 2, 2, 0.5f, {0, 0, 0, 10, 10, 0}, true},
        {"inside, other winding", 2, 2, 0.5f, {0, 0, 10, 0, 0, 10}, false},
        {"crossing an edge", 5, -1, 1.5f, {0, 0, 10, 0, 0, 10}, true},
        {"touching an edge", 5, -1, 1, {0, 0, 10, 0, 0, 10}, true},
        {"short of an edge", 5, -1, 0.5f, {0, 0, 10, 0, 0, 10}, false},
        {"near the edge's line beyond its end", 12, -1, 1.5f, {0, 0, 10, 0, 0, 10}, false},
        {"far away", 50, 50, 3, {0, 0, 0, 10, 10, 0}, false},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        // The six values are the x and y of the three corners in turn.
        const float* t = k.triangle;
        EXPECT_EQ(math.IntersectCircleTriangle2D(k.cx, k.cy, k.r, t[0], t[1], t[2], t[3], t[4], t[5]),
                  k.expected);
    }
}

TEST_F(Math3DGeometry, SphereAgainstAPerspectiveFrustum)
{
    float view[16];
    math.MatrixIdentity(view);
    float projection[16];
    // With a 90 degree angle and aspect 1, the half-width at depth z is z itself. At z = 10 the
    // side planes are at 10: a centre at x = 10.5 is 0.5 / 1.414 = 0.35 outside, less than its
    // radius 1, while y = 12 is 1.41 outside and not visible. The near plane is at 1 and the far
    // plane at 100.
    math.MatrixPerspectiveLH(projection, kHalfPi, 1, 1, 100);
    struct Case
    {
        const char* name;
        float centre[3];
        float radius;
        bool visible;
    };
    const Case cases[] = {
        {"inside", {0, 0, 10}, 1, true},
        {"behind the eye", {0, 0, -10}, 1, false},
        {"before the near plane", {0, 0, 0.5f}, 0.2f, false},
        {"across the near plane", {0, 0, 0.5f}, 0.6f, true},
        {"beyond the far plane", {0, 0, 150}, 1, false},
        {"across the far plane", {0, 0, 100.5f}, 1, true},
        {"right of the frustum", {20, 0, 10}, 1, false},
        {"centre outside, edge inside on the right", {10.5f, 0, 10}, 1, true},
        {"above the frustum", {0, 12, 10}, 1, false},
        {"centre outside, edge inside at the bottom", {0, -10.5f, 10}, 1, true},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(math.IsSphereVisible(view, projection, k.centre, k.radius), k.visible);
    }

    // The first matrix acts first: a view that moves the world 10 units ahead.
    const float origin[3] = {0, 0, 0};
    // At the eye, the sphere is 1 before the near plane and its radius is only 0.5. Moved to z =
    // 10 by the view, it is well inside.
    EXPECT_FALSE(math.IsSphereVisible(view, projection, origin, 0.5f));
    math.SetTranslationXYZ(view, 0, 0, 10);
    EXPECT_TRUE(math.IsSphereVisible(view, projection, origin, 0.5f));
}
