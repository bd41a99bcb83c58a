// Reads fuzzed bytes as a construction file's body followed by a tutorial table; the kind lists never
// hold more entries than the bytes could carry.
#include "game/world/construct_file.h"
#include "core/stream_memory.h"
#include "fuzz/fuzz_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStreamMemory stream(STREAM_READ, data, static_cast<uint32_t>(size));
    if (Failed(stream.Open()))
        return 0;
    ConstructFile file;
    const bool read = ReadConstructFile(&stream, &file);
    Check((file.m_aLevelKinds.size() + file.m_aTooltipKinds.size()) * 4 <= size);
    if (read)
    {
        Check(file.m_aLevelKinds.size() * 4 + file.m_aTooltipKinds.size() * 4 + 14 <= size);
        uint32_t table[TUTORIAL_TABLE_SIZE] = {};
        ReadTutorialTable(&stream, table);
    }
    stream.Close();
    return 0;
}
