#pragma once
// A message box drawn by GTK in this process: it goes with the program, and a close signal answers it as
// its close button does (the signal stays pending for the program's windows).
#include "platform/win32/user_types.h"

#include <string>

// Shows the box until it is answered; false when GTK cannot open the display. A box with an owner stands
// over the owner's window, centred on the screen, and takes the focus.
bool ShowGtkMessageBox(HWND owner, const std::string& title, const std::string& body, UINT type);
