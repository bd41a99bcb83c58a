/*
 * Keeps the strings of a file in one block of characters, with an array of offsets to where each
 * begins. LoadFromRaw drops the old strings before it reads and copies the parsed table into both
 * arrays. GetString points into the block, so its results last only until the next load or
 * Release.
 */
#include "game/menus/strings_table.h"

#include "core/string_table_file.h"

#include <algorithm>
#include <new>

CStringsTable::CStringsTable(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_pText(nullptr), m_pOffsets(nullptr), m_nCount(0)
{
}

CStringsTable::~CStringsTable()
{
    Release();
}

ResultCode CStringsTable::LoadFromRaw(CStream* stream)
{
    Release();
    StringTable table;
    if (stream == nullptr || Failed(ReadStringTableFile(stream, &table)))
        return RESULT_FAIL;
    if (table.m_aOffsets.empty())
        return RESULT_OK;
    m_pText = new (std::nothrow) WCHAR[table.m_aText.size()];
    m_pOffsets = new (std::nothrow) uint32_t[table.m_aOffsets.size()];
    // If one array could not be allocated, Release frees the other, so a table is either whole or
    // empty.
    if (m_pText == nullptr || m_pOffsets == nullptr)
    {
        Release();
        return RESULT_FAIL;
    }
    std::copy(table.m_aText.begin(), table.m_aText.end(), m_pText);
    std::copy(table.m_aOffsets.begin(), table.m_aOffsets.end(), m_pOffsets);
    m_nCount = static_cast<uint32_t>(table.m_aOffsets.size());
    return RESULT_OK;
}

ResultCode CStringsTable::Release()
{
    delete[] m_pText;
    delete[] m_pOffsets;
    m_pText = nullptr;
    m_pOffsets = nullptr;
    m_nCount = 0;
    return RESULT_OK;
}

const WCHAR* CStringsTable::GetString(uint32_t index) const
{
    return index < m_nCount ? m_pText + m_pOffsets[index] : u"";
}
