// Reads fuzzed bytes (after a first byte choosing the reader) either as a match-three param tail, whose
// accepted board is dealt and played through its rules, or as a whole match-three level record followed
// by a saved board, which is then played for a few frames. Boards stay within their kinds and cells.
#include "core/random.h"
#include "core/stream_memory.h"
#include "core/world_private.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_game_world.h"
#include "fuzz/minigame_fuzz_input.h"
#include "game/minigames/match3.h"
#include "game/minigames/match3_param.h"

#include <cstddef>
#include <cstdint>

namespace
{
// Larger boards read the same way; their play only takes longer.
constexpr uint32_t kPlayedCells = 1024;

// The shared world, seeded again for every input so that each deal depends on the input alone.
CWorldPrivate* FuzzWorld()
{
    CWorldPrivate* world = FuzzGameWorld();
    SeedRandom(world, 7);
    return world;
}

void CheckKinds(const CMatch3Board& board)
{
    for (uint32_t i = 0; i < board.CellCount(); ++i)
        Check(board.IsKind(board.Cell(i).m_nKind));
}

void PlayTail(CStream* stream)
{
    Match3ParamTail tail{};
    if (!ReadMatch3ParamTail(stream, &tail))
        return;
    CMatch3Board board(FuzzWorld());
    board.Resize(tail.m_nWidth, tail.m_nHeight, tail.m_nKindCount, tail.m_nFirstKind);
    if (board.CellCount() > kPlayedCells)
        return;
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
    CheckKinds(board);
}

void PlayLevel(CStream* stream)
{
    CMatch3 level(FuzzWorld(), 0);
    if (Failed(level.LoadFromRaw(stream)))
        return;
    const Match3Param* param = level.CurrentKindParam();
    if (param == nullptr ||
        static_cast<uint32_t>(param->m_tail.m_nWidth) * param->m_tail.m_nHeight > kPlayedCells)
    {
        level.Release();
        return;
    }
    level.ResetBoard(true);
    level.LoadSnapshot(stream, 0);
    for (int frame = 0; frame < 40; ++frame)
    {
        level.Update();
        level.CheckCompletion();
    }
    Check(level.m_board.CellCount() ==
          static_cast<uint32_t>(param->m_tail.m_nWidth) * param->m_tail.m_nHeight);
    CheckKinds(level.m_board);
    level.Release();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadByFirstByte(data, size, PlayTail, PlayLevel);
    return 0;
}
