/*
 * Translates the Win32 display settings of the primary display into Direct3D modes, either the
 * current one or a list without duplicates.
 */
#include "platform/d3d8/display_modes.h"

#include "platform/win32/display.h"

namespace
{
// Any depth other than 16 is reported as the 32-bit format.
D3DFORMAT FormatOfBits(DWORD bits)
{
    return bits == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8;
}
} // namespace

D3DDISPLAYMODE DesktopDisplayMode()
{
    DEVMODEW mode = {};
    mode.dmSize = sizeof mode;
    // If the query fails, callers still get a usable mode.
    if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode))
        return D3DDISPLAYMODE{640, 480, 60, D3DFMT_X8R8G8B8};
    return D3DDISPLAYMODE{mode.dmPelsWidth, mode.dmPelsHeight, mode.dmDisplayFrequency,
                          FormatOfBits(mode.dmBitsPerPel)};
}

std::vector<D3DDISPLAYMODE> AdapterDisplayModes()
{
    std::vector<D3DDISPLAYMODE> list;
    for (const D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5})
    {
        DEVMODEW mode = {};
        mode.dmSize = sizeof mode;
        for (DWORD i = 0; EnumDisplaySettingsW(nullptr, i, &mode); ++i)
        {
            const D3DDISPLAYMODE entry{mode.dmPelsWidth, mode.dmPelsHeight, mode.dmDisplayFrequency, format};
            // The Win32 list repeats a size for each colour depth, which is ignored here. 800x600
            // at 60 Hz in 16 and 32 bits thus gives two entries, one for each format, not four.
            bool seen = false;
            for (const D3DDISPLAYMODE& other : list)
                seen = seen || (other.Width == entry.Width && other.Height == entry.Height &&
                                other.RefreshRate == entry.RefreshRate && other.Format == entry.Format);
            if (!seen)
                list.push_back(entry);
        }
    }
    return list;
}
