#pragma once
// The icon of a message box's type, for each toolkit's own values.
#include "platform/win32/user_types.h"

// error for MB_ICONHAND, warning for MB_ICONEXCLAMATION, information for the others.
template <typename T> T ByBoxIcon(UINT type, T error, T warning, T information)
{
    switch (type & MB_ICONMASK)
    {
    case MB_ICONHAND:
        return error;
    case MB_ICONEXCLAMATION:
        return warning;
    default:
        return information;
    }
}
