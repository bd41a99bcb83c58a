#include "engine3d/object_vertices.h"

void* C3DObjectVertices::GetVertices(uint8_t* stride)
{
    if (stride != nullptr)
        *stride = m_Vertices.Layout().m_nSize;
    return m_Vertices.Memory();
}

void C3DObjectVertices::SetVertex(uint32_t index, float x, float y, float z, uint32_t diffuse, float u,
                                  float v, float nx, float ny, float nz, uint32_t specular)
{
    m_Vertices.Set(index, x, y, z, diffuse, u, v, nx, ny, nz, specular);
}

void C3DObjectVertices::SetVertexPosition(uint32_t index, float x, float y, float z)
{
    m_Vertices.SetPosition(index, x, y, z);
}

void C3DObjectVertices::SetVertexUV(uint32_t index, float u, float v)
{
    m_Vertices.SetUV(index, u, v);
}

void C3DObjectVertices::SetVertexUV2(uint32_t index, float u, float v)
{
    m_Vertices.SetUV2(index, u, v);
}

void C3DObjectVertices::SetVertexNormal(uint32_t index, float x, float y, float z)
{
    m_Vertices.SetNormal(index, x, y, z);
}

void C3DObjectVertices::SetVertexColor(uint32_t index, uint32_t color)
{
    m_Vertices.SetColor(index, color);
}

void C3DObjectVertices::SetVertexSpecular(uint32_t index, uint32_t color)
{
    m_Vertices.SetSpecular(index, color);
}

void C3DObjectVertices::GetVertex(uint32_t index, float* position, uint32_t* diffuse, float* uv,
                                  float* normal, uint32_t* specular)
{
    m_Vertices.Get(index, position, diffuse, uv, normal, specular);
}

C3DVector3 C3DObjectVertices::GetVertexPosition(uint32_t index)
{
    return m_Vertices.Position(index);
}

C3DVector2 C3DObjectVertices::GetVertexUV(uint32_t index)
{
    return m_Vertices.UV(index);
}

C3DVector2 C3DObjectVertices::GetVertexUV2(uint32_t index)
{
    return m_Vertices.UV2(index);
}

C3DVector3 C3DObjectVertices::GetVertexNormal(uint32_t index)
{
    return m_Vertices.Normal(index);
}

uint32_t C3DObjectVertices::GetVertexColor(uint32_t index)
{
    return m_Vertices.Color(index);
}

uint32_t C3DObjectVertices::GetVertexSpecular(uint32_t index)
{
    return m_Vertices.Specular(index);
}
