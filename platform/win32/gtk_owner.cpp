#include "platform/win32/gtk_owner.h"

#include "platform/win32/sdl_window.h"
#include "platform/win32/user_state.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <gdk/gdkx.h>

namespace
{
// The X window under the owner's top-level SDL window; 0 when it has none on X11.
::Window OwnerXWindow(HWND owner)
{
    SDL_Window* window = owner != nullptr ? SdlWindowFromHandle(TopLevelOf(owner)) : nullptr;
    if (window == nullptr)
        return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}
} // namespace

bool SetGtkWindowOwner(GtkWindow* window, HWND owner)
{
    const ::Window ownerWindow = OwnerXWindow(owner);
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    if (ownerWindow == 0 || !GDK_IS_X11_DISPLAY(display))
        return false;
    GdkWindow* foreign = gdk_x11_window_foreign_new_for_display(display, ownerWindow);
    if (foreign == nullptr)
        return false;
    gtk_widget_realize(GTK_WIDGET(window));
    gdk_window_set_transient_for(gtk_widget_get_window(GTK_WIDGET(window)), foreign);
    // The owner's GDK window lives as long as the window that refers to it.
    g_object_set_data_full(G_OBJECT(window), "win32-owner", foreign, g_object_unref);
    return true;
}
