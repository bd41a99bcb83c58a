#include "platform/win32/gtk_ready.h"

#include <gtk/gtk.h>

bool GtkReady()
{
    static int ready = -1;
    if (ready < 0)
    {
        // The program's number formatting stays in the C locale.
        gtk_disable_setlocale();
        ready = gtk_init_check(nullptr, nullptr) ? 1 : 0;
    }
    return ready == 1;
}
