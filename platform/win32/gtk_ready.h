#pragma once
// GTK started once for the dialogs and message boxes of the program, its locale left alone.

// True when GTK could open the display.
bool GtkReady();
