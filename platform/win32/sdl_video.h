#pragma once
// The SDL video subsystem, started on first need by the window layer.

// Starts SDL video once (hints and default GL attributes first); false when it fails, and when there is
// no display and no headless driver (offscreen, dummy) was asked for by name in SDL_VIDEODRIVER.
bool EnsureSdlVideo();
bool IsSdlVideoReady();
// True on the offscreen or dummy video driver, where nobody sees a box.
bool IsHeadlessVideo();
