#include "platform/win32/message_box_gtk.h"

#include "platform/win32/close_signals.h"
#include "platform/win32/gtk_owner.h"
#include "platform/win32/gtk_ready.h"
#include "platform/win32/message_box_icon.h"

#include <gtk/gtk.h>

namespace
{
// How often a shown box looks for a close signal.
constexpr guint kSignalWatchMilliseconds = 50;

void OnResponse(GtkDialog*, gint, gpointer answered)
{
    *static_cast<bool*>(answered) = true;
}

gboolean WatchCloseSignal(gpointer answered)
{
    if (CloseSignalPending())
        *static_cast<bool*>(answered) = true;
    return G_SOURCE_CONTINUE;
}
} // namespace

bool ShowGtkMessageBox(HWND owner, const std::string& title, const std::string& body, UINT type)
{
    if (!GtkReady())
        return false;
    GtkWidget* dialog = gtk_message_dialog_new(
        nullptr, GTK_DIALOG_MODAL, ByBoxIcon(type, GTK_MESSAGE_ERROR, GTK_MESSAGE_WARNING, GTK_MESSAGE_INFO),
        GTK_BUTTONS_OK, "%s", body.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    if ((type & MB_SETFOREGROUND) != 0)
        gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
    // An owned box stands over its owner's window (a full-screen one too) and takes the focus from it.
    const bool owned = SetGtkWindowOwner(GTK_WINDOW(dialog), owner);
    if (owned)
        gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    // The button, the close box and a close signal all answer the box.
    bool answered = false;
    g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), &answered);
    const guint watch = g_timeout_add(kSignalWatchMilliseconds, WatchCloseSignal, &answered);
    gtk_widget_show_all(dialog);
    if (owned)
        gtk_window_present(GTK_WINDOW(dialog));
    while (!answered)
        gtk_main_iteration_do(TRUE);
    g_source_remove(watch);
    gtk_widget_destroy(dialog);
    // The box leaves the screen before the program goes on.
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
    return true;
}
