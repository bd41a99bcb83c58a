#pragma once
// Scene container drawing one 3D object (all subsets or one, optionally with its own texture) at the
// container's world matrix and colour. Owns nothing.
#include "engine3d/container.h"

class C3DObject;
class C3DTexture;

class C3DContainerObject : public C3DContainer
{
public:
    C3DContainerObject(CWorldPrivate* privateBlock, uint32_t flags, uint8_t root);
    ~C3DContainerObject() override = default;

    ResultCode Draw(float* matrix) override;
    // As Draw, with the object placed by the given matrix.
    ResultCode DrawAlpha(float* matrix) override;

    virtual void SetObject(C3DObject* object);
    virtual void SetTexture(C3DTexture* texture);
    // -1: every subset.
    virtual void SetSubset(int32_t subset);
    virtual C3DObject* GetObject();
    virtual C3DTexture* GetTexture();
    virtual int32_t GetSubset();

    C3DObject* m_pObject;
    C3DTexture* m_pTexture;
    int32_t m_nSubset;

private:
    // Draws the object with the matrix, then puts back the matrix the object used before.
    void DrawObject(float* matrix);
};
