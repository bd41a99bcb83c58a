#pragma once
// Direct3D base of the four vertex-format objects: the vertex buffer, the draw paths and the render
// flags turned into device states, recorded once into a state block.
#include "engine3d/object_vertices.h"
#include "platform/d3d8/d3d8.h"

// The Direct3D values of the batch types and cull modes.
D3DPRIMITIVETYPE PrimitiveTypeDX81(uint32_t primitiveType);
DWORD CullModeDX81(uint32_t cullMode);

class C3DObjectDX81 : public C3DObjectVertices
{
public:
    // The vertices are kept in the layout, as the vertex format code describes them; colours as given
    // (ARGB).
    C3DObjectDX81(CWorldPrivate* privateBlock, const C3DVertexLayout& layout, DWORD vertexFormat);
    ~C3DObjectDX81() override;

    ResultCode Init() override;
    ResultCode ReleaseBuffers() override;
    ResultCode Draw() override;
    ResultCode DrawSubset(uint32_t subset) override;
    ResultCode DrawGeometry() override;
    ResultCode DrawSubsetGeometry(uint32_t subset) override;
    ResultCode PrepareSubset(uint32_t subset) override;
    ResultCode DrawPreparedSubset(uint32_t subset, uint32_t firstVertex, uint32_t primitiveCount,
                                  uint32_t primitiveType, uint32_t cullMode) override;
    // The base's buffers, then a system-memory vertex buffer of vertexCount vertices.
    ResultCode Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount) override;
    // The index buffer, then the vertex buffer, whose memory the vertices are written into.
    ResultCode Lock() override;
    ResultCode Unlock(uint8_t recordStates) override;
    ResultCode RecordRenderStates() override;
    void ApplyRenderStates() override;
    ResultCode OnDeviceReset() override;
    ResultCode OnDeviceLost() override;

    IDirect3DVertexBuffer8* m_pVertexBuffer;
    uint32_t m_nUsage;
    DWORD m_nStateBlock;

protected:
    IDirect3DDevice8* Device() const;
    void ReleaseVertexBuffer();
    void DeleteStateBlock();
    bool IsPointSprite() const { return &GetLayout() == &VERTEX_LAYOUT_COLOR; }
    void SetDrawStates(bool pointSize);
    void SetSubsetStates(uint32_t subset, bool objectColourStages);
    // Projection, world matrix, stream and shaders.
    void BindGeometry();
    HRESULT DrawRecord(const C3DBatch* record);
    ResultCode DrawOne(uint32_t subset, bool withStates, bool withCulling);

private:
    // The vertex format of the layout, for the buffer and the vertex shader.
    const DWORD m_nFormatCode;
    // Vertices the buffer holds.
    uint32_t m_nBufferVertices;
};
