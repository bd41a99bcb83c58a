#pragma once
// The 3D settings of a listener or a buffer: the values last set, which the
// getters answer, and the values in effect. A deferred change reaches the
// values in effect only when the device commits.
#include "platform/dsound/dsound.h"
#include "platform/dsound/spatial.h"

// Makes the change to the values set and, when immediate, to those in effect,
// then calls applied().
template <typename Params, typename Change, typename Applied>
HRESULT ChangeSettings3D(DWORD apply, Params& set, Params& effective, Change change, Applied applied)
{
    if (apply != DS3D_IMMEDIATE && apply != DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    change(set);
    if (apply == DS3D_IMMEDIATE)
    {
        change(effective);
        applied();
    }
    return DS_OK;
}

// Stores v in one vector of the settings through change3D(change); a vector that
// is not finite is refused (DSERR_INVALIDPARAM) and nothing changes.
template <typename Params, typename Change3D>
HRESULT ChangeVector3D(D3DVECTOR Params::*field, const D3DVECTOR& v, Change3D change3D)
{
    if (!IsValidVector(v))
        return DSERR_INVALIDPARAM;
    return change3D([field, v](Params& p) { p.*field = v; });
}
