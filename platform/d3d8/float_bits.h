#pragma once
// Float render-state values travel in DWORDs bit for bit.
#include "platform/win32/win32_types.h"

#include <cstring>

inline DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline float FloatOf(DWORD bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
