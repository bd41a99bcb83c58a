/*
 * Keeps an object's vertices in memory and writes its draws to the engine's log. Create allocates
 * the vertices and attaches them to the base class, which reaches them as raw bytes through the
 * layout chosen by vertex format. A draw logs BeginDraw, then the projection set through the
 * camera, then one event per subset with a snapshot of its state. Device resets and losses are
 * only counted, with the reset's answer taken from the engine.
 */
#include "tools/engine3d_recording/object_recording.h"

#include "engine3d/camera.h"
#include "engine3d/object_index.h"
#include "tools/engine3d_recording/engine_recording.h"

#include <cstddef>
#include <cstring>

namespace
{
// The fields of C3DRecordingVertex that each format has.
const C3DVertexLayout RECORDING_LAYOUT_LIT_TEX = {48, 12, 24, 28, 32, -1};
// Byte offsets into the 48-byte vertex, with -1 for a field the format lacks: here only the
// diffuse colour at 24 is present.
const C3DVertexLayout RECORDING_LAYOUT_COLOR = {48, -1, 24, -1, -1, -1};
const C3DVertexLayout RECORDING_LAYOUT_COLOR_TEX = {48, -1, 24, -1, 32, -1};

const C3DVertexLayout& RecordingLayout(uint32_t vertexFormat)
{
    switch (vertexFormat)
    {
    case OBJECT_FORMAT_LIT:
        return RECORDING_LAYOUT_LIT_TEX;
    case OBJECT_FORMAT_LIT_MULTI:
        return VERTEX_LAYOUT_LIT_MULTI_TEX;
    case OBJECT_FORMAT_POINT:
        return RECORDING_LAYOUT_COLOR;
    // Reached for OBJECT_FORMAT_COLOR_TEX, since CreateObject passes on only the four known
    // formats.
    default:
        return RECORDING_LAYOUT_COLOR_TEX;
    }
}
} // namespace

// The layouts give these offsets as plain numbers, so moving a field without this check would make
// the base class read the wrong bytes.
static_assert(sizeof(C3DRecordingVertex) == 48 && offsetof(C3DRecordingVertex, m_vNormal) == 12 &&
                  offsetof(C3DRecordingVertex, m_nDiffuse) == 24 &&
                  offsetof(C3DRecordingVertex, m_nSpecular) == 28 &&
                  offsetof(C3DRecordingVertex, m_vUV) == 32 && offsetof(C3DRecordingVertex, m_vUV2) == 40,
              "the recording vertex is the lit multi-texture layout");

C3DObjectRecording::C3DObjectRecording(CWorldPrivate* privateBlock, C3DEngineRecording* engine,
                                       uint32_t vertexFormat)
    : C3DObjectVertices(privateBlock, RecordingLayout(vertexFormat), VERTEX_CODING_PLAIN),
      m_nVertexFormat(vertexFormat), m_bLocked(false), m_nLockCount(0), m_nUnlockCount(0),
      m_nRecordStatesCount(0), m_nDeviceResetCount(0), m_nDeviceLostCount(0), m_nUnlockedAccessCount(0),
      m_nBadVertexCount(0), m_pRecordingEngine(engine), m_Live(&engine->m_Counters.m_nObjects)
{
}

ResultCode C3DObjectRecording::ReleaseBuffers()
{
    m_aVertices.clear();
    // The base class holds a raw pointer into m_aVertices, so it is detached as soon as the
    // vertices are gone.
    AttachVertices(nullptr, 0);
    m_bLocked = false;
    return C3DObject::ReleaseBuffers();
}

ResultCode C3DObjectRecording::Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount)
{
    const ResultCode created = C3DObject::Create(subsetCount, vertexCount, indexCount);
    if (Failed(created))
        return created;
    m_aVertices.assign(vertexCount, C3DRecordingVertex{});
    // Attached after assign, which may move the storage; a pointer taken earlier could dangle.
    AttachVertices(m_aVertices.empty() ? nullptr : reinterpret_cast<uint8_t*>(m_aVertices.data()),
                   vertexCount);
    return RESULT_OK;
}

// Locks do not nest: after two Lock calls a single Unlock clears m_bLocked, while the counts show
// the difference.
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

ResultCode C3DObjectRecording::RecordRenderStates()
{
    ++m_nRecordStatesCount;
    return RESULT_OK;
}

ResultCode C3DObjectRecording::OnDeviceReset()
{
    ++m_nDeviceResetCount;
    // Lets a test make the reset fail; the call is counted either way.
    return m_pRecordingEngine->m_nDeviceResetResult;
}

ResultCode C3DObjectRecording::OnDeviceLost()
{
    ++m_nDeviceLostCount;
    return RESULT_OK;
}

ResultCode C3DObjectRecording::BeginDraw()
{
    // Logged before the projection, so the camera's event follows it. Before the engine's Load
    // there is no camera and only this event appears.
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

// Records the state at the moment of the draw. The subset must be below m_nSubsetCount for its
// textures to be recorded.
void C3DObjectRecording::RecordSubset(uint32_t subset)
{
    C3DRecordEvent& event = m_pRecordingEngine->m_Log.Add(C3DRecordKind::DrawSubset);
    event.m_pObject = this;
    event.m_nSubset = subset;
    event.m_nRenderFlags = m_nRenderFlags;
    event.m_nColor = m_nColor;
    // Copied by value, so moving the object later does not change events already logged.
    if (m_pMatrix != nullptr)
        std::memcpy(event.m_mMatrix, m_pMatrix, sizeof(event.m_mMatrix));
    if (m_ppTextures != nullptr && subset < m_nSubsetCount)
    {
        // Two textures per subset lie side by side: subset 3 uses entries 6 and 7.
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
        // Summed in 64 bits: the out-of-range index 0xFFFFFFFF plus a first vertex of 1 would wrap
        // to 0 in 32 bits and look valid. With 4 vertices and a first vertex of 2, indices 0, 1, 2
        // refer to 2, 3, 4, and the last one is counted.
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
    // Runs even for a subset out of range, which therefore logs the start of a draw but no
    // DrawSubset event.
    BeginDraw();
    if (subset < m_nSubsetCount)
        RecordSubset(subset);
    return RESULT_OK;
}

// Logged exactly like a full draw, so the events do not tell the two apart.
ResultCode C3DObjectRecording::DrawGeometry()
{
    return Draw();
}

ResultCode C3DObjectRecording::DrawSubsetGeometry(uint32_t subset)
{
    return DrawSubset(subset);
}
