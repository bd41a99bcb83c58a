#pragma once
// Helpers of the widgets' small hand-built meshes: objects of flat quads, one subset of four
// strip-ordered vertices each, and frame strips.
#include "core/result.h"

#include <cstdint>

class C3DObject;
struct CWorldPrivate;

// Texture coordinates of a quad's corners in vertex order: top-left, top-right, bottom-left,
// bottom-right.
struct QuadUV
{
    float m_afUV[4][2];
};

// (0, 0), (1, 0), (0, 1), (1, 1).
constexpr QuadUV QUAD_UV_PLAIN = {{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}}};
// The picture turned a quarter: (1, 0), (1, 1), (0, 0), (0, 1).
constexpr QuadUV QUAD_UV_TRANSPOSED = {{{1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}}};
// Left and right swapped: (1, 0), (0, 0), (1, 1), (0, 1).
constexpr QuadUV QUAD_UV_MIRRORED = {{{1.0f, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}};

// Vertices in a frame strip: two per corner of the rectangle and the first pair again.
constexpr uint32_t FRAME_STRIP_VERTICES = 10;

// Gives the object back to the world's engine and clears the pointer; 0.
int32_t ReleaseQuadObject(CWorldPrivate* privateBlock, C3DObject** object);

// Writes subset `subset` of a locked object as one quad on the four vertices and indices from `first`, a
// triangle strip from the top-left corner (x0, y0) to the bottom-right (x1, y1).
void WriteQuadSubset(C3DObject* object, uint32_t subset, uint32_t first, float x0, float y0, float x1,
                     float y1, uint32_t color, const QuadUV& uv);

// Texture coordinates of the quad written from vertex `first`.
void SetQuadUV(C3DObject* object, uint32_t first, const QuadUV& uv);

// Writes subset `subset` of a locked object as a triangle strip of eight triangles on the ten vertices
// and indices from `first`, filling the frame between the inner rectangle (-innerX, -innerY)..(innerX,
// innerY) and the outer one (-outerX, -outerY)..(outerX, outerY), every vertex in the colour.
void WriteFrameStrip(C3DObject* object, uint32_t subset, uint32_t first, float innerX, float innerY,
                     float outerX, float outerY, uint32_t color);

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

// Texture coordinates of a quad: (u0, v0) at the top-left corner, (u1, v1) at the bottom-right.
struct QuadCell
{
    float m_fU0, m_fV0, m_fU1, m_fV1;
};
constexpr QuadCell QUAD_CELL_WHOLE = {0.0f, 0.0f, 1.0f, 1.0f};

// Makes a made object's buffers for that many unculled quads, every corner at the origin, unlocked.
ResultCode CreateBlankQuads(C3DObject* object, uint32_t quads);

// Writes the quad of a locked object from the top-left corner (x0, y0) to the bottom-right (x1, y1).
void WriteQuad(C3DObject* object, uint32_t subset, float x0, float y0, float x1, float y1, uint32_t color,
               const QuadCell& cell = QUAD_CELL_WHOLE);
