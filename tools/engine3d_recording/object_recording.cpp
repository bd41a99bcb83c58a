#include "tools/engine3d_recording/object_recording.h"

#include "engine3d/camera.h"
#include "engine3d/object_index.h"
#include "tools/engine3d_recording/engine_recording.h"

#include <cstring>

C3DObjectRecording::C3DObjectRecording(CWorldPrivate* privateBlock, C3DEngineRecording* engine,
                                       uint32_t vertexFormat)
    : C3DObjectPrivate(privateBlock), m_nVertexFormat(vertexFormat), m_bLocked(false), m_nLockCount(0),
      m_nUnlockCount(0), m_nRecordStatesCount(0), m_nDeviceResetCount(0), m_nDeviceLostCount(0),
      m_nUnlockedAccessCount(0), m_nBadVertexCount(0), m_pRecordingEngine(engine),
      m_Live(&engine->m_Counters.m_nObjects)
{
}

bool C3DObjectRecording::HasNormal() const
{
    return m_nVertexFormat == OBJECT_FORMAT_LIT || m_nVertexFormat == OBJECT_FORMAT_LIT_MULTI;
}

bool C3DObjectRecording::HasSpecular() const
{
    return HasNormal();
}

bool C3DObjectRecording::HasUV() const
{
    return m_nVertexFormat != OBJECT_FORMAT_POINT;
}

bool C3DObjectRecording::HasUV2() const
{
    return m_nVertexFormat == OBJECT_FORMAT_LIT_MULTI;
}

C3DRecordingVertex* C3DObjectRecording::Vertex(uint32_t index)
{
    if (!m_bLocked)
        ++m_nUnlockedAccessCount;
    if (index >= m_aVertices.size())
    {
        ++m_nBadVertexCount;
        return nullptr;
    }
    return &m_aVertices[index];
}

ResultCode C3DObjectRecording::ReleaseBuffers()
{
    m_aVertices.clear();
    m_bLocked = false;
    return C3DObject::ReleaseBuffers();
}

ResultCode C3DObjectRecording::Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount)
{
    const ResultCode created = C3DObject::Create(subsetCount, vertexCount, indexCount);
    if (Failed(created))
        return created;
    m_aVertices.assign(vertexCount, C3DRecordingVertex{});
    return RESULT_OK;
}

ResultCode C3DObjectRecording::Lock()
{
    C3DObject::Lock();
    m_bLocked = true;
    ++m_nLockCount;
    return RESULT_OK;
}

ResultCode C3DObjectRecording::Unlock(uint8_t recordStates)
{
    // The core runs first, while the vertices are still open.
    C3DObjectPrivate::Unlock(recordStates);
    m_bLocked = false;
    ++m_nUnlockCount;
    if (m_pIndex != nullptr)
        m_pIndex->Unlock(recordStates);
    return RESULT_OK;
}

void C3DObjectRecording::SetVertex(uint32_t index, float x, float y, float z, uint32_t diffuse, float u,
                                   float v, float nx, float ny, float nz, uint32_t specular)
{
    C3DRecordingVertex* vertex = Vertex(index);
    if (vertex == nullptr)
        return;
    vertex->m_vPosition[0] = x;
    vertex->m_vPosition[1] = y;
    vertex->m_vPosition[2] = z;
    vertex->m_nDiffuse = diffuse;
    if (HasUV())
    {
        vertex->m_vUV[0] = u;
        vertex->m_vUV[1] = v;
    }
    if (HasUV2())
    {
        vertex->m_vUV2[0] = u;
        vertex->m_vUV2[1] = v;
    }
    if (HasNormal())
    {
        vertex->m_vNormal[0] = nx;
        vertex->m_vNormal[1] = ny;
        vertex->m_vNormal[2] = nz;
    }
    if (HasSpecular())
        vertex->m_nSpecular = specular;
}

void C3DObjectRecording::SetVertexPosition(uint32_t index, float x, float y, float z)
{
    if (C3DRecordingVertex* vertex = Vertex(index))
    {
        vertex->m_vPosition[0] = x;
        vertex->m_vPosition[1] = y;
        vertex->m_vPosition[2] = z;
    }
}

void C3DObjectRecording::SetVertexUV(uint32_t index, float u, float v)
{
    C3DRecordingVertex* vertex = Vertex(index);
    if (vertex != nullptr && HasUV())
    {
        vertex->m_vUV[0] = u;
        vertex->m_vUV[1] = v;
    }
}

void C3DObjectRecording::SetVertexUV2(uint32_t index, float u, float v)
{
    C3DRecordingVertex* vertex = Vertex(index);
    if (vertex != nullptr && HasUV2())
    {
        vertex->m_vUV2[0] = u;
        vertex->m_vUV2[1] = v;
    }
}

void C3DObjectRecording::SetVertexNormal(uint32_t index, float x, float y, float z)
{
    C3DRecordingVertex* vertex = Vertex(index);
    if (vertex != nullptr && HasNormal())
    {
        vertex->m_vNormal[0] = x;
        vertex->m_vNormal[1] = y;
        vertex->m_vNormal[2] = z;
    }
}

void C3DObjectRecording::SetVertexColor(uint32_t index, uint32_t color)
{
    if (C3DRecordingVertex* vertex = Vertex(index))
        vertex->m_nDiffuse = color;
}

void C3DObjectRecording::SetVertexSpecular(uint32_t index, uint32_t color)
{
    C3DRecordingVertex* vertex = Vertex(index);
    if (vertex != nullptr && HasSpecular())
        vertex->m_nSpecular = color;
}

void C3DObjectRecording::GetVertex(uint32_t index, float* position, uint32_t* diffuse, float* uv,
                                   float* normal, uint32_t* specular)
{
    const C3DRecordingVertex* vertex = Vertex(index);
    if (vertex == nullptr)
        return;
    if (position != nullptr)
        std::memcpy(position, vertex->m_vPosition, sizeof(vertex->m_vPosition));
    if (diffuse != nullptr)
        *diffuse = vertex->m_nDiffuse;
    if (uv != nullptr && HasUV())
        std::memcpy(uv, vertex->m_vUV, sizeof(vertex->m_vUV));
    if (normal != nullptr && HasNormal())
        std::memcpy(normal, vertex->m_vNormal, sizeof(vertex->m_vNormal));
    if (specular != nullptr && HasSpecular())
        *specular = vertex->m_nSpecular;
}

C3DVector3 C3DObjectRecording::GetVertexPosition(uint32_t index)
{
    const C3DRecordingVertex* vertex = Vertex(index);
    if (vertex == nullptr)
        return C3DVector3{0.0f, 0.0f, 0.0f};
    return C3DVector3{vertex->m_vPosition[0], vertex->m_vPosition[1], vertex->m_vPosition[2]};
}

C3DVector2 C3DObjectRecording::GetVertexUV(uint32_t index)
{
    const C3DRecordingVertex* vertex = Vertex(index);
    if (vertex == nullptr || !HasUV())
        return C3DVector2{0.0f, 0.0f};
    return C3DVector2{vertex->m_vUV[0], vertex->m_vUV[1]};
}

C3DVector2 C3DObjectRecording::GetVertexUV2(uint32_t index)
{
    const C3DRecordingVertex* vertex = Vertex(index);
    if (vertex == nullptr || !HasUV2())
        return C3DVector2{0.0f, 0.0f};
    return C3DVector2{vertex->m_vUV2[0], vertex->m_vUV2[1]};
}

C3DVector3 C3DObjectRecording::GetVertexNormal(uint32_t index)
{
    const C3DRecordingVertex* vertex = Vertex(index);
    if (vertex == nullptr || !HasNormal())
        return C3DVector3{0.0f, 0.0f, 0.0f};
    return C3DVector3{vertex->m_vNormal[0], vertex->m_vNormal[1], vertex->m_vNormal[2]};
}

uint32_t C3DObjectRecording::GetVertexColor(uint32_t index)
{
    const C3DRecordingVertex* vertex = Vertex(index);
    return vertex != nullptr ? vertex->m_nDiffuse : 0;
}

uint32_t C3DObjectRecording::GetVertexSpecular(uint32_t index)
{
    const C3DRecordingVertex* vertex = Vertex(index);
    return vertex != nullptr && HasSpecular() ? vertex->m_nSpecular : 0;
}

void* C3DObjectRecording::GetVertices(uint8_t* stride)
{
    if (stride != nullptr)
        *stride = static_cast<uint8_t>(sizeof(C3DRecordingVertex));
    return m_aVertices.empty() ? nullptr : m_aVertices.data();
}

ResultCode C3DObjectRecording::RecordRenderStates()
{
    ++m_nRecordStatesCount;
    return RESULT_OK;
}

ResultCode C3DObjectRecording::OnDeviceReset()
{
    ++m_nDeviceResetCount;
    return m_pRecordingEngine->m_nDeviceResetResult;
}

ResultCode C3DObjectRecording::OnDeviceLost()
{
    ++m_nDeviceLostCount;
    return RESULT_OK;
}

ResultCode C3DObjectRecording::BeginDraw()
{
    m_pRecordingEngine->m_Log.Add(C3DRecordKind::BeginDraw).m_pObject = this;
    C3DCamera* camera = m_pRecordingEngine->GetCamera();
    if (camera == nullptr)
        return RESULT_OK;
    // Screen elements draw in the 2D projection.
    return m_nVertexFormat == OBJECT_FORMAT_COLOR_TEX ? camera->Set2DProjection() : camera->Set3DProjection();
}

ResultCode C3DObjectRecording::EndDraw(uint32_t)
{
    m_pRecordingEngine->m_Log.Add(C3DRecordKind::EndDraw).m_pObject = this;
    return RESULT_OK;
}

void C3DObjectRecording::RecordSubset(uint32_t subset)
{
    C3DRecordEvent& event = m_pRecordingEngine->m_Log.Add(C3DRecordKind::DrawSubset);
    event.m_pObject = this;
    event.m_nSubset = subset;
    event.m_nRenderFlags = m_nRenderFlags;
    event.m_nColor = m_nColor;
    if (m_pMatrix != nullptr)
        std::memcpy(event.m_mMatrix, m_pMatrix, sizeof(event.m_mMatrix));
    if (m_ppTextures != nullptr && subset < m_nSubsetCount)
    {
        event.m_apTextures[0] = m_ppTextures[2 * subset];
        event.m_apTextures[1] = m_ppTextures[2 * subset + 1];
    }
    const C3DBatch* batch = SubsetBatch(m_pIndex, subset);
    if (batch == nullptr)
        return;
    event.m_Batch = *batch;
    // Value: the vertex references of the batch that fall outside the vertices.
    for (uint32_t k = 0; k < batch->m_nIndexCount; ++k)
    {
        const uint64_t vertex =
            static_cast<uint64_t>(m_pIndex->GetIndex(batch->m_nFirstIndex + k)) + batch->m_nFirstVertex;
        if (vertex >= m_nVertexCount)
            ++event.m_nValue;
    }
}

ResultCode C3DObjectRecording::Draw()
{
    BeginDraw();
    for (uint32_t subset = 0; subset < m_nSubsetCount; ++subset)
        RecordSubset(subset);
    return RESULT_OK;
}

ResultCode C3DObjectRecording::DrawSubset(uint32_t subset)
{
    BeginDraw();
    if (subset < m_nSubsetCount)
        RecordSubset(subset);
    return RESULT_OK;
}

ResultCode C3DObjectRecording::DrawGeometry()
{
    return Draw();
}

ResultCode C3DObjectRecording::DrawSubsetGeometry(uint32_t subset)
{
    return DrawSubset(subset);
}
