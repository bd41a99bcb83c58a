#pragma once
// Test seams of the DirectSound layer.
#include "platform/dsound/dsound.h"

#include <cstdint>

// In manual mode the audio thread no longer mixes (the output plays silence)
// and DirectSoundMixForTest renders the next frames on demand.
HRESULT DirectSoundSetManualMixing(IDirectSound8* ds, BOOL manual);
// Mixes the next frames (interleaved stereo, 44,100 Hz) into out, moving every
// playing buffer on; DSERR_INVALIDCALL outside manual mode.
HRESULT DirectSoundMixForTest(IDirectSound8* ds, int16_t* out, DWORD frames);

// While set, every buffer of the device (those there and those made later) is
// lost; its Restore answers DSERR_BUFFERLOST restoreFailures times before it
// succeeds (0xFFFFFFFF: never).
HRESULT DirectSoundSetBufferLossForTest(IDirectSound8* ds, BOOL lose, DWORD restoreFailures);
