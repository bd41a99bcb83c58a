// Reads fuzzed bytes as a sliding-puzzle param tail; on an accepted board every piece is dragged as far
// as its range allows, which must keep every layout valid.
#include "core/stream_memory.h"
#include "fuzz/fuzz_check.h"
#include "game/minigames/sliding_param.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStreamMemory stream(STREAM_READ, data, static_cast<uint32_t>(size));
    if (Failed(stream.Open()))
        return 0;
    SlidingParamTail tail;
    const bool read = ReadSlidingParamTail(&stream, &tail);
    stream.Close();
    if (!read)
        return 0;
    for (const SlidingLayout& layout : tail.m_layouts)
    {
        CSlidingBoard board;
        board.Reset(tail.m_nColumns, tail.m_nRows, &tail.m_shapes, layout);
        for (uint32_t row = 0; row < tail.m_nRows; ++row)
            for (uint32_t column = 0; column < tail.m_nColumns; ++column)
            {
                const uint32_t cell = row * tail.m_nColumns + column;
                if (board.IsFree(cell))
                    continue;
                const SlidingRange range = board.ComputeDragRange(column, row);
                const int32_t dx = range.m_nMaxX != 0 ? range.m_nMaxX : range.m_nMinX;
                const int32_t dy = dx != 0 ? 0 : (range.m_nMaxY != 0 ? range.m_nMaxY : range.m_nMinY);
                Check((dx == 0 && dy == 0) || board.MovePiece(cell, dx, dy));
                Check(CSlidingBoard::IsLayoutValid(tail.m_nColumns, tail.m_nRows, tail.m_shapes,
                                                   board.Tiles()));
            }
        board.IsSolved(layout);
    }
    return 0;
}
