// Reads fuzzed bytes as a jigsaw level's construction record: an accepted record names parts of the
// element for its subsets and a hole on its boards, and every param's board shuffles to an end.
#include "core/stream_memory.h"
#include "fuzz/fuzz_check.h"
#include "game/minigames/jigsaw_level.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStreamMemory stream(STREAM_READ, data, static_cast<uint32_t>(size));
    if (Failed(stream.Open()))
        return 0;
    CJigsaw level(nullptr, 0);
    if (!Failed(level.LoadFromRaw(&stream)))
    {
        Check(level.m_nBackgroundSubset < level.m_nPartCount && level.m_nPictureSubset < level.m_nPartCount);
        uint32_t seed = static_cast<uint32_t>(size);
        for (uint32_t p = 0; p < level.m_nParamCount; ++p)
        {
            const JigsawParamTail& tail = static_cast<CJigsawParam*>(level.GetParam(p))->m_Tail;
            const uint32_t cells = static_cast<uint32_t>(tail.m_nColumns) * tail.m_nRows;
            Check(tail.m_nHole == JIGSAW_NO_HOLE || tail.m_nHole < cells);
            Check(tail.m_aColumnMask.size() == tail.m_nColumns && tail.m_aRowMask.size() == tail.m_nRows);
            CJigsawBoard board;
            board.Reset(tail.m_nColumns, tail.m_nRows, tail.m_nHole, tail.m_nFlags);
            board.Shuffle(tail.m_nShuffleCount, [&seed] { return seed = seed * 1664525u + 1013904223u; });
            Check(board.CellCount() == cells);
        }
    }
    level.Release();
    stream.Close();
    return 0;
}
