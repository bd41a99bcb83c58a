#include "sound/sound_table.h"

#include "core/little_endian.h"
#include "core/stream.h"

namespace
{
constexpr uint8_t kCharacterWidth = 2;
constexpr uint8_t kOffsetWidth = 2;
// Characters are read in blocks so that a false count costs no more memory than the stream holds.
constexpr uint32_t kReadBlockUnits = 16384;

bool ReadU8(CStream* stream, uint8_t* value)
{
    return ReadStreamBytes(stream, value, 1);
}

bool ReadU32(CStream* stream, uint32_t* value)
{
    uint8_t b[4];
    if (!ReadStreamBytes(stream, b, 4))
        return false;
    *value = LoadLittleEndian32(b);
    return true;
}

// count little-endian u16 units appended to out.
template <typename T> bool ReadUnits(CStream* stream, uint32_t count, std::vector<T>& out)
{
    std::vector<uint8_t> block;
    while (count > 0)
    {
        const uint32_t n = count < kReadBlockUnits ? count : kReadBlockUnits;
        block.resize(static_cast<size_t>(n) * 2);
        if (!ReadStreamBytes(stream, block.data(), n * 2))
            return false;
        for (uint32_t i = 0; i < n; ++i)
            out.push_back(static_cast<T>(LoadLittleEndian16(&block[2 * i])));
        count -= n;
    }
    return true;
}
} // namespace

ResultCode ReadSoundTableFile(CStream* stream, std::vector<WCHAR>& characters, std::vector<uint16_t>& offsets)
{
    uint8_t characterWidth = 0;
    uint8_t offsetWidth = 0;
    uint32_t characterCount = 0;
    uint32_t nameCount = 0;
    if (stream == nullptr || !ReadU8(stream, &characterWidth) || characterWidth != kCharacterWidth ||
        !ReadU32(stream, &characterCount) || !ReadU8(stream, &offsetWidth) || offsetWidth != kOffsetWidth ||
        !ReadU32(stream, &nameCount) || nameCount > SOUND_TABLE_MAX_NAMES)
        return RESULT_FAIL;

    std::vector<WCHAR> readCharacters;
    std::vector<uint16_t> readOffsets;
    if (characterCount != 0 && nameCount != 0)
    {
        if (!ReadUnits(stream, characterCount, readCharacters) || !ReadUnits(stream, nameCount, readOffsets))
            return RESULT_FAIL;
        if (readCharacters.back() != 0)
            return RESULT_FAIL;
        for (uint16_t offset : readOffsets)
            if (offset >= characterCount)
                return RESULT_FAIL;
    }
    characters.swap(readCharacters);
    offsets.swap(readOffsets);
    return RESULT_OK;
}
