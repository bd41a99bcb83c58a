#pragma once
// Device answers turned into the system's result codes where the renderer hands them on.
#include "core/result.h"
#include "platform/d3d8/d3d8.h"

// 0 for any device success, RESULT_FAIL for any device failure.
inline ResultCode DeviceResult(HRESULT result)
{
    return FAILED(result) ? RESULT_FAIL : RESULT_OK;
}
