#pragma once
// The OpenGL stencil shadow: each caster's volume counted into the stencil buffer in two passes (depth
// pass), then the screen darkened where the count is not zero.
#include "engine3d/stencil_shadow.h"

class C3DStencilShadowOpenGL12 : public C3DStencilShadow
{
public:
    explicit C3DStencilShadowOpenGL12(CWorldPrivate* privateBlock) : C3DStencilShadow(privateBlock) {}

    // The value's top byte A: the shadowed screen gets black at 1 - A / 255.
    ResultCode Render(uint32_t caster) override;
};
