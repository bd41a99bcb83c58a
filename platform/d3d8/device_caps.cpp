/*
 * Fills in the abilities the layer reports and decides which formats serve as display, back buffer
 * or depth buffer. The structure is zeroed first, so whatever is not set afterwards reads as
 * unsupported. The limits are constants and not questions to the graphics driver, so a change here
 * is a promise the drawing code has to keep.
 */
#include "platform/d3d8/device_caps.h"

#include <cstring>

void FillDeviceCaps(D3DDEVTYPE type, D3DCAPS8* caps)
{
    std::memset(caps, 0, sizeof *caps);
    caps->DeviceType = type;
    caps->AdapterOrdinal = 0;
    caps->PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
    caps->DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_DRAWPRIMTLVERTEX;
    caps->PrimitiveMiscCaps = D3DPMISCCAPS_MASKZ | D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW |
                              D3DPMISCCAPS_CULLCCW | D3DPMISCCAPS_COLORWRITEENABLE | D3DPMISCCAPS_BLENDOP;
    caps->RasterCaps = D3DPRASTERCAPS_ZTEST | D3DPRASTERCAPS_FOGVERTEX | D3DPRASTERCAPS_FOGTABLE |
                       D3DPRASTERCAPS_FOGRANGE | D3DPRASTERCAPS_WFOG | D3DPRASTERCAPS_ZFOG;
    caps->ZCmpCaps = D3DPCMPCAPS_ALL;
    caps->AlphaCmpCaps = D3DPCMPCAPS_ALL;
    caps->SrcBlendCaps = D3DPBLENDCAPS_ALL;
    caps->DestBlendCaps = D3DPBLENDCAPS_ALL;
    caps->ShadeCaps = D3DPSHADECAPS_COLORGOURAUDRGB | D3DPSHADECAPS_SPECULARGOURAUDRGB |
                      D3DPSHADECAPS_ALPHAGOURAUDBLEND | D3DPSHADECAPS_FOGGOURAUD;
    // POW2 and SQUAREONLY would be restrictions; without them callers may use textures of any
    // shape up to the maximum size.
    caps->TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP;
    caps->TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR |
                              D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MIPFPOINT |
                              D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                              D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFANISOTROPIC;
    caps->TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                               D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV |
                               D3DPTADDRESSCAPS_MIRRORONCE;
    caps->MaxTextureWidth = kMaxTextureSize;
    caps->MaxTextureHeight = kMaxTextureSize;
    caps->MaxTextureAspectRatio = kMaxTextureSize;
    caps->MaxAnisotropy = 16;
    caps->StencilCaps = D3DSTENCILCAPS_KEEP | D3DSTENCILCAPS_ZERO | D3DSTENCILCAPS_REPLACE |
                        D3DSTENCILCAPS_INCRSAT | D3DSTENCILCAPS_DECRSAT | D3DSTENCILCAPS_INVERT |
                        D3DSTENCILCAPS_INCR | D3DSTENCILCAPS_DECR;
    // The low 16 bits of this field are a number, not flags: 8 sets of texture coordinates.
    caps->FVFCaps = 8 | D3DFVFCAPS_PSIZE;
    // Operation n has bit n - 1. The 26 low bits run from D3DTOP_DISABLE, 1, to D3DTOP_LERP, 26,
    // and the unsupported ones are cut out: D3DTOP_PREMODULATE is 17 and clears bit 16.
    caps->TextureOpCaps = 0x03FFFFFFu & ~((1u << (D3DTOP_PREMODULATE - 1)) | (1u << (D3DTOP_BUMPENVMAP - 1)) |
                                          (1u << (D3DTOP_BUMPENVMAPLUMINANCE - 1)));
    caps->MaxTextureBlendStages = 8;
    caps->MaxSimultaneousTextures = 8;
    caps->VertexProcessingCaps =
        D3DVTXPCAPS_DIRECTIONALLIGHTS | D3DVTXPCAPS_POSITIONALLIGHTS | D3DVTXPCAPS_LOCALVIEWER;
    caps->MaxActiveLights = 8;
    caps->MaxUserClipPlanes = 0;
    caps->MaxPointSize = kMaxPointSize;
    caps->MaxPrimitiveCount = 0x00FFFFFFu;
    // A value above 0xFFFF is how Direct3D 8 tells callers that 32-bit indices work.
    caps->MaxVertexIndex = 0x00FFFFFFu;
    caps->MaxStreams = 1;
    caps->MaxStreamStride = 255;
    caps->VertexShaderVersion = 0;
    caps->PixelShaderVersion = D3DPS_VERSION(1, 4);
    caps->MaxPixelShaderValue = 8.0f;
}

bool IsBackBufferFormat(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_R5G6B5 ||
           format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
}

// Narrower than IsBackBufferFormat: a display mode has no alpha, so A8R8G8B8 and A1R5G5B5 pass
// there and fail here.
bool IsDisplayFormat(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5;
}

// Of the three, only D24S8 carries stencil bits.
bool IsDepthStencilFormat(D3DFORMAT format)
{
    return format == D3DFMT_D24S8 || format == D3DFMT_D24X8 || format == D3DFMT_D16;
}
