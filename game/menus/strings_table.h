#pragma once
// The string table of a grid page: one string file read whole, its strings answered by index.
#include "core/base_object.h"
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class CStream;
struct CWorldPrivate;

class CStringsTable : public CBaseObject
{
public:
    explicit CStringsTable(CWorldPrivate* privateBlock);
    ~CStringsTable() override;

    // One string file. A table whose last string has no terminator or whose offsets point past its
    // characters is refused: RESULT_FAIL, and the table stays empty. The caller closes the stream.
    virtual ResultCode LoadFromRaw(CStream* stream);
    // Frees the strings; 0.
    virtual ResultCode Release();
    // The string of that index, or the empty string past the table.
    virtual const WCHAR* GetString(uint32_t index) const;

    CWorldPrivate* m_pPrivate;
    WCHAR* m_pText;
    uint32_t* m_pOffsets;
    uint32_t m_nCount;
};
