/*
 * Copies vertex fields between plain values and an interleaved byte array. A public accessor takes
 * the field's offset from the layout, the diffuse and u v paths apply the coding bits, and the Put
 * and Get helpers reach the memory through Field. Field gives null for a missing field or an index
 * outside the array, so the same setters work for every format. Until memory is attached, writes
 * do nothing and reads give zeros.
 */
#include "engine3d/vertex_store.h"

#include <cstring>

// The order is size, normal, diffuse, specular, u v, second u v. Here the normal fills bytes 12 to
// 23, the two colours 24 to 31 and u v 32 to 39, which gives 40. A store keeps a reference to its
// layout, so a layout must outlive the stores that use it.
const C3DVertexLayout VERTEX_LAYOUT_LIT_TEX = {40, 12, 24, 28, 32, -1};
const C3DVertexLayout VERTEX_LAYOUT_LIT_MULTI_TEX = {48, 12, 24, 28, 32, 40};
const C3DVertexLayout VERTEX_LAYOUT_COLOR = {16, -1, 12, -1, -1, -1};
const C3DVertexLayout VERTEX_LAYOUT_COLOR_TEX = {24, -1, 12, -1, 16, -1};

void C3DVertexStore::PutFloats(uint32_t index, int8_t offset, const float* values, int count)
{
    // memcpy is used because the byte memory need not be aligned for floats.
    if (uint8_t* field = Field(index, offset))
        std::memcpy(field, values, sizeof(float) * count);
}

bool C3DVertexStore::GetFloats(uint32_t index, int8_t offset, float* values, int count) const
{
    const uint8_t* field = Field(index, offset);
    if (field == nullptr)
        return false;
    std::memcpy(values, field, sizeof(float) * count);
    return true;
}

void C3DVertexStore::PutUV(uint32_t index, int8_t offset, float u, float v)
{
    // With the flip bit, v = 0.25 is stored as 0.75, and GetUV turns it back into 0.25.
    const float values[2] = {u, (m_nCoding & VERTEX_CODING_FLIP_V) != 0 ? 1.0f - v : v};
    PutFloats(index, offset, values, 2);
}

C3DVector2 C3DVertexStore::GetUV(uint32_t index, int8_t offset) const
{
    float values[2] = {};
    // Returning early keeps a missing pair at (0, 0); the flip below would otherwise turn its v
    // into 1.
    if (!GetFloats(index, offset, values, 2))
        return C3DVector2{0.0f, 0.0f};
    return C3DVector2{values[0], (m_nCoding & VERTEX_CODING_FLIP_V) != 0 ? 1.0f - values[1] : values[1]};
}

void C3DVertexStore::PutWord(uint32_t index, int8_t offset, uint32_t value)
{
    if (uint8_t* field = Field(index, offset))
        std::memcpy(field, &value, sizeof(value));
}

uint32_t C3DVertexStore::GetWord(uint32_t index, int8_t offset) const
{
    uint32_t value = 0;
    if (const uint8_t* field = Field(index, offset))
        std::memcpy(&value, field, sizeof(value));
    return value;
}

void C3DVertexStore::Set(uint32_t index, float x, float y, float z, uint32_t diffuse, float u, float v,
                         float nx, float ny, float nz, uint32_t specular)
{
    if (Vertex(index) == nullptr)
        return;
    SetPosition(index, x, y, z);
    SetNormal(index, nx, ny, nz);
    SetColor(index, diffuse);
    SetSpecular(index, specular);
    SetUV(index, u, v);
    SetUV2(index, u, v);
}

void C3DVertexStore::SetPosition(uint32_t index, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    PutFloats(index, 0, values, 3);
}

void C3DVertexStore::SetUV(uint32_t index, float u, float v)
{
    PutUV(index, m_Layout.m_nUV, u, v);
}

void C3DVertexStore::SetUV2(uint32_t index, float u, float v)
{
    PutUV(index, m_Layout.m_nUV2, u, v);
}

void C3DVertexStore::SetNormal(uint32_t index, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    PutFloats(index, m_Layout.m_nNormal, values, 3);
}

void C3DVertexStore::SetColor(uint32_t index, uint32_t color)
{
    // With the swap bit, 0xFF102030 is stored as 0xFF302010; alpha and green stay in place.
    PutWord(index, m_Layout.m_nDiffuse,
            (m_nCoding & VERTEX_CODING_SWAP_RED_BLUE) != 0 ? SwapRedBlue(color) : color);
}

void C3DVertexStore::SetSpecular(uint32_t index, uint32_t color)
{
    // The swap bit covers diffuse colours only, so specular is stored as given.
    PutWord(index, m_Layout.m_nSpecular, color);
}

void C3DVertexStore::Get(uint32_t index, float* position, uint32_t* diffuse, float* uv, float* normal,
                         uint32_t* specular) const
{
    if (Vertex(index) == nullptr)
        return;
    if (position != nullptr)
        GetFloats(index, 0, position, 3);
    if (normal != nullptr)
        GetFloats(index, m_Layout.m_nNormal, normal, 3);
    // UV returns zeros for a missing field, so the offset is tested first to leave the caller's
    // values untouched. The two colours below need the same test; GetFloats above writes nothing
    // when the field is missing.
    if (uv != nullptr && m_Layout.m_nUV >= 0)
    {
        const C3DVector2 t = UV(index);
        uv[0] = t.x;
        uv[1] = t.y;
    }
    if (diffuse != nullptr && m_Layout.m_nDiffuse >= 0)
        *diffuse = Color(index);
    if (specular != nullptr && m_Layout.m_nSpecular >= 0)
        *specular = Specular(index);
}

C3DVector3 C3DVertexStore::Position(uint32_t index) const
{
    float values[3] = {};
    // The result can be ignored because the zeros set above remain when nothing is copied.
    GetFloats(index, 0, values, 3);
    return C3DVector3{values[0], values[1], values[2]};
}

C3DVector2 C3DVertexStore::UV(uint32_t index) const
{
    return GetUV(index, m_Layout.m_nUV);
}

C3DVector2 C3DVertexStore::UV2(uint32_t index) const
{
    return GetUV(index, m_Layout.m_nUV2);
}

C3DVector3 C3DVertexStore::Normal(uint32_t index) const
{
    float values[3] = {};
    GetFloats(index, m_Layout.m_nNormal, values, 3);
    return C3DVector3{values[0], values[1], values[2]};
}

uint32_t C3DVertexStore::Color(uint32_t index) const
{
    const uint32_t stored = GetWord(index, m_Layout.m_nDiffuse);
    // Exchanging red and blue twice restores the colour, so reading uses the same function as
    // SetColor.
    return (m_nCoding & VERTEX_CODING_SWAP_RED_BLUE) != 0 ? SwapRedBlue(stored) : stored;
}

uint32_t C3DVertexStore::Specular(uint32_t index) const
{
    return GetWord(index, m_Layout.m_nSpecular);
}
