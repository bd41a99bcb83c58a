/*
 * Reads a sound table into a local StringTable and fills the outputs only once the whole read has
 * succeeded.
 */
#include "sound/sound_table.h"

#include "core/string_table_file.h"

namespace
{
constexpr uint8_t kOffsetWidth = 2;
} // namespace

ResultCode ReadSoundTableFile(CStream* stream, std::vector<WCHAR>& characters, std::vector<uint16_t>& offsets)
{
    StringTable table;
    if (Failed(ReadStringTableFile(stream, &table, kOffsetWidth, SOUND_TABLE_MAX_NAMES)))
        return RESULT_FAIL;
    // The swap hands over the characters without copying them.
    characters.swap(table.m_aText);
    offsets.assign(table.m_aOffsets.begin(), table.m_aOffsets.end());
    return RESULT_OK;
}
