/*
 * Draws an object's batches through a Direct3D 8 device, from a vertex buffer in system memory and
 * the index object the base holds. Init sets the buffer usage that Create needs, and Lock and
 * Unlock attach and detach the buffer's memory for writing. A full draw applies the recorded state
 * block, adds the states that depend on the world's current switches, binds matrix, stream and
 * format, then goes batch by batch through DrawOne. A state block handle of 0 means nothing is
 * recorded: a lost device brings it back to 0, and a reset or the next apply records again.
 */
#include "render_d3d8/object_dx81.h"

#include "core/world_private.h"
#include "engine3d/object_index.h"
#include "engine3d/texture.h"
#include "platform/d3d8/float_bits.h"
#include "render_d3d8/device_result.h"
#include "render_d3d8/engine_dx81_data.h"

#include <cstring>

// SetSubsetStates passes C3DMaterial entries to SetMaterial through a pointer cast, so a change in
// size has to stop the build here.
static_assert(sizeof(C3DMaterial) == sizeof(D3DMATERIAL8), "materials have the device's layout");

// A type without a case of its own is drawn as a triangle list.
D3DPRIMITIVETYPE PrimitiveTypeDX81(uint32_t primitiveType)
{
    switch (primitiveType)
    {
    case PRIMITIVE_TRIANGLE_STRIP:
        return D3DPT_TRIANGLESTRIP;
    case PRIMITIVE_TRIANGLE_FAN:
        return D3DPT_TRIANGLEFAN;
    case PRIMITIVE_LINE_LIST:
        return D3DPT_LINELIST;
    case PRIMITIVE_LINE_STRIP:
        return D3DPT_LINESTRIP;
    case PRIMITIVE_POINT_LIST:
        return D3DPT_POINTLIST;
    default:
        return D3DPT_TRIANGLELIST;
    }
}

// EffectiveCullMode has the first say, so the switch sees its answer and not the batch's raw
// value. Direct3D names the winding that is removed: D3DCULL_CCW drops counterclockwise faces.
DWORD CullModeDX81(uint32_t cullMode)
{
    switch (EffectiveCullMode(cullMode))
    {
    case CULL_CCW:
        return D3DCULL_CCW;
    case CULL_CW:
        return D3DCULL_CW;
    default:
        return D3DCULL_NONE;
    }
}

// No device resource is made here. The format code has to describe the same bytes as the layout:
// the stream's stride comes from the layout, while the device reads the fields by the code.
C3DObjectDX81::C3DObjectDX81(CWorldPrivate* privateBlock, const C3DVertexLayout& layout, DWORD vertexFormat)
    : C3DObjectVertices(privateBlock, layout, VERTEX_CODING_PLAIN), m_pVertexBuffer(nullptr), m_nUsage(0),
      m_nStateBlock(0), m_nFormatCode(vertexFormat), m_nBufferVertices(0)
{
}

C3DObjectDX81::~C3DObjectDX81()
{
    ReleaseVertexBuffer();
}

IDirect3DDevice8* C3DObjectDX81::Device() const
{
    return DX81Device(m_pPrivate);
}

// May be called with no buffer, or with one still locked.
void C3DObjectDX81::ReleaseVertexBuffer()
{
    if (m_pVertexBuffer != nullptr)
    {
        // Attached memory is the sign of an open lock, so the buffer is unlocked before its
        // reference is given up.
        if (VertexMemory() != nullptr)
            m_pVertexBuffer->Unlock();
        m_pVertexBuffer->Release();
    }
    m_pVertexBuffer = nullptr;
    // Detaching keeps writers away from memory that went with the buffer, and makes the next Lock
    // lock afresh.
    AttachVertices(nullptr, 0);
    m_nBufferVertices = 0;
}

void C3DObjectDX81::DeleteStateBlock()
{
    IDirect3DDevice8* device = Device();
    if (m_nStateBlock != 0 && device != nullptr)
        device->DeleteStateBlock(m_nStateBlock);
    // The handle is cleared even without a device, so the next ApplyRenderStates records a new
    // block and doesn't apply a dead one.
    m_nStateBlock = 0;
}

ResultCode C3DObjectDX81::Init()
{
    const ResultCode result = C3DObject::Init();
    // Create passes these bits to the device, so Init has to come before it; until then the usage
    // is 0. Write-only memory is for filling, not for reading back.
    if (!Failed(result))
        m_nUsage = D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY;
    return result;
}

ResultCode C3DObjectDX81::ReleaseBuffers()
{
    ReleaseVertexBuffer();
    DeleteStateBlock();
    return Failed(C3DObject::ReleaseBuffers()) ? RESULT_FAIL : RESULT_OK;
}

// Sets the states that depend on the world's switches at the moment of the draw. For most of them
// the object's flag and the world's switch must both be on. It has to run after ApplyRenderStates,
// because the state block would put the recorded values back.
void C3DObjectDX81::SetDrawStates(bool pointSize)
{
    IDirect3DDevice8* device = Device();
    const uint32_t flags = m_nRenderFlags;
    const CWorldPrivate* world = m_pPrivate;
    device->SetRenderState(D3DRS_ZWRITEENABLE,
                           (flags & RENDER_DEPTH_WRITE) != 0 && world->m_Switch5.m_bCurrent);
    device->SetRenderState(D3DRS_FOGENABLE, (flags & RENDER_FOG) != 0 && world->m_Fog.m_bEnable);
    // Blending and the alpha test share one value here, which replaces the alpha test setting from
    // the state block.
    const BOOL alpha = (flags & RENDER_ALPHA_BLEND) != 0 && world->m_AlphaBlending.m_bCurrent;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, alpha);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, alpha);
    device->SetRenderState(D3DRS_SPECULARENABLE,
                           (flags & RENDER_SPECULAR) != 0 && world->m_Specular.m_bCurrent);
    // Wireframe is the exception to the rule of two switches: either the object or the world can
    // turn it on.
    device->SetRenderState(D3DRS_FILLMODE, (flags & RENDER_WIREFRAME) != 0 || world->m_bWireframe
                                               ? D3DFILL_WIREFRAME
                                               : D3DFILL_SOLID);
    // Direct3D 8 takes float states as the bits of a DWORD, so 1.0f has to arrive as 0x3F800000,
    // not as the integer 1.
    if (pointSize && IsPointSprite())
        device->SetRenderState(D3DRS_POINTSIZE, FloatBits(m_fPointSize));
}

// Takes the id that SubsetBatch reports, which picks both the material and the textures.
// PrepareSubset passes false for objectColourStages and so keeps the stage setup of the state
// block.
void C3DObjectDX81::SetSubsetStates(uint32_t subset, bool objectColourStages)
{
    IDirect3DDevice8* device = Device();
    const uint32_t flags = m_nRenderFlags;
    // Cleared first, so a subset without a texture doesn't show the one of the subset before it.
    device->SetTexture(0, nullptr);
    // When a condition fails, the device keeps the material it had.
    if ((flags & RENDER_COLOR_MATERIAL) != 0 && m_pMaterials != nullptr && subset < m_nSubsetCount)
        device->SetMaterial(reinterpret_cast<const D3DMATERIAL8*>(&m_pMaterials[subset]));
    C3DTexture* stage0 = GetTexture(subset, 0);
    if ((flags & RENDER_TEXTURE_STAGE0) != 0 && stage0 != nullptr)
        stage0->ApplyStageStates(flags, 0);
    else if (objectColourStages && (flags & RENDER_OBJECT_COLOR) != 0)
    {
        // With no stage 0 texture, the object colour tints the vertex colour. Modulate multiplies
        // the two: a diffuse alpha of 0x80 and a factor alpha of 0x80, about a half each, give
        // about 0x40. The factor itself is set from m_nColor in ApplyRenderStates.
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG0, D3DTA_CURRENT);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetTextureStageState(0, D3DTSS_COLORARG0, D3DTA_CURRENT);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    }
    C3DTexture* stage1 = GetTexture(subset, 1);
    if ((flags & RENDER_TEXTURE_STAGES01) != 0 && stage1 != nullptr)
        stage1->ApplyStageStates(flags, 1);
}

// Needs a device; the callers test for one. The vertex buffer must exist before the draw that
// follows.
void C3DObjectDX81::BindGeometry()
{
    IDirect3DDevice8* device = Device();
    // Virtual hook ahead of the transforms: the screen-quad object uses it to choose the 2D
    // projection.
    BeginDraw();
    D3DMATRIX matrix;
    // A matrix set through m_pMatrix takes the place of the object's own. The copy gives
    // SetTransform a real D3DMATRIX.
    std::memcpy(&matrix, m_pMatrix != nullptr ? m_pMatrix : m_mMatrix, sizeof(matrix));
    device->SetTransform(D3DTS_WORLD, &matrix);
    device->SetStreamSource(0, m_pVertexBuffer, GetLayout().m_nSize);
    // In Direct3D 8 a vertex format code stands in for a vertex shader handle and selects the
    // fixed vertex pipeline.
    device->SetVertexShader(m_nFormatCode);
    // Returns pixels to the texture stages. A pixel shader meant for a prepared subset must
    // therefore be set after PrepareSubset, not before.
    device->SetPixelShader(0);
}

HRESULT C3DObjectDX81::DrawRecord(const C3DBatch* record)
{
    IDirect3DDevice8* device = Device();
    // The index object handles the record before the device draws from it; PrepareSubset makes the
    // same call for the draws that come later.
    m_pIndex->DrawBatch(record);
    // Point sprites are drawn without indices, so the record's first index serves as the first
    // vertex.
    if (IsPointSprite())
        return device->DrawPrimitive(D3DPT_POINTLIST, record->m_nFirstIndex, record->m_nPrimitiveCount);
    return device->DrawIndexedPrimitive(PrimitiveTypeDX81(record->m_nPrimitiveType), 0,
                                        record->m_nVertexCount, record->m_nFirstIndex,
                                        record->m_nPrimitiveCount);
}

// The record is looked up by the subset argument, but materials and textures by the id written
// back, which may differ. The two switches let the geometry paths leave states to their caller. A
// missing record fails before any state is touched.
ResultCode C3DObjectDX81::DrawOne(uint32_t subset, bool withStates, bool withCulling)
{
    uint32_t id = 0;
    const C3DBatch* record = SubsetBatch(m_pIndex, subset, &id);
    if (record == nullptr)
        return RESULT_FAIL;
    if (withStates)
        SetSubsetStates(id, true);
    if (withCulling)
        Device()->SetRenderState(D3DRS_CULLMODE, CullModeDX81(record->m_nCullMode));
    return DeviceResult(DrawRecord(record));
}

// Having no device counts as success here, unlike in the other draw methods.
ResultCode C3DObjectDX81::Draw()
{
    IDirect3DDevice8* device = Device();
    if (device == nullptr)
        return RESULT_OK;
    // The block goes first, since it would overwrite the states set below.
    if ((m_nRenderFlags & RENDER_STATES_PER_DRAW) != 0)
        ApplyRenderStates();
    device->SetRenderState(D3DRS_ZENABLE, (m_nRenderFlags & RENDER_DEPTH_TEST) != 0 ? 1 : 0);
    SetDrawStates(true);
    BindGeometry();
    // Results are dropped on purpose of the loop: a subset without a batch doesn't stop those
    // after it.
    for (uint32_t i = 0; i < m_nSubsetCount; ++i)
        DrawOne(i, true, true);
    return RESULT_OK;
}

ResultCode C3DObjectDX81::DrawSubset(uint32_t subset)
{
    IDirect3DDevice8* device = Device();
    if (device == nullptr)
        return RESULT_FAIL;
    if ((m_nRenderFlags & RENDER_STATES_PER_DRAW) != 0)
        ApplyRenderStates();
    SetDrawStates(true);
    BindGeometry();
    return DrawOne(subset, true, true);
}

// Draws with the textures, materials and blending the caller has set; just the cull mode still
// comes from the batch.
ResultCode C3DObjectDX81::DrawGeometry()
{
    if (Device() == nullptr)
        return RESULT_FAIL;
    BindGeometry();
    for (uint32_t i = 0; i < m_nSubsetCount; ++i)
        DrawOne(i, false, true);
    return RESULT_OK;
}

// Leaves the cull mode to the caller as well.
ResultCode C3DObjectDX81::DrawSubsetGeometry(uint32_t subset)
{
    if (Device() == nullptr)
        return RESULT_FAIL;
    BindGeometry();
    return DrawOne(subset, false, false);
}

// First half of a split draw: sets everything up for one subset without drawing, so that
// DrawPreparedSubset can then be called many times with its own vertex ranges.
ResultCode C3DObjectDX81::PrepareSubset(uint32_t subset)
{
    IDirect3DDevice8* device = Device();
    if (device == nullptr)
        return RESULT_FAIL;
    if ((m_nRenderFlags & RENDER_STATES_PER_DRAW) != 0)
        ApplyRenderStates();
    // The point size is left out because DrawPreparedSubset sets it at every call.
    SetDrawStates(false);
    BindGeometry();
    uint32_t id = 0;
    const C3DBatch* record = SubsetBatch(m_pIndex, subset, &id);
    if (record == nullptr)
        return RESULT_FAIL;
    SetSubsetStates(id, false);
    return m_pIndex->DrawBatch(record);
}

// The subset number is ignored: the preceding PrepareSubset has already chosen it. The draw is not
// indexed, so firstVertex counts vertices: a strip of 2 triangles from vertex 10 reads vertices 10
// to 13.
ResultCode C3DObjectDX81::DrawPreparedSubset(uint32_t, uint32_t firstVertex, uint32_t primitiveCount,
                                             uint32_t primitiveType, uint32_t cullMode)
{
    IDirect3DDevice8* device = Device();
    if (device == nullptr)
        return RESULT_FAIL;
    if (IsPointSprite())
        device->SetRenderState(D3DRS_POINTSIZE, FloatBits(m_fPointSize));
    device->SetRenderState(D3DRS_TEXTUREFACTOR, m_nColor);
    // 0xFFFFFFFF asks for the default, here counterclockwise culling and for the type below a
    // point list. It is tested first because the conversion functions don't know it.
    device->SetRenderState(D3DRS_CULLMODE, cullMode == 0xFFFFFFFFu ? D3DCULL_CCW : CullModeDX81(cullMode));
    const D3DPRIMITIVETYPE type =
        primitiveType == 0xFFFFFFFFu ? D3DPT_POINTLIST : PrimitiveTypeDX81(primitiveType);
    return DeviceResult(device->DrawPrimitive(type, firstVertex, primitiveCount));
}

ResultCode C3DObjectDX81::Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount)
{
    if (Failed(C3DObject::Create(subsetCount, vertexCount, indexCount)))
        return RESULT_FAIL;
    // A second Create replaces the buffer, so the old one must go before its pointer is
    // overwritten.
    ReleaseVertexBuffer();
    IDirect3DDevice8* device = Device();
    // The product is taken in 64 bits: 120,000,000 vertices of 40 bytes make 4,800,000,000, which
    // is refused below, where 32 bits would wrap to 505,032,704 and pass as a valid size.
    const uint64_t length = static_cast<uint64_t>(vertexCount) * GetLayout().m_nSize;
    if (device == nullptr || length == 0 || length > 0xFFFFFFFFu)
        return RESULT_FAIL;
    // System-memory buffers outlive a device reset, which is why OnDeviceLost has just the state
    // block to drop.
    if (FAILED(device->CreateVertexBuffer(static_cast<UINT>(length), m_nUsage, m_nFormatCode,
                                          D3DPOOL_SYSTEMMEM, &m_pVertexBuffer)))
    {
        m_pVertexBuffer = nullptr;
        return RESULT_FAIL;
    }
    m_nBufferVertices = vertexCount;
    return RESULT_OK;
}

ResultCode C3DObjectDX81::Lock()
{
    const ResultCode indices = C3DObject::Lock();
    if (m_pVertexBuffer == nullptr)
        return RESULT_OK;
    // Already locked: the buffer isn't locked again, so repeated calls don't nest and one Unlock
    // ends them.
    if (VertexMemory() != nullptr)
        return indices;
    BYTE* memory = nullptr;
    // A length of 0 locks the whole buffer.
    const HRESULT locked = m_pVertexBuffer->Lock(0, 0, &memory, 0);
    // A failed lock attaches null, which the other methods read as not locked.
    AttachVertices(SUCCEEDED(locked) ? memory : nullptr, m_nBufferVertices);
    return DeviceResult(locked);
}

ResultCode C3DObjectDX81::Unlock(uint8_t recordStates)
{
    C3DObjectPrivate::Unlock(recordStates);
    // Attached memory shows that Lock succeeded, so an Unlock without a Lock doesn't reach the
    // buffer.
    if (m_pVertexBuffer != nullptr && VertexMemory() != nullptr)
        m_pVertexBuffer->Unlock();
    AttachVertices(nullptr, 0);
    return m_pIndex != nullptr ? m_pIndex->Unlock(recordStates) : RESULT_OK;
}

// Turns the render flags into device states and keeps them in the state block. The first time, the
// calls between BeginStateBlock and EndStateBlock are recorded instead of applied. With a block in
// hand they do change the device, and the block then captures the new values. A capture refreshes
// the states the block already holds and adds none, so the first recording decides which states
// belong to it.
ResultCode C3DObjectDX81::RecordRenderStates()
{
    IDirect3DDevice8* device = Device();
    if (device == nullptr)
        return RESULT_OK;
    const bool recording = m_nStateBlock == 0;
    if (recording)
        device->BeginStateBlock();
    const uint32_t flags = m_nRenderFlags;
    const CWorldPrivate* world = m_pPrivate;
    auto stage = [&](DWORD s, D3DTEXTURESTAGESTATETYPE type, DWORD value)
    { device->SetTextureStageState(s, type, value); };
    auto state = [&](D3DRENDERSTATETYPE type, DWORD value) { device->SetRenderState(type, value); };

    // Both stages start switched off with neutral arguments; the code below then turns stage 0 on.
    for (DWORD s = 0; s < 2; ++s)
    {
        device->SetTexture(s, nullptr);
        device->LightEnable(s, 0);
        stage(s, D3DTSS_COLOROP, D3DTOP_DISABLE);
        stage(s, D3DTSS_COLORARG0, D3DTA_CURRENT);
        stage(s, D3DTSS_COLORARG1, D3DTA_CURRENT);
        stage(s, D3DTSS_COLORARG2, D3DTA_CURRENT);
        stage(s, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        stage(s, D3DTSS_ALPHAARG0, D3DTA_CURRENT);
        stage(s, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
        stage(s, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        stage(s, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP);
        stage(s, D3DTSS_ADDRESSV, D3DTADDRESS_WRAP);
        stage(s, D3DTSS_ADDRESSW, D3DTADDRESS_WRAP);
        stage(s, D3DTSS_TEXCOORDINDEX, 0);
    }

    // Stage 0 multiplies two arguments: texture by vertex colour, or object colour by texture or
    // vertex colour. With an object colour of 0xFFFF0000 and a texture, a white texel comes out
    // red.
    DWORD argument1 = D3DTA_TEXTURE;
    DWORD argument2 = D3DTA_DIFFUSE;
    if ((flags & RENDER_OBJECT_COLOR) != 0)
    {
        argument1 = D3DTA_TFACTOR;
        argument2 = (flags & RENDER_TEXTURE_STAGE0) != 0 ? D3DTA_TEXTURE : D3DTA_DIFFUSE;
    }
    stage(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    stage(0, D3DTSS_COLORARG0, D3DTA_CURRENT);
    stage(0, D3DTSS_COLORARG1, argument1);
    stage(0, D3DTSS_COLORARG2, argument2);
    stage(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    stage(0, D3DTSS_ALPHAARG0, D3DTA_CURRENT);
    stage(0, D3DTSS_ALPHAARG1, argument1);
    stage(0, D3DTSS_ALPHAARG2, argument2);

    // A light needs the object's flag and its own switch; light 2 is kept off.
    const bool lights = (flags & RENDER_LIGHTS) != 0;
    device->LightEnable(0, lights && world->m_aLights[0].m_bEnable);
    device->LightEnable(1, lights && world->m_aLights[1].m_bEnable);
    device->LightEnable(2, 0);

    state(D3DRS_FOGENABLE, (flags & RENDER_FOG) != 0 && world->m_Fog.m_bEnable);
    state(D3DRS_LIGHTING, (flags & RENDER_LIGHTING) != 0 && world->m_Lighting.m_bCurrent);
    state(D3DRS_SPECULARENABLE, (flags & RENDER_SPECULAR) != 0 && world->m_Specular.m_bCurrent);
    state(D3DRS_ZENABLE, (flags & RENDER_DEPTH_TEST) != 0 ? 1 : 0);
    // Follows the flag alone; SetDrawStates adds the world's switch at the draw.
    state(D3DRS_ZWRITEENABLE, (flags & RENDER_DEPTH_WRITE) != 0 ? 1 : 0);
    state(D3DRS_TEXTUREFACTOR, m_nColor);
    state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // With greater-or-equal, a reference of 1 drops just the pixels whose alpha is 0.
    state(D3DRS_ALPHAREF, 1);
    state(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    state(D3DRS_CLIPPING, 1);
    state(D3DRS_CLIPPLANEENABLE, 0);
    state(D3DRS_STENCILENABLE, 0);
    state(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
    state(D3DRS_INDEXEDVERTEXBLENDENABLE, 0);
    state(D3DRS_POINTSPRITEENABLE, 0);
    state(D3DRS_POINTSCALEENABLE, 0);
    state(D3DRS_AMBIENT, world->m_nAmbientColor);
    state(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    // Keeps lighting right when the world matrix scales the normals.
    state(D3DRS_NORMALIZENORMALS, 1);
    state(D3DRS_DITHERENABLE, 0);
    state(D3DRS_LOCALVIEWER, 0);

    // Chooses where lighting takes its colours from: COLOR1 is the vertex's diffuse colour, COLOR2
    // its specular colour. With the flag set, emission comes from the material that
    // SetSubsetStates sets.
    if ((flags & RENDER_COLOR_MATERIAL) != 0)
    {
        state(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
        state(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
        state(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR1);
        state(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
    }
    else
    {
        state(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR2);
        state(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
        state(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_COLOR2);
        state(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_COLOR2);
    }
    // Without this, lighting ignores the vertex colour sources chosen above.
    state(D3DRS_COLORVERTEX, 1);

    if ((flags & RENDER_ALPHA_TEST) != 0)
    {
        state(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        state(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        state(D3DRS_ALPHATESTENABLE, 1);
        state(D3DRS_ALPHAREF, 1);
        state(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    }

    // Comes last because it overrides the lighting, shading and stage values set above. These
    // vertices have no normal, so they can't be lit.
    if (IsPointSprite())
    {
        state(D3DRS_LIGHTING, 0);
        state(D3DRS_SHADEMODE, D3DSHADE_FLAT);
        stage(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
        stage(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        stage(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        stage(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        state(D3DRS_POINTSPRITEENABLE, 1);
        // A starting value; SetDrawStates and DrawPreparedSubset put the object's own size in its
        // place.
        state(D3DRS_POINTSIZE, FloatBits(world->m_fPointSpriteMaxSize));
        state(D3DRS_POINTSIZE_MIN, FloatBits(0.0f));
        // Upper clamp: a size of 150 is drawn as 100.
        state(D3DRS_POINTSIZE_MAX, FloatBits(100.0f));
        state(D3DRS_POINTSCALEENABLE, 0);
        state(D3DRS_POINTSCALE_A, FloatBits(1.0f));
        state(D3DRS_POINTSCALE_B, FloatBits(0.0f));
        state(D3DRS_POINTSCALE_C, FloatBits(0.0f));
    }

    if (recording)
    {
        DWORD handle = 0;
        // On failure the handle stays 0, so the next ApplyRenderStates tries again.
        if (SUCCEEDED(device->EndStateBlock(&handle)))
            m_nStateBlock = handle;
    }
    else
        device->CaptureStateBlock(m_nStateBlock);
    return RESULT_OK;
}

void C3DObjectDX81::ApplyRenderStates()
{
    IDirect3DDevice8* device = Device();
    if (device == nullptr)
        return;
    // An object unlocked without recording still asks for its own states: it records them at its first
    // draw instead of drawing with whatever the draw before left on the device.
    if (m_nStateBlock == 0)
        RecordRenderStates();
    // Tested again because the recording just above can fail.
    if (m_nStateBlock != 0)
        device->ApplyStateBlock(m_nStateBlock);
    // Set after the block, whose copy may be older: a changed object colour takes effect without
    // recording again.
    device->SetRenderState(D3DRS_TEXTUREFACTOR, m_nColor);
}

// After OnDeviceLost the handle is 0, so this records a new block for the reset device.
ResultCode C3DObjectDX81::OnDeviceReset()
{
    RecordRenderStates();
    return RESULT_OK;
}

// Direct3D 8 wants state blocks deleted before the device is reset.
ResultCode C3DObjectDX81::OnDeviceLost()
{
    DeleteStateBlock();
    return RESULT_OK;
}
