/*
 * Default setters for the settings readers. Each hands its arguments to one shared stub and
 * returns the stub's result, so the answer is decided in a single place. Nothing is stored here.
 */
#include "core/param.h"

#include "core/stubs.h"

// The setters are virtual but not pure: a derived reader inherits this answer unless it overrides
// them.
ResultCode CParam::SetBool(const WCHAR* section, const WCHAR* key, uint8_t value)
{
    return StubReturnNotHandledArg3(section, key, value);
}

ResultCode CParam::SetUInt8(const WCHAR* section, const WCHAR* key, uint8_t value)
{
    return StubReturnNotHandledArg3(section, key, value);
}

ResultCode CParam::SetUInt16(const WCHAR* section, const WCHAR* key, uint16_t value)
{
    return StubReturnNotHandledArg3(section, key, value);
}

ResultCode CParam::SetInt(const WCHAR* section, const WCHAR* key, int32_t value)
{
    return StubReturnNotHandledArg3(section, key, value);
}

ResultCode CParam::SetFloat(const WCHAR* section, const WCHAR* key, float value)
{
    return StubReturnNotHandledArg3(section, key, value);
}

ResultCode CParam::SetDouble(const WCHAR* section, const WCHAR* key, double value)
{
    return StubReturnNotHandledArg3(section, key, value);
}

ResultCode CParam::SetString(const WCHAR* section, const WCHAR* key, const WCHAR* value)
{
    return StubReturnNotHandledArg3(section, key, value);
}
