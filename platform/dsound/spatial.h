#pragma once
// 3D placement of a buffer relative to the listener: a direction pan (the far
// side loses up to 20 dB) and the rolloff distance attenuation.
#include "platform/dsound/dsound.h"

struct SpatialAttenuation
{
    LONG nLeft = 0;
    LONG nRight = 0;
};

SpatialAttenuation ComputeSpatialAttenuation(const DS3DLISTENER& listener, const DS3DBUFFER& buffer);

// Defaults of a fresh listener and a fresh 3D buffer.
DS3DLISTENER DefaultListenerParameters();
DS3DBUFFER DefaultBufferParameters();

bool IsValidVector(const D3DVECTOR& v);
