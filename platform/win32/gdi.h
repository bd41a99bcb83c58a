#pragma once
// Device contexts of windows, pixel formats, presenting the back buffer and logical palettes, for the
// OpenGL renderer. A device context stands for its window's SDL window; the one pixel format is the
// window's GL visual (RGBA, double buffered, depth and stencil as the video layer asked for them).
#include "platform/win32/user_types.h"

struct HDC__;
typedef HDC__* HDC;
struct HPALETTE__;
typedef HPALETTE__* HPALETTE;

// Pixel format flags and types.
#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_NEED_PALETTE 0x00000080
#define PFD_STEREO_DONTCARE 0x80000000
#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0

// Palette entry flag: the entry keeps its own colour slot.
#define PC_NOCOLLAPSE 0x04

struct PIXELFORMATDESCRIPTOR
{
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "PIXELFORMATDESCRIPTOR is 40 bytes");

struct PALETTEENTRY
{
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

// A palette header followed by palNumEntries entries (the array is declared with one).
struct LOGPALETTE
{
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
};

// The window's device context (null window: the screen's). Null for a window without a picture.
HDC GetDC(HWND window);
// 1 when the context was the window's and is given back, else 0.
int ReleaseDC(HWND window, HDC dc);
// The window of a device context (null for the screen's or an unknown one).
HWND WindowFromDC(HDC dc);

// The index of the format nearest to the request (1, the only one), or 0 for a bad context or request.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request);
// A window takes one pixel format for its life: setting another one fails.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* request);
// The window's pixel format, 0 before SetPixelFormat.
int GetPixelFormat(HDC dc);
// Fills the descriptor of the format (when size allows) and answers the number of formats; 0 on failure.
int DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* descriptor);
// Shows the back buffer of the context's window.
BOOL SwapBuffers(HDC dc);

// Logical palettes. The display here is never palette-based: palettes are kept and answer as asked,
// but change no colour on the screen.
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);
HPALETTE CreatePalette(const LOGPALETTE* palette);
// Answers the palette selected before (null for none).
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL background);
// The number of entries of the selected palette mapped into the system palette.
UINT RealizePalette(HDC dc);
// Deletes a palette; FALSE for anything else, and for a palette still selected into a context.
BOOL DeleteObject(HGDIOBJ object);
