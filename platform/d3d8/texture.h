#pragma once
// Textures: every level kept in readable memory (top row first) and copied
// into one OpenGL texture when a draw samples it.
#include "platform/d3d8/pixel_format.h"
#include "platform/d3d8/resource.h"

#include <memory>
#include <vector>

class CTexture;

// A level of a texture; its references are the texture's.
class CTextureSurface final : public IDirect3DSurface8
{
public:
    CTextureSurface(CTexture* texture, UINT level) : m_pTexture(texture), m_nLevel(level) {}
    virtual ~CTextureSurface() = default;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice8** device) override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

private:
    CTexture* m_pTexture;
    UINT m_nLevel;
};

class CTexture final : public IDirect3DTexture8, public CResource
{
public:
    CTexture(CDirect3DDevice8* device, UINT width, UINT height, UINT levels, DWORD usage,
             const CPixelFormat& format, D3DPOOL pool);
    ~CTexture() override;

    HRESULT QueryInterface(REFIID riid, void** object) override;
    ULONG AddRef() override { return AddRefResource(); }
    ULONG Release() override { return ReleaseResource(); }
    HRESULT GetDevice(IDirect3DDevice8** device) override { return GetDeviceOf(device); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return static_cast<DWORD>(m_listLevels.size()); }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    // The OpenGL texture with every written level uploaded.
    GLuint Upload();

private:
    struct CLevel
    {
        UINT m_nWidth;
        UINT m_nHeight;
        std::vector<BYTE> m_abTexels;
        bool m_bDirty = true;
        UINT m_nLocks = 0;
        std::unique_ptr<CTextureSurface> m_pSurface;
    };

    const CPixelFormat& m_format;
    DWORD m_nUsage;
    GLuint m_nName = 0;
    bool m_bDirty = true;
    std::vector<CLevel> m_listLevels;
};

// Levels of a full chain down to 1 x 1.
UINT FullMipChain(UINT width, UINT height);
