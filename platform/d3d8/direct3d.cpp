/*
 * Answers questions about the one adapter and creates devices on it. Direct3DCreate8 makes the
 * object; an application then normally lists modes and checks formats before it calls
 * CreateDevice, though no order is enforced. The checks separate a malformed question, which gives
 * D3DERR_INVALIDCALL, from a valid one with a negative answer, which gives D3DERR_NOTAVAILABLE.
 */
#include "platform/d3d8/direct3d.h"

#include "platform/d3d8/device.h"
#include "platform/d3d8/device_caps.h"
#include "platform/d3d8/display_modes.h"
#include "platform/d3d8/pixel_format.h"
#include "platform/win32/sdl_video.h"

namespace
{
// HAL and REF are both accepted, but only on adapter 0.
bool ValidDevice(UINT adapter, D3DDEVTYPE type)
{
    return adapter == 0 && (type == D3DDEVTYPE_HAL || type == D3DDEVTYPE_REF);
}
} // namespace

// Returns null on a version mismatch or if SDL video can't start. Otherwise the caller owns the
// single reference that the new object starts with.
IDirect3D8* Direct3DCreate8(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION || !EnsureSdlVideo())
        return nullptr;
    return new CDirect3D8();
}

HRESULT CDirect3D8::QueryInterface(REFIID riid, void** object)
{
    return QueryAs(static_cast<IDirect3D8*>(this), riid, {&IID_IDirect3D8}, object);
}

// Hands the deletion over as a callback, so the object must not be touched after this call.
ULONG CDirect3D8::Release()
{
    return ReleaseReference(m_nRef, [this] { delete this; });
}

// Gives 0 for an adapter other than 0, since there is no error code to return.
UINT CDirect3D8::GetAdapterModeCount(UINT adapter)
{
    return adapter == 0 ? static_cast<UINT>(AdapterDisplayModes().size()) : 0;
}

HRESULT CDirect3D8::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode)
{
    if (adapter != 0 || displayMode == nullptr)
        return D3DERR_INVALIDCALL;
    // The list is built anew on each call, so an index stays meaningful only while the display's
    // modes don't change.
    const std::vector<D3DDISPLAYMODE> list = AdapterDisplayModes();
    if (mode >= list.size())
        return D3DERR_INVALIDCALL;
    *displayMode = list[mode];
    return D3D_OK;
}

HRESULT CDirect3D8::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode)
{
    if (adapter != 0 || displayMode == nullptr)
        return D3DERR_INVALIDCALL;
    *displayMode = DesktopDisplayMode();
    return D3D_OK;
}

// The windowed flag has no influence: the same format pairs are accepted in both cases.
HRESULT CDirect3D8::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                                    D3DFORMAT backBufferFormat, BOOL /*windowed*/)
{
    if (!ValidDevice(adapter, type))
        return D3DERR_INVALIDCALL;
    return IsDisplayFormat(displayFormat) && IsBackBufferFormat(backBufferFormat) ? D3D_OK
                                                                                  : D3DERR_NOTAVAILABLE;
}

// Depth usage is tested before render target usage, so a request with both flags is judged as a
// depth format alone. Without either flag, a texture or surface needs only an entry in the pixel
// format table.
HRESULT CDirect3D8::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                      D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat)
{
    if (!ValidDevice(adapter, type) || !IsDisplayFormat(adapterFormat))
        return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_DEPTHSTENCIL) != 0)
        return resourceType == D3DRTYPE_SURFACE && IsDepthStencilFormat(checkFormat) ? D3D_OK
                                                                                     : D3DERR_NOTAVAILABLE;
    if ((usage & D3DUSAGE_RENDERTARGET) != 0)
        return resourceType == D3DRTYPE_SURFACE && IsBackBufferFormat(checkFormat) ? D3D_OK
                                                                                   : D3DERR_NOTAVAILABLE;
    if (resourceType != D3DRTYPE_TEXTURE && resourceType != D3DRTYPE_SURFACE)
        return D3DERR_NOTAVAILABLE;
    return FindPixelFormat(checkFormat) != nullptr ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT CDirect3D8::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps)
{
    if (!ValidDevice(adapter, type) || caps == nullptr)
        return D3DERR_INVALIDCALL;
    FillDeviceCaps(type, caps);
    return D3D_OK;
}

// Checks the request and leaves the actual work to CDirect3DDevice8::Create.
HRESULT CDirect3D8::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                                 D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device)
{
    // Cleared before any check, so a refused call leaves null and not a stale pointer.
    if (device != nullptr)
        *device = nullptr;
    const DWORD processing =
        behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                         D3DCREATE_MIXED_VERTEXPROCESSING);
    // Exactly one of the three processing flags must be set. None, or software and hardware
    // together, matches no comparison and is refused; other behaviour flags are masked out first
    // and don't matter.
    const bool oneProcessing = processing == D3DCREATE_SOFTWARE_VERTEXPROCESSING ||
                               processing == D3DCREATE_HARDWARE_VERTEXPROCESSING ||
                               processing == D3DCREATE_MIXED_VERTEXPROCESSING;
    if (!ValidDevice(adapter, type) || parameters == nullptr || device == nullptr || !oneProcessing)
        return D3DERR_INVALIDCALL;
    return CDirect3DDevice8::Create(this, focusWindow, parameters, device);
}
