// Reads fuzzed bytes as a string table with any offset width; an accepted table has one offset per
// string, each naming a terminated string inside the characters.
#include "core/stream_memory.h"
#include "core/string_table_file.h"
#include "fuzz/fuzz_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStreamMemory stream(STREAM_READ, data, static_cast<uint32_t>(size));
    if (Failed(stream.Open()))
        return 0;
    StringTable table;
    table.m_nOffsetWidth = 0xEE;
    const ResultCode result = ReadStringTableFile(&stream, &table);
    stream.Close();
    if (Failed(result))
    {
        Check(table.m_nOffsetWidth == 0xEE && table.m_aText.empty() && table.m_aOffsets.empty());
        return 0;
    }
    Check(table.m_nOffsetWidth == 1 || table.m_nOffsetWidth == 2 || table.m_nOffsetWidth == 4);
    Check(table.m_aOffsets.empty() == table.m_aText.empty());
    Check(table.m_aText.size() * 2 + table.m_aOffsets.size() * table.m_nOffsetWidth + 10 <= size);
    for (uint32_t offset : table.m_aOffsets)
    {
        size_t n = offset;
        Check(n < table.m_aText.size());
        while (table.m_aText[n] != 0)
            Check(++n < table.m_aText.size());
    }
    return 0;
}
