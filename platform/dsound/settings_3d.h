#pragma once
// The 3D settings of a listener or a buffer: the values last set, which the
// getters answer, and the values in effect. A deferred change reaches the
// values in effect only when the device commits.
#include "platform/dsound/dsound.h"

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
