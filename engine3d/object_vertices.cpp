/*
 * Reads and writes single vertex fields in one block of memory, at byte offsets taken from the
 * object's layout. The public setters and getters choose an offset and pass it to a few shared
 * helpers, which copy bytes and quietly skip a field the vertex does not have. Where the coding
 * flags ask for it, v and the diffuse colour are converted on the way in and converted back on the
 * way out, so callers see the values they stored. A new accessor must keep both directions in
 * step.
 */
#include "engine3d/object_vertices.h"

#include <cstring>

// The first number is the vertex size and the rest are byte offsets, -1 for an absent field. The
// position has no entry because it sits at 0. Here it ends at 12, the normal at 24, two colours at
// 32 and one u, v pair at 40.
const C3DVertexLayout VERTEX_LAYOUT_LIT_TEX = {40, 12, 24, 28, 32, -1};
const C3DVertexLayout VERTEX_LAYOUT_LIT_MULTI_TEX = {48, 12, 24, 28, 32, 40};
// Three position floats and one colour: 12 + 4 = 16 bytes.
const C3DVertexLayout VERTEX_LAYOUT_COLOR = {16, -1, 12, -1, -1, -1};
const C3DVertexLayout VERTEX_LAYOUT_COLOR_TEX = {24, -1, 12, -1, 16, -1};

void C3DObjectVertices::PutFloats(uint32_t index, int8_t offset, const float* values, int count)
{
    // Copied with memcpy, so the field needs no float alignment.
    if (uint8_t* field = Field(index, offset))
        std::memcpy(field, values, sizeof(float) * count);
}

bool C3DObjectVertices::GetFloats(uint32_t index, int8_t offset, float* values, int count) const
{
    const uint8_t* field = Field(index, offset);
    if (field == nullptr)
        return false;
    std::memcpy(values, field, sizeof(float) * count);
    return true;
}

// With the flip flag a v of 0.25 is stored as 0.75, and GetUV turns it back into 0.25.
void C3DObjectVertices::PutUV(uint32_t index, int8_t offset, float u, float v)
{
    const float values[2] = {u, (m_nCoding & VERTEX_CODING_FLIP_V) != 0 ? 1.0f - v : v};
    PutFloats(index, offset, values, 2);
}

C3DVector2 C3DObjectVertices::GetUV(uint32_t index, int8_t offset) const
{
    float values[2] = {};
    // Returns before the flip, which would otherwise turn the v of a missing field into 1.
    if (!GetFloats(index, offset, values, 2))
        return C3DVector2{0.0f, 0.0f};
    return C3DVector2{values[0], (m_nCoding & VERTEX_CODING_FLIP_V) != 0 ? 1.0f - values[1] : values[1]};
}

void C3DObjectVertices::PutWord(uint32_t index, int8_t offset, uint32_t value)
{
    if (uint8_t* field = Field(index, offset))
        std::memcpy(field, &value, sizeof(value));
}

// A missing field reads as 0, which cannot be told from a stored 0.
uint32_t C3DObjectVertices::GetWord(uint32_t index, int8_t offset) const
{
    uint32_t value = 0;
    if (const uint8_t* field = Field(index, offset))
        std::memcpy(&value, field, sizeof(value));
    return value;
}

// Both texture coordinate sets receive the same u and v; a different second set needs a
// SetVertexUV2 call afterwards. Fields absent from the layout are dropped.
void C3DObjectVertices::SetVertex(uint32_t index, float x, float y, float z, uint32_t diffuse, float u,
                                  float v, float nx, float ny, float nz, uint32_t specular)
{
    if (Vertex(index) == nullptr)
        return;
    SetVertexPosition(index, x, y, z);
    SetVertexNormal(index, nx, ny, nz);
    SetVertexColor(index, diffuse);
    SetVertexSpecular(index, specular);
    SetVertexUV(index, u, v);
    SetVertexUV2(index, u, v);
}

void C3DObjectVertices::SetVertexPosition(uint32_t index, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    PutFloats(index, 0, values, 3);
}

void C3DObjectVertices::SetVertexUV(uint32_t index, float u, float v)
{
    PutUV(index, m_Layout.m_nUV, u, v);
}

void C3DObjectVertices::SetVertexUV2(uint32_t index, float u, float v)
{
    PutUV(index, m_Layout.m_nUV2, u, v);
}

void C3DObjectVertices::SetVertexNormal(uint32_t index, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    PutFloats(index, m_Layout.m_nNormal, values, 3);
}

// The swap is applied here and again in GetVertexColor, so it has to be its own inverse.
void C3DObjectVertices::SetVertexColor(uint32_t index, uint32_t color)
{
    PutWord(index, m_Layout.m_nDiffuse,
            (m_nCoding & VERTEX_CODING_SWAP_RED_BLUE) != 0 ? SwapRedBlue(color) : color);
}

// Stored as given: the red and blue swap covers the diffuse colour only, and GetVertexSpecular
// matches that.
void C3DObjectVertices::SetVertexSpecular(uint32_t index, uint32_t color)
{
    PutWord(index, m_Layout.m_nSpecular, color);
}

// Each output may be null. Outputs for absent fields keep what the caller had in them, whereas the
// single getters return zeros.
void C3DObjectVertices::GetVertex(uint32_t index, float* position, uint32_t* diffuse, float* uv,
                                  float* normal, uint32_t* specular)
{
    if (Vertex(index) == nullptr)
        return;
    if (position != nullptr)
        GetFloats(index, 0, position, 3);
    if (normal != nullptr)
        GetFloats(index, m_Layout.m_nNormal, normal, 3);
    // The offset is tested first because GetVertexUV would answer 0, 0 for a missing field and
    // overwrite the caller's values.
    if (uv != nullptr && m_Layout.m_nUV >= 0)
    {
        const C3DVector2 t = GetVertexUV(index);
        uv[0] = t.x;
        uv[1] = t.y;
    }
    if (diffuse != nullptr && m_Layout.m_nDiffuse >= 0)
        *diffuse = GetVertexColor(index);
    if (specular != nullptr && m_Layout.m_nSpecular >= 0)
        *specular = GetVertexSpecular(index);
}

C3DVector3 C3DObjectVertices::GetVertexPosition(uint32_t index)
{
    float values[3] = {};
    GetFloats(index, 0, values, 3);
    return C3DVector3{values[0], values[1], values[2]};
}

C3DVector2 C3DObjectVertices::GetVertexUV(uint32_t index)
{
    return GetUV(index, m_Layout.m_nUV);
}

C3DVector2 C3DObjectVertices::GetVertexUV2(uint32_t index)
{
    return GetUV(index, m_Layout.m_nUV2);
}

C3DVector3 C3DObjectVertices::GetVertexNormal(uint32_t index)
{
    float values[3] = {};
    GetFloats(index, m_Layout.m_nNormal, values, 3);
    return C3DVector3{values[0], values[1], values[2]};
}

uint32_t C3DObjectVertices::GetVertexColor(uint32_t index)
{
    const uint32_t stored = GetWord(index, m_Layout.m_nDiffuse);
    return (m_nCoding & VERTEX_CODING_SWAP_RED_BLUE) != 0 ? SwapRedBlue(stored) : stored;
}

uint32_t C3DObjectVertices::GetVertexSpecular(uint32_t index)
{
    return GetWord(index, m_Layout.m_nSpecular);
}

// Gives direct access to the stored bytes, past the conversions: v may be flipped and diffuse
// colours swapped, according to the coding flags. Step through it by the stride, which differs
// between layouts.
void* C3DObjectVertices::GetVertices(uint8_t* stride)
{
    if (stride != nullptr)
        *stride = m_Layout.m_nSize;
    return m_pVertexMemory;
}
