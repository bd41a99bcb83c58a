// Reads fuzzed bytes (after a first byte choosing the reader) either as a sliding-puzzle param tail, on
// whose accepted board every piece is dragged as far as its range allows, or as a whole sliding-puzzle
// level record followed by a saved board. Moves keep every layout valid.
#include "core/stream_memory.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_game_world.h"
#include "fuzz/minigame_fuzz_input.h"
#include "game/minigames/sliding.h"
#include "game/minigames/sliding_param.h"

#include <cstddef>
#include <cstdint>

namespace
{
// Every piece dragged as far as its range allows.
void DragEveryPiece(CSlidingBoard& board, const std::vector<SlidingShape>& shapes)
{
    for (uint32_t row = 0; row < board.Rows(); ++row)
        for (uint32_t column = 0; column < board.Columns(); ++column)
        {
            const uint32_t cell = row * board.Columns() + column;
            if (board.IsFree(cell))
                continue;
            const SlidingRange range = board.ComputeDragRange(column, row);
            const int32_t dx = range.m_nMaxX != 0 ? range.m_nMaxX : range.m_nMinX;
            const int32_t dy = dx != 0 ? 0 : (range.m_nMaxY != 0 ? range.m_nMaxY : range.m_nMinY);
            Check((dx == 0 && dy == 0) || board.MovePiece(cell, dx, dy));
            Check(CSlidingBoard::IsLayoutValid(board.Columns(), board.Rows(), shapes, board.Tiles()));
        }
}

void PlayTail(CStream* stream)
{
    SlidingParamTail tail;
    if (!ReadSlidingParamTail(stream, &tail))
        return;
    for (const SlidingLayout& layout : tail.m_layouts)
    {
        CSlidingBoard board;
        board.Reset(tail.m_nColumns, tail.m_nRows, &tail.m_shapes, layout);
        DragEveryPiece(board, tail.m_shapes);
        board.IsSolved(layout);
    }
}

void PlayLevel(CStream* stream)
{
    CSliding level(FuzzGameWorld(), 0);
    if (!Failed(level.LoadFromRaw(stream)) && level.CurrentKindParam() != nullptr)
    {
        level.ResetTiles(true);
        level.LoadSnapshot(stream, 0);
        DragEveryPiece(level.m_board, level.CurrentKindParam()->m_tail.m_shapes);
        level.IsSolved();
        level.CheckCompletion();
    }
    level.Release();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadByFirstByte(data, size, PlayTail, PlayLevel);
    return 0;
}
