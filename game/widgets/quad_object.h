#pragma once
// Objects of flat quads, one subset of four strip-ordered vertices each, as the widgets build them.
#include "core/result.h"

#include <cstdint>

class C3DObject;
struct CWorldPrivate;

// A quad's rectangle and the texture coordinates at its left-top and right-bottom corners; u0 above u1
// mirrors the picture.
struct QuadCorners
{
    float m_fLeft, m_fTop, m_fRight, m_fBottom;
    float m_fU0, m_fV0, m_fU1, m_fV1;
};

// A square of that side centred on the origin showing the texture rectangle.
QuadCorners CenteredSquare(float side, float u0, float v0, float u1, float v1);

// A new object of count quads with their batches, left locked for SetQuad; null when the engine makes
// none or the buffers cannot be made (nothing is left behind).
C3DObject* CreateQuadObject(CWorldPrivate* privateBlock, uint32_t format, uint32_t renderFlags,
                            uint32_t count);
// Writes quad k of a locked object: left-top, right-top, left-bottom, right-bottom.
void SetQuad(C3DObject* object, uint32_t subset, const QuadCorners& quad, uint32_t color);
// A quad object of one centred square each, unlocked: the common case of the widgets.
C3DObject* CreateSquareObject(CWorldPrivate* privateBlock, uint32_t format, uint32_t renderFlags,
                              const QuadCorners* quads, uint32_t count);

// Gives the object back to the world's engine and clears the pointer.
void ReleaseQuadObject(CWorldPrivate* privateBlock, C3DObject** object);
