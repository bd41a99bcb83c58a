/*
 * Decides which PCM records the mixer can play, builds the record of its own output, and compares
 * and hands out such records. The average byte rate and cbSize take no part in the check or the
 * comparison.
 */
#include "platform/dsound/wave_format.h"

#include "platform/dsound/mixer.h"

bool IsMixablePcm(const WAVEFORMATEX& format)
{
    if (format.wFormatTag != WAVE_FORMAT_PCM)
        return false;
    if (format.nChannels != 1 && format.nChannels != 2)
        return false;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16)
        return false;
    // The depth is 8 or 16 by now, so the division is exact: 2 channels of 16 bits need a block of
    // 4 bytes.
    if (format.nBlockAlign != format.nChannels * format.wBitsPerSample / 8)
        return false;
    return format.nSamplesPerSec >= DSBFREQUENCY_MIN && format.nSamplesPerSec <= DSBFREQUENCY_MAX;
}

WAVEFORMATEX OutputFormat()
{
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = kMixChannels;
    f.nSamplesPerSec = kMixRate;
    f.wBitsPerSample = 16;
    f.nBlockAlign = static_cast<WORD>(kMixChannels * 2);
    // Frames a second times bytes a frame: 44,100 x 4 = 176,400.
    f.nAvgBytesPerSec = kMixRate * f.nBlockAlign;
    f.cbSize = 0;
    return f;
}

bool SamePcmFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b)
{
    return a.wFormatTag == b.wFormatTag && a.nChannels == b.nChannels &&
           a.nSamplesPerSec == b.nSamplesPerSec && a.wBitsPerSample == b.wBitsPerSample &&
           a.nBlockAlign == b.nBlockAlign;
}

HRESULT CopyFormatOut(const WAVEFORMATEX& format, LPWAVEFORMATEX out, DWORD sizeAllocated, LPDWORD written)
{
    // A null record makes this a size query: sizeAllocated is ignored, and written becomes the one
    // place for the answer, so it must not be null.
    if (out == nullptr)
    {
        if (written == nullptr)
            return DSERR_INVALIDPARAM;
        *written = sizeof(WAVEFORMATEX);
        return DS_OK;
    }
    if (sizeAllocated < sizeof(WAVEFORMATEX))
        return DSERR_INVALIDPARAM;
    out->wFormatTag = format.wFormatTag;
    out->nChannels = format.nChannels;
    out->nSamplesPerSec = format.nSamplesPerSec;
    out->nAvgBytesPerSec = format.nAvgBytesPerSec;
    out->nBlockAlign = format.nBlockAlign;
    out->wBitsPerSample = format.wBitsPerSample;
    // Only the base record is copied, so no extra bytes are announced after it.
    out->cbSize = 0;
    if (written != nullptr)
        *written = sizeof(WAVEFORMATEX);
    return DS_OK;
}
