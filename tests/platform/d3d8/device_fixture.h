#pragma once
// A window with a Direct3D device on it, and helpers that draw and read the
// back buffer back.
#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/d3dx8.h"
#include "platform/win32/windows.h"

#include <gtest/gtest.h>

#include <vector>

// A pre-transformed, coloured, textured vertex.
struct CScreenVertex
{
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// A transformed, coloured vertex with a normal.
struct CLitVertex
{
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR color;
};
constexpr DWORD kLitFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE;

class CDeviceFixture : public ::testing::Test
{
protected:
    static constexpr UINT kSize = 64;

    void SetUp() override;
    void TearDown() override;

    HWND MakeWindow(int width, int height);
    D3DPRESENT_PARAMETERS Parameters(HWND window, bool windowed, UINT width, UINT height) const;
    // Releases the fixture's device and makes one with these parameters.
    HRESULT Recreate(D3DPRESENT_PARAMETERS parameters);

    // Colour, depth 1 and stencil 0.
    void ClearAll(D3DCOLOR color);
    // The back buffer as ARGB words, top row first.
    std::vector<DWORD> ReadBack();
    DWORD Pixel(int x, int y);

    // Two triangles covering the pixels [x0, x1) x [y0, y1).
    void DrawRect(float x0, float y0, float x1, float y1, D3DCOLOR color, float z = 0.5f);
    IDirect3DTexture8* MakeTexture(UINT width, UINT height, D3DFORMAT format, const void* texels,
                                   D3DPOOL pool = D3DPOOL_MANAGED);
    // Identity transforms and no lighting: x, y in -1..1 cover the target.
    void UseClipSpace();

    IDirect3D8* m_pDirect3D = nullptr;
    IDirect3DDevice8* m_pDevice = nullptr;
    HWND m_hWindow = nullptr;
    std::vector<HWND> m_listWindows;
};

// ARGB channel distance: the largest difference of the four channels.
int ChannelDistance(DWORD a, DWORD b);
#define EXPECT_COLOR_NEAR(actual, expected, tolerance)                                                       \
    EXPECT_LE(ChannelDistance((actual), (expected)), (tolerance))                                            \
        << std::hex << "actual 0x" << (actual) << " expected 0x" << (expected)
