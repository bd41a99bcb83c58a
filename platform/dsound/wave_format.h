#pragma once
// The PCM formats the mixer plays, and handing a format record out.
#include "platform/dsound/dsound.h"

// PCM, 1 or 2 channels, 8 or 16 bits, a matching block alignment and a rate
// in the frequency range.
bool IsMixablePcm(const WAVEFORMATEX& format);

// The mixer's output: PCM, 2 channels, 44,100 Hz, 16 bits.
WAVEFORMATEX OutputFormat();

bool SamePcmFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b);

// GetFormat: without a record stores the size needed; a record smaller than
// WAVEFORMATEX is refused.
HRESULT CopyFormatOut(const WAVEFORMATEX& format, LPWAVEFORMATEX out, DWORD sizeAllocated, LPDWORD written);
