#pragma once
// A GTK window of the program put over one of the program's own windows: made transient for the owner's
// X window, so that the window manager stacks it above the owner (in full screen too), keeps it modal
// there and gives it the focus.
#include "platform/win32/user_types.h"

#include <gtk/gtk.h>

// Realizes the GTK window and makes it transient for the owner's top-level window. False, with nothing
// changed, without an owner or where the owner or GTK is not on X11.
bool SetGtkWindowOwner(GtkWindow* window, HWND owner);
