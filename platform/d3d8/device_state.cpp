/*
 * Holds the starting values of a device's state and decides which state numbers are accepted.
 * kRenderDefaults serves twice: SetDefaultState copies its values into the state, and CKnownStates
 * turns its keys into the lookup behind IsRenderState. A render state added to the table is
 * therefore both accepted and given a default. TransformSlot packs the sparse Direct3D transform
 * numbers into the small array index that CDeviceState uses.
 */
#include "platform/d3d8/device_state.h"

#include <cstring>

namespace
{
// One render state and its starting value. Float states hold the bit pattern of the float, since
// each value is a DWORD.
struct CDefault
{
    D3DRENDERSTATETYPE m_eState;
    DWORD m_nValue;
};

const CDefault kRenderDefaults[] = {
    {D3DRS_ZENABLE, D3DZB_TRUE},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_ZWRITEENABLE, TRUE},
    {D3DRS_ALPHATESTENABLE, FALSE},
    {D3DRS_LASTPIXEL, TRUE},
    {D3DRS_SRCBLEND, D3DBLEND_ONE},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO},
    {D3DRS_CULLMODE, D3DCULL_CCW},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
    {D3DRS_ALPHAREF, 0},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
    {D3DRS_DITHERENABLE, FALSE},
    {D3DRS_ALPHABLENDENABLE, FALSE},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_SPECULARENABLE, FALSE},
    {D3DRS_FOGCOLOR, 0},
    {D3DRS_FOGTABLEMODE, D3DFOG_NONE},
    {D3DRS_FOGSTART, 0x00000000u},   // 0.0
    {D3DRS_FOGEND, 0x3F800000u},     // 1.0
    {D3DRS_FOGDENSITY, 0x3F800000u}, // 1.0
    {D3DRS_ZBIAS, 0},
    {D3DRS_RANGEFOGENABLE, FALSE},
    {D3DRS_STENCILENABLE, FALSE},
    {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS},
    {D3DRS_STENCILREF, 0},
    {D3DRS_STENCILMASK, 0xFFFFFFFFu},
    {D3DRS_STENCILWRITEMASK, 0xFFFFFFFFu},
    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu},
    {D3DRS_CLIPPING, TRUE},
    {D3DRS_LIGHTING, TRUE},
    {D3DRS_AMBIENT, 0},
    {D3DRS_FOGVERTEXMODE, D3DFOG_NONE},
    {D3DRS_COLORVERTEX, TRUE},
    {D3DRS_LOCALVIEWER, TRUE},
    {D3DRS_NORMALIZENORMALS, FALSE},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
    {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
    {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
    {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
    {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
    {D3DRS_CLIPPLANEENABLE, 0},
    {D3DRS_SOFTWAREVERTEXPROCESSING, FALSE},
    {D3DRS_POINTSIZE, 0x3F800000u},     // 1.0
    {D3DRS_POINTSIZE_MIN, 0x00000000u}, // 0.0
    {D3DRS_POINTSPRITEENABLE, FALSE},
    {D3DRS_POINTSCALEENABLE, FALSE},
    {D3DRS_POINTSCALE_A, 0x3F800000u}, // 1.0
    {D3DRS_POINTSCALE_B, 0},
    {D3DRS_POINTSCALE_C, 0},
    {D3DRS_MULTISAMPLEANTIALIAS, TRUE},
    {D3DRS_MULTISAMPLEMASK, 0xFFFFFFFFu},
    {D3DRS_POINTSIZE_MAX, 0x42800000u}, // 64.0
    {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE},
    {D3DRS_COLORWRITEENABLE, 0xF},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
};

// Lookup by render state number, so that a check costs one array read instead of a walk through
// the table.
struct CKnownStates
{
    // Starts all false, so a number that the constructor doesn't mark is refused.
    bool m_abRender[kRenderStateCount] = {};
    CKnownStates()
    {
        for (const CDefault& entry : kRenderDefaults)
            m_abRender[entry.m_eState] = true;
        // The wrap states are not in kRenderDefaults because their default is 0, which the memset
        // in SetDefaultState already gives. They must be marked here or IsRenderState would refuse
        // them.
        for (DWORD wrap = D3DRS_WRAP0; wrap <= D3DRS_WRAP7; ++wrap)
            m_abRender[wrap] = true;
    }
};

// Builds the table on the first call and shares it afterwards; a function-local static is
// initialised once even if several threads arrive together.
const CKnownStates& Known()
{
    static const CKnownStates known;
    return known;
}

D3DMATRIX Identity()
{
    D3DMATRIX m;
    std::memset(&m, 0, sizeof m);
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}
} // namespace

// Maps a transform state to its index in m_aTransform. D3DTS_TEXTURE3, for example, gives 2 + 3 =
// 5. Of the world matrices only D3DTS_WORLD has a slot; the further ones used for vertex blending
// give -1, so callers must test the result before indexing.
int TransformSlot(D3DTRANSFORMSTATETYPE state)
{
    if (state == D3DTS_VIEW)
        return kTransformView;
    if (state == D3DTS_PROJECTION)
        return kTransformProjection;
    if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7)
        return kTransformTexture0 + static_cast<int>(state - D3DTS_TEXTURE0);
    if (state == D3DTS_WORLD)
        return kTransformWorld;
    return -1;
}

// The range test comes first and guards the array read, so any DWORD may be passed.
bool IsRenderState(DWORD state)
{
    return state < kRenderStateCount && Known().m_abRender[state];
}

// Accepts the range from D3DTSS_COLOROP to D3DTSS_RESULTARG except 12. Both ends lie below
// kStageStateCount, so an accepted type can index m_aStage directly.
bool IsStageState(DWORD type)
{
    return type >= D3DTSS_COLOROP && type <= D3DTSS_RESULTARG && type != 12;
}

// A white directional light shining along +z. The memset leaves specular, ambient, position, range
// and attenuation at 0.
D3DLIGHT8 DefaultLight()
{
    D3DLIGHT8 light;
    std::memset(&light, 0, sizeof light);
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 0.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    return light;
}

// Overwrites every field without releasing anything, so bindings still held here would lose their
// references. The state must be a constructed object, because the light map is cleared rather than
// created. No dirty marks are set here.
void SetDefaultState(CDeviceState* state, UINT targetWidth, UINT targetHeight, bool depthBuffer)
{
    std::memset(state->m_aRender, 0, sizeof state->m_aRender);
    for (const CDefault& entry : kRenderDefaults)
        state->m_aRender[entry.m_eState] = entry.m_nValue;
    // Must follow the loop, which has just written D3DZB_TRUE from the table; without a depth
    // buffer the depth test starts off.
    state->m_aRender[D3DRS_ZENABLE] = depthBuffer ? D3DZB_TRUE : D3DZB_FALSE;

    for (UINT stage = 0; stage < kStageCount; ++stage)
    {
        DWORD* s = state->m_aStage[stage];
        // Types not set below, such as border colour, LOD bias and the bump matrix, start at 0.
        std::memset(s, 0, sizeof state->m_aStage[stage]);
        // Only stage 0 is active at first: it multiplies texture and current colour and takes
        // alpha from the texture. The disabled colour operation in stage 1 ends the cascade.
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage reads the texture coordinate set of its own number, so stage 2 uses set 2.
        s[D3DTSS_TEXCOORDINDEX] = stage;
        s[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        s[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        s[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
        s[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MINFILTER] = D3DTEXF_POINT;
        s[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
        s[D3DTSS_MAXANISOTROPY] = 1;
        s[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
        s[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        s[D3DTSS_RESULTARG] = D3DTA_CURRENT;
        state->m_apTexture[stage] = nullptr;
    }
    for (D3DMATRIX& matrix : state->m_aTransform)
        matrix = Identity();
    state->m_viewport = D3DVIEWPORT8{0, 0, targetWidth, targetHeight, 0.0f, 1.0f};
    std::memset(&state->m_material, 0, sizeof state->m_material);
    state->m_mapLights.clear();
    state->m_pStream = nullptr;
    state->m_nStride = 0;
    state->m_pIndices = nullptr;
    state->m_nBaseVertex = 0;
    state->m_nFvf = 0;
    state->m_nPixelShader = 0;
    std::memset(state->m_aPixelConstants, 0, sizeof state->m_aPixelConstants);
}
