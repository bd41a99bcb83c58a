#pragma once
// Settings reader over an INI-like text of 8-bit bytes that it does not own.
#include "core/param.h"

#include <cstdint>

// Characters a line buffer holds, terminator included. Longer lines are cut
// to PARAM_LINE_CHARS characters; the rest of such a line is never examined.
constexpr uint32_t PARAM_LINE_SIZE = 4096;
constexpr uint32_t PARAM_LINE_CHARS = 4094;

class CParamText : public CParam
{
public:
    CParamText(const void* text, uint32_t size);
    ~CParamText() override = default;

    bool GetBool(const WCHAR* section, const WCHAR* key, uint8_t defaultValue) const override;
    uint8_t GetUInt8(const WCHAR* section, const WCHAR* key, uint8_t defaultValue) const override;
    uint16_t GetUInt16(const WCHAR* section, const WCHAR* key, uint16_t defaultValue) const override;
    int32_t GetInt(const WCHAR* section, const WCHAR* key, int32_t defaultValue) const override;
    float GetFloat(const WCHAR* section, const WCHAR* key, float defaultValue) const override;
    double GetDouble(const WCHAR* section, const WCHAR* key, double defaultValue) const override;
    ResultCode GetString(const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue, WCHAR* out,
                         uint32_t size) const override;
    ResultCode GetPath(const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue, WCHAR* out,
                       uint32_t size, const WCHAR* prefix) const override;

    // Finds the first key line of the key in the first section of that name.
    // On success the line is in the buffer (lineSize characters) and *equals is
    // the position of its '='.
    virtual bool FindValue(const uint8_t* text, uint32_t size, const WCHAR* section, const WCHAR* key,
                           uint32_t* equals, WCHAR* line, uint32_t lineSize) const;

protected:
    // For the owning readers, which set the text once they have it.
    CParamText();
    void SetText(const uint8_t* text, uint32_t size);

    // A block whose first four bytes (little-endian) give its size is XORed
    // with the key's four bytes; any other block is plain text. Key 0: never.
    static void Unscramble(uint8_t* block, uint32_t size, uint32_t key);

private:
    // The value of the key within the line buffer, or null when missing.
    const WCHAR* Lookup(const WCHAR* section, const WCHAR* key, WCHAR* line) const;
    // The integer of a value made only of signs and digits.
    bool ReadInteger(const WCHAR* section, const WCHAR* key, int64_t* value) const;
    // read(value) when the key has a value that is not empty, else defaultValue.
    template <typename T, typename Read>
    T ReadNonEmpty(const WCHAR* section, const WCHAR* key, T defaultValue, Read read) const;

    const uint8_t* m_pText;
    uint32_t m_nSize;
};
