#pragma once
// The SDL video subsystem, started on first need by the window layer.

// Starts SDL video once (hints and default GL attributes first); false when it fails, and when there is
// no display and no headless driver (offscreen, dummy) was asked for by name in SDL_VIDEODRIVER.
bool EnsureSdlVideo();
bool IsSdlVideoReady();
// True on the offscreen or dummy video driver, where nobody sees a box.
bool IsHeadlessVideo();

struct SDL_Window;
// Shows the window's GL back buffer. The headless drivers draw into a surface that nobody sees, whose
// swap hands nothing on to the GL driver: the frame's work is flushed there, so that it does not pile up
// frame after frame until the next read of pixels runs it all at once.
void SwapSdlGlWindow(SDL_Window* window);

// Sets the current GL context's swap interval (SDL_GL_SetSwapInterval); false when the driver refuses
// it. A refused wait for the display's refresh (any interval but 0) is kept for SwapWaitRefused.
bool SetSdlSwapInterval(int interval);
// Whether the swap interval set last asked each swap to wait for the display's refresh and the driver
// refused: swaps then show at once, and a caller that wants the display's pace keeps it itself.
bool SwapWaitRefused();
