/*
 * Keeps one Direct3D 8 texture for an engine texture: an upload converts the engine's image into
 * the device layout, the stage methods put it in place for drawing, and the remaining methods read
 * or overwrite its single level. m_pTexture is the shared state; it is null until an upload
 * creates it and null again after a release. A stored texel takes 2 bytes for images up to 16 bits
 * per pixel and 4 bytes above that, and the format choice, the upload and GetPixel must agree on
 * this. The device is looked up in the world block at each use, and a null device makes the call
 * fail or do nothing.
 */
#include "render_d3d8/texture_dx81.h"

#include "core/world_private.h"
#include "engine3d/object.h"
#include "platform/d3d8/d3dx8.h"
#include "render_d3d8/engine_dx81_data.h"

namespace
{
// One image texel in its stored form; bytes per stored texel are 2 or 4.
void ConvertTexel(const uint8_t* in, uint8_t* out, uint32_t bitsPerPixel, bool alphaOnly)
{
    switch (bitsPerPixel)
    {
    // A8L8 holds luminance in byte 0 and alpha in byte 1, so the value 0x40 becomes the bytes 40
    // FF as grey, or FF 40 as coverage.
    case 8:
        // An alpha-only image keeps its coverage as alpha over white.
        out[0] = alphaOnly ? 255 : in[0];
        out[1] = alphaOnly ? in[0] : 255;
        break;
    case 16:
        out[0] = in[0];
        out[1] = in[1];
        break;
    // The device texel lies in memory as blue, green, red, alpha, so the first and third bytes
    // change places: 10 20 30 is stored as 30 20 10 FF.
    case 24:
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = 255;
        break;
    default:
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = in[3];
        break;
    }
}

// Chooses the format whose texel size matches what ConvertTexel writes. Any other depth returns
// false and leaves *format unset, so the result must be tested before the format is read.
// ConvertTexel treats each unknown depth as 32 bits, which is why this check has to come before
// it.
bool DeviceFormat(uint32_t bitsPerPixel, D3DFORMAT* format)
{
    switch (bitsPerPixel)
    {
    case 8:
    case 16:
        *format = D3DFMT_A8L8;
        return true;
    case 24:
        *format = D3DFMT_X8R8G8B8;
        return true;
    case 32:
        *format = D3DFMT_A8R8G8B8;
        return true;
    default:
        return false;
    }
}
} // namespace

C3DTextureDX81::C3DTextureDX81(CWorldPrivate* privateBlock) : C3DTexture(privateBlock), m_pTexture(nullptr) {}

C3DTextureDX81::~C3DTextureDX81()
{
    ReleaseDeviceTexture();
}

// Nulling the pointer makes a second call do nothing, as when the destructor runs after Release.
void C3DTextureDX81::ReleaseDeviceTexture()
{
    if (m_pTexture != nullptr)
        m_pTexture->Release();
    m_pTexture = nullptr;
}

ResultCode C3DTextureDX81::Release()
{
    // When the base class fails, the device texture is kept; a later call or the destructor still
    // releases it.
    if (Failed(C3DTexture::Release()))
        return RESULT_FAIL;
    ReleaseDeviceTexture();
    return RESULT_OK;
}

ResultCode C3DTextureDX81::CreateFromPixels(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                            const uint8_t* pixels, const WCHAR* name)
{
    m_nBitsPerPixel = static_cast<uint8_t>(bitsPerPixel);
    m_nWidth = static_cast<uint16_t>(width);
    m_nHeight = static_cast<uint16_t>(height);
    // The old texture goes before the arguments are checked, so a call refused below leaves none
    // behind and GetPixel then returns 0.
    ReleaseDeviceTexture();
    D3DFORMAT format;
    IDirect3DDevice8* device = DX81Device(m_pPrivate);
    if (!DeviceFormat(bitsPerPixel, &format) || pixels == nullptr || device == nullptr || width == 0 ||
        height == 0)
        return RESULT_FAIL;
    if (FAILED(D3DXCreateTexture(device, width, height, 1, 0, format, D3DPOOL_MANAGED, &m_pTexture)))
    {
        m_pTexture = nullptr;
        return RESULT_FAIL;
    }
    // The layer may make a smaller level (above the device's size limit) or another format: the image
    // would not fit it.
    D3DSURFACE_DESC level;
    // A larger level passes, for example when the size was rounded up to a power of two: the loops
    // below write only width by height texels of it.
    if (FAILED(m_pTexture->GetLevelDesc(0, &level)) || level.Width < width || level.Height < height ||
        level.Format != format)
    {
        ReleaseDeviceTexture();
        return RESULT_FAIL;
    }
    D3DLOCKED_RECT locked;
    if (FAILED(m_pTexture->LockRect(0, &locked, nullptr, 0)))
        return RESULT_FAIL;
    const uint32_t inBytes = bitsPerPixel / 8;
    const uint32_t outBytes = bitsPerPixel <= 16 ? 2 : 4;
    // m_nFormat is read from the object, so it must already be set when the pixels arrive. Only
    // 8-bit images make use of the result.
    const bool alphaOnly = (m_nFormat & TEXTURE_FORMAT_ALPHA) != 0;
    for (uint32_t row = 0; row < height; ++row)
    {
        // Images are stored bottom row first.
        const uint8_t* in = pixels + static_cast<size_t>(height - 1 - row) * width * inBytes;
        // Source rows are tightly packed, but the level's pitch may be wider than width *
        // outBytes, so each output row starts from the pitch. In an image of 4 rows, texture row 0
        // reads source row 3.
        uint8_t* out = static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(row) * locked.Pitch;
        for (uint32_t x = 0; x < width; ++x)
            ConvertTexel(in + static_cast<size_t>(x) * inBytes, out + static_cast<size_t>(x) * outBytes,
                         bitsPerPixel, alphaOnly);
    }
    if (FAILED(m_pTexture->UnlockRect(0)))
        return RESULT_FAIL;
    // The base class is handed the image last, so it sees only pixels that have reached the device
    // texture.
    C3DTexture::CreateFromPixels(width, height, bitsPerPixel, pixels, name);
    return RESULT_OK;
}

// Sets the blending switches, one of three colour and alpha combinations, the blend factors, the
// addressing and filters, and then the texture. The device keeps states between draws, so each
// path has to write what it relies on. The blending states belong to the whole device, not to a
// stage: with several stages, the last call decides them.
void C3DTextureDX81::ApplyStageStates(uint32_t renderFlags, uint32_t stage)
{
    IDirect3DDevice8* device = DX81Device(m_pPrivate);
    if (device == nullptr)
        return;
    const uint32_t format = m_nFormat;
    // Blending needs the draw's flag, a texture with alpha and the world's current switch
    // together. The alpha test follows the same condition.
    const BOOL alpha = (renderFlags & RENDER_ALPHA_BLEND) != 0 && (format & TEXTURE_FORMAT_ALPHA) != 0 &&
                       m_pPrivate->m_AlphaBlending.m_bCurrent != 0;
    device->SetRenderState(D3DRS_ALPHATESTENABLE, alpha);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, alpha);

    auto stageState = [&](D3DTEXTURESTAGESTATETYPE type, DWORD value)
    { device->SetTextureStageState(stage, type, value); };
    const bool objectColour = (renderFlags & RENDER_OBJECT_COLOR) != 0;
    // The object's colour comes in as the texture factor and takes precedence over the combine
    // format. The factor itself is not set here, so the device's present value applies.
    if (objectColour)
    {
        stageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        stageState(D3DTSS_ALPHAARG0, D3DTA_CURRENT);
        stageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        stageState(D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
        stageState(D3DTSS_COLOROP, D3DTOP_MODULATE);
        stageState(D3DTSS_COLORARG0, D3DTA_CURRENT);
        stageState(D3DTSS_COLORARG1, D3DTA_TEXTURE);
        stageState(D3DTSS_COLORARG2, D3DTA_TFACTOR);
    }
    else if ((format & TEXTURE_FORMAT_COMBINE) != 0 && (format & TEXTURE_FORMAT_REPLACE) == 0)
    {
        // MULTIPLYADD gives ARG0 + ARG1 * ARG2, here current + texture * (1 - diffuse). With 0.2,
        // 0.5 and 0.4 that is 0.2 + 0.5 * 0.6 = 0.5.
        stageState(D3DTSS_COLOROP, D3DTOP_MULTIPLYADD);
        stageState(D3DTSS_COLORARG0, D3DTA_CURRENT);
        stageState(D3DTSS_COLORARG1, D3DTA_TEXTURE);
        stageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE | D3DTA_COMPLEMENT);
        stageState(D3DTSS_ALPHAOP, D3DTOP_DISABLE);
        stageState(D3DTSS_ALPHAARG0, D3DTA_CURRENT);
        stageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        stageState(D3DTSS_ALPHAARG2, D3DTA_CURRENT);
    }
    else
    {
        stageState(D3DTSS_COLOROP, D3DTOP_MODULATE);
        stageState(D3DTSS_COLORARG0, D3DTA_CURRENT);
        stageState(D3DTSS_COLORARG1, D3DTA_TEXTURE);
        stageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        stageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        stageState(D3DTSS_ALPHAARG0, D3DTA_CURRENT);
        stageState(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        stageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    }

    if ((format & TEXTURE_FORMAT_ADDITIVE) != 0)
    {
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        if (objectColour)
        {
            // The source is now weighted by its alpha, and that alpha is doubled: texture 0.5
            // times factor 0.6 gives 0.6 instead of 0.3. This must stay after the object colour
            // block, whose ALPHAOP it replaces.
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            stageState(D3DTSS_ALPHAOP, D3DTOP_MODULATE2X);
            stageState(D3DTSS_COLOROP, D3DTOP_MODULATE);
        }
    }
    else
    {
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }

    stageState(D3DTSS_ADDRESSU, (m_nFlags & TEXTURE_REPEAT_U) != 0 ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
    stageState(D3DTSS_ADDRESSV, (m_nFlags & TEXTURE_REPEAT_V) != 0 ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);

    stageState(D3DTSS_MINFILTER, (format & TEXTURE_FORMAT_MIN_NEAREST) != 0 ? D3DTEXF_POINT : D3DTEXF_LINEAR);
    // The nearest flag wins over the others. Anisotropic applies only when neither the linear nor
    // the plain flag is set, and without any of these flags the filter is linear.
    DWORD magnification = D3DTEXF_LINEAR;
    if ((format & TEXTURE_FORMAT_MAG_NEAREST) != 0)
        magnification = D3DTEXF_POINT;
    else if ((format & TEXTURE_FORMAT_MAG_LINEAR) == 0 && (format & TEXTURE_FORMAT_ANISOTROPIC) != 0 &&
             (format & TEXTURE_FORMAT_PLAIN) == 0)
        magnification = D3DTEXF_ANISOTROPIC;
    stageState(D3DTSS_MAGFILTER, magnification);
    stageState(D3DTSS_MIPFILTER, magnification);

    // A null texture empties the stage, so the texture of an earlier draw does not stay on it.
    device->SetTexture(stage, m_pTexture);
}

void C3DTextureDX81::Bind(uint32_t stage)
{
    if (IDirect3DDevice8* device = DX81Device(m_pPrivate))
        device->SetTexture(stage, m_pTexture);
}

// The four arguments have no effect here. An upload must have created the texture first, and its
// size decides the scaling. Both surface getters add a reference, so each exit has to release the
// surfaces obtained so far.
ResultCode C3DTextureDX81::CopyFromRenderTarget(uint8_t, uint8_t, uint8_t, uint32_t)
{
    IDirect3DDevice8* device = DX81Device(m_pPrivate);
    if (device == nullptr || m_pTexture == nullptr)
        return RESULT_FAIL;
    IDirect3DSurface8* target = nullptr;
    if (FAILED(device->GetRenderTarget(&target)))
        return RESULT_FAIL;
    IDirect3DSurface8* level = nullptr;
    if (FAILED(m_pTexture->GetSurfaceLevel(0, &level)))
    {
        target->Release();
        return RESULT_FAIL;
    }
    const HRESULT copied = D3DXLoadSurfaceFromSurface(level, nullptr, nullptr, target, nullptr, nullptr,
                                                      D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER, 0);
    level->Release();
    target->Release();
    return FAILED(copied) ? RESULT_FAIL : RESULT_OK;
}

uint32_t C3DTextureDX81::GetPixel(float u, float v)
{
    if (m_pTexture == nullptr)
        return 0;
    D3DLOCKED_RECT locked;
    if (FAILED(m_pTexture->LockRect(0, &locked, nullptr, 0)))
        return 0;
    // Coordinates do not wrap: on a width of 64, u = 0.5 reads column 32, while u = 1 gives 64,
    // which is out of range and returns 0. The cast truncates towards zero, so u = -0.01 still
    // reads column 0.
    const int x = static_cast<int>(m_nWidth * u);
    const int y = static_cast<int>(m_nHeight * v);
    uint32_t colour = 0;
    if (x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight)
    {
        const uint8_t* row =
            static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch;
        if (m_nBitsPerPixel <= 16)
        {
            const uint8_t* texel = row + x * 2;
            // The multiplication copies the luminance into red, green and blue: luminance 0x40
            // with alpha 0x80 gives 0x80404040.
            colour = (uint32_t{texel[1]} << 24) | (uint32_t{texel[0]} * 0x010101u);
        }
        else
        {
            const uint8_t* texel = row + x * 4;
            // The fourth byte of X8R8G8B8 carries no alpha, so a 24-bit texel is reported as
            // opaque.
            const uint32_t alpha = m_nBitsPerPixel == 24 ? 255u : texel[3];
            colour = (alpha << 24) | (uint32_t{texel[2]} << 16) | (uint32_t{texel[1]} << 8) | texel[0];
        }
    }
    if (FAILED(m_pTexture->UnlockRect(0)))
        return 0;
    return colour;
}
