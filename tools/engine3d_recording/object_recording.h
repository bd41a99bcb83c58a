/*
 * Holds one object's vertices in memory and tallies how callers use them. Each vertex accessor
 * first passes its index to Count and then forwards to the same accessor of C3DObjectVertices, so
 * an access is tallied whatever the base does with it. Count compares against m_bLocked and the
 * size of m_aVertices, so its two tallies depend on the lock state and the vertex array at the
 * moment of the call. The tallies are public fields, read directly.
 */
#pragma once
// Recording object of one of the four vertex formats: vertices in memory (every field of every format
// kept, those the format lacks staying zero), accesses counted, draws recorded.
#include "engine3d/object_vertices.h"
#include "tools/engine3d_recording/recording_counters.h"

#include <vector>

class C3DEngineRecording;

// Twelve members of 4 bytes, 48 bytes in all, whichever format the object has. The size therefore
// says nothing of the stride of a particular vertex format.
struct C3DRecordingVertex
{
    float m_vPosition[3];
    float m_vNormal[3];
    uint32_t m_nDiffuse;
    uint32_t m_nSpecular;
    float m_vUV[2];
    float m_vUV2[2];
};

class C3DObjectRecording : public C3DObjectVertices
{
public:
    // vertexFormat: the one vertex-format bit the engine chose (0x2, 0x4, 0x8 or 0x10).
    C3DObjectRecording(CWorldPrivate* privateBlock, C3DEngineRecording* engine, uint32_t vertexFormat);
    // Destroying m_Live lowers the live count, so no body is needed here.
    ~C3DObjectRecording() override = default;

    ResultCode ReleaseBuffers() override;
    ResultCode Draw() override;
    ResultCode DrawSubset(uint32_t subset) override;
    ResultCode BeginDraw() override;
    ResultCode DrawGeometry() override;
    ResultCode DrawSubsetGeometry(uint32_t subset) override;
    ResultCode EndDraw(uint32_t value) override;
    ResultCode Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount) override;
    ResultCode Lock() override;
    ResultCode Unlock(uint8_t recordStates) override;
    // The store's accessors, each access counted.
    void SetVertex(uint32_t index, float x, float y, float z, uint32_t diffuse, float u, float v, float nx,
                   float ny, float nz, uint32_t specular) override
    {
        Count(index);
        // The qualified name calls the base version directly. Without it the virtual call would
        // come back to this override and recurse without end.
        C3DObjectVertices::SetVertex(index, x, y, z, diffuse, u, v, nx, ny, nz, specular);
    }
    void SetVertexPosition(uint32_t index, float x, float y, float z) override
    {
        Count(index);
        C3DObjectVertices::SetVertexPosition(index, x, y, z);
    }
    void SetVertexUV(uint32_t index, float u, float v) override
    {
        Count(index);
        C3DObjectVertices::SetVertexUV(index, u, v);
    }
    void SetVertexUV2(uint32_t index, float u, float v) override
    {
        Count(index);
        C3DObjectVertices::SetVertexUV2(index, u, v);
    }
    void SetVertexNormal(uint32_t index, float x, float y, float z) override
    {
        Count(index);
        C3DObjectVertices::SetVertexNormal(index, x, y, z);
    }
    void SetVertexColor(uint32_t index, uint32_t color) override
    {
        Count(index);
        C3DObjectVertices::SetVertexColor(index, color);
    }
    void SetVertexSpecular(uint32_t index, uint32_t color) override
    {
        Count(index);
        C3DObjectVertices::SetVertexSpecular(index, color);
    }
    void GetVertex(uint32_t index, float* position, uint32_t* diffuse, float* uv, float* normal,
                   uint32_t* specular) override
    {
        // Adds one access here for the whole vertex, not one for each output.
        Count(index);
        C3DObjectVertices::GetVertex(index, position, diffuse, uv, normal, specular);
    }
    C3DVector3 GetVertexPosition(uint32_t index) override
    {
        Count(index);
        return C3DObjectVertices::GetVertexPosition(index);
    }
    C3DVector2 GetVertexUV(uint32_t index) override
    {
        Count(index);
        return C3DObjectVertices::GetVertexUV(index);
    }
    C3DVector2 GetVertexUV2(uint32_t index) override
    {
        Count(index);
        return C3DObjectVertices::GetVertexUV2(index);
    }
    C3DVector3 GetVertexNormal(uint32_t index) override
    {
        Count(index);
        return C3DObjectVertices::GetVertexNormal(index);
    }
    uint32_t GetVertexColor(uint32_t index) override
    {
        Count(index);
        return C3DObjectVertices::GetVertexColor(index);
    }
    uint32_t GetVertexSpecular(uint32_t index) override
    {
        Count(index);
        return C3DObjectVertices::GetVertexSpecular(index);
    }
    ResultCode RecordRenderStates() override;
    ResultCode OnDeviceReset() override;
    ResultCode OnDeviceLost() override;

    uint32_t m_nVertexFormat;
    // Its size is the limit Count tests against: while it is empty, every index counts as out of
    // range.
    std::vector<C3DRecordingVertex> m_aVertices;
    // Read by Count on each access; while false, accesses add to m_nUnlockedAccessCount.
    bool m_bLocked;
    uint32_t m_nLockCount;
    uint32_t m_nUnlockCount;
    uint32_t m_nRecordStatesCount;
    uint32_t m_nDeviceResetCount;
    uint32_t m_nDeviceLostCount;
    // Vertex accesses outside Lock ... Unlock, and accesses to vertex numbers out of range.
    uint32_t m_nUnlockedAccessCount;
    uint32_t m_nBadVertexCount;

private:
    // One vertex access: counted when unlocked, and when the vertex is outside.
    void Count(uint32_t index)
    {
        // The two tests are independent and neither stops the access. With 4 vertices and no lock,
        // index 3 raises only the unlocked count, while index 4 raises both.
        if (!m_bLocked)
            ++m_nUnlockedAccessCount;
        // The index is unsigned, so a caller's -1 arrives as 4294967295 and is counted here too.
        if (index >= m_aVertices.size())
            ++m_nBadVertexCount;
    }
    void RecordSubset(uint32_t subset);

    // Held as a plain pointer; the defaulted destructor leaves the engine alone.
    C3DEngineRecording* m_pRecordingEngine;
    // Keeps a pointer to the counter and writes to it on destruction, so the counter has to
    // outlive this object.
    C3DLiveCount m_Live;
};
