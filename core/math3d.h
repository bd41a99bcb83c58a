#pragma once
// The engine's one math object: vector, matrix and geometry operations on f32 data.
//
// Vectors are 2, 3 or 4 floats (x, y, z, w). Matrices are 16 floats, row-major (row r, column c at 4r + c),
// used with row vectors (p' = p x M); the translation is the fourth row and rows 0-2 are the frame's x, y and
// z axes. Operations that apply a transform X to a matrix m pre-multiply it: m = X x m, so X acts first.
// Results are written through the caller's pointer, which is returned. Arithmetic runs in double precision
// and is stored as float. The object has no state; every operation is virtual and the slot order is fixed.
#include "core/base_object.h"
#include "core/result.h"

#include <cstdint>

class C3DMath : public CBaseObject
{
public:
    C3DMath() = default;
    ~C3DMath() override = default;

    // Vectors. A zero-length vector is copied unchanged by the normalisations.
    virtual float* Vec2Normalize(float* out, const float* v);
    virtual float Vec2Length(const float* v);
    virtual float* Vec3Cross(float* out, const float* a, const float* b);
    virtual float Vec3Dot(const float* a, const float* b);
    virtual float* Vec3Normalize(float* out, const float* v);
    virtual float Vec3Length(const float* v);
    // (v, 1) x m without the division by w.
    virtual float* Vec3TransformPoint(float* out, const float* v, const float* m);
    virtual float Vec3TransformZ(const float* v, const float* m);
    virtual float* Vec3CrossProduct(float* out, const float* a, const float* b);
    // World (null: identity), view and projection to screen pixels; y grows downwards, depth in 0..1.
    virtual float* Vec3Project(float* out, uint32_t width, uint32_t height, const float* world,
                               const float* view, const float* projection, const float* point);
    virtual float* Vec3Unproject(float* out, int32_t width, uint32_t height, const float* m,
                                 const float* screen);
    // Per component: below lower becomes lower, then above upper becomes upper. In place.
    virtual float* Vec3Clamp(float* v, const float* upper, const float* lower);
    virtual float* Vec3ClampCopy(float* out, const float* v, const float* upper, const float* lower);
    // True when the sphere is not wholly outside the clip volume of a x b.
    virtual bool IsSphereVisible(const float* a, const float* b, const float* centre, float radius);
    virtual float DistancePointSegment(const float* p, const float* a, const float* b);
    virtual float* Vec4Transform(float* out, const float* v, const float* m);

    // Matrices.
    virtual float* SetIdentity(float* m);
    virtual float MatrixDeterminant(const float* m);
    virtual float* GetTranslation(float* out, const float* m);
    virtual float* SetTranslation(float* m, const float* v);
    virtual float* SetTranslationXYZ(float* m, float x, float y, float z);
    virtual float* MatrixIdentity(float* m);
    virtual bool MatrixIsIdentity(const float* m);
    virtual bool MatrixEqual(const float* a, const float* b);
    virtual float* MatrixTranspose(float* out, const float* m);
    // out = a x b; out may be a or b.
    virtual float* MatrixMultiply(float* out, const float* a, const float* b);
    // Inverse of an affine matrix; the second argument is ignored and out may be m.
    virtual float* MatrixInverse(float* out, float* ignored, const float* m);
    virtual float* MatrixInvert(float* m);
    // Normalises the three axis rows; a zero axis resets all three to the identity axes.
    virtual float* MatrixNormalizeAxes(float* m);
    virtual float* MatrixGetScale(float* out, const float* m);
    virtual float* MatrixScaleUniform(float* m, float s);
    virtual float* MatrixScaleVector(float* m, const float* v);
    virtual float* MatrixScale(float* m, float x, float y, float z);
    virtual float* MatrixTranslateX(float* m, float d);
    virtual float* MatrixTranslateY(float* m, float d);
    virtual float* MatrixTranslateZ(float* m, float d);
    virtual float* MatrixTranslateVector(float* m, const float* v);
    virtual float* MatrixTranslate(float* m, float x, float y, float z);
    // Rotations in radians. The plain forms compute only the two rows that change, the Full forms go
    // through MatrixMultiply; both give m = Rz x Ry x Rx x m for the XYZ forms.
    virtual float* MatrixRotateXYZ(float* m, const float* angles);
    virtual float* MatrixRotateX(float* m, float angle);
    virtual float* MatrixRotateY(float* m, float angle);
    virtual float* MatrixRotateZ(float* m, float angle);
    virtual float* MatrixRotateXYZFull(float* m, const float* angles);
    virtual float* MatrixRotateXFull(float* m, float angle);
    virtual float* MatrixRotateYFull(float* m, float angle);
    virtual float* MatrixRotateZFull(float* m, float angle);
    // Turns the axis rows so that z points from the translation at target, with y up.
    virtual void MatrixLookAt(float* m, const float* target);
    virtual float* MatrixLookAtCopy(float* m, const float* target);
    // m = m x r, keeping m's translation.
    virtual float* MatrixMultiplyRotation(float* m, const float* r);
    virtual float* MatrixPerspectiveRH(float* out, float fovy, float aspect, float zNear, float zFar);
    virtual float* MatrixPerspectiveLH(float* out, float fovy, float aspect, float zNear, float zFar);
    virtual float* MatrixScreen(float* out, uint32_t width, uint32_t height);
    virtual float* MatrixOrtho(float* out, float left, float right, float bottom, float top, float zNear,
                               float zFar);
    virtual float* GetAxisZ(float* out, const float* m);
    virtual float* GetAxisY(float* out, const float* m);
    virtual float* GetAxisX(float* out, const float* m);
    virtual float* SetAxisZ(float* m, const float* v);
    virtual float* SetAxisY(float* m, const float* v);
    virtual float* SetAxisX(float* m, const float* v);
    virtual float* MatrixGetAngles(float* out, const float* m);
    virtual float MatrixGetYaw(const float* m);
    virtual void MatrixGetAnglesXYZ(const float* m, float* x, float* y, float* z);

    // Geometry tests.
    // Mode 0: 0. Mode 2: RESULT_FAIL when the z of (a - b) x (a - c) is above 0. Other modes: the opposite.
    virtual ResultCode TestTriangleWinding(const float* a, const float* b, const float* c,
                                           const float* ignored, uint32_t mode);
    // Two-sided: the signed distance along the normalised direction, exactly 0 for a miss.
    virtual float IntersectRayTriangle(const float* origin, const float* direction, const float* corner0,
                                       const float* corner1, const float* corner2, float* u, float* v);
    virtual bool IntersectCircleTriangle2D(float cx, float cy, float r, float x0, float y0, float x1,
                                           float y1, float x2, float y2);
    virtual float* MatrixMultiplyRow0(float* out, const float* a, const float* b);
    virtual float* MatrixMultiplyRow1(float* out, const float* a, const float* b);
    virtual float* MatrixMultiplyRow2(float* out, const float* a, const float* b);
    virtual float* MatrixMultiplyRow3(float* out, const float* a, const float* b);
};
