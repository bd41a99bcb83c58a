#pragma once
// The toolbar's hand-built quads: objects of one quad per subset, four vertices each drawn as a strip.
#include "core/result.h"

#include <cstdint>

class C3DObject;

// Texture coordinates of a quad: (u0, v0) at the top-left corner, (u1, v1) at the bottom-right.
struct QuadCell
{
    float m_fU0, m_fV0, m_fU1, m_fV1;
};
constexpr QuadCell QUAD_CELL_WHOLE = {0.0f, 0.0f, 1.0f, 1.0f};

// Makes the object's buffers for that many quads (vertices and indices 4k to 4k + 3 for subset k).
ResultCode CreateQuadObject(C3DObject* object, uint32_t quads);

// Writes the quad of a locked object from the top-left corner (x0, y0) to the bottom-right (x1, y1).
void WriteQuad(C3DObject* object, uint32_t subset, float x0, float y0, float x1, float y1, uint32_t color,
               const QuadCell& cell = QUAD_CELL_WHOLE);
