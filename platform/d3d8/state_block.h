/*
 * Declares storage in which a value and the mark that it was recorded are kept apart, because
 * zero, false and null are all legitimate recorded values. Sparse states live in lists or a map,
 * where presence is the mark. Small fixed arrays have a bit mask, and single values have a bool. A
 * new kind of state needs its value, its mark, a Record method and a branch in both Capture and
 * Apply.
 */
#pragma once
// A recorded set of device states: the calls made between BeginStateBlock
// and EndStateBlock, each kept once with its last value. Capture refreshes
// the values from the device; Apply sets them on it.
#include "platform/d3d8/device_state.h"

#include <cstdint>
#include <map>
#include <vector>

class CDirect3DDevice8;

class CStateBlock
{
public:
    CStateBlock() = default;
    // Not copyable: the raw pointers below are given up in the destructor, and a memberwise copy
    // would give them up twice.
    CStateBlock(const CStateBlock&) = delete;
    CStateBlock& operator=(const CStateBlock&) = delete;
    ~CStateBlock();

    void RecordRenderState(DWORD state, DWORD value);
    void RecordStageState(DWORD stage, DWORD type, DWORD value);
    void RecordTexture(DWORD stage, CTexture* texture);
    void RecordTransform(int slot, const D3DMATRIX& matrix);
    void RecordViewport(const D3DVIEWPORT8& viewport);
    void RecordMaterial(const D3DMATERIAL8& material);
    void RecordLight(DWORD index, const D3DLIGHT8& light);
    void RecordLightEnable(DWORD index, bool enable);
    void RecordVertexFormat(DWORD fvf);
    void RecordStream(CVertexBuffer* buffer, UINT stride);
    void RecordIndices(CIndexBuffer* buffer, UINT baseVertex);
    void RecordPixelShader(DWORD handle);
    void RecordPixelConstant(DWORD index, const float* value);

    void Capture(const CDeviceState& state);
    void Apply(CDirect3DDevice8& device) const;

private:
    // Either half may be recorded without the other; a value counts only if its own flag is set.
    struct CLightEntry
    {
        bool m_bHasLight = false;
        D3DLIGHT8 m_light{};
        bool m_bHasEnable = false;
        bool m_bEnable = false;
    };
    struct CStageEntry
    {
        DWORD m_nStage;
        DWORD m_nType;
        DWORD m_nValue;
    };

    std::vector<std::pair<DWORD, DWORD>> m_listRender;
    std::vector<CStageEntry> m_listStage;
    // Bit n stands for stage n, so kStageCount may not exceed 32.
    uint32_t m_nTextureMask = 0;
    CTexture* m_apTexture[kStageCount] = {};
    uint32_t m_nTransformMask = 0;
    // Has no initializer: an element is meaningful only once its bit in m_nTransformMask is set.
    D3DMATRIX m_aTransform[kTransformCount];
    bool m_bViewport = false;
    D3DVIEWPORT8 m_viewport{};
    bool m_bMaterial = false;
    D3DMATERIAL8 m_material{};
    std::map<DWORD, CLightEntry> m_mapLights;
    bool m_bFvf = false;
    DWORD m_nFvf = 0;
    bool m_bStream = false;
    CVertexBuffer* m_pStream = nullptr;
    UINT m_nStride = 0;
    bool m_bIndices = false;
    CIndexBuffer* m_pIndices = nullptr;
    UINT m_nBaseVertex = 0;
    bool m_bPixelShader = false;
    DWORD m_nPixelShader = 0;
    // Bit n marks all four floats of constant n; components are not tracked singly.
    uint32_t m_nConstantMask = 0;
    float m_aConstant[kPixelShaderConstants][4] = {};
};
