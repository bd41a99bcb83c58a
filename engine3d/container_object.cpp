/*
 * Draws one object by giving it the container's colour, an optional texture and a matrix, then
 * passes the call on to the visible children. Draw places the object with the world matrix that
 * the last update left in m_mWorld and only hands its argument down; DrawAlpha uses the argument
 * for both.
 */
#include "engine3d/container_object.h"

#include "engine3d/object.h"

C3DContainerObject::C3DContainerObject(CWorldPrivate* privateBlock, uint32_t flags, uint8_t root)
    : C3DContainer(privateBlock, flags, root), m_pObject(nullptr), m_pTexture(nullptr), m_nSubset(-1)
{
}

void C3DContainerObject::DrawObject(float* matrix)
{
    // Without an object the container still works as a parent, since the callers go on to the
    // children.
    if (m_pObject == nullptr)
        return;
    m_pObject->SetColor(m_nColor);
    // The object keeps no pointer to this container's matrix once drawn.
    float* previous = m_pObject->GetMatrix();
    m_pObject->SetMatrixPointer(matrix);
    if (m_nSubset == -1)
    {
        if (m_pTexture != nullptr)
            m_pObject->SetTextureAll(m_pTexture, 0);
        m_pObject->Draw();
    }
    else
    {
        const uint32_t subset = static_cast<uint32_t>(m_nSubset);
        if (m_pTexture != nullptr)
            m_pObject->SetTexture(m_pTexture, subset, 0);
        m_pObject->DrawSubset(subset);
    }
    // Only the matrix is put back. Containers sharing an object set its colour before each draw,
    // but its texture only when they have one.
    m_pObject->SetMatrixPointer(previous);
}

ResultCode C3DContainerObject::Draw(float* matrix)
{
    DrawObject(m_mWorld);
    return C3DContainer::Draw(matrix);
}

ResultCode C3DContainerObject::DrawAlpha(float* matrix)
{
    DrawObject(matrix);
    return C3DContainer::DrawAlpha(matrix);
}

void C3DContainerObject::SetObject(C3DObject* object)
{
    m_pObject = object;
}

void C3DContainerObject::SetTexture(C3DTexture* texture)
{
    m_pTexture = texture;
}

void C3DContainerObject::SetSubset(int32_t subset)
{
    m_nSubset = subset;
}

C3DObject* C3DContainerObject::GetObject()
{
    return m_pObject;
}

C3DTexture* C3DContainerObject::GetTexture()
{
    return m_pTexture;
}

int32_t C3DContainerObject::GetSubset()
{
    return m_nSubset;
}
