/*
 * Answers containment, distance and facing questions about triangles, rays, circles and spheres
 * from the arguments alone. The 3D triangle tests turn corners into edge vectors and judge them by
 * cross and dot products, while the circle test stays in 2D doubles. Sphere visibility combines
 * two matrices, transposes the product and passes thin boxes to the plane test.
 */
#include "core/math3d.h"

namespace
{

enum BoxSide
{
    BOX_OUTSIDE = 0,
    BOX_INTERSECTING = 1,
    BOX_INSIDE = 2,
};

void Subtract3(float* out, const float* a, const float* b)
{
    for (int c = 0; c < 3; ++c)
    {
        out[c] = static_cast<float>(static_cast<double>(a[c]) - b[c]);
    }
}

// The box from lower to upper against the six clip planes of m (the transposed clip matrix); the positive
// side of each plane is outside.
BoxSide TestBoxAgainstPlanes(const float* m, const float* lower, const float* upper)
{
    // After the transpose, row 3 yields clip w and rows 0 to 2 yield clip x, y and z. A point is
    // inside when w plus and minus each of them is at least 0; the negation below makes outside
    // positive.
    const float* w = m + 12;
    bool straddles = false;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float* row = m + 4 * axis;
        for (int sign = -1; sign <= 1; sign += 2)
        {
            double plane[4];
            for (int c = 0; c < 4; ++c)
            {
                plane[c] = -(static_cast<double>(w[c]) + sign * static_cast<double>(row[c]));
            }
            // The corners nearest to and farthest along the plane's normal.
            double nearest = plane[3];
            double farthest = plane[3];
            for (int c = 0; c < 3; ++c)
            {
                const double low = plane[c] * lower[c];
                const double high = plane[c] * upper[c];
                nearest += low < high ? low : high;
                farthest += low < high ? high : low;
            }
            // Even the least value over the box is positive, so this one plane excludes all of it.
            if (nearest > 0.0)
            {
                return BOX_OUTSIDE;
            }
            if (farthest > 0.0)
            {
                straddles = true;
            }
        }
    }
    return straddles ? BOX_INTERSECTING : BOX_INSIDE;
}

} // namespace

ResultCode C3DMath::TestTriangleWinding(const float* a, const float* b, const float* c,
                                        const float* /*ignored*/, uint32_t mode)
{
    if (mode == 0)
    {
        return RESULT_OK;
    }
    float ab[3];
    float ac[3];
    float n[3];
    Subtract3(ab, a, b);
    Subtract3(ac, a, c);
    Vec3Cross(n, ab, ac);
    // Corners (0,0), (1,0), (0,1) give edges (-1,0) and (0,-1), so z is 1: mode 2 fails, other
    // non-zero modes succeed. A z of 0 counts as not positive.
    const bool positive = n[2] > 0.0f;
    if (mode == 2)
    {
        return positive ? RESULT_FAIL : RESULT_OK;
    }
    return positive ? RESULT_OK : RESULT_FAIL;
}

float C3DMath::IntersectRayTriangle(const float* origin, const float* direction, const float* corner0,
                                    const float* corner1, const float* corner2, float* u, float* v)
{
    float d[3];
    float e1[3];
    float e2[3];
    float p[3];
    Vec3Normalize(d, direction);
    Subtract3(e1, corner1, corner0);
    Subtract3(e2, corner2, corner0);
    Vec3CrossProduct(p, d, e2);
    float det = Vec3Dot(e1, p);

    float t[3];
    // Reversing t together with det flips hitU, hitV and the distance consistently, so the same
    // comparisons serve both faces.
    if (det > 0.0f)
    {
        Subtract3(t, origin, corner0);
    }
    else
    {
        Subtract3(t, corner0, origin);
        det = -det;
    }
    // Rays parallel to the plane, a zero direction and tiny triangles all count as misses.
    if (det < 0.0001f)
    {
        return 0.0f;
    }

    // hitU and hitV stay scaled by det until a hit is certain; u and v are left unwritten on a
    // miss.
    const float hitU = Vec3Dot(t, p);
    if (hitU < 0.0f || hitU > det)
    {
        return 0.0f;
    }
    float q[3];
    Vec3CrossProduct(q, t, e1);
    const float hitV = Vec3Dot(d, q);
    if (hitV < 0.0f || static_cast<double>(hitU) + hitV > det)
    {
        return 0.0f;
    }

    const double inverse = 1.0 / det;
    if (u != nullptr)
    {
        *u = static_cast<float>(hitU * inverse);
    }
    if (v != nullptr)
    {
        *v = static_cast<float>(hitV * inverse);
    }
    return static_cast<float>(Vec3Dot(e2, q) * inverse);
}

bool C3DMath::IntersectCircleTriangle2D(float cx, float cy, float r, float x0, float y0, float x1, float y1,
                                        float x2, float y2)
{
    const double px[3] = {x0, x1, x2};
    const double py[3] = {y0, y1, y2};
    const double rr = static_cast<double>(r) * r;

    // A corner inside the circle.
    double cornerTerm[3];
    double kx[3];
    double ky[3];
    for (int i = 0; i < 3; ++i)
    {
        kx[i] = cx - px[i];
        ky[i] = cy - py[i];
        cornerTerm[i] = kx[i] * kx[i] + ky[i] * ky[i] - rr;
        if (cornerTerm[i] <= 0.0)
        {
            return true;
        }
    }

    // The centre inside the triangle (one winding only).
    double ex[3];
    double ey[3];
    bool inside = true;
    // The loop must not stop early when inside turns false: the edge test below reads every ex and
    // ey.
    for (int i = 0; i < 3; ++i)
    {
        const int next = (i + 1) % 3;
        ex[i] = px[next] - px[i];
        ey[i] = py[next] - py[i];
        if (ey[i] * kx[i] - ex[i] * ky[i] < 0.0)
        {
            inside = false;
        }
    }
    if (inside)
    {
        return true;
    }

    // An edge crossing the circle.
    for (int i = 0; i < 3; ++i)
    {
        // The centre must project strictly between the edge's ends; the last comparison is squared
        // distance against squared radius without dividing. Centre (2,-1), radius 1, edge (4,0) to
        // (0,0): k is 8, edge 16, cornerTerm 4, and 64 >= 64 makes touching count.
        const double k = kx[i] * ex[i] + ky[i] * ey[i];
        const double edge = ex[i] * ex[i] + ey[i] * ey[i];
        if (k > 0.0 && k < edge && k * k >= edge * cornerTerm[i])
        {
            return true;
        }
    }
    return false;
}

bool C3DMath::IsSphereVisible(const float* a, const float* b, const float* centre, float radius)
{
    float planes[16];
    MatrixMultiply(planes, a, b);
    MatrixTranspose(planes, planes);

    // Each pass extends the box along one axis only, so it tests a segment through the centre; one
    // segment not outside is enough.
    for (int axis = 0; axis < 3; ++axis)
    {
        float lower[3] = {centre[0], centre[1], centre[2]};
        float upper[3] = {centre[0], centre[1], centre[2]};
        lower[axis] = static_cast<float>(static_cast<double>(centre[axis]) - radius);
        upper[axis] = static_cast<float>(static_cast<double>(centre[axis]) + radius);
        if (TestBoxAgainstPlanes(planes, lower, upper) != BOX_OUTSIDE)
        {
            return true;
        }
    }
    return false;
}
