/*
 * Looks up entries in a packed archive and checks that an archive is well formed. Both routines
 * walk the entries from the base offset, using the two sizes in each 8-byte header to reach the
 * next one. The search unscrambles names and records where the data lies, while the check uses
 * sizes alone. Both move the position of the shared file handle.
 */
#include "core/packer.h"

#include "core/little_endian.h"
#include "core/scramble.h"
#include "core/text.h"

#include <cstdint>

namespace
{
uint8_t LowerAscii(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c - 'A' + 'a') : c;
}

// A prefix match, not equality: "data" also finds "DATA.BIN", and the first such entry in the
// archive wins.
bool BeginsWithNoCase(const uint8_t* name, uint32_t nameLength, const uint8_t* wanted, uint32_t wantedLength)
{
    if (nameLength < wantedLength)
        return false;
    for (uint32_t i = 0; i < wantedLength; ++i)
        if (LowerAscii(name[i]) != LowerAscii(wanted[i]))
            return false;
    return true;
}
} // namespace

ResultCode FindPackerEntry(const WCHAR* name, PackerRecord* record)
{
    if (name == nullptr || name[0] == 0 || record == nullptr || record->m_pFile == nullptr)
        return RESULT_FAIL;

    // No entry name can be longer than the buffer (longer ones are skipped).
    const uint32_t wantedLength = StringLengthW(name);
    // Keeps the copy below within wanted; a length of exactly MAX_PATH still fits, as no
    // terminator is stored.
    if (wantedLength > MAX_PATH)
        return RESULT_FAIL;
    uint8_t wanted[MAX_PATH];
    for (uint32_t i = 0; i < wantedLength; ++i)
        wanted[i] = static_cast<uint8_t>(name[i] & 0xFF);

    FILE* file = record->m_pFile;
    // Each search starts again at the first entry, wherever the last read left the file.
    if (std::fseek(file, static_cast<long>(record->m_nBaseOffset), SEEK_SET) != 0)
        return RESULT_FAIL;

    uint8_t entryName[MAX_PATH];
    for (;;)
    {
        uint8_t header[8];
        // A name that is not in the archive ends here too, when no further header can be read.
        if (std::fread(header, 1, sizeof header, file) != sizeof header)
            return RESULT_FAIL;
        const uint32_t dataSize = LoadLittleEndian32(header);
        const uint32_t nameLength = LoadLittleEndian32(header + 4);

        if (nameLength > MAX_PATH)
        {
            // Does not fit the name buffer: skip the whole entry.
            const long skip = static_cast<long>(nameLength) + static_cast<long>(dataSize);
            if (std::fseek(file, skip, SEEK_CUR) != 0)
                return RESULT_FAIL;
            continue;
        }

        if (std::fread(entryName, 1, nameLength, file) != nameLength)
            return RESULT_FAIL;
        // Names are stored scrambled, so this has to come before the comparison.
        XorBufferWithKey(entryName, nameLength, PROGRAM_KEY);

        if (BeginsWithNoCase(entryName, nameLength, wanted, wantedLength))
        {
            // Header and name have been read, so the position is the first data byte. The record's
            // entry fields are written only after this check, and a failed search leaves them as
            // they were.
            const long offset = std::ftell(file);
            if (offset < 0 || static_cast<unsigned long>(offset) > UINT32_MAX)
                return RESULT_FAIL;
            record->m_nEntrySize = dataSize;
            record->m_nEntryOffset = static_cast<uint32_t>(offset);
            StringCopyW(record->m_szEntryName, MAX_PATH, name);
            return RESULT_OK;
        }

        if (std::fseek(file, static_cast<long>(dataSize), SEEK_CUR) != 0)
            return RESULT_FAIL;
    }
}

ResultCode CheckPackerEntries(FILE* file, uint32_t baseOffset)
{
    if (file == nullptr || std::fseek(file, 0, SEEK_END) != 0)
        return RESULT_FAIL;
    const long end = std::ftell(file);
    if (end < 0 || static_cast<unsigned long>(end) > UINT32_MAX)
        return RESULT_FAIL;
    const uint64_t size = static_cast<uint64_t>(end);
    uint64_t position = baseOffset;
    uint32_t entries = 0;
    while (position < size)
    {
        uint8_t header[8];
        if (size - position < sizeof header || std::fseek(file, static_cast<long>(position), SEEK_SET) != 0 ||
            std::fread(header, 1, sizeof header, file) != sizeof header)
            return RESULT_FAIL;
        // Summed in 64 bits so that two large sizes cannot wrap round to a small step. A name of
        // 10 bytes and 100 bytes of data advance the position by 118.
        position += sizeof header + uint64_t{LoadLittleEndian32(header + 4)} + LoadLittleEndian32(header);
        ++entries;
    }
    // An entry that claims more than the file holds leaves position beyond size and fails here.
    return entries > 0 && position == size ? RESULT_OK : RESULT_FAIL;
}
