// The sliding puzzle's life: engine resources, record, activation, saved state and tutorial pages.
#include "game/minigames/sliding.h"

#include "core/world_private.h"
#include "game/saves/profile_io.h"
#include "game/world/hidden_objects_world.h"

#include <cstring>

namespace
{
// Page 31 is text, 32 the star caption, 34 and 35 the charges; page p shows the table's entry p + 4.
constexpr MiniGameTutorialPages kPages = {
    SLIDING_FIRST_TUTORIAL_PAGE, SLIDING_LAST_TUTORIAL_PAGE, 31, 32, 34, 35, 4};
// Pages 34 and 35 also stand in kPages as the charge pages, so renumbering a page means changing
// both tables.
constexpr MiniGameTutorialButton kTutorialButtons[] = {{33, MINIGAME_BUTTON_TUTORIAL_RESET},
                                                       {34, MINIGAME_BUTTON_TUTORIAL_SOLVE},
                                                       {35, MINIGAME_BUTTON_TUTORIAL_SKIP}};

// The field order must match ReadTile, because nothing in the stream marks which field is which.
bool WriteTile(CStream* stream, const SlidingTile& t)
{
    return WriteItem(stream, t.m_nAnchorColumn) && WriteItem(stream, t.m_nAnchorRow) &&
           WriteItem(stream, t.m_nSprite) && WriteItem(stream, t.m_nShape) && WriteItem(stream, t.m_nPiece) &&
           WriteItem(stream, t.m_nFlags);
}

bool ReadTile(CStream* stream, SlidingTile* t)
{
    return ReadItem(stream, &t->m_nAnchorColumn) && ReadItem(stream, &t->m_nAnchorRow) &&
           ReadItem(stream, &t->m_nSprite) && ReadItem(stream, &t->m_nShape) &&
           ReadItem(stream, &t->m_nPiece) && ReadItem(stream, &t->m_nFlags);
}
} // namespace

CSliding::CSliding(CWorldPrivate* privateBlock, uint16_t id)
    : CMiniGameKind(privateBlock, id, ELEMENT_KIND_SLIDING, kPages), m_bSolved(0), m_bExitRunning(0),
      m_bSecondLayout(0), m_nDragH(-1),
      m_nDragV(-1), m_vDragOffset{}, m_vLastPointer{}, m_vRangeMin{}, m_vRangeMax{}
{
}

CSliding::~CSliding() = default;

// Null without a current param. Any nonzero flag picks the second layout, so even a flag of 7 from
// a snapshot stays within the two entries.
const SlidingLayout* CSliding::ActiveLayout()
{
    SlidingParam* param = CurrentKindParam();
    return param != nullptr ? &param->m_tail.m_layouts[m_bSecondLayout != 0 ? 1 : 0] : nullptr;
}

ResultCode CSliding::LoadFromRaw(CStream* stream)
{
    // The base level's part comes first in the stream, then this puzzle's own record, then one
    // tail per param in index order. A failed read ends the load at once, with the params before
    // it already filled.
    if (Failed(CLevel::LoadFromRaw(stream)))
        return RESULT_FAIL;
    SlidingLevelRecord record{};
    if (!ReadSlidingLevelRecord(stream, &record))
        return RESULT_FAIL;
    m_nFrameSubset = record.m_nFrameSubset;
    m_nBoardSubset = record.m_nBoardSubset;
    for (uint32_t i = 0; i < m_nParamCount; ++i)
        if (!ReadSlidingParamTail(stream, &m_params.Get(i)->m_tail))
            return RESULT_FAIL;
    return RESULT_OK;
}

void CSliding::PlaySounds()
{
    if (const SlidingParam* param = CurrentKindParam())
        AddSounds({param->m_tail.m_nMoveSound, param->m_tail.m_nSolvedSound});
    else
        CLevel::PlaySounds();
}

ResultCode CSliding::StartBoard()
{
    // The flag must be cleared before ResetTiles, which gets its tiles through ActiveLayout and
    // would otherwise start on the second layout.
    m_bSecondLayout = 0;
    ResetTiles(true);
    return BuildBoardObjects();
}

uint16_t CSliding::HintReward()
{
    const SlidingParam* param = CurrentKindParam();
    return param != nullptr ? param->m_tail.m_nHintReward : 0;
}

const MiniGameTutorialButton* CSliding::TutorialButtons(uint32_t* count)
{
    *count = sizeof(kTutorialButtons) / sizeof(kTutorialButtons[0]);
    return kTutorialButtons;
}

// Leaves m_bSecondLayout alone, so a reset restarts the layout in play and does not go back to the
// first one.
ResultCode CSliding::ResetTiles(bool full)
{
    m_bSolved = 0;
    m_bExitRunning = 0;
    m_nState = LEVEL_STATE_NOT_STARTED;
    const SlidingParam* param = CurrentKindParam();
    // A layout is found only when there is a current param, so param needs no test of its own
    // here. Without one the board keeps its tiles, but the flags, buttons and drag are still
    // reset.
    if (const SlidingLayout* layout = ActiveLayout())
        m_board.Reset(param->m_tail.m_nColumns, param->m_tail.m_nRows, &param->m_tail.m_shapes, *layout);
    ShowResetButtons(full);
    ClearDrag();
    return RESULT_OK;
}

ResultCode CSliding::SaveSnapshot(CStream* stream)
{
    if (Failed(CLevel::SaveSnapshot(stream)))
        return RESULT_FAIL;
    // No tile count is written. LoadSnapshot works it out as columns times rows, so the board must
    // hold exactly that many tiles.
    for (const SlidingTile& tile : m_board.Tiles())
        if (!WriteTile(stream, tile))
            return RESULT_FAIL;
    const HiddenObjectsGameData* data = GameData();
    // Without game data both charges are written as 0, which keeps the snapshot's length the same.
    const float solve = data != nullptr ? data->m_fSolveCharge : 0.0f;
    const float skip = data != nullptr ? data->m_fSkipCharge : 0.0f;
    return WriteItem(stream, m_bSecondLayout) && WriteItem(stream, m_bSolved) &&
                   stream->Write(m_abButtons, 1, SLIDING_BUTTON_COUNT) && WriteItem(stream, solve) &&
                   WriteItem(stream, skip)
               ? RESULT_OK
               : RESULT_FAIL;
}

// The puzzle's own values go into locals first and reach the board only after every read and check
// has passed. A bad snapshot therefore leaves the tiles, flags and charges as they were, although
// the base level's part has been loaded by then.
ResultCode CSliding::LoadSnapshot(CStream* stream, uint32_t version)
{
    if (Failed(CLevel::LoadSnapshot(stream, version)))
        return RESULT_FAIL;
    const SlidingParam* param = CurrentKindParam();
    if (param == nullptr)
        return RESULT_FAIL;
    const SlidingParamTail& tail = param->m_tail;
    SlidingLayout stored{{}, 0};
    // The current param's size decides how many tiles follow: 4 columns and 5 rows give 20. A
    // snapshot taken with another board size would be read out of step.
    for (uint32_t i = 0; i < static_cast<uint32_t>(tail.m_nColumns) * tail.m_nRows; ++i)
    {
        SlidingTile tile{};
        if (!ReadTile(stream, &tile))
            return RESULT_FAIL;
        // Sprites name subsets of the sprite mesh.
        if (tile.m_nSprite != SLIDING_FREE && tile.m_nSprite >= tail.m_spriteMap.size())
            return RESULT_FAIL;
        stored.m_tiles.push_back(tile);
    }
    uint8_t second = 0, solved = 0;
    uint8_t buttons[SLIDING_BUTTON_COUNT];
    float solve = 0.0f, skip = 0.0f;
    if (!ReadItem(stream, &second) || !ReadItem(stream, &solved) ||
        !stream->Read(buttons, 1, SLIDING_BUTTON_COUNT) || !ReadItem(stream, &solve) ||
        !ReadItem(stream, &skip))
        return RESULT_FAIL;
    // Sprites were checked one by one above; this tests the tiles together against the board's
    // size and shapes, and must come before the board takes them.
    if (!CSlidingBoard::IsLayoutValid(tail.m_nColumns, tail.m_nRows, tail.m_shapes, stored.m_tiles))
        return RESULT_FAIL;
    m_board.Reset(tail.m_nColumns, tail.m_nRows, &tail.m_shapes, stored);
    m_bSecondLayout = second;
    m_bSolved = solved;
    // The exit and its fade are not part of the snapshot, so both start from rest, even if an exit
    // was running before the load.
    m_bExitRunning = 0;
    m_fFade = 0.0f;
    std::memcpy(m_abButtons, buttons, SLIDING_BUTTON_COUNT);
    // The charges were read above in any case, so missing game data only drops the values and does
    // not shift the stream.
    if (HiddenObjectsGameData* data = GameData())
    {
        data->m_fSolveCharge = solve;
        data->m_fSkipCharge = skip;
    }
    // A drag begun before the load would refer to tiles that have just been replaced.
    ClearDrag();
    return RESULT_OK;
}

bool CSliding::IsTutorialPageHidden(uint32_t page)
{
    return page == 32 && AreStarsDisabled();
}
