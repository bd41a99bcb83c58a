/*
 * Keeps a sparse copy of device state and plays it back. The Record methods store a value and mark
 * it as present, by a list entry, a mask bit or a flag. Capture and Apply then walk the same marks
 * in the same order, the first copying from the device state into the marked places, the second
 * passing them to the device's Put methods. State that was not recorded is neither read nor set,
 * so recording has to come first.
 */
#include "platform/d3d8/state_block.h"

#include "platform/d3d8/buffers.h"
#include "platform/d3d8/device.h"
#include "platform/d3d8/texture.h"

#include <cstring>

// Gives every held pointer back through Rebind, the same call that stored it. The slots not
// recorded are still null and go through it too.
CStateBlock::~CStateBlock()
{
    for (CTexture*& texture : m_apTexture)
        Rebind<CTexture>(texture, nullptr);
    Rebind<CVertexBuffer>(m_pStream, nullptr);
    Rebind<CIndexBuffer>(m_pIndices, nullptr);
}

// A linear search keeps one entry per state, in order of first recording: 7=1, 9=0, 7=2 leaves (7,
// 2), (9, 0).
void CStateBlock::RecordRenderState(DWORD state, DWORD value)
{
    for (auto& entry : m_listRender)
        if (entry.first == state)
        {
            entry.second = value;
            return;
        }
    m_listRender.emplace_back(state, value);
}

// Stage and type together form the key, so the same type on two stages gives two entries.
void CStateBlock::RecordStageState(DWORD stage, DWORD type, DWORD value)
{
    for (CStageEntry& entry : m_listStage)
        if (entry.m_nStage == stage && entry.m_nType == type)
        {
            entry.m_nValue = value;
            return;
        }
    m_listStage.push_back(CStageEntry{stage, type, value});
}

void CStateBlock::RecordTexture(DWORD stage, CTexture* texture)
{
    // The bit, not the pointer, says that the stage was recorded. A recorded null texture is thus
    // still put on the device by Apply. The stage is both shift count and array index, so it must
    // be below kStageCount.
    m_nTextureMask |= 1u << stage;
    Rebind(m_apTexture[stage], texture);
}

void CStateBlock::RecordTransform(int slot, const D3DMATRIX& matrix)
{
    m_nTransformMask |= 1u << slot;
    m_aTransform[slot] = matrix;
}

void CStateBlock::RecordViewport(const D3DVIEWPORT8& viewport)
{
    m_bViewport = true;
    m_viewport = viewport;
}

void CStateBlock::RecordMaterial(const D3DMATERIAL8& material)
{
    m_bMaterial = true;
    m_material = material;
}

void CStateBlock::RecordLight(DWORD index, const D3DLIGHT8& light)
{
    // The lookup creates the entry if the index is new. Properties and enable flag are marked
    // separately, so recording one does not make Apply overwrite the other with defaults.
    CLightEntry& entry = m_mapLights[index];
    entry.m_bHasLight = true;
    entry.m_light = light;
}

void CStateBlock::RecordLightEnable(DWORD index, bool enable)
{
    CLightEntry& entry = m_mapLights[index];
    entry.m_bHasEnable = true;
    entry.m_bEnable = enable;
}

void CStateBlock::RecordVertexFormat(DWORD fvf)
{
    m_bFvf = true;
    m_nFvf = fvf;
}

void CStateBlock::RecordStream(CVertexBuffer* buffer, UINT stride)
{
    // Buffer and stride share one flag, and a null buffer counts as a recorded value.
    m_bStream = true;
    Rebind(m_pStream, buffer);
    m_nStride = stride;
}

void CStateBlock::RecordIndices(CIndexBuffer* buffer, UINT baseVertex)
{
    m_bIndices = true;
    Rebind(m_pIndices, buffer);
    m_nBaseVertex = baseVertex;
}

void CStateBlock::RecordPixelShader(DWORD handle)
{
    m_bPixelShader = true;
    m_nPixelShader = handle;
}

void CStateBlock::RecordPixelConstant(DWORD index, const float* value)
{
    // Index 3 sets bit 0x8. The value must point to four floats, since a whole register is copied.
    m_nConstantMask |= 1u << index;
    std::memcpy(m_aConstant[index], value, sizeof m_aConstant[index]);
}

// Refreshes values without adding or removing entries: the set of recorded states stays as the
// Record calls left it.
void CStateBlock::Capture(const CDeviceState& state)
{
    for (auto& entry : m_listRender)
        entry.second = state.m_aRender[entry.first];
    for (CStageEntry& entry : m_listStage)
        entry.m_nValue = state.m_aStage[entry.m_nStage][entry.m_nType];
    for (UINT stage = 0; stage < kStageCount; ++stage)
        if ((m_nTextureMask & (1u << stage)) != 0)
            Rebind(m_apTexture[stage], state.m_apTexture[stage]);
    for (int slot = 0; slot < kTransformCount; ++slot)
        if ((m_nTransformMask & (1u << slot)) != 0)
            m_aTransform[slot] = state.m_aTransform[slot];
    if (m_bViewport)
        m_viewport = state.m_viewport;
    if (m_bMaterial)
        m_material = state.m_material;
    for (auto& entry : m_mapLights)
    {
        const auto found = state.m_mapLights.find(entry.first);
        // A light the device has no entry for keeps the values it had in the block.
        if (found == state.m_mapLights.end())
            continue;
        if (entry.second.m_bHasLight)
            entry.second.m_light = found->second.m_light;
        if (entry.second.m_bHasEnable)
            entry.second.m_bEnable = found->second.m_bEnabled;
    }
    if (m_bFvf)
        m_nFvf = state.m_nFvf;
    if (m_bStream)
    {
        // Rebind replaces the pointer held so far, so capturing repeatedly does not pile up holds
        // on old buffers.
        Rebind(m_pStream, state.m_pStream);
        m_nStride = state.m_nStride;
    }
    if (m_bIndices)
    {
        Rebind(m_pIndices, state.m_pIndices);
        m_nBaseVertex = state.m_nBaseVertex;
    }
    if (m_bPixelShader)
        m_nPixelShader = state.m_nPixelShader;
    for (UINT index = 0; index < kPixelShaderConstants; ++index)
        if ((m_nConstantMask & (1u << index)) != 0)
            std::memcpy(m_aConstant[index], state.m_aPixelConstants[index], sizeof m_aConstant[index]);
}

// Leaves the block unchanged, so it can be applied repeatedly. Values reach the device through its
// Put methods, not by writing to its state directly.
void CStateBlock::Apply(CDirect3DDevice8& device) const
{
    for (const auto& entry : m_listRender)
        device.PutRenderState(entry.first, entry.second);
    for (const CStageEntry& entry : m_listStage)
        device.PutStageState(entry.m_nStage, entry.m_nType, entry.m_nValue);
    for (UINT stage = 0; stage < kStageCount; ++stage)
        if ((m_nTextureMask & (1u << stage)) != 0)
            device.PutTexture(stage, m_apTexture[stage]);
    for (int slot = 0; slot < kTransformCount; ++slot)
        if ((m_nTransformMask & (1u << slot)) != 0)
            device.PutTransform(slot, m_aTransform[slot]);
    if (m_bViewport)
        device.PutViewport(m_viewport);
    if (m_bMaterial)
        device.PutMaterial(m_material);
    // The map is ordered, so lights are put by ascending index, each one's properties before its
    // enable flag.
    for (const auto& entry : m_mapLights)
    {
        if (entry.second.m_bHasLight)
            device.PutLight(entry.first, entry.second.m_light);
        if (entry.second.m_bHasEnable)
            device.PutLightEnable(entry.first, entry.second.m_bEnable);
    }
    if (m_bFvf)
        device.PutVertexFormat(m_nFvf);
    if (m_bStream)
        device.PutStream(m_pStream, m_nStride);
    if (m_bIndices)
        device.PutIndices(m_pIndices, m_nBaseVertex);
    if (m_bPixelShader)
        device.PutPixelShader(m_nPixelShader);
    for (UINT index = 0; index < kPixelShaderConstants; ++index)
        if ((m_nConstantMask & (1u << index)) != 0)
            device.PutPixelConstant(index, m_aConstant[index]);
}
