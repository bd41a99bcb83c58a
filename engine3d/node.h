#pragma once
// Root of everything placed in 3D: the world's private block, an own 4x4 matrix and a pointer to the
// matrix the ten operations change (the own one or a caller's). All matrix work goes through the world's
// math object.
#include "core/base_object.h"

struct CWorldPrivate;

class C3DNode : public CBaseObject
{
public:
    ~C3DNode() override = default;

    // The current matrix becomes the caller's matrix (not copied; the caller keeps it alive).
    virtual float* SetMatrixPointer(float* matrix);
    // Copies 16 floats into the current matrix.
    virtual float* SetMatrix(const float* matrix);
    virtual float* UseOwnMatrix();
    virtual float* LoadIdentity();
    // The translation row of the current matrix.
    virtual float* SetPosition(const float* vector);
    virtual float* Translate(const float* vector);
    virtual float* RotateZ(float angle);
    virtual float* Scale(float factor);
    virtual float* ScaleVector(const float* vector);
    virtual float* ScaleXYZ(float x, float y, float z);

    float* GetMatrix() const { return m_pMatrix; }
    float* GetOwnMatrix() { return m_mMatrix; }

    CWorldPrivate* m_pPrivate;
    float m_mMatrix[16];
    float* m_pMatrix;

protected:
    // Stores the private block, points the current matrix at the own one and sets it to identity.
    explicit C3DNode(CWorldPrivate* privateBlock);
};
