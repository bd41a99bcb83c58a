/*
 * Keeps a node's transform as 16 floats and changes it through the world's math object. Every
 * operation after construction works on whatever m_pMatrix points at, so once SetMatrixPointer has
 * run, the edits land in the caller's array until UseOwnMatrix switches back.
 */
#include "engine3d/node.h"

#include "core/math3d.h"
#include "core/world_private.h"

#include <cstring>

C3DNode::C3DNode(CWorldPrivate* privateBlock) : m_pPrivate(privateBlock), m_pMatrix(m_mMatrix)
{
    m_pPrivate->m_p3DMath->MatrixIdentity(m_mMatrix);
}

float* C3DNode::SetMatrixPointer(float* matrix)
{
    m_pMatrix = matrix;
    return m_pMatrix;
}

float* C3DNode::SetMatrix(const float* matrix)
{
    // memmove allows the source to overlap the current matrix, or to be that matrix.
    std::memmove(m_pMatrix, matrix, 16 * sizeof(float));
    return m_pMatrix;
}

float* C3DNode::UseOwnMatrix()
{
    // Only the pointer changes: the own matrix still holds its earlier values, and nothing is
    // copied from the caller's.
    m_pMatrix = m_mMatrix;
    return m_pMatrix;
}

float* C3DNode::LoadIdentity()
{
    return m_pPrivate->m_p3DMath->MatrixIdentity(m_pMatrix);
}

float* C3DNode::SetPosition(const float* vector)
{
    return m_pPrivate->m_p3DMath->SetTranslation(m_pMatrix, vector);
}

float* C3DNode::Translate(const float* vector)
{
    return m_pPrivate->m_p3DMath->MatrixTranslateVector(m_pMatrix, vector);
}

float* C3DNode::RotateZ(float angle)
{
    return m_pPrivate->m_p3DMath->MatrixRotateZ(m_pMatrix, angle);
}

float* C3DNode::Scale(float factor)
{
    return m_pPrivate->m_p3DMath->MatrixScaleUniform(m_pMatrix, factor);
}

float* C3DNode::ScaleVector(const float* vector)
{
    return m_pPrivate->m_p3DMath->MatrixScaleVector(m_pMatrix, vector);
}

float* C3DNode::ScaleXYZ(float x, float y, float z)
{
    return m_pPrivate->m_p3DMath->MatrixScale(m_pMatrix, x, y, z);
}
