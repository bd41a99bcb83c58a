#include "render_d3d8/object_dx81_kinds.h"

#include "engine3d/camera.h"
#include "engine3d/engine.h"
#include "render_d3d8/device_result.h"
#include "render_d3d8/engine_dx81_data.h"

#include <cstring>

const C3DVertexLayoutDX81 LAYOUT_LIT_TEX_DX81 = {OBJECT_FORMAT_LIT, 0x1D2, 40, 12, 24, 28, 32, -1};
const C3DVertexLayoutDX81 LAYOUT_LIT_MULTI_TEX_DX81 = {
    OBJECT_FORMAT_LIT_MULTI, 0x2D2, 48, 12, 24, 28, 32, 40};
const C3DVertexLayoutDX81 LAYOUT_COLOR_DX81 = {OBJECT_FORMAT_POINT, 0x42, 16, -1, 12, -1, -1, -1};
const C3DVertexLayoutDX81 LAYOUT_COLOR_TEX_DX81 = {OBJECT_FORMAT_COLOR_TEX, 0x142, 24, -1, 12, -1, 16, -1};

void* C3DObjectVerticesDX81::GetVertices(uint8_t* stride)
{
    if (stride != nullptr)
        *stride = m_Layout.m_nSize;
    return m_pLockedVertices;
}

ResultCode C3DObjectVerticesDX81::Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount)
{
    if (Failed(C3DObject::Create(subsetCount, vertexCount, indexCount)))
        return RESULT_FAIL;
    m_nVertexSize = m_Layout.m_nSize;
    m_nVertexFormat = m_Layout.m_nFvf;
    ReleaseVertexBuffer();
    m_nVertexCapacity = 0;
    IDirect3DDevice8* device = Device();
    const uint64_t length = static_cast<uint64_t>(vertexCount) * m_nVertexSize;
    if (device == nullptr || length == 0 || length > 0xFFFFFFFFu)
        return RESULT_FAIL;
    if (FAILED(device->CreateVertexBuffer(static_cast<UINT>(length), m_nUsage, m_nVertexFormat,
                                          D3DPOOL_SYSTEMMEM, &m_pVertexBuffer)))
    {
        m_pVertexBuffer = nullptr;
        return RESULT_FAIL;
    }
    m_nVertexCapacity = vertexCount;
    return RESULT_OK;
}

ResultCode C3DObjectVerticesDX81::Lock()
{
    const ResultCode indices = C3DObject::Lock();
    if (m_pVertexBuffer == nullptr)
        return RESULT_OK;
    if (m_pLockedVertices != nullptr)
        return indices;
    return DeviceResult(m_pVertexBuffer->Lock(0, 0, &m_pLockedVertices, 0));
}

BYTE* C3DObjectVerticesDX81::Field(uint32_t index, int8_t offset) const
{
    if (offset < 0 || m_pLockedVertices == nullptr || index >= m_nVertexCapacity)
        return nullptr;
    return m_pLockedVertices + static_cast<size_t>(index) * m_Layout.m_nSize + offset;
}

void C3DObjectVerticesDX81::PutFloats(uint32_t index, int8_t offset, const float* values, int count)
{
    if (BYTE* field = Field(index, offset))
        std::memcpy(field, values, sizeof(float) * count);
}

bool C3DObjectVerticesDX81::GetFloats(uint32_t index, int8_t offset, float* values, int count) const
{
    const BYTE* field = Field(index, offset);
    if (field == nullptr)
        return false;
    std::memcpy(values, field, sizeof(float) * count);
    return true;
}

void C3DObjectVerticesDX81::SetVertex(uint32_t index, float x, float y, float z, uint32_t diffuse, float u,
                                      float v, float nx, float ny, float nz, uint32_t specular)
{
    SetVertexPosition(index, x, y, z);
    SetVertexNormal(index, nx, ny, nz);
    SetVertexColor(index, diffuse);
    SetVertexSpecular(index, specular);
    SetVertexUV(index, u, v);
    SetVertexUV2(index, u, v);
}

void C3DObjectVerticesDX81::SetVertexPosition(uint32_t index, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    PutFloats(index, 0, values, 3);
}

void C3DObjectVerticesDX81::SetVertexUV(uint32_t index, float u, float v)
{
    const float values[2] = {u, v};
    PutFloats(index, m_Layout.m_nUV, values, 2);
}

void C3DObjectVerticesDX81::SetVertexUV2(uint32_t index, float u, float v)
{
    const float values[2] = {u, v};
    PutFloats(index, m_Layout.m_nUV2, values, 2);
}

void C3DObjectVerticesDX81::SetVertexNormal(uint32_t index, float x, float y, float z)
{
    const float values[3] = {x, y, z};
    PutFloats(index, m_Layout.m_nNormal, values, 3);
}

void C3DObjectVerticesDX81::SetVertexColor(uint32_t index, uint32_t color)
{
    if (BYTE* field = Field(index, m_Layout.m_nDiffuse))
        std::memcpy(field, &color, sizeof(color));
}

void C3DObjectVerticesDX81::SetVertexSpecular(uint32_t index, uint32_t color)
{
    if (BYTE* field = Field(index, m_Layout.m_nSpecular))
        std::memcpy(field, &color, sizeof(color));
}

void C3DObjectVerticesDX81::GetVertex(uint32_t index, float* position, uint32_t* diffuse, float* uv,
                                      float* normal, uint32_t* specular)
{
    if (position != nullptr)
        GetFloats(index, 0, position, 3);
    if (normal != nullptr)
        GetFloats(index, m_Layout.m_nNormal, normal, 3);
    if (uv != nullptr)
        GetFloats(index, m_Layout.m_nUV, uv, 2);
    if (diffuse != nullptr && Field(index, m_Layout.m_nDiffuse) != nullptr)
        *diffuse = GetVertexColor(index);
    if (specular != nullptr && Field(index, m_Layout.m_nSpecular) != nullptr)
        *specular = GetVertexSpecular(index);
}

C3DVector3 C3DObjectVerticesDX81::GetVertexPosition(uint32_t index)
{
    float values[3] = {};
    return GetFloats(index, 0, values, 3) ? C3DVector3{values[0], values[1], values[2]}
                                          : C3DObject::GetVertexPosition(index);
}

C3DVector2 C3DObjectVerticesDX81::GetVertexUV(uint32_t index)
{
    float values[2] = {};
    return GetFloats(index, m_Layout.m_nUV, values, 2) ? C3DVector2{values[0], values[1]}
                                                       : C3DObject::GetVertexUV(index);
}

C3DVector2 C3DObjectVerticesDX81::GetVertexUV2(uint32_t index)
{
    float values[2] = {};
    return GetFloats(index, m_Layout.m_nUV2, values, 2) ? C3DVector2{values[0], values[1]}
                                                        : C3DObject::GetVertexUV2(index);
}

C3DVector3 C3DObjectVerticesDX81::GetVertexNormal(uint32_t index)
{
    float values[3] = {};
    return GetFloats(index, m_Layout.m_nNormal, values, 3) ? C3DVector3{values[0], values[1], values[2]}
                                                           : C3DObject::GetVertexNormal(index);
}

uint32_t C3DObjectVerticesDX81::GetVertexColor(uint32_t index)
{
    uint32_t color = 0;
    if (const BYTE* field = Field(index, m_Layout.m_nDiffuse))
        std::memcpy(&color, field, sizeof(color));
    return color;
}

uint32_t C3DObjectVerticesDX81::GetVertexSpecular(uint32_t index)
{
    uint32_t color = 0;
    if (const BYTE* field = Field(index, m_Layout.m_nSpecular))
        std::memcpy(&color, field, sizeof(color));
    return color;
}

ResultCode C3DObjectColorTexDX81::BeginDraw()
{
    if (m_p3DEngine != nullptr && m_p3DEngine->GetCamera() != nullptr)
        m_p3DEngine->GetCamera()->Set2DProjection();
    return RESULT_OK;
}
