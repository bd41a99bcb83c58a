/*
 * Converts texels between packed Direct3D bytes and floating-point RGBA, and looks up how OpenGL
 * stores each format. Decoding and encoding switch over the same formats as the table, so a new
 * format needs an entry there and a case in both. They share the helpers for scaling and byte
 * order, which lets a decoded texel encode back to the same value. Nothing here keeps state
 * between calls.
 */
#include "platform/d3d8/pixel_format.h"

#include <algorithm>

namespace
{
// The 16-bit entries pair GL_BGRA with a _REV type because the word keeps alpha in its top bits
// and blue in its lowest. The last column is a swizzle for red, green, blue and alpha: GL_ONE
// hides the stored bits of an X channel, and repeated GL_RED spreads luminance over the colour.
const CPixelFormat kFormats[] = {
    {D3DFMT_A8R8G8B8, 4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_X8R8G8B8, 4, GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {D3DFMT_R5G6B5, 2, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {D3DFMT_X1R5G5B5,
     2,
     GL_RGB5_A1,
     GL_BGRA,
     GL_UNSIGNED_SHORT_1_5_5_5_REV,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {D3DFMT_A1R5G5B5,
     2,
     GL_RGB5_A1,
     GL_BGRA,
     GL_UNSIGNED_SHORT_1_5_5_5_REV,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_A4R4G4B4,
     2,
     GL_RGBA4,
     GL_BGRA,
     GL_UNSIGNED_SHORT_4_4_4_4_REV,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_X4R4G4B4,
     2,
     GL_RGBA4,
     GL_BGRA,
     GL_UNSIGNED_SHORT_4_4_4_4_REV,
     {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    // Alpha only: the colour is white.
    {D3DFMT_A8, 1, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ONE, GL_ONE, GL_ONE, GL_RED}},
    {D3DFMT_L8, 1, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}},
    {D3DFMT_A8L8, 2, GL_RG8, GL_RG, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_GREEN}},
};

// The divisor is the largest field value, not the number of values, so 31 of 31 gives exactly 1.0.
float Unit(DWORD value, DWORD max)
{
    return static_cast<float>(value) / static_cast<float>(max);
}

// Inverse of Unit, rounding to nearest: 0.5 with max 31 is 15.5, plus 0.5 gives 16. A value above
// 1 stores max, so it cannot spill into the neighbouring bit field.
DWORD Quantize(float value, DWORD max)
{
    const float clamped = std::min(std::max(value, 0.0f), 1.0f); // NaN becomes 0
    return static_cast<DWORD>(clamped * static_cast<float>(max) + 0.5f);
}

// Built from single bytes, low byte first, so neither alignment nor the host's byte order matters:
// 0x34, 0x12 reads as 0x1234.
DWORD ReadWord(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8);
}

void WriteWord(BYTE* p, DWORD value)
{
    p[0] = static_cast<BYTE>(value);
    p[1] = static_cast<BYTE>(value >> 8);
}
} // namespace

// The result points into the static table, so it stays valid and the caller must not free it.
const CPixelFormat* FindPixelFormat(D3DFORMAT format)
{
    for (const CPixelFormat& entry : kFormats)
        if (entry.m_eFormat == format)
            return &entry;
    return nullptr;
}

// The texels are one contiguous run with no row pitch, so an image with padded rows takes a call
// for each row. The output needs room for 4 * count floats.
void DecodeTexels(D3DFORMAT format, const BYTE* texels, UINT count, float* rgba)
{
    for (UINT i = 0; i < count; ++i, rgba += 4)
    {
        // Cases that leave a channel alone rely on these ones: A8 keeps its white colour, R5G6B5
        // and L8 their full alpha.
        float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
        switch (format)
        {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        {
            // The 32-bit value lies in memory low byte first: blue, green, red, alpha.
            const BYTE* p = texels + i * 4;
            b = Unit(p[0], 255);
            g = Unit(p[1], 255);
            r = Unit(p[2], 255);
            a = format == D3DFMT_A8R8G8B8 ? Unit(p[3], 255) : 1.0f;
            break;
        }
        case D3DFMT_R5G6B5:
        {
            // Green has six bits and its own divisor: 0x07E0 gives green 63 / 63 = 1.0 and no red
            // or blue.
            const DWORD v = ReadWord(texels + i * 2);
            r = Unit((v >> 11) & 31, 31);
            g = Unit((v >> 5) & 63, 63);
            b = Unit(v & 31, 31);
            break;
        }
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        {
            const DWORD v = ReadWord(texels + i * 2);
            r = Unit((v >> 10) & 31, 31);
            g = Unit((v >> 5) & 31, 31);
            b = Unit(v & 31, 31);
            // ReadWord returns at most 16 bits, so this shift leaves just 0 or 1 and needs no
            // mask.
            a = format == D3DFMT_A1R5G5B5 ? static_cast<float>(v >> 15) : 1.0f;
            break;
        }
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4:
        {
            const DWORD v = ReadWord(texels + i * 2);
            a = format == D3DFMT_A4R4G4B4 ? Unit(v >> 12, 15) : 1.0f;
            r = Unit((v >> 8) & 15, 15);
            g = Unit((v >> 4) & 15, 15);
            b = Unit(v & 15, 15);
            break;
        }
        case D3DFMT_A8:
            a = Unit(texels[i], 255);
            break;
        case D3DFMT_L8:
            r = g = b = Unit(texels[i], 255);
            break;
        case D3DFMT_A8L8:
            r = g = b = Unit(texels[i * 2], 255);
            a = Unit(texels[i * 2 + 1], 255);
            break;
        default:
            // An unknown format reads as transparent black, not as the white default.
            r = g = b = a = 0.0f;
            break;
        }
        rgba[0] = r;
        rgba[1] = g;
        rgba[2] = b;
        rgba[3] = a;
    }
}

void EncodeTexels(D3DFORMAT format, const float* rgba, UINT count, BYTE* texels)
{
    for (UINT i = 0; i < count; ++i, rgba += 4)
    {
        const float r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
        switch (format)
        {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
        {
            BYTE* p = texels + i * 4;
            p[0] = static_cast<BYTE>(Quantize(b, 255));
            p[1] = static_cast<BYTE>(Quantize(g, 255));
            p[2] = static_cast<BYTE>(Quantize(r, 255));
            // The unused byte is written as 255, so it reads as opaque even where it is taken for
            // alpha.
            p[3] = static_cast<BYTE>(format == D3DFMT_A8R8G8B8 ? Quantize(a, 255) : 255);
            break;
        }
        case D3DFMT_R5G6B5:
            // Red 1, green 0.5, blue 0 gives 31, 32 and 0, packed as 0xFC00.
            WriteWord(texels + i * 2, (Quantize(r, 31) << 11) | (Quantize(g, 63) << 5) | Quantize(b, 31));
            break;
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
        {
            // With one bit, rounding acts as a threshold: alpha from 0.5 up is stored as 1.
            const DWORD alpha = format == D3DFMT_A1R5G5B5 ? Quantize(a, 1) : 1;
            WriteWord(texels + i * 2,
                      (alpha << 15) | (Quantize(r, 31) << 10) | (Quantize(g, 31) << 5) | Quantize(b, 31));
            break;
        }
        case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4:
        {
            const DWORD alpha = format == D3DFMT_A4R4G4B4 ? Quantize(a, 15) : 15;
            WriteWord(texels + i * 2,
                      (alpha << 12) | (Quantize(r, 15) << 8) | (Quantize(g, 15) << 4) | Quantize(b, 15));
            break;
        }
        case D3DFMT_A8:
            texels[i] = static_cast<BYTE>(Quantize(a, 255));
            break;
        case D3DFMT_L8:
            // Luminance of the colour (Rec. 601 weights).
            texels[i] = static_cast<BYTE>(Quantize(0.299f * r + 0.587f * g + 0.114f * b, 255));
            break;
        case D3DFMT_A8L8:
            // The weights add up to 1, so a grey texel keeps its value through decoding and
            // encoding.
            texels[i * 2] = static_cast<BYTE>(Quantize(0.299f * r + 0.587f * g + 0.114f * b, 255));
            texels[i * 2 + 1] = static_cast<BYTE>(Quantize(a, 255));
            break;
        default:
            // An unknown format leaves the destination bytes untouched.
            break;
        }
    }
}
