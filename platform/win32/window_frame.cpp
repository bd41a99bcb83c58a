/*
 * Derives the width of the frame from the style bits and grows client rectangles by it.
 */
#include "platform/win32/user_state.h"
#include "platform/win32/window.h"

namespace
{
const LONG kBorder = 1;
const LONG kFixedFrame = 3;
const LONG kSizingFrame = 8;
const LONG kCaption = 23;
} // namespace

// The widest frame wins, and a caption adds to the top only. WS_CAPTION alone includes
// WS_DLGFRAME, so it gives 3 at the sides and bottom and 3 + 23 = 26 at the top.
RECT FrameInsets(DWORD style, DWORD exStyle)
{
    LONG side = 0;
    if ((style & WS_THICKFRAME) != 0)
        side = kSizingFrame;
    else if ((style & WS_DLGFRAME) != 0 || (exStyle & WS_EX_DLGMODALFRAME) != 0)
        side = kFixedFrame;
    else if ((style & WS_BORDER) != 0)
        side = kBorder;
    const LONG caption = (style & WS_CAPTION) == WS_CAPTION ? kCaption : 0;
    return RECT{side, side + caption, side, side};
}

// Turns a client rectangle into the outer one in place. The menu flag is ignored, so no room is
// added for a menu bar.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle)
{
    if (rect == nullptr)
        return FALSE;
    const RECT insets = FrameInsets(style, exStyle);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}
