#pragma once
// The Direct3D stencil shadow: the volumes count in the stencil buffer, then a screen quad multiplies the
// picture by the shadow colour where the count is not 0.
#include "engine3d/stencil_shadow.h"
#include "platform/d3d8/d3d8.h"

class C3DStencilShadowDX81 : public C3DStencilShadow
{
public:
    explicit C3DStencilShadowDX81(CWorldPrivate* privateBlock)
        : C3DStencilShadow(privateBlock), m_pQuad(nullptr)
    {
    }
    ~C3DStencilShadowDX81() override;

    ResultCode Create(uint32_t casterCount, uint32_t value) override;
    ResultCode Release() override;
    ResultCode Render(uint32_t caster) override;

    IDirect3DVertexBuffer8* m_pQuad;

private:
    void ReleaseQuad();
    // Writes the quad over the back buffer as it is now.
    void FillQuad(IDirect3DDevice8* device);
};
