#pragma once
// Getters' answers into the caller's memory.
#include "platform/dsound/dsound.h"

// The value into out.
template <typename T> HRESULT CopyValueOut(T* out, const T& value)
{
    if (out == nullptr)
        return DSERR_INVALIDPARAM;
    *out = value;
    return DS_OK;
}

// A whole block of settings into out, whose size field the caller has set.
template <typename Params> HRESULT CopyParametersOut(Params* out, const Params& value)
{
    if (out == nullptr || out->dwSize != sizeof(Params))
        return DSERR_INVALIDPARAM;
    *out = value;
    return DS_OK;
}
