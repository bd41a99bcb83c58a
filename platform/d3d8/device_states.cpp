/*
 * Implements the device's state calls over one CDeviceState, m_state. The public setters check
 * their arguments, then either hand the value to the state block being recorded or pass it to the
 * matching Put method. Most Put methods drop a value that equals the current one; otherwise they
 * store it and note what depends on it, through bits in m_nDirty and m_nSamplerDirty or through
 * Bump on a group. Getters read m_state, so during recording they still return the values from
 * before it began.
 */
#include "platform/d3d8/buffers.h"
#include "platform/d3d8/device.h"
#include "platform/d3d8/texture.h"

#include <cstring>

namespace
{
// Gives 0 for -0.5 and 1 for 1.5. The test must stay in the form value > 0, which is false for
// NaN; the reverse test would let NaN through.
float Clamp01(float value)
{
    return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; // NaN becomes 0
}

// Compares bit patterns, not numbers: 0.0 and -0.0 count as different, which costs only a needless
// update, while a NaN equals itself and doesn't cause an update on each call.
bool SameBytes(const void* a, const void* b, size_t size)
{
    return std::memcmp(a, b, size) == 0;
}
} // namespace

// Sorts a changed render state by what depends on it. States that select how vertices or pixels
// are computed mark the program, while plain values such as the fog colour or the alpha reference
// only bump their group and leave the program alone. A state added to the defaults needs a case
// here if drawing depends on it.
void CDirect3DDevice8::MarkRenderState(DWORD state)
{
    switch (state)
    {
    case D3DRS_ZENABLE:
    case D3DRS_ZFUNC:
    case D3DRS_ZWRITEENABLE:
        m_nDirty |= kDirtyDepth;
        break;
    case D3DRS_ZBIAS:
    case D3DRS_FILLMODE:
    case D3DRS_CULLMODE:
        m_nDirty |= kDirtyRaster;
        break;
    case D3DRS_SHADEMODE:
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_ALPHAFUNC:
    case D3DRS_FOGENABLE:
    case D3DRS_FOGTABLEMODE:
    case D3DRS_FOGVERTEXMODE:
    case D3DRS_RANGEFOGENABLE:
    case D3DRS_SPECULARENABLE:
    case D3DRS_LIGHTING:
    case D3DRS_COLORVERTEX:
    case D3DRS_LOCALVIEWER:
    case D3DRS_NORMALIZENORMALS:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE:
    case D3DRS_POINTSPRITEENABLE:
    case D3DRS_POINTSCALEENABLE:
        m_nDirty |= kDirtyProgram;
        break;
    // The reference is only a number to compare with, unlike D3DRS_ALPHAFUNC above, which selects
    // the comparison and so marks the program.
    case D3DRS_ALPHAREF:
        Bump(kGroupAlphaRef);
        break;
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_ALPHABLENDENABLE:
    case D3DRS_BLENDOP:
        m_nDirty |= kDirtyBlend;
        break;
    case D3DRS_FOGCOLOR:
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY:
        Bump(kGroupFog);
        break;
    // The global ambient colour belongs to the lights group, so it has no group of its own.
    case D3DRS_AMBIENT:
        Bump(kGroupLights);
        break;
    case D3DRS_STENCILENABLE:
    case D3DRS_STENCILFAIL:
    case D3DRS_STENCILZFAIL:
    case D3DRS_STENCILPASS:
    case D3DRS_STENCILFUNC:
    case D3DRS_STENCILREF:
    case D3DRS_STENCILMASK:
    case D3DRS_STENCILWRITEMASK:
        m_nDirty |= kDirtyStencil;
        break;
    case D3DRS_TEXTUREFACTOR:
        Bump(kGroupTFactor);
        break;
    case D3DRS_POINTSIZE:
    case D3DRS_POINTSIZE_MIN:
    case D3DRS_POINTSIZE_MAX:
    case D3DRS_POINTSCALE_A:
    case D3DRS_POINTSCALE_B:
    case D3DRS_POINTSCALE_C:
        Bump(kGroupPoint);
        break;
    case D3DRS_COLORWRITEENABLE:
        m_nDirty |= kDirtyColorMask;
        break;
    // States such as D3DRS_LASTPIXEL and D3DRS_DITHERENABLE are stored and can be read back, but
    // mark nothing.
    default:
        break;
    }
}

// Splits stage states into sampling settings, which are tracked for each stage, and combiner
// settings, which mark the one program that covers all stages.
void CDirect3DDevice8::MarkStageState(DWORD stage, DWORD type)
{
    switch (type)
    {
    case D3DTSS_ADDRESSU:
    case D3DTSS_ADDRESSV:
    case D3DTSS_ADDRESSW:
    case D3DTSS_BORDERCOLOR:
    case D3DTSS_MAGFILTER:
    case D3DTSS_MINFILTER:
    case D3DTSS_MIPFILTER:
    case D3DTSS_MIPMAPLODBIAS:
    case D3DTSS_MAXMIPLEVEL:
    case D3DTSS_MAXANISOTROPY:
        // One bit for each stage: a new filter on stage 3 sets bit value 8 and leaves the other
        // samplers alone.
        m_nSamplerDirty |= 1u << stage;
        break;
    case D3DTSS_COLOROP:
    case D3DTSS_COLORARG0:
    case D3DTSS_COLORARG1:
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAOP:
    case D3DTSS_ALPHAARG0:
    case D3DTSS_ALPHAARG1:
    case D3DTSS_ALPHAARG2:
    case D3DTSS_RESULTARG:
    case D3DTSS_TEXCOORDINDEX:
        m_nDirty |= kDirtyProgram;
        break;
    default:
        break;
    }
}

// Indexes without a check, so the state must already have passed IsRenderState.
void CDirect3DDevice8::PutRenderState(DWORD state, DWORD value)
{
    if (m_state.m_aRender[state] == value)
        return;
    // An equal value has returned by now, so setting the same state repeatedly marks nothing.
    m_state.m_aRender[state] = value;
    MarkRenderState(state);
}

// Expects a stage below kStageCount and a type that IsStageState accepts, as SetTextureStageState
// makes sure.
void CDirect3DDevice8::PutStageState(DWORD stage, DWORD type, DWORD value)
{
    if (m_state.m_aStage[stage][type] == value)
        return;
    m_state.m_aStage[stage][type] = value;
    MarkStageState(stage, type);
}

// Unlike most Put methods, this one sets no dirty mark; the binding itself is left to Rebind.
void CDirect3DDevice8::PutTexture(DWORD stage, CTexture* texture)
{
    // Whether a stage has a texture reaches the program at the draw: setting
    // none and then one again between two draws changes nothing there.
    Rebind(m_state.m_apTexture[stage], texture);
}

// Takes a slot from TransformSlot, not a Direct3D transform number, and the slot must not be -1.
void CDirect3DDevice8::PutTransform(int slot, const D3DMATRIX& matrix)
{
    D3DMATRIX& current = m_state.m_aTransform[slot];
    if (SameBytes(&current, &matrix, sizeof matrix))
        return;
    // Table fog reads depth or w by whether the projection has perspective.
    if (slot == kTransformProjection && ((current._34 == 0.0f) != (matrix._34 == 0.0f)))
        m_nDirty |= kDirtyProgram;
    // Must come after the perspective test above, which needs the old matrix. Going from _34 = 1
    // to _34 = 0 marks the program; going from 1 to 0.5 doesn't.
    current = matrix;
    // Lights are given in world space, so their place relative to the viewer changes with the view
    // matrix; that is why a new view bumps the lights group as well.
    Bump(kGroupTransform);
    if (slot == kTransformView)
        Bump(kGroupLights);
}

// Stores the clamped viewport, so GetViewport can return a depth range other than the one set.
void CDirect3DDevice8::PutViewport(const D3DVIEWPORT8& viewport)
{
    // For example, MinZ 2 and MaxZ 5 both clamp to 1 and become 0..1. A range that was empty or
    // reversed from the start, such as 0.5..0.5 or 1..0, fails the first test below and keeps its
    // clamped values.
    D3DVIEWPORT8 clamped = viewport;
    clamped.MinZ = Clamp01(viewport.MinZ);
    clamped.MaxZ = Clamp01(viewport.MaxZ);
    // A depth range that lay outside 0..1 and clamps to nothing is the whole range.
    if (viewport.MinZ < viewport.MaxZ && !(clamped.MinZ < clamped.MaxZ))
    {
        clamped.MinZ = 0.0f;
        clamped.MaxZ = 1.0f;
    }
    // Compares the clamped copy, since that is the form kept in m_state; comparing the raw
    // argument would report a change each time an out-of-range viewport is set again.
    if (SameBytes(&m_state.m_viewport, &clamped, sizeof clamped))
        return;
    m_state.m_viewport = clamped;
    m_nDirty |= kDirtyViewport;
    Bump(kGroupViewport);
    // The point group is bumped too, because scaled point sizes depend on the viewport height.
    Bump(kGroupPoint);
}

// Material colours are plain values, so a change bumps a group and never marks the program.
void CDirect3DDevice8::PutMaterial(const D3DMATERIAL8& material)
{
    if (SameBytes(&m_state.m_material, &material, sizeof material))
        return;
    m_state.m_material = material;
    Bump(kGroupMaterial);
}

// Stores a light without comparing it to the old one, so each call bumps the lights group.
void CDirect3DDevice8::PutLight(DWORD index, const D3DLIGHT8& light)
{
    // Creates a disabled record if the index is new. Such a record can't mark the program below;
    // that waits until PutLightEnable turns the light on.
    CLightRecord& record = m_state.m_mapLights[index];
    // Only the type of an enabled light matters to the program. Moving or recolouring a light
    // needs just the group.
    if (record.m_bEnabled && record.m_light.Type != light.Type)
        m_nDirty |= kDirtyProgram;
    record.m_light = light;
    Bump(kGroupLights);
}

// Switches a light on or off, first creating it from DefaultLight if the index has no record. This
// happens even when enable is false, after which GetLight succeeds for that index.
void CDirect3DDevice8::PutLightEnable(DWORD index, bool enable)
{
    auto found = m_state.m_mapLights.find(index);
    if (found == m_state.m_mapLights.end())
    {
        CLightRecord record;
        record.m_light = DefaultLight();
        found = m_state.m_mapLights.emplace(index, record).first;
    }
    if (found->second.m_bEnabled == enable)
        return;
    found->second.m_bEnabled = enable;
    // Which lights are on is part of the program, while their values travel in the lights group,
    // so both are marked.
    m_nDirty |= kDirtyProgram;
    Bump(kGroupLights);
}

// Keeps m_layout in step with m_nFvf by decoding the format whenever it changes.
void CDirect3DDevice8::PutVertexFormat(DWORD fvf)
{
    // An equal format is skipped only if the layout is valid; otherwise a layout that was never
    // decoded would stay unusable when the format equals the stored one.
    if (m_state.m_nFvf == fvf && m_bLayoutValid)
        return;
    m_state.m_nFvf = fvf;
    m_bLayoutValid = DecodeVertexFormat(fvf, &m_layout);
    m_nDirty |= kDirtyInput | kDirtyProgram;
}

// Stores the buffer and stride together and sets no dirty mark.
void CDirect3DDevice8::PutStream(CVertexBuffer* buffer, UINT stride)
{
    Rebind(m_state.m_pStream, buffer);
    m_state.m_nStride = stride;
}

// The base vertex is kept with the index buffer because Direct3D 8 sets both in one call.
void CDirect3DDevice8::PutIndices(CIndexBuffer* buffer, UINT baseVertex)
{
    Rebind(m_state.m_pIndices, buffer);
    m_state.m_nBaseVertex = baseVertex;
}

// A handle that m_pixelShaders doesn't know falls back to 0, so m_nPixelShader never takes an
// unknown handle here. The fallback comes before the comparison, so an unknown handle changes
// nothing when 0 is already set.
void CDirect3DDevice8::PutPixelShader(DWORD handle)
{
    if (handle != 0 && m_pixelShaders.Find(handle) == nullptr)
        handle = 0;
    if (m_state.m_nPixelShader == handle)
        return;
    m_state.m_nPixelShader = handle;
    m_nDirty |= kDirtyProgram;
}

// Reads four floats from value, the size of one constant row, and expects an index below
// kPixelShaderConstants.
void CDirect3DDevice8::PutPixelConstant(DWORD index, const float* value)
{
    if (SameBytes(m_state.m_aPixelConstants[index], value, sizeof m_state.m_aPixelConstants[index]))
        return;
    std::memcpy(m_state.m_aPixelConstants[index], value, sizeof m_state.m_aPixelConstants[index]);
    Bump(kGroupPixelConstants);
}

// While a block is recorded the value goes only there and the device keeps its current one. The
// check runs first in both cases, so a block never receives an unknown state from here.
HRESULT CDirect3DDevice8::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    if (!IsRenderState(state))
        return D3DERR_INVALIDCALL;
    if (m_pRecording != nullptr)
        m_pRecording->RecordRenderState(state, value);
    else
        PutRenderState(state, value);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    if (!IsRenderState(state) || value == nullptr)
        return D3DERR_INVALIDCALL;
    *value = m_state.m_aRender[state];
    return D3D_OK;
}

// Checks the stage as well as the type, because both become array indices in PutStageState.
HRESULT CDirect3DDevice8::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (stage >= kStageCount || !IsStageState(type))
        return D3DERR_INVALIDCALL;
    if (m_pRecording != nullptr)
        m_pRecording->RecordStageState(stage, type, value);
    else
        PutStageState(stage, type, value);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value)
{
    if (stage >= kStageCount || !IsStageState(type) || value == nullptr)
        return D3DERR_INVALIDCALL;
    *value = m_state.m_aStage[stage][type];
    return D3D_OK;
}

// A null texture is valid and empties the stage.
HRESULT CDirect3DDevice8::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture)
{
    if (stage >= kStageCount)
        return D3DERR_INVALIDCALL;
    // Goes down from the base interface through IDirect3DTexture8 to CTexture. A static_cast isn't
    // checked at run time, so the argument has to be a CTexture, and the device test after it
    // already relies on that.
    CTexture* own =
        texture != nullptr ? static_cast<CTexture*>(static_cast<IDirect3DTexture8*>(texture)) : nullptr;
    // A texture belongs to the device that made it, so one from another device is refused before
    // it can be recorded or bound.
    if (own != nullptr && own->Device() != this)
        return D3DERR_INVALIDCALL;
    if (m_pRecording != nullptr)
        m_pRecording->RecordTexture(stage, own);
    else
        PutTexture(stage, own);
    return D3D_OK;
}

// An empty stage gives a null pointer and still succeeds.
HRESULT CDirect3DDevice8::GetTexture(DWORD stage, IDirect3DBaseTexture8** texture)
{
    if (stage >= kStageCount || texture == nullptr)
        return D3DERR_INVALIDCALL;
    CTexture* own = m_state.m_apTexture[stage];
    // The caller receives a reference of its own and must release it.
    if (own != nullptr)
        own->AddRef();
    *texture = own;
    return D3D_OK;
}

// Turns the Direct3D number into a slot here, so both the recorder and PutTransform work with
// slots.
HRESULT CDirect3DDevice8::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    const int slot = TransformSlot(state);
    if (slot < 0 || matrix == nullptr)
        return D3DERR_INVALIDCALL;
    if (m_pRecording != nullptr)
        m_pRecording->RecordTransform(slot, *matrix);
    else
        PutTransform(slot, *matrix);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix)
{
    const int slot = TransformSlot(state);
    if (slot < 0 || matrix == nullptr)
        return D3DERR_INVALIDCALL;
    *matrix = m_state.m_aTransform[slot];
    return D3D_OK;
}

// Requires the viewport to lie inside the back buffer.
HRESULT CDirect3DDevice8::SetViewport(const D3DVIEWPORT8* viewport)
{
    // The position is tested first so that the unsigned subtractions can't wrap. With a back
    // buffer 640 wide, X = 600 allows a width of up to 40, and X = 640 allows only 0; X = 700 is
    // refused before 640 - 700 could become a huge number.
    if (viewport == nullptr || viewport->X > m_backBuffer.Width() || viewport->Y > m_backBuffer.Height() ||
        viewport->Width > m_backBuffer.Width() - viewport->X ||
        viewport->Height > m_backBuffer.Height() - viewport->Y)
        return D3DERR_INVALIDCALL;
    if (m_pRecording != nullptr)
        m_pRecording->RecordViewport(*viewport);
    else
        PutViewport(*viewport);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::GetViewport(D3DVIEWPORT8* viewport)
{
    if (viewport == nullptr)
        return D3DERR_INVALIDCALL;
    *viewport = m_state.m_viewport;
    return D3D_OK;
}

HRESULT CDirect3DDevice8::SetMaterial(const D3DMATERIAL8* material)
{
    if (material == nullptr)
        return D3DERR_INVALIDCALL;
    if (m_pRecording != nullptr)
        m_pRecording->RecordMaterial(*material);
    else
        PutMaterial(*material);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::GetMaterial(D3DMATERIAL8* material)
{
    if (material == nullptr)
        return D3DERR_INVALIDCALL;
    *material = m_state.m_material;
    return D3D_OK;
}

// Accepts only the three known light types; the index may be any DWORD because lights are kept in
// a map.
HRESULT CDirect3DDevice8::SetLight(DWORD index, const D3DLIGHT8* light)
{
    if (light == nullptr || (light->Type != D3DLIGHT_POINT && light->Type != D3DLIGHT_SPOT &&
                             light->Type != D3DLIGHT_DIRECTIONAL))
        return D3DERR_INVALIDCALL;
    if (m_pRecording != nullptr)
        m_pRecording->RecordLight(index, *light);
    else
        PutLight(index, *light);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::GetLight(DWORD index, D3DLIGHT8* light)
{
    // Uses find, as operator[] would create a record for an index that was merely asked about.
    const auto found = m_state.m_mapLights.find(index);
    if (light == nullptr || found == m_state.m_mapLights.end())
        return D3DERR_INVALIDCALL;
    *light = found->second.m_light;
    return D3D_OK;
}

// Takes any index, set or not. Comparing with FALSE turns any nonzero BOOL into true, so 2 and 1
// count as the same.
HRESULT CDirect3DDevice8::LightEnable(DWORD index, BOOL enable)
{
    if (m_pRecording != nullptr)
        m_pRecording->RecordLightEnable(index, enable != FALSE);
    else
        PutLightEnable(index, enable != FALSE);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::GetLightEnable(DWORD index, BOOL* enable)
{
    const auto found = m_state.m_mapLights.find(index);
    if (enable == nullptr || found == m_state.m_mapLights.end())
        return D3DERR_INVALIDCALL;
    *enable = found->second.m_bEnabled ? TRUE : FALSE;
    return D3D_OK;
}

// Takes a vertex format code. It is decoded into a local layout just to refuse a bad one before
// anything is recorded or changed; PutVertexFormat decodes it again into m_layout.
HRESULT CDirect3DDevice8::SetVertexShader(DWORD fvf)
{
    CVertexLayout layout;
    if (!DecodeVertexFormat(fvf, &layout))
        return D3DERR_INVALIDCALL;
    if (m_pRecording != nullptr)
        m_pRecording->RecordVertexFormat(fvf);
    else
        PutVertexFormat(fvf);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::GetVertexShader(DWORD* fvf)
{
    if (fvf == nullptr)
        return D3DERR_INVALIDCALL;
    *fvf = m_state.m_nFvf;
    return D3D_OK;
}

// Only stream 0 exists. A null buffer unbinds it, and the stride is stored even then.
HRESULT CDirect3DDevice8::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride)
{
    if (stream != 0)
        return D3DERR_INVALIDCALL;
    CVertexBuffer* own = static_cast<CVertexBuffer*>(buffer);
    if (own != nullptr && own->Device() != this)
        return D3DERR_INVALIDCALL;
    if (m_pRecording != nullptr)
        m_pRecording->RecordStream(own, stride);
    else
        PutStream(own, stride);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::GetStreamSource(UINT stream, IDirect3DVertexBuffer8** buffer, UINT* stride)
{
    if (stream != 0 || buffer == nullptr || stride == nullptr)
        return D3DERR_INVALIDCALL;
    // As in GetTexture, the caller gets its own reference; with nothing bound it gets null and
    // D3D_OK.
    if (m_state.m_pStream != nullptr)
        m_state.m_pStream->AddRef();
    *buffer = m_state.m_pStream;
    *stride = m_state.m_nStride;
    return D3D_OK;
}

// Accepts null to unbind, but refuses a buffer from another device.
HRESULT CDirect3DDevice8::SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex)
{
    CIndexBuffer* own = static_cast<CIndexBuffer*>(buffer);
    if (own != nullptr && own->Device() != this)
        return D3DERR_INVALIDCALL;
    if (m_pRecording != nullptr)
        m_pRecording->RecordIndices(own, baseVertexIndex);
    else
        PutIndices(own, baseVertexIndex);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::GetIndices(IDirect3DIndexBuffer8** buffer, UINT* baseVertexIndex)
{
    if (buffer == nullptr || baseVertexIndex == nullptr)
        return D3DERR_INVALIDCALL;
    if (m_state.m_pIndices != nullptr)
        m_state.m_pIndices->AddRef();
    *buffer = m_state.m_pIndices;
    *baseVertexIndex = m_state.m_nBaseVertex;
    return D3D_OK;
}

// From here until EndStateBlock the setters record instead of changing the device. Recordings
// don't nest, so a second call fails and leaves the first one running.
HRESULT CDirect3DDevice8::BeginStateBlock()
{
    if (m_pRecording != nullptr)
        return D3DERR_INVALIDCALL;
    m_pRecording = std::make_unique<CStateBlock>();
    return D3D_OK;
}

// A null handle fails without ending the recording, so the caller can try again.
HRESULT CDirect3DDevice8::EndStateBlock(DWORD* handle)
{
    if (m_pRecording == nullptr || handle == nullptr)
        return D3DERR_INVALIDCALL;
    const DWORD added = m_stateBlocks.Add(std::move(m_pRecording));
    // Leaves m_pRecording null even if Add failed, so the setters act on the device again. A
    // failed Add shows as handle 0, which is also written to the caller.
    m_pRecording.reset();
    *handle = added;
    return added != 0 ? D3D_OK : D3DERR_OUTOFVIDEOMEMORY;
}

// Refused during a recording, as are capture and delete, so stored blocks can't be used or changed
// until it ends.
HRESULT CDirect3DDevice8::ApplyStateBlock(DWORD handle)
{
    const CStateBlock* block = m_stateBlocks.Find(handle);
    if (m_pRecording != nullptr || block == nullptr)
        return D3DERR_INVALIDCALL;
    block->Apply(*this);
    return D3D_OK;
}

// Goes the opposite way to ApplyStateBlock: it refreshes the block from the device's present
// state.
HRESULT CDirect3DDevice8::CaptureStateBlock(DWORD handle)
{
    CStateBlock* block = m_stateBlocks.Find(handle);
    if (m_pRecording != nullptr || block == nullptr)
        return D3DERR_INVALIDCALL;
    block->Capture(m_state);
    return D3D_OK;
}

HRESULT CDirect3DDevice8::DeleteStateBlock(DWORD handle)
{
    if (m_pRecording != nullptr)
        return D3DERR_INVALIDCALL;
    // Comes before Remove so that whatever the removal frees is freed with this device current.
    MakeCurrent();
    return m_stateBlocks.Remove(handle) != nullptr ? D3D_OK : D3DERR_INVALIDCALL;
}
