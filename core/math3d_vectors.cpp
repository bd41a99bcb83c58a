/*
 * Vector arithmetic on raw float arrays: lengths, products, matrix transforms, clamping and
 * distances, with no state kept between calls. Sums are formed in double and rounded to float when
 * stored. The transforms, cross product and normalising compute into locals before writing, so out
 * may be the input vector itself. Matrices are 16 floats applied to row vectors, with the
 * translation in elements 12 to 14. Projection and unprojection chain these transforms and then
 * divide by w.
 */
#include "core/math3d.h"

#include <cmath>

namespace
{

// Leaves the root to the caller, because DistancePointSegment works with the squares themselves. A
// difference of (3, 4, 0) gives 25.
double SquaredDistance3(const float* p, const float* q)
{
    const double dx = static_cast<double>(p[0]) - q[0];
    const double dy = static_cast<double>(p[1]) - q[1];
    const double dz = static_cast<double>(p[2]) - q[2];
    return dx * dx + dy * dy + dz * dz;
}

// The upper bound is tested last, so it wins if the bounds are crossed: with lower 3 and upper 1,
// a value of 0 first becomes 3 and then 1. A NaN fails both tests and stays.
void ClampComponent(float& value, float upper, float lower)
{
    if (value < lower)
    {
        value = lower;
    }
    if (value > upper)
    {
        value = upper;
    }
}

// The first count (up to 3) components of v divided by length, all read before out is
// written; copied as they are when the length is 0.
float* DivideByLength(float* out, const float* v, int count, double length)
{
    float result[3];
    for (int i = 0; i < count; ++i)
        result[i] = length == 0.0 ? v[i] : static_cast<float>(v[i] / length);
    for (int i = 0; i < count; ++i)
        out[i] = result[i];
    return out;
}

float LengthOf(const float* v, int count)
{
    // Squaring in double keeps large components in range: 1e30 squared is 1e60, which a float
    // cannot hold.
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += static_cast<double>(v[i]) * v[i];
    return static_cast<float>(std::sqrt(sum));
}

} // namespace

float* C3DMath::Vec2Normalize(float* out, const float* v)
{
    return DivideByLength(out, v, 2, Vec2Length(v));
}

float C3DMath::Vec2Length(const float* v)
{
    return LengthOf(v, 2);
}

// The order of operands matters: (1,0,0) with (0,1,0) gives (0,0,1), and swapping them flips the
// sign.
float* C3DMath::Vec3Cross(float* out, const float* a, const float* b)
{
    const double x = static_cast<double>(a[1]) * b[2] - static_cast<double>(a[2]) * b[1];
    const double y = static_cast<double>(a[2]) * b[0] - static_cast<double>(a[0]) * b[2];
    const double z = static_cast<double>(a[0]) * b[1] - static_cast<double>(a[1]) * b[0];
    out[0] = static_cast<float>(x);
    out[1] = static_cast<float>(y);
    out[2] = static_cast<float>(z);
    return out;
}

float C3DMath::Vec3Dot(const float* a, const float* b)
{
    return static_cast<float>(static_cast<double>(a[0]) * b[0] + static_cast<double>(a[1]) * b[1] +
                              static_cast<double>(a[2]) * b[2]);
}

// For example, (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8). A zero vector comes back
// unchanged.
float* C3DMath::Vec3Normalize(float* out, const float* v)
{
    return DivideByLength(out, v, 3, Vec3Length(v));
}

float C3DMath::Vec3Length(const float* v)
{
    return LengthOf(v, 3);
}

// Takes v as a point with w = 1, so the translation is added in full. The matrix's fourth column
// is ignored and there is no division by w.
float* C3DMath::Vec3TransformPoint(float* out, const float* v, const float* m)
{
    const double x = v[0];
    const double y = v[1];
    const double z = v[2];
    const float rx = static_cast<float>(x * m[0] + y * m[4] + z * m[8] + m[12]);
    const float ry = static_cast<float>(x * m[1] + y * m[5] + z * m[9] + m[13]);
    const float rz = static_cast<float>(x * m[2] + y * m[6] + z * m[10] + m[14]);
    out[0] = rx;
    out[1] = ry;
    out[2] = rz;
    return out;
}

// Gives the same z as Vec3TransformPoint without computing x and y, so the two formulas must stay
// in step.
float C3DMath::Vec3TransformZ(const float* v, const float* m)
{
    const double x = v[0];
    const double y = v[1];
    const double z = v[2];
    return static_cast<float>(x * m[2] + y * m[6] + z * m[10] + m[14]);
}

float* C3DMath::Vec3CrossProduct(float* out, const float* a, const float* b)
{
    return Vec3Cross(out, a, b);
}

float* C3DMath::Vec3Project(float* out, uint32_t width, uint32_t height, const float* world,
                            const float* view, const float* projection, const float* point)
{
    float identity[16];
    // A null world means the point is already in world space. The identity lives in this frame,
    // which is long enough because world is used only within this call.
    if (world == nullptr)
    {
        world = MatrixIdentity(identity);
    }
    float q[4];
    Vec3TransformPoint(q, point, world);
    // Vec3TransformPoint fills three components only, so w must be set before the four-component
    // transforms read it.
    q[3] = 1.0f;
    Vec4Transform(q, q, view);
    Vec4Transform(q, q, projection);

    // With w = 0 there is nothing to divide by. The depth of -1 lies outside the 0 to 1 that z/w
    // from -1 to 1 maps to, so it stands apart from those results.
    if (q[3] == 0.0f)
    {
        out[0] = 0.0f;
        out[1] = 0.0f;
        out[2] = -1.0f;
        return out;
    }
    const double w = q[3];
    const double x = q[0] / w;
    const double y = q[1] / w;
    const double z = q[2] / w;
    // Maps -1..1 to pixels, with y turned over so that it grows downwards. At 640 x 480, x = 0.5
    // gives 1.5 * 320 = 480 and y = 0.5 gives 480 - 1.5 * 240 = 120.
    const double halfWidth = width / 2;
    const double halfHeight = height / 2;
    out[0] = static_cast<float>((x + 1.0) * halfWidth);
    out[1] = static_cast<float>(height - (y + 1.0) * halfHeight);
    out[2] = static_cast<float>((z + 1.0) * 0.5);
    return out;
}

float* C3DMath::Vec3Unproject(float* out, int32_t width, uint32_t height, const float* m, const float* screen)
{
    float d[4];
    // Brings the screen range back to -1..1: x = 480 at width 640 gives 960 / 640 - 1 = 0.5, and a
    // depth of 0.5 gives 0.
    d[0] = static_cast<float>(2.0 * screen[0] / width - 1.0);
    d[1] = static_cast<float>(2.0 * screen[1] / height - 1.0);
    d[2] = static_cast<float>(2.0 * screen[2] - 1.0);
    d[3] = 1.0f;
    float q[4];
    Vec4Transform(q, d, m);

    if (q[3] == 0.0f)
    {
        out[0] = 0.0f;
        out[1] = 0.0f;
        out[2] = 0.0f;
        return out;
    }
    const double w = q[3];
    out[0] = static_cast<float>(q[0] / w);
    out[1] = static_cast<float>(q[1] / w);
    out[2] = static_cast<float>(q[2] / w);
    return out;
}

float* C3DMath::Vec3Clamp(float* v, const float* upper, const float* lower)
{
    for (int i = 0; i < 3; ++i)
    {
        ClampComponent(v[i], upper[i], lower[i]);
    }
    return v;
}

float* C3DMath::Vec3ClampCopy(float* out, const float* v, const float* upper, const float* lower)
{
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v[2];
    return Vec3Clamp(out, upper, lower);
}

// Finds how far along a to b the foot of the perpendicular lies, from the three squared distances,
// then picks the nearest end or the perpendicular itself.
float C3DMath::DistancePointSegment(const float* p, const float* a, const float* b)
{
    const double toA = SquaredDistance3(p, a);
    const double toB = SquaredDistance3(p, b);
    const double length = std::sqrt(SquaredDistance3(a, b));
    // A segment of one point: the distance to that point.
    if (length == 0.0)
    {
        return static_cast<float>(std::sqrt(toA));
    }
    // Law of cosines. With a = (0,0,0), b = (10,0,0), p = (3,4,0): toA = 25, toB = 65, t = (100 +
    // 25 - 65) / 20 = 3, and the distance is sqrt(25 - 9) = 4.
    const double t = (length * length + toA - toB) / (2.0 * length);
    // The foot lies before a, so a is the nearest point; past the far end, the last return uses b
    // in the same way.
    if (t < 0.0)
    {
        return static_cast<float>(std::sqrt(toA));
    }
    if (t <= length)
    {
        // Rounding may leave a point on the line a hair below zero.
        const double square = toA - t * t;
        return static_cast<float>(std::sqrt(square > 0.0 ? square : 0.0));
    }
    return static_cast<float>(std::sqrt(toB));
}

float* C3DMath::Vec4Transform(float* out, const float* v, const float* m)
{
    const double x = v[0];
    const double y = v[1];
    const double z = v[2];
    const double w = v[3];
    // Vec3Project passes the same array as out and v, so nothing is written until the four sums
    // are done.
    float r[4];
    for (int c = 0; c < 4; ++c)
    {
        r[c] = static_cast<float>(x * m[c] + y * m[4 + c] + z * m[8 + c] + w * m[12 + c]);
    }
    for (int c = 0; c < 4; ++c)
    {
        out[c] = r[c];
    }
    return out;
}
