// Reads fuzzed bytes as a match-three param tail; an accepted board is dealt and played through its
// rules, which must stay on the board and within the param's kinds.
#include "core/random.h"
#include "core/stream_memory.h"
#include "core/world_private.h"
#include "fuzz/fuzz_check.h"
#include "game/minigames/match3_board.h"
#include "game/minigames/match3_param.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CStreamMemory stream(STREAM_READ, data, static_cast<uint32_t>(size));
    if (Failed(stream.Open()))
        return 0;
    Match3ParamTail tail{};
    const bool read = ReadMatch3ParamTail(&stream, &tail);
    stream.Close();
    if (!read)
        return 0;
    auto random = std::make_unique<CWorldPrivate>();
    SeedRandom(random.get(), 1 + tail.m_nSelectionColor);
    CMatch3Board board(random.get());
    board.Resize(tail.m_nWidth, tail.m_nHeight, tail.m_nKindCount, tail.m_nFirstKind);
    board.Deal(10.0f);
    for (int round = 0; round < 3; ++round)
    {
        board.SetCellStates(MATCH3_CELL_FALLING, MATCH3_CELL_SETTLED);
        board.FindMatches();
        board.CollapseAndRefill(10.0f);
    }
    board.SetCellStates(MATCH3_CELL_FALLING, MATCH3_CELL_SETTLED);
    const uint16_t moves = board.CountMoves(tail.m_nModes);
    Check(moves <= board.CellCount());
    Check(moves == 0 || board.MovableCell(moves) != MATCH3_NO_CELL);
    board.ShiftFormsRun(0, -1, -1, MATCH3_RUN);
    board.ShiftFormsRun(-1, tail.m_nHeight - 1, static_cast<int32_t>(tail.m_nWidth), MATCH3_RUN);
    board.RotateLine(-1, 0, static_cast<int32_t>(tail.m_nWidth) + 1);
    uint32_t marked = 0;
    const uint16_t kind = board.RemoveMostCommonKind(&marked);
    Check(board.IsKind(kind) && marked > 0);
    for (uint32_t i = 0; i < board.CellCount(); ++i)
        Check(board.IsKind(board.Cell(i).m_nKind));
    return 0;
}
