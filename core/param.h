#pragma once
// Read-only settings reader: typed values of a key in a section, or a default.
#include "core/base_object.h"
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class CParam : public CBaseObject
{
public:
    ~CParam() override = default;

    // Getters never fail: a missing section, key or value gives the default.
    virtual bool GetBool(const WCHAR* section, const WCHAR* key, uint8_t defaultValue) const = 0;
    virtual uint8_t GetUInt8(const WCHAR* section, const WCHAR* key, uint8_t defaultValue) const = 0;
    virtual uint16_t GetUInt16(const WCHAR* section, const WCHAR* key, uint16_t defaultValue) const = 0;
    virtual int32_t GetInt(const WCHAR* section, const WCHAR* key, int32_t defaultValue) const = 0;
    virtual float GetFloat(const WCHAR* section, const WCHAR* key, float defaultValue) const = 0;
    virtual double GetDouble(const WCHAR* section, const WCHAR* key, double defaultValue) const = 0;
    // RESULT_OK when the value came from the text, RESULT_FAIL when the default was used.
    virtual ResultCode GetString(const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue,
                                 WCHAR* out, uint32_t size) const = 0;
    // The value behind the prefix (or alone when the prefix is null).
    virtual ResultCode GetPath(const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue, WCHAR* out,
                               uint32_t size, const WCHAR* prefix) const = 0;

    // The readers cannot be written: every setter answers RESULT_FAIL.
    virtual ResultCode SetBool(const WCHAR* section, const WCHAR* key, uint8_t value);
    virtual ResultCode SetUInt8(const WCHAR* section, const WCHAR* key, uint8_t value);
    virtual ResultCode SetUInt16(const WCHAR* section, const WCHAR* key, uint16_t value);
    virtual ResultCode SetInt(const WCHAR* section, const WCHAR* key, int32_t value);
    virtual ResultCode SetFloat(const WCHAR* section, const WCHAR* key, float value);
    virtual ResultCode SetDouble(const WCHAR* section, const WCHAR* key, double value);
    virtual ResultCode SetString(const WCHAR* section, const WCHAR* key, const WCHAR* value);
};
