/*
 * Builds, combines and takes apart 4 x 4 matrices held as 16 floats in the caller's memory. Most
 * operations reduce to a few row helpers: one multiplies a row, one turns a pair of rows, and two
 * copy the first three elements of a row in or out. Scaling, moving and rotating edit the matrix
 * in place, so the order of calls decides the result. Reading angles back combines these pieces,
 * undoing the yaw before it measures the other two angles.
 */
#include "core/math3d.h"

#include <cmath>

namespace
{

constexpr double kPi = 3.1415927;
constexpr double kHalfPi = 1.5707964;

// Row `row` of a x b into out; out may be a or b.
float* MultiplyRow(int row, float* out, const float* a, const float* b)
{
    const float* ra = a + 4 * row;
    // The row is gathered here first because out may share memory with the inputs. Only this row
    // of out is written, so a caller that computes several rows with out equal to b needs its own
    // copy of b.
    float r[4];
    for (int c = 0; c < 4; ++c)
    {
        r[c] = static_cast<float>(static_cast<double>(ra[0]) * b[c] + static_cast<double>(ra[1]) * b[4 + c] +
                                  static_cast<double>(ra[2]) * b[8 + c] +
                                  static_cast<double>(ra[3]) * b[12 + c]);
    }
    for (int c = 0; c < 4; ++c)
    {
        out[4 * row + c] = r[c];
    }
    return out;
}

// Cosine and sine as stored in a rotation matrix, so that the two-row and full forms agree.
void CosSin(float angle, float& cs, float& sn)
{
    cs = static_cast<float>(std::cos(static_cast<double>(angle)));
    sn = static_cast<float>(std::sin(static_cast<double>(angle)));
}

// Replaces rows i and j of m by (cs x row i + sn x row j) and (-sn x row i + cs x row j), with cs and sn
// those of the angle.
void TurnRows(float* m, int i, int j, float angle)
{
    float cs;
    float sn;
    CosSin(angle, cs, sn);
    for (int c = 0; c < 4; ++c)
    {
        // Both old values are read before either row is written, since each new row depends on
        // both. The fourth column turns too, which keeps this equal to multiplying by
        // RotationMatrix from the left.
        const double ri = m[4 * i + c];
        const double rj = m[4 * j + c];
        m[4 * i + c] = static_cast<float>(cs * ri + sn * rj);
        m[4 * j + c] = static_cast<float>(cs * rj - sn * ri);
    }
}

// The rotation matrix whose rows i and j hold (cs, sn) and (-sn, cs) in columns i and j, with cs and sn
// those of the angle.
void RotationMatrix(float* r, int i, int j, float angle)
{
    float cs;
    float sn;
    CosSin(angle, cs, sn);
    for (int k = 0; k < 16; ++k)
    {
        r[k] = (k % 5 == 0) ? 1.0f : 0.0f;
    }
    // Swapping i and j reverses the sense of rotation. With i = 0, j = 1 and a quarter turn, row 0
    // becomes about (0, 1, 0) and row 1 about (-1, 0, 0).
    r[4 * i + i] = cs;
    r[4 * i + j] = sn;
    r[4 * j + i] = -sn;
    r[4 * j + j] = cs;
}

// atan(num / den), moved by a half turn into the quadrant of (num, den) when den is below 0.
double QuadrantAngle(double num, double den)
{
    // atan alone covers only half a circle, as num / den loses the two signs. For (1, -1) it gives
    // -pi/4, and adding pi moves that to 3pi/4; for (-1, -1) it gives pi/4, which becomes -3pi/4.
    // A den of positive zero with a non-zero num divides to an infinity and yields a quarter turn
    // with num's sign.
    double angle = std::atan(num / den);
    if (den < 0.0)
    {
        angle += num > 0.0 ? kPi : -kPi;
    }
    return angle;
}

float* GetRow(float* out, const float* m, int row)
{
    out[0] = m[4 * row];
    out[1] = m[4 * row + 1];
    out[2] = m[4 * row + 2];
    return out;
}

// The row's fourth element is left alone, so setting an axis or the translation keeps the matrix's
// last column.
float* SetRow(float* m, int row, const float* v)
{
    m[4 * row] = v[0];
    m[4 * row + 1] = v[1];
    m[4 * row + 2] = v[2];
    return m;
}

} // namespace

float* C3DMath::SetIdentity(float* m)
{
    return MatrixIdentity(m);
}

float C3DMath::MatrixDeterminant(const float* m)
{
    auto e = [m](int r, int c) { return static_cast<double>(m[4 * r + c]); };
    // Sums the products of each 2 x 2 minor of rows 0 and 1 with the complementary minor of rows 2
    // and 3; swapped factors inside some minors carry the signs. When the last column is (0, 0, 0,
    // 1) this comes down to the determinant of the upper 3 x 3 part, which MatrixInverse relies
    // on.
    const double det = (e(0, 0) * e(1, 1) - e(0, 1) * e(1, 0)) * (e(2, 2) * e(3, 3) - e(2, 3) * e(3, 2)) +
                       (e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3)) * (e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2)) +
                       (e(1, 3) * e(0, 2) - e(0, 3) * e(1, 2)) * (e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1)) +
                       (e(3, 2) * e(2, 1) - e(2, 2) * e(3, 1)) * (e(1, 3) * e(0, 0) - e(1, 0) * e(0, 3)) +
                       (e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2)) * (e(1, 1) * e(0, 3) - e(0, 1) * e(1, 3)) +
                       (e(3, 3) * e(2, 1) - e(2, 3) * e(3, 1)) * (e(1, 0) * e(0, 2) - e(0, 0) * e(1, 2));
    return static_cast<float>(det);
}

float* C3DMath::GetTranslation(float* out, const float* m)
{
    return GetRow(out, m, 3);
}

float* C3DMath::SetTranslation(float* m, const float* v)
{
    return SetRow(m, 3, v);
}

float* C3DMath::SetTranslationXYZ(float* m, float x, float y, float z)
{
    const float v[3] = {x, y, z};
    return SetTranslation(m, v);
}

float* C3DMath::MatrixIdentity(float* m)
{
    for (int k = 0; k < 16; ++k)
    {
        // Every fifth element, 0, 5, 10 and 15, lies on the diagonal.
        m[k] = (k % 5 == 0) ? 1.0f : 0.0f;
    }
    return m;
}

// The comparison is exact, so a matrix that was turned and turned back may no longer count as
// identity because of rounding.
bool C3DMath::MatrixIsIdentity(const float* m)
{
    float identity[16];
    return MatrixEqual(m, MatrixIdentity(identity));
}

bool C3DMath::MatrixEqual(const float* a, const float* b)
{
    for (int k = 0; k < 16; ++k)
    {
        // There is no tolerance. Zeros of either sign compare equal, and a matrix holding a NaN is
        // unequal even to itself.
        if (a[k] != b[k])
        {
            return false;
        }
    }
    return true;
}

float* C3DMath::MatrixTranspose(float* out, const float* m)
{
    // The copy lets out be m itself; otherwise elements would be overwritten before their mirrored
    // partners had been read.
    float copy[16];
    for (int k = 0; k < 16; ++k)
    {
        copy[k] = m[k];
    }
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            out[4 * r + c] = copy[4 * c + r];
        }
    }
    return out;
}

float* C3DMath::MatrixMultiply(float* out, const float* a, const float* b)
{
    float copyA[16];
    float copyB[16];
    if (out == a)
    {
        for (int k = 0; k < 16; ++k)
        {
            copyA[k] = a[k];
        }
        a = copyA;
    }
    // Without this copy, writing row 0 of out would change the b that rows 1 to 3 still read. Only
    // identical pointers are detected, so partly overlapping matrices must not be passed. When all
    // three pointers are the same, both copies are made.
    if (out == b)
    {
        for (int k = 0; k < 16; ++k)
        {
            copyB[k] = b[k];
        }
        b = copyB;
    }
    MatrixMultiplyRow0(out, a, b);
    MatrixMultiplyRow1(out, a, b);
    MatrixMultiplyRow2(out, a, b);
    MatrixMultiplyRow3(out, a, b);
    return out;
}

float* C3DMath::MatrixInverse(float* out, float* /*ignored*/, const float* m)
{
    // The upper 3 x 3 part is inverted as its cofactors over the determinant. A singular matrix is
    // not reported: the determinant is 0, d becomes infinite and the result holds non-finite
    // values.
    const double d = 1.0 / MatrixDeterminant(m);
    auto e = [m](int r, int c) { return static_cast<double>(m[4 * r + c]); };
    float r[16];
    r[0] = static_cast<float>((e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) * d);
    r[1] = static_cast<float>((e(0, 2) * e(2, 1) - e(0, 1) * e(2, 2)) * d);
    r[2] = static_cast<float>((e(0, 1) * e(1, 2) - e(0, 2) * e(1, 1)) * d);
    r[4] = static_cast<float>((e(1, 2) * e(2, 0) - e(1, 0) * e(2, 2)) * d);
    r[5] = static_cast<float>((e(0, 0) * e(2, 2) - e(0, 2) * e(2, 0)) * d);
    r[6] = static_cast<float>((e(0, 2) * e(1, 0) - e(0, 0) * e(1, 2)) * d);
    r[8] = static_cast<float>((e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0)) * d);
    r[9] = static_cast<float>((e(0, 1) * e(2, 0) - e(0, 0) * e(2, 1)) * d);
    r[10] = static_cast<float>((e(0, 0) * e(1, 1) - e(0, 1) * e(1, 0)) * d);
    for (int row = 0; row < 4; ++row)
    {
        // The last column is carried over as it is, which suits an affine matrix, whose inverse
        // has the same (0, 0, 0, 1) column.
        r[4 * row + 3] = m[4 * row + 3];
    }
    // The new translation is the old one, negated and passed through the inverted 3 x 3 part, so
    // r's first three rows must be complete by now. With a uniform scale of 2 and an x translation
    // of 6, r[0] is 4 / 8 = 0.5 and r[12] is -3.
    for (int c = 0; c < 3; ++c)
    {
        r[12 + c] = static_cast<float>(-(e(3, 0) * r[c] + e(3, 1) * r[4 + c] + e(3, 2) * r[8 + c]));
    }
    for (int k = 0; k < 16; ++k)
    {
        out[k] = r[k];
    }
    return out;
}

float* C3DMath::MatrixInvert(float* m)
{
    return MatrixInverse(m, nullptr, m);
}

float* C3DMath::MatrixNormalizeAxes(float* m)
{
    float axes[3][3];
    bool reset = false;
    // All axes are examined before any is written back, because one zero axis found last must
    // still reset the first two. Translation and last column are kept.
    for (int row = 0; row < 3; ++row)
    {
        GetRow(axes[row], m, row);
        if (Vec3Length(axes[row]) == 0.0f)
        {
            reset = true;
        }
        Vec3Normalize(axes[row], axes[row]);
    }
    for (int row = 0; row < 3; ++row)
    {
        if (reset)
        {
            for (int c = 0; c < 3; ++c)
            {
                axes[row][c] = (row == c) ? 1.0f : 0.0f;
            }
        }
        SetRow(m, row, axes[row]);
    }
    return m;
}

// Takes the lengths of the axis rows, so mirroring is lost: a row scaled by -2 reports 2. The
// results are collected first, which lets out overlap m.
float* C3DMath::MatrixGetScale(float* out, const float* m)
{
    float scale[3];
    for (int row = 0; row < 3; ++row)
    {
        scale[row] = Vec3Length(m + 4 * row);
    }
    out[0] = scale[0];
    out[1] = scale[1];
    out[2] = scale[2];
    return out;
}

float* C3DMath::MatrixScaleUniform(float* m, float s)
{
    return MatrixScale(m, s, s, s);
}

float* C3DMath::MatrixScaleVector(float* m, const float* v)
{
    return MatrixScale(m, v[0], v[1], v[2]);
}

float* C3DMath::MatrixScale(float* m, float x, float y, float z)
{
    const float s[3] = {x, y, z};
    // Row 3 is left out because the scale acts before m: the frame's axes grow while its origin
    // stays in place.
    for (int row = 0; row < 3; ++row)
    {
        for (int c = 0; c < 4; ++c)
        {
            m[4 * row + c] = static_cast<float>(static_cast<double>(s[row]) * m[4 * row + c]);
        }
    }
    return m;
}

float* C3DMath::MatrixTranslateX(float* m, float d)
{
    return MatrixTranslate(m, d, 0.0f, 0.0f);
}

float* C3DMath::MatrixTranslateY(float* m, float d)
{
    return MatrixTranslate(m, 0.0f, d, 0.0f);
}

float* C3DMath::MatrixTranslateZ(float* m, float d)
{
    return MatrixTranslate(m, 0.0f, 0.0f, d);
}

float* C3DMath::MatrixTranslateVector(float* m, const float* v)
{
    return MatrixTranslate(m, v[0], v[1], v[2]);
}

float* C3DMath::MatrixTranslate(float* m, float x, float y, float z)
{
    for (int c = 0; c < 4; ++c)
    {
        // The offset is measured along m's own axes, so their scale applies: in a frame scaled by
        // 2, moving x by 3 shifts the translation by 6. Row 3 is the only row written, which makes
        // the in-place update possible.
        m[12 + c] = static_cast<float>(static_cast<double>(x) * m[c] + static_cast<double>(y) * m[4 + c] +
                                       static_cast<double>(z) * m[8 + c] + m[12 + c]);
    }
    return m;
}

float* C3DMath::MatrixRotateXYZ(float* m, const float* angles)
{
    // Each turn multiplies from the left, so the last call acts first on a point: Z, then Y, then
    // X. Reordering the calls gives a different orientation.
    MatrixRotateX(m, angles[0]);
    MatrixRotateY(m, angles[1]);
    return MatrixRotateZ(m, angles[2]);
}

float* C3DMath::MatrixRotateX(float* m, float angle)
{
    TurnRows(m, 1, 2, angle);
    return m;
}

float* C3DMath::MatrixRotateY(float* m, float angle)
{
    // The order is 2, 0 and not 0, 2, continuing the cycle of 1, 2 for X and 0, 1 for Z. A
    // positive angle thus turns the z axis towards x, the sense in which the yaw is read back.
    TurnRows(m, 2, 0, angle);
    return m;
}

float* C3DMath::MatrixRotateZ(float* m, float angle)
{
    TurnRows(m, 0, 1, angle);
    return m;
}

float* C3DMath::MatrixRotateXYZFull(float* m, const float* angles)
{
    MatrixRotateXFull(m, angles[0]);
    MatrixRotateYFull(m, angles[1]);
    return MatrixRotateZFull(m, angles[2]);
}

float* C3DMath::MatrixRotateXFull(float* m, float angle)
{
    float r[16];
    RotationMatrix(r, 1, 2, angle);
    // m is both an input and the output here, which works because MatrixMultiply copies the
    // aliased operand.
    return MatrixMultiply(m, r, m);
}

float* C3DMath::MatrixRotateYFull(float* m, float angle)
{
    float r[16];
    RotationMatrix(r, 2, 0, angle);
    return MatrixMultiply(m, r, m);
}

float* C3DMath::MatrixRotateZFull(float* m, float angle)
{
    float r[16];
    RotationMatrix(r, 0, 1, angle);
    return MatrixMultiply(m, r, m);
}

void C3DMath::MatrixLookAt(float* m, const float* target)
{
    const float up[3] = {0.0f, 1.0f, 0.0f};
    float z[3];
    for (int c = 0; c < 3; ++c)
    {
        z[c] = static_cast<float>(static_cast<double>(target[c]) - m[12 + c]);
    }
    float x[3];
    float y[3];
    // The target must not lie straight above or below the position, since up x z is then zero.
    // From the origin to (0, 0, 5), x is (5, 0, 0) and y is (0, 25, 0), which normalise to the
    // identity axes. Any scale the rows had before is replaced by unit length.
    Vec3Cross(x, up, z);
    Vec3Cross(y, z, x);
    SetRow(m, 0, Vec3Normalize(x, x));
    SetRow(m, 1, Vec3Normalize(y, y));
    SetRow(m, 2, Vec3Normalize(z, z));
}

float* C3DMath::MatrixLookAtCopy(float* m, const float* target)
{
    MatrixLookAt(m, target);
    return m;
}

float* C3DMath::MatrixMultiplyRotation(float* m, const float* r)
{
    float t[3];
    // The translation has to be saved first, because the product would also turn the position
    // about the origin.
    GetTranslation(t, m);
    MatrixMultiply(m, m, r);
    return SetTranslation(m, t);
}

namespace
{

// Perspective with clip depth -1..1; sign +1 looks down +z, -1 down -z.
void Perspective(float* p, double fovy, double aspect, double n, double f, double sign)
{
    // The bounds are symmetric, so r + l and t + b are 0 and the entries p[8] and p[9] vanish.
    // p[0] comes to 1 / (tan(fovy / 2) x aspect) and p[5] to 1 / tan(fovy / 2).
    const double t = n * std::tan(fovy / 2.0);
    const double b = -t;
    const double r = t * aspect;
    const double l = -r;
    for (int k = 0; k < 16; ++k)
    {
        p[k] = 0.0f;
    }
    p[0] = static_cast<float>(2.0 * n / (r - l));
    p[5] = static_cast<float>(2.0 * n / (t - b));
    p[8] = static_cast<float>((r + l) / (r - l));
    p[9] = static_cast<float>((t + b) / (t - b));
    // Clip w is the distance along the view direction, and n must differ from f. With sign 1, n =
    // 1 and f = 3, p[10] is 2 and p[14] is -3: z = 1 gives -1 / 1 = -1 and z = 3 gives 3 / 3 = 1.
    p[10] = static_cast<float>(sign * (f + n) / (f - n));
    p[11] = static_cast<float>(sign);
    p[14] = static_cast<float>(-2.0 * f * n / (f - n));
}

} // namespace

float* C3DMath::MatrixPerspectiveRH(float* out, float fovy, float aspect, float zNear, float zFar)
{
    float p[16];
    float identity[16];
    Perspective(p, fovy, aspect, zNear, zFar, -1.0);
    // Multiplying by the identity leaves the values equal and serves to store them in out.
    return MatrixMultiply(out, p, MatrixIdentity(identity));
}

float* C3DMath::MatrixPerspectiveLH(float* out, float fovy, float aspect, float zNear, float zFar)
{
    float p[16];
    float identity[16];
    Perspective(p, fovy, aspect, zNear, zFar, 1.0);
    return MatrixMultiply(out, p, MatrixIdentity(identity));
}

float* C3DMath::MatrixScreen(float* out, uint32_t width, uint32_t height)
{
    MatrixIdentity(out);
    // Expects x and y in 0..1 with y upwards and flips y. For 800 x 600, the point (0.5, 0.25)
    // lands at (400, 450).
    out[0] = static_cast<float>(width);
    out[5] = -static_cast<float>(height);
    out[13] = static_cast<float>(height);
    return out;
}

float* C3DMath::MatrixOrtho(float* out, float left, float right, float bottom, float top, float zNear,
                            float zFar)
{
    for (int k = 0; k < 16; ++k)
    {
        out[k] = 0.0f;
    }
    // Only the differences between the bounds enter and the translation row stays 0. Left -4 and
    // right 4 give an x scale of 0.25; the negative z factor makes depth grow along -z.
    out[0] = static_cast<float>(2.0 / (static_cast<double>(right) - left));
    out[5] = static_cast<float>(2.0 / (static_cast<double>(top) - bottom));
    out[10] = static_cast<float>(-2.0 / (static_cast<double>(zFar) - zNear));
    out[15] = 1.0f;
    return out;
}

float* C3DMath::GetAxisZ(float* out, const float* m)
{
    return GetRow(out, m, 2);
}

float* C3DMath::GetAxisY(float* out, const float* m)
{
    return GetRow(out, m, 1);
}

float* C3DMath::GetAxisX(float* out, const float* m)
{
    return GetRow(out, m, 0);
}

float* C3DMath::SetAxisZ(float* m, const float* v)
{
    return SetRow(m, 2, v);
}

float* C3DMath::SetAxisY(float* m, const float* v)
{
    return SetRow(m, 1, v);
}

float* C3DMath::SetAxisX(float* m, const float* v)
{
    return SetRow(m, 0, v);
}

float* C3DMath::MatrixGetAngles(float* out, const float* m)
{
    float x;
    float y;
    float z;
    // The angles go through locals, so m has been read completely before out is written.
    MatrixGetAnglesXYZ(m, &x, &y, &z);
    out[0] = x;
    out[1] = y;
    out[2] = z;
    return out;
}

float C3DMath::MatrixGetYaw(const float* m)
{
    float z[3];
    Vec3Normalize(z, GetAxisZ(z, m));
    return static_cast<float>(QuadrantAngle(z[0], z[2]));
}

void C3DMath::MatrixGetAnglesXYZ(const float* m, float* x, float* y, float* z)
{
    const float* axisX = m;
    const float* axisY = m + 4;
    const float* axisZ = m + 8;
    // Each angle comes from a ratio within a single row, so a positive scale on an axis cancels
    // out and the rows need not be normalised.
    const float angleY = static_cast<float>(QuadrantAngle(axisZ[0], axisZ[2]));

    float r[16];
    // Turning by the opposite yaw brings the z axis back to x = 0, so the next two angles are
    // measured without the yaw. r has no translation, so transforming an axis as a point is
    // harmless.
    MatrixRotateY(MatrixIdentity(r), -angleY);
    float p[3];
    Vec3TransformPoint(p, axisY, r);
    // No quadrant correction is made here, so the x angle stays within a quarter turn either way.
    const float angleX = static_cast<float>(std::atan(static_cast<double>(p[2]) / p[1]));

    float q[3];
    Vec3TransformPoint(q, axisX, r);
    // This measures the angle from the y direction, and the subtraction from kHalfPi turns it into
    // one from x. For a turn of 30 degrees about z, q is about (0.866, 0.5), a is 60 degrees and
    // the result is 30.
    double a = std::atan(static_cast<double>(q[0]) / q[1]);
    if (q[1] < 0.0f)
    {
        a += kPi;
    }
    *x = angleX;
    *y = angleY;
    *z = static_cast<float>(kHalfPi - a);
}

// This and the three methods after it each write four floats and leave the rest of out as it was;
// together they make up MatrixMultiply.
float* C3DMath::MatrixMultiplyRow0(float* out, const float* a, const float* b)
{
    return MultiplyRow(0, out, a, b);
}

float* C3DMath::MatrixMultiplyRow1(float* out, const float* a, const float* b)
{
    return MultiplyRow(1, out, a, b);
}

float* C3DMath::MatrixMultiplyRow2(float* out, const float* a, const float* b)
{
    return MultiplyRow(2, out, a, b);
}

float* C3DMath::MatrixMultiplyRow3(float* out, const float* a, const float* b)
{
    return MultiplyRow(3, out, a, b);
}
