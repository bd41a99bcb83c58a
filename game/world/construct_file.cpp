/*
 * Decodes little-endian fields from a stream into plain records, in stream order. A read that
 * fails stops at once, and what ReadConstructFile had filled before it stays filled.
 */
#include "game/world/construct_file.h"

#include "core/little_endian.h"
#include "core/stream.h"

namespace
{
bool ReadU32(CStream* stream, uint32_t* value)
{
    uint8_t bytes[4];
    if (!ReadStreamBytes(stream, bytes, 4))
        return false;
    *value = LoadLittleEndian32(bytes);
    return true;
}

bool ReadKinds(CStream* stream, std::vector<uint32_t>* kinds)
{
    uint32_t count = 0;
    if (!ReadU32(stream, &count))
        return false;
    // Kinds are appended, so a list that already holds entries keeps them in front; a count of 0
    // adds nothing and succeeds.
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t kind = 0;
        if (!ReadU32(stream, &kind))
            return false;
        kinds->push_back(kind);
    }
    return true;
}
} // namespace

bool ReadConstructFile(CStream* stream, ConstructFile* file)
{
    uint8_t flags[2];
    if (!ReadU32(stream, &file->m_nBuild) || !ReadKinds(stream, &file->m_aLevelKinds) ||
        !ReadKinds(stream, &file->m_aTooltipKinds) || !ReadStreamBytes(stream, flags, 2))
        return false;
    file->m_bToolFlag1 = flags[0];
    file->m_bToolFlag2 = flags[1];
    return true;
}

bool ReadTutorialTable(CStream* stream, uint32_t (&table)[TUTORIAL_TABLE_SIZE])
{
    uint8_t bytes[TUTORIAL_TABLE_SIZE * 4];
    if (!ReadStreamBytes(stream, bytes, sizeof bytes))
        return false;
    // Entry i comes from the four bytes at i * 4: entry 2 from bytes 8 to 11.
    for (uint32_t i = 0; i < TUTORIAL_TABLE_SIZE; ++i)
        table[i] = LoadLittleEndian32(bytes + i * 4);
    return true;
}
