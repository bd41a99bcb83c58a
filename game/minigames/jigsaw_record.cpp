// Reading the jigsaw level's record tail.
#include "game/minigames/jigsaw_record.h"

#include "core/stream.h"
#include "game/saves/profile_io.h"

namespace
{
// A name takes its full 260 bytes in the stream. Zeroing the last one ends a name that fills the
// field, leaving at most 259 characters.
bool ReadName(CStream* stream, char* name)
{
    if (!stream->Read(name, 1, JIGSAW_NAME_SIZE))
        return false;
    name[JIGSAW_NAME_SIZE - 1] = 0;
    return true;
}

// The vector gets its size before the read fills it; a count of 0 leaves it empty and reads
// nothing.
bool ReadMask(CStream* stream, uint8_t count, std::vector<uint8_t>* mask)
{
    mask->assign(count, 0);
    return count == 0 || stream->Read(mask->data(), 1, count);
}
} // namespace

bool ReadJigsawSubsets(CStream* stream, uint32_t partCount, uint32_t* background, uint32_t* picture)
{
    return ReadItem(stream, background) && ReadItem(stream, picture) && *background < partCount &&
           *picture < partCount;
}

bool ReadJigsawParamTail(CStream* stream, JigsawParamTail* tail)
{
    uint32_t reserved = 0;
    // The order is that of the stream. Both sizes come before the masks because they give the
    // masks' lengths, and the reserved value is read just to reach the field after it.
    if (!ReadItem(stream, &tail->m_nColumns) || !ReadItem(stream, &tail->m_nRows) ||
        !ReadMask(stream, tail->m_nColumns, &tail->m_aColumnMask) ||
        !ReadMask(stream, tail->m_nRows, &tail->m_aRowMask) || !ReadItem(stream, &tail->m_nHole) ||
        !ReadItem(stream, &tail->m_nFlags) || !ReadItem(stream, &tail->m_nSelectionColor) ||
        !ReadItem(stream, &tail->m_nShuffleCount) || !ReadName(stream, tail->m_szFrontImage) ||
        !ReadName(stream, tail->m_szBackImage) || !ReadItem(stream, &tail->m_bShowPicture) ||
        !ReadItem(stream, &tail->m_nNextParam) || !ReadItem(stream, &tail->m_nNextLevel) ||
        !ReadItem(stream, &reserved) || !ReadItem(stream, &tail->m_nMoveSound) ||
        !ReadItem(stream, &tail->m_nSolvedSound) || !ReadItem(stream, &tail->m_nHintReward))
        return false;
    // At most 255 * 255 = 65025 cells, so 0xFFFF is never a cell number and can stand for no hole.
    const uint32_t cells = static_cast<uint32_t>(tail->m_nColumns) * tail->m_nRows;
    return tail->m_nHole == 0xFFFF || tail->m_nHole < cells;
}
