/*
 * Emulates the GDI calls for device contexts, pixel formats and palettes on top of SDL windows.
 * Handles are plain numbers looked up in maps of one shared state, so an unknown or released
 * handle is simply not found and the call fails. A context holds just a window and a selected
 * palette; the pixel format is kept per window and outlives the context. One format exists, number
 * 1, and drawing calls need a context whose window still has its SDL window.
 */
#include "platform/win32/gdi.h"

#include "platform/win32/sdl_video.h"
#include "platform/win32/sdl_window.h"
#include "platform/win32/window_target.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>
#include <vector>

namespace
{
struct CDeviceContext
{
    HWND m_hWnd = nullptr; // null: the screen
    HPALETTE m_hPalette = nullptr;
};

struct CPalette
{
    std::vector<PALETTEENTRY> m_aEntries;
};

struct CGdiState
{
    std::map<uintptr_t, CDeviceContext> m_mapContexts;
    std::map<uintptr_t, CPalette> m_mapPalettes;
    // Pixel formats set per window (window handles are never used again).
    std::map<HWND, int> m_mapFormats;
    // Contexts and palettes draw from this one counter, so a number never names both. It starts
    // above zero, which leaves null free to mean no object.
    uintptr_t m_nNextHandle = 0x40000;
};

CGdiState& State()
{
    static CGdiState state;
    return state;
}

uintptr_t NewHandle()
{
    const uintptr_t handle = State().m_nNextHandle;
    State().m_nNextHandle += 4;
    return handle;
}

// The pointer leads into the map: adding other contexts leaves it valid, erasing this one does
// not.
CDeviceContext* ContextOf(HDC dc)
{
    auto& map = State().m_mapContexts;
    auto it = map.find(reinterpret_cast<uintptr_t>(dc));
    return it != map.end() ? &it->second : nullptr;
}

CPalette* PaletteOf(HPALETTE palette)
{
    auto& map = State().m_mapPalettes;
    auto it = map.find(reinterpret_cast<uintptr_t>(palette));
    return it != map.end() ? &it->second : nullptr;
}

// A window's context that can draw: its window still has its SDL window.
SDL_Window* DrawableWindow(HDC dc)
{
    const CDeviceContext* context = ContextOf(dc);
    return context != nullptr && context->m_hWnd != nullptr ? SdlWindowFromHandle(context->m_hWnd) : nullptr;
}

// Without a current GL context, or when SDL cannot answer, the fallback stands in, so a format can
// be described before any context exists.
int Attribute(SDL_GLattr attribute, int fallback)
{
    int value = 0;
    return SDL_GL_GetCurrentContext() != nullptr && SDL_GL_GetAttribute(attribute, &value) == 0 ? value
                                                                                                : fallback;
}

BYTE ToByte(int value)
{
    return static_cast<BYTE>(std::clamp(value, 0, 255));
}

// The one format: the GL visual of the windows (what the video layer asks SDL for), read from the
// current context when there is one.
PIXELFORMATDESCRIPTOR WindowFormat()
{
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    if (Attribute(SDL_GL_DOUBLEBUFFER, 1) != 0)
        format.dwFlags |= PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    const int red = Attribute(SDL_GL_RED_SIZE, 8);
    const int green = Attribute(SDL_GL_GREEN_SIZE, 8);
    const int blue = Attribute(SDL_GL_BLUE_SIZE, 8);
    const int alpha = Attribute(SDL_GL_ALPHA_SIZE, 0);
    format.cRedBits = ToByte(red);
    format.cGreenBits = ToByte(green);
    format.cBlueBits = ToByte(blue);
    format.cAlphaBits = ToByte(alpha);
    format.cBlueShift = 0;
    // Blue takes the lowest bits, then green, red and alpha. With 8 bits each the shifts are 0, 8,
    // 16 and 24; without alpha its shift stays 0.
    format.cGreenShift = ToByte(blue);
    format.cRedShift = ToByte(blue + green);
    format.cAlphaShift = alpha > 0 ? ToByte(blue + green + red) : 0;
    // Colour bits count the pixel, as the desktop reports it: 8-bit channels fill 32 bits.
    const int colour = red + green + blue;
    // 8-8-8 gives 32 with or without alpha; 5-6-5 without alpha gives 16.
    format.cColorBits = ToByte(colour == 24 ? 32 : colour + alpha);
    format.cDepthBits = ToByte(Attribute(SDL_GL_DEPTH_SIZE, 24));
    format.cStencilBits = ToByte(Attribute(SDL_GL_STENCIL_SIZE, 8));
    format.iLayerType = PFD_MAIN_PLANE;
    return format;
}
} // namespace

HDC GetDC(HWND window)
{
    if (window != nullptr && SdlWindowFromHandle(window) == nullptr)
        return nullptr;
    // Each call makes a new context, even for the same window, and its entry stays in the map
    // until ReleaseDC.
    const uintptr_t handle = NewHandle();
    CDeviceContext context;
    context.m_hWnd = window;
    State().m_mapContexts[handle] = context;
    return reinterpret_cast<HDC>(handle);
}

int ReleaseDC(HWND window, HDC dc)
{
    // The window must be the one given to GetDC, null for the screen's context; otherwise the
    // context is kept.
    const CDeviceContext* context = ContextOf(dc);
    if (context == nullptr || context->m_hWnd != window)
        return 0;
    State().m_mapContexts.erase(reinterpret_cast<uintptr_t>(dc));
    return 1;
}

// Null means either the screen's context or an unknown handle.
HWND WindowFromDC(HDC dc)
{
    const CDeviceContext* context = ContextOf(dc);
    return context != nullptr ? context->m_hWnd : nullptr;
}

// The wishes in the request are not compared: any request of the right size gets format 1.
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request)
{
    if (DrawableWindow(dc) == nullptr || request == nullptr ||
        request->nSize != sizeof(PIXELFORMATDESCRIPTOR))
        return 0;
    return 1;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*)
{
    if (DrawableWindow(dc) == nullptr || format != 1)
        return FALSE;
    auto& formats = State().m_mapFormats;
    // ContextOf cannot be null here, since DrawableWindow has just found the same context.
    const HWND window = ContextOf(dc)->m_hWnd;
    auto it = formats.find(window);
    // A window's format is set once; setting the same one again succeeds and changes nothing.
    if (it != formats.end())
        return it->second == format ? TRUE : FALSE;
    formats[window] = format;
    return TRUE;
}

int GetPixelFormat(HDC dc)
{
    const CDeviceContext* context = ContextOf(dc);
    if (context == nullptr)
        return 0;
    auto& formats = State().m_mapFormats;
    // The screen's context finds no entry, because SetPixelFormat needs a real window, so it
    // reports 0.
    auto it = formats.find(context->m_hWnd);
    return it != formats.end() ? it->second : 0;
}

int DescribePixelFormat(HDC dc, int format, UINT size, PIXELFORMATDESCRIPTOR* descriptor)
{
    if (ContextOf(dc) == nullptr)
        return 0;
    // A null descriptor asks only for the number of formats, so format and size are not checked
    // then.
    if (descriptor != nullptr)
    {
        if (format != 1 || size < sizeof(PIXELFORMATDESCRIPTOR))
            return 0;
        *descriptor = WindowFormat();
    }
    return 1;
}

BOOL SwapBuffers(HDC dc)
{
    SDL_Window* window = DrawableWindow(dc);
    if (window == nullptr)
        return FALSE;
    const HWND handle = HandleFromSdlWindow(window);
    // The target has to be shown before the swap, which presents what is in the window's back
    // buffer.
    ShowWindowTarget(handle);
    SwapSdlGlWindow(window);
    // Full screen begun or ended since: the next frame goes to the window's target of now.
    if (SDL_GL_GetCurrentWindow() == window)
        BindWindowTarget(handle);
    return TRUE;
}

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries)
{
    // A true-colour display has no system palette entries to report.
    if (ContextOf(dc) == nullptr || entries == nullptr || start >= 256)
        return 0;
    // The range is cut at entry 256: start 250 with count 20 fills 6 entries. The check above
    // keeps the subtraction from wrapping.
    const UINT n = std::min(count, 256u - start);
    for (UINT i = 0; i < n; ++i)
        entries[i] = PALETTEENTRY{0, 0, 0, 0};
    return n;
}

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    if (palette == nullptr || palette->palVersion != 0x300 || palette->palNumEntries == 0)
        return nullptr;
    CPalette record;
    // The entries are copied, so the caller may free its LOGPALETTE afterwards. The array must
    // really hold palNumEntries entries.
    record.m_aEntries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    const uintptr_t handle = NewHandle();
    State().m_mapPalettes[handle] = std::move(record);
    return reinterpret_cast<HPALETTE>(handle);
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL)
{
    CDeviceContext* context = ContextOf(dc);
    // A null palette is accepted and deselects the current one, which DeleteObject needs before it
    // can delete that palette.
    if (context == nullptr || (palette != nullptr && PaletteOf(palette) == nullptr))
        return nullptr;
    // Null also comes back from a successful first selection, as a new context starts without a
    // palette.
    const HPALETTE previous = context->m_hPalette;
    context->m_hPalette = palette;
    return previous;
}

// Only counts the selected palette's entries; no colours change. With no palette selected the
// lookup of null fails and the result is 0.
UINT RealizePalette(HDC dc)
{
    const CDeviceContext* context = ContextOf(dc);
    const CPalette* palette = context != nullptr ? PaletteOf(context->m_hPalette) : nullptr;
    return palette != nullptr ? static_cast<UINT>(palette->m_aEntries.size()) : 0;
}

BOOL DeleteObject(HGDIOBJ object)
{
    const HPALETTE palette = static_cast<HPALETTE>(object);
    if (PaletteOf(palette) == nullptr)
        return FALSE;
    // A palette still selected in some context is kept, so no context is left with a dead handle.
    // Deselecting it or releasing that context makes it deletable.
    for (const auto& entry : State().m_mapContexts)
        if (entry.second.m_hPalette == palette)
            return FALSE;
    State().m_mapPalettes.erase(reinterpret_cast<uintptr_t>(palette));
    return TRUE;
}
