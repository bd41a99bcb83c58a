#pragma once
// SIGTERM and SIGINT as a request to close: WM_CLOSE is posted to each top-level window,
// as the close box does, so that the program ends through its normal shut-down.

// Installs the handlers (again is harmless).
void InstallCloseSignals();
// Posts WM_CLOSE to every top-level window when a signal came; a request made before any window
// exists waits for one. Run by the input pump.
void DeliverCloseSignal();
// Whether a close signal waits to be delivered.
bool CloseSignalPending();
