#pragma once
// Direct3D base of the four vertex-format objects: the vertex buffer, the draw paths and the render
// flags turned into device states, recorded once into a state block.
#include "engine3d/object_private.h"
#include "platform/d3d8/d3d8.h"

// Where the fields of a vertex lie (byte offsets; -1: the format has no such field). The position is
// always first.
struct C3DVertexLayoutDX81
{
    uint32_t m_nFormatBit;
    uint32_t m_nFvf;
    uint8_t m_nSize;
    int8_t m_nNormal;
    int8_t m_nDiffuse;
    int8_t m_nSpecular;
    int8_t m_nUV;
    int8_t m_nUV2;
};

// The Direct3D values of the batch types and cull modes.
D3DPRIMITIVETYPE PrimitiveTypeDX81(uint32_t primitiveType);
DWORD CullModeDX81(uint32_t cullMode);

class C3DObjectDX81 : public C3DObjectPrivate
{
public:
    C3DObjectDX81(CWorldPrivate* privateBlock, const C3DVertexLayoutDX81& layout);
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
    ResultCode Unlock(uint8_t recordStates) override;
    ResultCode RecordRenderStates() override;
    void ApplyRenderStates() override;
    ResultCode OnDeviceReset() override;
    ResultCode OnDeviceLost() override;

    IDirect3DVertexBuffer8* m_pVertexBuffer;
    uint32_t m_nVertexSize;
    uint32_t m_nVertexFormat;
    uint32_t m_nUsage;
    BYTE* m_pLockedVertices;
    DWORD m_nStateBlock;

protected:
    IDirect3DDevice8* Device() const;
    void ReleaseVertexBuffer();
    void DeleteStateBlock();
    bool IsPointSprite() const { return m_Layout.m_nFormatBit == OBJECT_FORMAT_POINT; }
    void SetDrawStates(bool pointSize);
    void SetSubsetStates(uint32_t subset, bool objectColourStages);
    // Projection, world matrix, stream and shaders.
    void BindGeometry();
    HRESULT DrawRecord(const C3DBatch* record);
    ResultCode DrawOne(uint32_t subset, bool withStates, bool withCulling);

    const C3DVertexLayoutDX81& m_Layout;
};
