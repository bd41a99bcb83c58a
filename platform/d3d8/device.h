/*
 * Holds the declaration of a device that collects Direct3D 8 state and spends it at draw time, and
 * of the surface through which callers reach its back buffer. The Put methods write state into the
 * device without recording it, while dirty bits, a sampler mask and version counters note what has
 * gone stale. A draw goes through PrepareDraw first, then binds its vertices and issues the OpenGL
 * call. Clear works outside that path: it opens the write masks itself and sets the dirty bits of
 * what it disturbed, so a later draw can put them back.
 */
#pragma once
// The device: Direct3D 8 states kept as Direct3D defines them, turned into
// OpenGL state and GLSL programs only when a draw needs them.
#include "platform/d3d8/back_buffer.h"
#include "platform/d3d8/buffer_arena.h"
#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/device_state.h"
#include "platform/d3d8/gl_state.h"
#include "platform/d3d8/handle_table.h"
#include "platform/d3d8/pixel_shader.h"
#include "platform/d3d8/program_cache.h"
#include "platform/d3d8/state_block.h"
#include "platform/d3d8/vertex_layout.h"

#include <memory>
#include <vector>

// Declared by name alone, which is enough for a pointer and keeps the SDL headers out of whatever
// includes this header.
struct SDL_Window;
class CDirect3D8;
class CDirect3DDevice8;

// The back buffer as a surface; its references are the device's.
class CBackBufferSurface final : public IDirect3DSurface8
{
public:
    explicit CBackBufferSurface(CDirect3DDevice8* device) : m_pDevice(device) {}
    virtual ~CBackBufferSurface() = default;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice8** device) override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

private:
    // Neither owned nor counted: the device holds this surface in a unique_ptr, so a counted
    // pointer back would form a cycle that keeps both alive.
    CDirect3DDevice8* m_pDevice;
    std::vector<BYTE> m_abTexels; // the locked copy in the surface's format
    bool m_bLocked = false;
    bool m_bReadOnly = false;
};

class CDirect3DDevice8 final : public IDirect3DDevice8
{
public:
    // The way in for outside code: constructor and destructor are private, so a device cannot live
    // on the stack or be deleted by its user, and a failed start can be reported as an HRESULT.
    static HRESULT Create(CDirect3D8* direct3d, HWND focusWindow, D3DPRESENT_PARAMETERS* parameters,
                          IDirect3DDevice8** device);

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT TestCooperativeLevel() override;
    HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
    HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const RGNDATA* dirtyRegion) override;
    HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override;
    HRESULT GetRenderTarget(IDirect3DSurface8** surface) override;
    void SetGammaRamp(DWORD flags, const D3DGAMMARAMP* ramp) override;
    void GetGammaRamp(D3DGAMMARAMP* ramp) override;

    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture8** texture) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer8** buffer) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer8** buffer) override;

    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
    HRESULT SetMaterial(const D3DMATERIAL8* material) override;
    HRESULT GetMaterial(D3DMATERIAL8* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
    HRESULT GetLight(DWORD index, D3DLIGHT8* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** texture) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;

    HRESULT BeginStateBlock() override;
    HRESULT EndStateBlock(DWORD* handle) override;
    HRESULT ApplyStateBlock(DWORD handle) override;
    HRESULT CaptureStateBlock(DWORD handle) override;
    HRESULT DeleteStateBlock(DWORD handle) override;

    // Takes a fixed-function vertex format where Direct3D 8 would also allow a shader handle; the
    // caps report vertex shader version 0 to match.
    HRESULT SetVertexShader(DWORD fvf) override;
    HRESULT GetVertexShader(DWORD* fvf) override;
    // The state has room for one buffer and one stride, in line with the MaxStreams of 1 in the
    // caps.
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
    HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer8** buffer, UINT* stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer8* buffer, UINT baseVertexIndex) override;
    HRESULT GetIndices(IDirect3DIndexBuffer8** buffer, UINT* baseVertexIndex) override;

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT startIndex,
                                 UINT primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices,
                            UINT stride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minVertexIndex, UINT vertexCount,
                                   UINT primitiveCount, const void* indices, D3DFORMAT indexFormat,
                                   const void* vertices, UINT stride) override;

    HRESULT CreatePixelShader(const DWORD* tokens, DWORD* handle) override;
    HRESULT SetPixelShader(DWORD handle) override;
    HRESULT GetPixelShader(DWORD* handle) override;
    HRESULT DeletePixelShader(DWORD handle) override;
    HRESULT SetPixelShaderConstant(DWORD firstRegister, const void* data, DWORD count) override;
    HRESULT GetPixelShaderConstant(DWORD firstRegister, void* data, DWORD count) override;

    // For the resources and the back-buffer surface.
    void MakeCurrent();
    void CountResource(D3DPOOL pool, int delta);
    // OpenGL may hand a deleted name out again. A binding still remembered for the old object
    // would then make the new one look bound already.
    void ForgetGlTexture(GLuint texture);
    void ForgetGlBuffer(GLuint buffer);
    CBackBuffer& BackBuffer() { return m_backBuffer; }
    CGlState& Gl() { return m_gl; }
    CBufferArena& Arena() { return m_arena; }
    // Reads the flag from the present parameters on each call, so the answer follows any change to
    // m_present.
    bool LockableBackBuffer() const { return (m_present.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) != 0; }

    // The state setters without recording, for state blocks.
    void PutRenderState(DWORD state, DWORD value);
    void PutStageState(DWORD stage, DWORD type, DWORD value);
    void PutTexture(DWORD stage, CTexture* texture);
    // Takes a slot and not a D3DTRANSFORMSTATETYPE: the Direct3D numbers are sparse, with
    // D3DTS_WORLD at 256, and do not serve as small array indices.
    void PutTransform(int slot, const D3DMATRIX& matrix);
    void PutViewport(const D3DVIEWPORT8& viewport);
    void PutMaterial(const D3DMATERIAL8& material);
    void PutLight(DWORD index, const D3DLIGHT8& light);
    void PutLightEnable(DWORD index, bool enable);
    void PutVertexFormat(DWORD fvf);
    // A null buffer with stride 0 unsets the stream, which is how DrawUserPrimitive ends.
    void PutStream(CVertexBuffer* buffer, UINT stride);
    // The base vertex is kept beside the buffer because Direct3D 8 sets the two together;
    // DrawIndexedPrimitive adds it to the indices.
    void PutIndices(CIndexBuffer* buffer, UINT baseVertex);
    void PutPixelShader(DWORD handle);
    // One pixel shader constant is four floats, so value must point at four of them.
    void PutPixelConstant(DWORD index, const float* value);

private:
    // The three situations TestCooperativeLevel tells apart in Direct3D 8: usable, lost with no
    // way back yet, and ready for a Reset. Clear touches OpenGL only in the first.
    enum ELostState
    {
        kOperational,
        kLost,
        kNotReset
    };
    // One bit for each part of the OpenGL state that can go stale by itself. The enum is unscoped
    // so that the bits combine into m_nDirty with a plain or.
    enum : uint32_t
    {
        kDirtyBlend = 1u << 0,
        kDirtyDepth = 1u << 1,
        kDirtyStencil = 1u << 2,
        kDirtyRaster = 1u << 3,
        kDirtyColorMask = 1u << 4,
        kDirtyProgram = 1u << 5,
        kDirtyViewport = 1u << 6,
        kDirtyInput = 1u << 7,
        // Bits 0 to 7 together give 0xFF. A ninth flag at bit 8 would stay outside this mask until
        // the mask grew to 0x1FF.
        kDirtyAll = 0xFFu
    };

    CDirect3DDevice8(CDirect3D8* direct3d, HWND focusWindow);
    ~CDirect3DDevice8();

    HWND DeviceWindow() const;
    SDL_Window* Window() const;
    HRESULT ApplyPresentParameters(D3DPRESENT_PARAMETERS* parameters);
    void LeaveFullScreen();
    void SetDefaults();
    void UnbindAll();
    void UpdateLostState();
    // A count suits several programs better than a bit: each program can be compared with the
    // number it last saw, whereas a shared bit would be cleared by the first upload and hide the
    // change from the rest.
    void Bump(EUniformGroup group) { ++m_aVersion[group]; }
    void MarkRenderState(DWORD state);
    void MarkStageState(DWORD stage, DWORD type);

    // Draws (device_draw.cpp and device_pipeline.cpp).
    bool PrepareDraw(D3DPRIMITIVETYPE type);
    void BindVertexFormat();
    void ApplyBlend();
    void ApplyDepth();
    void ApplyStencil();
    void ApplyRaster();
    void ApplySampler(UINT stage);
    void BuildProgramKey(CProgramKey* key);
    void UploadUniforms(CProgram& program);
    void UpdateDerivedTransforms();
    const CPixelShaderCode* CurrentPixelShader() const;
    // Binds the stream's buffer with its vertices in [firstVertex, endVertex) up to date; the answer is
    // the stream's first vertex's index in the binding.
    GLint BindStream(uint64_t firstVertex, uint64_t endVertex);
    HRESULT DrawUserPrimitive(D3DPRIMITIVETYPE type, UINT primitiveCount, UINT vertexCount,
                              const void* vertices, UINT stride, const void* indices, D3DFORMAT indexFormat);

    // Starts at 1 because, by COM custom, whoever creates the object already holds a reference.
    ULONG m_nRef = 1;
    CDirect3D8* m_pDirect3D;
    HWND m_hFocus;
    D3DPRESENT_PARAMETERS m_present{};
    // Untyped so that the header needs no SDL type for it.
    void* m_pContext = nullptr;
    HWND m_hFullScreen = nullptr; // the window this device made full screen
    int m_nWindowedWidth = 0;     // and its size before
    int m_nWindowedHeight = 0;
    ELostState m_eLost = kOperational;
    bool m_bInScene = false;
    D3DCAPS8 m_caps{};
    D3DGAMMARAMP m_gamma{};
    // Direct3D 8 wants default-pool resources released before a Reset, so their number has to be
    // known.
    UINT m_nDefaultPoolResources = 0;

    CGlState m_gl;
    CBufferArena m_arena;
    CBackBuffer m_backBuffer;
    std::unique_ptr<CBackBufferSurface> m_pBackBufferSurface;

    CDeviceState m_state;
    // There is room for one block, so recordings cannot nest.
    std::unique_ptr<CStateBlock> m_pRecording;
    CHandleTable<CStateBlock> m_stateBlocks;
    CHandleTable<CPixelShaderCode> m_pixelShaders;
    DWORD m_nNextShaderSerial = 1;

    CProgramCache m_programs;
    CProgram* m_pProgram = nullptr;
    CProgramKey m_key;
    std::vector<DWORD> m_listKeyLights; // the enabled lights in the key's order
    // All bits start set, so the first draw establishes the state in full and does not lean on the
    // defaults of a new context.
    uint32_t m_nDirty = kDirtyAll;
    // One bit for each of the eight texture stages the caps report, all set for the same reason as
    // m_nDirty.
    uint32_t m_nSamplerDirty = 0xFF;
    bool m_bPointDraw = false;
    uint32_t m_nKeyTextureMask = 0; // stages with a texture when the key was built
    uint64_t m_aVersion[kGroupCount] = {};

    CVertexLayout m_layout;
    bool m_bLayoutValid = false;
    // Not a usable vertex format, so the first comparison with a real one finds a difference.
    DWORD m_nBoundFormat = 0xFFFFFFFFu;
    // The version counters begin at 0 and this begins at the largest value, so the derived
    // matrices count as stale until they are first worked out.
    uint64_t m_nDerivedVersion = ~0ull;
    D3DMATRIX m_worldView{};
    D3DMATRIX m_worldViewProjection{};
    // A 3 by 3 matrix: normals turn and scale but are not moved, so the translation part has no
    // place here.
    float m_aNormalMatrix[9] = {};
    GLuint m_nUserVertices = 0; // buffers of the drawing calls with user memory
    GLuint m_nUserIndices = 0;
};
