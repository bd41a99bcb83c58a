/*
 * Keeps each mip level in system memory and mirrors it into an OpenGL texture. Locks hand out
 * pointers into the memory copy and mark levels dirty; Upload later sends the dirty ones and
 * returns the texture name. Level surfaces hold no data of their own and forward to the texture
 * that owns them. Sharing its reference count, a surface in a caller's hands keeps the whole
 * texture alive.
 */
#include "platform/d3d8/texture.h"

#include "platform/d3d8/device.h"

#include <algorithm>

// Halves the larger side until it reaches 1, rounding down: 5 x 3 goes 5, 2, 1 and gives 3 levels.
UINT FullMipChain(UINT width, UINT height)
{
    UINT levels = 1;
    for (UINT size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

HRESULT CTextureSurface::QueryInterface(REFIID riid, void** object)
{
    return QueryAs(static_cast<IDirect3DSurface8*>(this), riid, {&IID_IDirect3DSurface8}, object);
}

ULONG CTextureSurface::AddRef()
{
    return m_pTexture->AddRef();
}

ULONG CTextureSurface::Release()
{
    return m_pTexture->Release();
}

HRESULT CTextureSurface::GetDevice(IDirect3DDevice8** device)
{
    return m_pTexture->GetDevice(device);
}

HRESULT CTextureSurface::GetDesc(D3DSURFACE_DESC* desc)
{
    const HRESULT result = m_pTexture->GetLevelDesc(m_nLevel, desc);
    // The texture describes its levels as textures, so the type is replaced here; on failure desc
    // may be null and is left alone.
    if (SUCCEEDED(result))
        desc->Type = D3DRTYPE_SURFACE;
    return result;
}

HRESULT CTextureSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    return m_pTexture->LockRect(m_nLevel, locked, rect, flags);
}

HRESULT CTextureSurface::UnlockRect()
{
    return m_pTexture->UnlockRect(m_nLevel);
}

// Needs at least one level, as the last level's index is levels - 1. The format is kept by
// reference and must outlive the texture.
CTexture::CTexture(CDirect3DDevice8* device, UINT width, UINT height, UINT levels, DWORD usage,
                   const CPixelFormat& format, D3DPOOL pool)
    : CResource(device, pool), m_format(format), m_nUsage(usage)
{
    m_listLevels.resize(levels);
    for (UINT i = 0; i < levels; ++i)
    {
        CLevel& level = m_listLevels[i];
        // The shorter side reaches zero first and is held at 1: level 2 of 8 x 2 is 2 x 1.
        level.m_nWidth = std::max(width >> i, 1u);
        level.m_nHeight = std::max(height >> i, 1u);
        level.m_abTexels.assign(static_cast<size_t>(level.m_nWidth) * level.m_nHeight * format.m_nBytes, 0);
        // The surface stores a plain pointer back to this texture, which is valid because the
        // level owns the surface.
        level.m_pSurface = std::make_unique<CTextureSurface>(this, i);
    }
    glCreateTextures(GL_TEXTURE_2D, 1, &m_nName);
    // This storage is immutable: size, format and level count are fixed here, and Upload replaces
    // only the contents.
    glTextureStorage2D(m_nName, static_cast<GLsizei>(levels), format.m_eInternal, static_cast<GLsizei>(width),
                       static_cast<GLsizei>(height));
    glTextureParameteriv(m_nName, GL_TEXTURE_SWIZZLE_RGBA, format.m_aSwizzle);
    glTextureParameteri(m_nName, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
}

CTexture::~CTexture()
{
    // Must come before the deletion, since OpenGL may give a freed name to a later texture and a
    // remembered one would then be mistaken for it.
    Device()->ForgetGlTexture(m_nName);
    glDeleteTextures(1, &m_nName);
}

HRESULT CTexture::QueryInterface(REFIID riid, void** object)
{
    // The cast picks the interface base; the class also derives from CResource, and a caller needs
    // the interface's own address.
    return QueryAs(static_cast<IDirect3DTexture8*>(this), riid,
                   {&IID_IDirect3DTexture8, &IID_IDirect3DBaseTexture8, &IID_IDirect3DResource8}, object);
}

HRESULT CTexture::GetLevelDesc(UINT index, D3DSURFACE_DESC* desc)
{
    if (desc == nullptr || index >= m_listLevels.size())
        return D3DERR_INVALIDCALL;
    const CLevel& level = m_listLevels[index];
    *desc = D3DSURFACE_DESC{m_format.m_eFormat,
                            D3DRTYPE_TEXTURE,
                            m_nUsage,
                            Pool(),
                            static_cast<UINT>(level.m_abTexels.size()),
                            D3DMULTISAMPLE_NONE,
                            level.m_nWidth,
                            level.m_nHeight};
    return D3D_OK;
}

HRESULT CTexture::GetSurfaceLevel(UINT index, IDirect3DSurface8** surface)
{
    if (surface == nullptr || index >= m_listLevels.size())
        return D3DERR_INVALIDCALL;
    // The reference is taken on the texture because the surface's Release gives it back there.
    AddRef();
    *surface = m_listLevels[index].m_pSurface.get();
    return D3D_OK;
}

HRESULT CTexture::LockRect(UINT index, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (locked == nullptr || index >= m_listLevels.size())
        return D3DERR_INVALIDCALL;
    CLevel& level = m_listLevels[index];
    // The pitch covers a full row of the level even when only a rectangle is locked.
    const UINT pitch = level.m_nWidth * m_format.m_nBytes;
    size_t offset = 0;
    if (rect != nullptr)
    {
        // Right and bottom are exclusive. The signed tests come first, so the casts to unsigned
        // never see a negative number.
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
            static_cast<UINT>(rect->right) > level.m_nWidth ||
            static_cast<UINT>(rect->bottom) > level.m_nHeight)
            return D3DERR_INVALIDCALL;
        // With 64 texels of 4 bytes a row, left 2 and top 3 give 3 * 256 + 2 * 4 = 776.
        offset = static_cast<size_t>(rect->top) * pitch + static_cast<size_t>(rect->left) * m_format.m_nBytes;
    }
    if ((flags & D3DLOCK_READONLY) == 0)
    {
        // Any lock not flagged read-only counts as a write. Both flags are needed: Upload looks at
        // the texture's first and skips the levels if it is clear.
        level.m_bDirty = true;
        m_bDirty = true;
    }
    ++level.m_nLocks;
    locked->Pitch = static_cast<INT>(pitch);
    locked->pBits = level.m_abTexels.data() + offset;
    return D3D_OK;
}

HRESULT CTexture::UnlockRect(UINT index)
{
    // Locks are counted per level, so an unlock without a matching lock fails instead of wrapping
    // the count.
    if (index >= m_listLevels.size() || m_listLevels[index].m_nLocks == 0)
        return D3DERR_INVALIDCALL;
    --m_listLevels[index].m_nLocks;
    return D3D_OK;
}

// Levels start dirty, so the first call sends the whole chain. Later calls resend a changed level
// in full, whatever rectangle was locked.
GLuint CTexture::Upload()
{
    if (!m_bDirty)
        return m_nName;
    for (size_t i = 0; i < m_listLevels.size(); ++i)
    {
        CLevel& level = m_listLevels[i];
        if (!level.m_bDirty)
            continue;
        glTextureSubImage2D(m_nName, static_cast<GLint>(i), 0, 0, static_cast<GLsizei>(level.m_nWidth),
                            static_cast<GLsizei>(level.m_nHeight), m_format.m_eFormatGl, m_format.m_eType,
                            level.m_abTexels.data());
        level.m_bDirty = false;
    }
    m_bDirty = false;
    return m_nName;
}
