/*
 * Holds the state common to textures: size, depth, name and a use count, with device operations
 * left as empty or failing defaults. Release and IsCreated work together through size and depth,
 * whose zeros mean that no texture exists.
 */
#include "engine3d/texture.h"

#include "engine3d/resource_name.h"

C3DTexture::C3DTexture(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_nFlags(0), m_nFormat(0), m_nBitsPerPixel(0), m_nWidth(0), m_nHeight(0),
      m_szName(nullptr), m_nRefCount(0)
{
}

C3DTexture::~C3DTexture()
{
    delete[] m_szName;
}

ResultCode C3DTexture::Load()
{
    return RESULT_OK;
}

ResultCode C3DTexture::Release()
{
    // Flags, format, name and use count survive, so the texture can still be identified after its
    // release.
    m_nBitsPerPixel = 0;
    m_nWidth = 0;
    m_nHeight = 0;
    return RESULT_OK;
}

void C3DTexture::Reserved3() {}

void C3DTexture::ApplyStageStates(uint32_t, uint32_t) {}

void C3DTexture::Bind(uint32_t) {}

ResultCode C3DTexture::CopyFromRenderTarget(uint8_t, uint8_t, uint8_t, uint32_t)
{
    return RESULT_FAIL;
}

void C3DTexture::Reserved7(uint32_t, uint32_t, uint32_t) {}

uint32_t C3DTexture::GetPixel(float, float)
{
    return 0;
}

ResultCode C3DTexture::CreateFromPixels(uint32_t, uint32_t, uint32_t, const uint8_t*, const WCHAR* name)
{
    // Only the name is handled here; the size and depth arguments are not stored.
    if (name != nullptr)
        ReplaceName(&m_szName, ResourceRelativeName(m_pPrivate, name));
    return RESULT_OK;
}

ResultCode C3DTexture::Reserved13(uint32_t)
{
    return RESULT_FAIL;
}

bool C3DTexture::IsCreated()
{
    // One nonzero value is enough.
    return m_nBitsPerPixel != 0 || m_nWidth != 0 || m_nHeight != 0;
}

int32_t C3DTexture::AddRef()
{
    return ++m_nRefCount;
}

int32_t C3DTexture::ReleaseRef()
{
    // Reaching 0 deletes nothing; the caller gets the new count and decides.
    return --m_nRefCount;
}

int32_t C3DTexture::GetRefCount()
{
    return m_nRefCount;
}

void C3DTexture::Reserved17() {}

void C3DTexture::Reserved18() {}
