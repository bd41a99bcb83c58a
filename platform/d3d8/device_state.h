#pragma once
// Every state a device keeps, with the defaults that a new or reset device
// starts from.
#include "platform/d3d8/d3d8types.h"

#include <map>

constexpr UINT kStageCount = 8;
constexpr UINT kRenderStateCount = 256;
constexpr UINT kStageStateCount = 32;
constexpr UINT kPixelShaderConstants = 8;

// Transform slots: view, projection, the eight texture matrices, world.
constexpr int kTransformView = 0;
constexpr int kTransformProjection = 1;
constexpr int kTransformTexture0 = 2;
constexpr int kTransformWorld = 10;
constexpr int kTransformCount = 11;

class CTexture;
class CVertexBuffer;
class CIndexBuffer;

// -1 for an unknown transform state.
int TransformSlot(D3DTRANSFORMSTATETYPE state);
bool IsRenderState(DWORD state);
bool IsStageState(DWORD type);

struct CLightRecord
{
    D3DLIGHT8 m_light;
    bool m_bEnabled = false;
};

// The light that LightEnable gives a light index never set.
D3DLIGHT8 DefaultLight();

struct CDeviceState
{
    DWORD m_aRender[kRenderStateCount];
    DWORD m_aStage[kStageCount][kStageStateCount];
    CTexture* m_apTexture[kStageCount];
    D3DMATRIX m_aTransform[kTransformCount];
    D3DVIEWPORT8 m_viewport;
    D3DMATERIAL8 m_material;
    std::map<DWORD, CLightRecord> m_mapLights;
    CVertexBuffer* m_pStream;
    UINT m_nStride;
    CIndexBuffer* m_pIndices;
    UINT m_nBaseVertex;
    DWORD m_nFvf;
    DWORD m_nPixelShader;
    float m_aPixelConstants[kPixelShaderConstants][4];
};

// The defaults, with no resources bound (the caller releases old bindings)
// and the viewport covering the render target.
void SetDefaultState(CDeviceState* state, UINT targetWidth, UINT targetHeight, bool depthBuffer);
