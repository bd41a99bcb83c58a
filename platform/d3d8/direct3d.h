/*
 * Declares the reference-counted object that applications get from Direct3DCreate8 and use to
 * query the display and create devices. Its only state is the count, so the answers are worked out
 * on each call.
 */
#pragma once
// The Direct3D object: the primary display as the one adapter.
#include "platform/d3d8/d3d8.h"

class CDirect3D8 final : public IDirect3D8
{
public:
    CDirect3D8() = default;
    virtual ~CDirect3D8() = default;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    // A plain increment, not an atomic one, so calls from several threads need outside locking.
    ULONG AddRef() override { return ++m_nRef; }
    ULONG Release() override;

    UINT GetAdapterCount() override { return 1; }
    UINT GetAdapterModeCount(UINT adapter) override;
    HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* displayMode) override;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) override;
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat,
                            D3DFORMAT backBufferFormat, BOOL windowed) override;
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice8** device) override;

private:
    // Starts at 1 for the creator, who must balance it with one Release and needs no AddRef.
    ULONG m_nRef = 1;
};
