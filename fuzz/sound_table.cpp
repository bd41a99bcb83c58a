// Reads fuzzed bytes as a sound table; an accepted table names every entry
// inside its characters, each name terminated.
#include "sound/sound_table.h"
#include "core/stream_memory.h"
#include "fuzz/fuzz_check.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStreamMemory stream(STREAM_READ, data, static_cast<uint32_t>(size));
    if (Failed(stream.Open()))
        return 0;
    std::vector<WCHAR> characters;
    std::vector<uint16_t> offsets;
    const ResultCode result = ReadSoundTableFile(&stream, characters, offsets);
    stream.Close();
    if (Failed(result))
    {
        Check(characters.empty() && offsets.empty());
        return 0;
    }
    Check(offsets.size() <= SOUND_TABLE_MAX_NAMES);
    for (uint16_t offset : offsets)
    {
        size_t n = offset;
        Check(n < characters.size());
        while (characters[n] != 0)
            Check(++n < characters.size());
    }
    return 0;
}
