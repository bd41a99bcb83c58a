/*
 * Copies pixels between surfaces by way of float RGBA, so any two formats in the pixel-format
 * table can be combined. The source rectangle is decoded whole and unlocked before the destination
 * is locked, so one surface can serve as both. Filtering is separable: Taps gives the weighted
 * source texels for each column and each row, and a destination texel sums their products.
 */
#include "platform/d3d8/d3dx8.h"
#include "platform/d3d8/pixel_format.h"

#include <algorithm>
#include <vector>

namespace
{
// Indices count from the edge of the source rectangle, not of the surface. The weights of one
// destination texel add up to 1 along an axis.
struct CTap
{
    UINT m_nIndex;
    float m_fWeight;
};

// The source texels (with weights) that make destination texel d of an
// axis of `from` source and `to` destination texels.
std::vector<CTap> Taps(DWORD filter, UINT d, UINT from, UINT to)
{
    const float scale = static_cast<float>(from) / static_cast<float>(to);
    std::vector<CTap> taps;
    if (filter == D3DX_FILTER_NONE || filter == D3DX_FILTER_POINT)
    {
        // Takes the source texel under the destination texel's centre: from 4 to 2 texels, d = 0
        // gives 0.5 * 2 = 1 and d = 1 gives 3. The limit catches rounding past the end.
        const UINT s = std::min(static_cast<UINT>((static_cast<float>(d) + 0.5f) * scale), from - 1);
        taps.push_back(CTap{s, 1.0f});
    }
    else if (filter == D3DX_FILTER_LINEAR)
    {
        // Texel centres lie at half positions, hence the shift by 0.5. From 2 to 4 texels, d = 1
        // gives 0.25: texel 0 weighs 0.75 and texel 1 weighs 0.25. Positions before the first
        // centre are held at 0.
        const float centre = std::max((static_cast<float>(d) + 0.5f) * scale - 0.5f, 0.0f);
        const UINT s0 = std::min(static_cast<UINT>(centre), from - 1);
        const UINT s1 = std::min(s0 + 1, from - 1);
        const float f = centre - static_cast<float>(s0);
        taps.push_back(CTap{s0, 1.0f - f});
        // At the last texel there is no neighbour, so it takes the full weight; leaving it at 1 -
        // f would darken the edge.
        if (s1 != s0)
            taps.push_back(CTap{s1, f});
        else
            taps[0].m_fWeight = 1.0f;
    }
    else
    {
        // The source area under the destination texel.
        const float begin = static_cast<float>(d) * scale, end = static_cast<float>(d + 1) * scale;
        // From 3 to 2 texels, d = 0 covers 0 to 1.5: texel 0 by 1 and texel 1 by 0.5. Divided by
        // the total of 1.5, the weights are 2/3 and 1/3.
        float total = 0.0f;
        for (UINT s = static_cast<UINT>(begin); s < from && static_cast<float>(s) < end; ++s)
        {
            const float cover =
                std::min(end, static_cast<float>(s + 1)) - std::max(begin, static_cast<float>(s));
            if (cover <= 0.0f)
                continue;
            taps.push_back(CTap{s, cover});
            total += cover;
        }
        for (CTap& tap : taps)
            tap.m_fWeight /= total;
    }
    return taps;
}

// A given rectangle must be non-empty and lie inside the surface; it is refused, not clipped. The
// signed checks come first, so the casts to unsigned see no negative value.
bool RectOf(const RECT* given, const D3DSURFACE_DESC& desc, RECT* out)
{
    if (given == nullptr)
    {
        *out = RECT{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
        return true;
    }
    *out = *given;
    return out->left >= 0 && out->top >= 0 && out->left < out->right && out->top < out->bottom &&
           static_cast<UINT>(out->right) <= desc.Width && static_cast<UINT>(out->bottom) <= desc.Height;
}

// Packs alpha first, then red, green and blue, each clamped and rounded to 8 bits: {0.5, 0, 0, 1}
// becomes 0xFF800000.
DWORD QuantizedArgb(const float* rgba)
{
    DWORD value = 0;
    for (int i : {3, 0, 1, 2})
        value = (value << 8) | static_cast<DWORD>(std::min(std::max(rgba[i], 0.0f), 1.0f) * 255.0f + 0.5f);
    return value;
}
} // namespace

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface8* destSurface, const PALETTEENTRY* /*destPalette*/,
                                   const RECT* destRect, IDirect3DSurface8* srcSurface,
                                   const PALETTEENTRY* /*srcPalette*/, const RECT* srcRect, DWORD filter,
                                   D3DCOLOR colorKey)
{
    if (destSurface == nullptr || srcSurface == nullptr)
        return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC sourceDesc, destDesc;
    if (FAILED(srcSurface->GetDesc(&sourceDesc)) || FAILED(destSurface->GetDesc(&destDesc)))
        return D3DERR_INVALIDCALL;
    const CPixelFormat* sourceFormat = FindPixelFormat(sourceDesc.Format);
    const CPixelFormat* destFormat = FindPixelFormat(destDesc.Format);
    RECT from, to;
    if (sourceFormat == nullptr || destFormat == nullptr || !RectOf(srcRect, sourceDesc, &from) ||
        !RectOf(destRect, destDesc, &to))
        return D3DERR_INVALIDCALL;
    // The default is tested before masking, because its low 16 bits are not a valid kind. The mask
    // drops the mirror and dither flags, which have no effect here.
    DWORD kind = filter == D3DX_DEFAULT ? D3DX_FILTER_TRIANGLE : (filter & 0xFFFF);
    if (kind < D3DX_FILTER_NONE || kind > D3DX_FILTER_BOX)
        return D3DERR_INVALIDCALL;

    const UINT sw = static_cast<UINT>(from.right - from.left), sh = static_cast<UINT>(from.bottom - from.top);
    const UINT dw = static_cast<UINT>(to.right - to.left), dh = static_cast<UINT>(to.bottom - to.top);
    if (kind == D3DX_FILTER_NONE && (sw != dw || sh != dh))
        kind = D3DX_FILTER_POINT;

    std::vector<float> source(static_cast<size_t>(sw) * sh * 4);
    D3DLOCKED_RECT locked;
    if (FAILED(srcSurface->LockRect(&locked, &from, D3DLOCK_READONLY)))
        return D3DERR_INVALIDCALL;
    for (UINT y = 0; y < sh; ++y)
        DecodeTexels(sourceDesc.Format,
                     static_cast<const BYTE*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch, sw,
                     source.data() + static_cast<size_t>(y) * sw * 4);
    srcSurface->UnlockRect();
    // The key is compared, alpha included, before filtering. Keyed texels then add nothing to
    // their neighbours' sums, so the key colour does not bleed into the edges.
    if (colorKey != 0)
        for (size_t i = 0; i < source.size(); i += 4)
            if (QuantizedArgb(&source[i]) == colorKey)
                source[i] = source[i + 1] = source[i + 2] = source[i + 3] = 0.0f;

    // The weights depend on the column or the row alone, so they are worked out once here and not
    // for every texel.
    std::vector<std::vector<CTap>> columns(dw), rows(dh);
    for (UINT x = 0; x < dw; ++x)
        columns[x] = Taps(kind, x, sw, dw);
    for (UINT y = 0; y < dh; ++y)
        rows[y] = Taps(kind, y, sh, dh);
    std::vector<float> row(static_cast<size_t>(dw) * 4);
    if (FAILED(destSurface->LockRect(&locked, &to, 0)))
        return D3DERR_INVALIDCALL;
    for (UINT y = 0; y < dh; ++y)
    {
        for (UINT x = 0; x < dw; ++x)
        {
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            for (const CTap& ty : rows[y])
                for (const CTap& tx : columns[x])
                {
                    const float* texel = &source[(static_cast<size_t>(ty.m_nIndex) * sw + tx.m_nIndex) * 4];
                    const float w = ty.m_fWeight * tx.m_fWeight;
                    for (int c = 0; c < 4; ++c)
                        sum[c] += texel[c] * w;
                }
            std::copy(sum, sum + 4, &row[static_cast<size_t>(x) * 4]);
        }
        EncodeTexels(destDesc.Format, row.data(), dw,
                     static_cast<BYTE*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch);
    }
    destSurface->UnlockRect();
    return D3D_OK;
}
