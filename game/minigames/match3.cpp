// The match-three level's life: engine resources, record, activation, saved state and tutorial pages.
#include "game/minigames/match3.h"

#include "core/world_private.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "game/saves/profile_io.h"
#include "game/world/hidden_objects_world.h"

#include <cstring>

namespace
{
// Page 38 is text, 40 the star caption, 45 and 46 the charges; page p shows the table's entry p + 2.
constexpr MiniGameTutorialPages kPages = {
    MATCH3_FIRST_TUTORIAL_PAGE, MATCH3_LAST_TUTORIAL_PAGE, 38, 40, 45, 46, 2};
// Pages 42 and 43 share the shift button: IsTutorialPageHidden hides at least one of them for any
// set of modes.
constexpr MiniGameTutorialButton kTutorialButtons[] = {
    {41, MINIGAME_BUTTON_TUTORIAL_SWAP},  {42, MINIGAME_BUTTON_TUTORIAL_SHIFT},
    {43, MINIGAME_BUTTON_TUTORIAL_SHIFT}, {44, MINIGAME_BUTTON_TUTORIAL_RESET},
    {45, MINIGAME_BUTTON_TUTORIAL_SOLVE}, {46, MINIGAME_BUTTON_TUTORIAL_SKIP}};
} // namespace

// The level starts idle, with -1 and MATCH3_NO_CELL standing for no cell. The board has no cells
// until Resize gives it a size.
CMatch3::CMatch3(CWorldPrivate* privateBlock, uint16_t id)
    : CMiniGameKind(privateBlock, id, ELEMENT_KIND_MATCH3, kPages), m_vScoreAnchor{}, m_pFrameMesh(nullptr),
      m_board(privateBlock), m_bResetPending(0), m_nSelectedCell(MATCH3_NO_CELL), m_nPhase(MATCH3_PHASE_IDLE),
      m_nPhaseA(-1), m_nPhaseB(-1), m_fSlideOffset(0.0f), m_fIdleTimer(0.0f), m_pIdleHint(nullptr),
      m_nDraggedColumn(-1), m_nDraggedRow(-1), m_vDragOffset{}, m_vLastPointer{}
{
}

CMatch3::~CMatch3() = default;

// The base goes first, and its failure ends the loading before the frame mesh is asked for. The
// mesh belongs to this level until Release hands it back to the engine.
ResultCode CMatch3::Load()
{
    if (Failed(CMiniGameLevel::Load()))
        return RESULT_FAIL;
    C3DEngine* engine = WorldEngine(m_pPrivate);
    m_pFrameMesh = engine->CreateObject(MINIGAME_FLAT_FORMAT, MINIGAME_FLAT_FLAGS);
    return m_pFrameMesh != nullptr ? RESULT_OK : RESULT_FAIL;
}

ResultCode CMatch3::Release()
{
    // The engine and the mesh are both tested because Release may follow a Load that failed half
    // way. Clearing the pointer afterwards keeps a second call from releasing the mesh again.
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (engine != nullptr && m_pFrameMesh != nullptr)
        engine->ReleaseObject(m_pFrameMesh);
    m_pFrameMesh = nullptr;
    // A size of 0 by 0 empties the cell vector, so loops over CellCount have nothing to visit.
    m_board.Resize(0, 0, 0, 0);
    m_score.ClearGains();
    m_pIdleHint = nullptr;
    return CMiniGameLevel::Release();
}

// The stream holds the common level part, one match-three record and then one tail per param. The
// base must run first: it reads the part in front, and the loop below relies on m_nParamCount and
// m_params.
ResultCode CMatch3::LoadFromRaw(CStream* stream)
{
    if (Failed(CLevel::LoadFromRaw(stream)))
        return RESULT_FAIL;
    Match3LevelRecord record{};
    if (!ReadMatch3LevelRecord(stream, &record))
        return RESULT_FAIL;
    m_nFrameSubset = record.m_nFrameSubset;
    m_nBoardSubset = record.m_nBoardSubset;
    m_vScoreAnchor[0] = record.m_afScoreAnchor[0];
    m_vScoreAnchor[1] = record.m_afScoreAnchor[1];
    // The record gives the anchor as x and y alone.
    m_vScoreAnchor[2] = 0.0f;
    for (uint32_t i = 0; i < m_nParamCount; ++i)
        if (!ReadMatch3ParamTail(stream, &m_params.Get(i)->m_tail))
            return RESULT_FAIL;
    return RESULT_OK;
}

// Frees the frame mesh's buffers but keeps the object itself, which lives until Release.
ResultCode CMatch3::Hide()
{
    if (m_pFrameMesh != nullptr)
        m_pFrameMesh->ReleaseBuffers();
    RemoveIdleHint();
    return CMiniGameLevel::Hide();
}

void CMatch3::PlaySounds()
{
    // Without a current param there are no sounds of this kind to add, so the base's version runs
    // instead.
    if (const Match3Param* param = CurrentKindParam())
        AddSounds({param->m_tail.m_nActionSound, param->m_tail.m_nGoalSound, param->m_tail.m_nMatchSound});
    else
        CLevel::PlaySounds();
}

uint16_t CMatch3::HintReward()
{
    const Match3Param* param = CurrentKindParam();
    return param != nullptr ? param->m_tail.m_nHintReward : 0;
}

// Page 39 is the one page with a number. For another page, or without a param, the result is false
// and *value keeps what it held.
bool CMatch3::PageValue(uint32_t page, int32_t* value)
{
    const Match3Param* param = CurrentKindParam();
    if (page != 39 || param == nullptr)
        return false;
    *value = static_cast<int32_t>(param->m_tail.m_nTutorialNumber);
    return true;
}

const MiniGameTutorialButton* CMatch3::TutorialButtons(uint32_t* count)
{
    *count = sizeof(kTutorialButtons) / sizeof(kTutorialButtons[0]);
    return kTutorialButtons;
}

bool CMatch3::CanZoom()
{
    // Tested first, so the shift tool decides should both flags be set.
    if (IsShiftChosen())
        return true;
    if (IsSwapChosen())
        return false;
    return CLevel::CanZoom();
}

// LoadSnapshot must read the same fields in the same order. The number of cells is not written:
// loading takes it from the current param's width and height, so a snapshot only fits a board of
// that size.
ResultCode CMatch3::SaveSnapshot(CStream* stream)
{
    if (Failed(CLevel::SaveSnapshot(stream)))
        return RESULT_FAIL;
    for (uint32_t i = 0; i < m_board.CellCount(); ++i)
    {
        const Match3Cell& cell = m_board.Cell(i);
        // The zeros after the kind and after the movable flag are filler; loading reads them and
        // drops them.
        if (!WriteItem(stream, cell.m_fDrop) || !WriteItem(stream, cell.m_nKind) ||
            !WriteItem(stream, uint16_t{0}) || !WriteItem(stream, cell.m_nState) ||
            !WriteItem(stream, cell.m_bMovable) || !stream->Write("\0\0\0", 1, 3))
            return RESULT_FAIL;
    }
    const HiddenObjectsGameData* data = GameData();
    // The two charges live in the shared game data and not in the level. Without that data zeros
    // are written, which keeps the layout the same.
    const float solve = data != nullptr ? data->m_fSolveCharge : 0.0f;
    const float skip = data != nullptr ? data->m_fSkipCharge : 0.0f;
    const bool written = WriteItem(stream, m_nPhase) && WriteItem(stream, m_nPhaseA) &&
                         WriteItem(stream, m_nPhaseB) && WriteItem(stream, m_fSlideOffset) &&
                         WriteItem(stream, m_score.Score()) && WriteItem(stream, m_score.GoalReachedByte()) &&
                         WriteItem(stream, m_bResetPending) && WriteItem(stream, m_nSelectedCell) &&
                         stream->Write(m_abButtons, 1, MATCH3_BUTTON_COUNT) && WriteItem(stream, solve) &&
                         WriteItem(stream, skip);
    return written ? RESULT_OK : RESULT_FAIL;
}

// The stream is read into a local board and local variables, and the match-three fields change
// only once all checks have passed. A refused snapshot thus leaves the present board as it was,
// though the base has already loaded its own part.
ResultCode CMatch3::LoadSnapshot(CStream* stream, uint32_t version)
{
    if (Failed(CLevel::LoadSnapshot(stream, version)))
        return RESULT_FAIL;
    const Match3Param* param = CurrentKindParam();
    if (param == nullptr)
        return RESULT_FAIL;
    const Match3ParamTail& tail = param->m_tail;
    CMatch3Board board(m_pPrivate);
    board.Resize(tail.m_nWidth, tail.m_nHeight, tail.m_nKindCount, tail.m_nFirstKind);
    for (uint32_t i = 0; i < board.CellCount(); ++i)
    {
        Match3Cell& cell = board.Cell(i);
        uint16_t zero = 0;
        uint8_t pad[3];
        if (!ReadItem(stream, &cell.m_fDrop) || !ReadItem(stream, &cell.m_nKind) ||
            !ReadItem(stream, &zero) || !ReadItem(stream, &cell.m_nState) ||
            !ReadItem(stream, &cell.m_bMovable) || !stream->Read(pad, 1, 3))
            return RESULT_FAIL;
        // Kinds name the sprites that draw them and the solve's counters.
        if (!board.IsKind(cell.m_nKind) || cell.m_nState > MATCH3_CELL_MATCHED)
            return RESULT_FAIL;
    }
    uint32_t phase = 0;
    int32_t a = 0, b = 0, score = 0;
    float slide = 0.0f, solve = 0.0f, skip = 0.0f;
    uint8_t goal = 0, pending = 0;
    uint16_t selected = 0;
    uint8_t buttons[MATCH3_BUTTON_COUNT];
    if (!ReadItem(stream, &phase) || !ReadItem(stream, &a) || !ReadItem(stream, &b) ||
        !ReadItem(stream, &slide) || !ReadItem(stream, &score) || !ReadItem(stream, &goal) ||
        !ReadItem(stream, &pending) || !ReadItem(stream, &selected) ||
        !stream->Read(buttons, 1, MATCH3_BUTTON_COUNT) || !ReadItem(stream, &solve) ||
        !ReadItem(stream, &skip))
        return RESULT_FAIL;
    const int32_t cells = static_cast<int32_t>(board.CellCount());
    // A selection may be absent, but otherwise must be a cell of this board: with 8 by 8 cells, 63
    // passes and 64 is refused.
    if (phase >= MATCH3_PHASE_COUNT || (selected != MATCH3_NO_CELL && selected >= board.CellCount()))
        return RESULT_FAIL;
    // The cells of a swap are drawn from the board; the other phases only compare theirs.
    if ((phase == MATCH3_PHASE_SWAP || phase == MATCH3_PHASE_REFUSED) &&
        (a < 0 || b < 0 || a >= cells || b >= cells))
        return RESULT_FAIL;
    // From here on nothing can fail, so the new state goes in as a whole.
    m_board = board;
    m_nPhase = phase;
    m_nPhaseA = a;
    m_nPhaseB = b;
    m_fSlideOffset = slide;
    m_score.SetScore(score);
    m_score.SetGoalReached(goal);
    // Gains are not part of the snapshot; those of the earlier board must not go on over the
    // loaded one.
    m_score.ClearGains();
    m_bResetPending = pending;
    m_nSelectedCell = selected;
    std::memcpy(m_abButtons, buttons, MATCH3_BUTTON_COUNT);
    if (HiddenObjectsGameData* data = GameData())
    {
        data->m_fSolveCharge = solve;
        data->m_fSkipCharge = skip;
    }
    // A drag is not stored either, so none is under way after loading.
    m_nDraggedColumn = m_nDraggedRow = -1;
    return RESULT_OK;
}

bool CMatch3::IsTutorialPageHidden(uint32_t page)
{
    const Match3Param* param = CurrentKindParam();
    // No param counts as no modes, which hides the swap page and both shift pages. With
    // MATCH3_MODE_SHIFT and MATCH3_MODE_SHIFT_ONE both set, page 42 is hidden and page 43 is
    // shown.
    const uint8_t modes = param != nullptr ? param->m_tail.m_nModes : 0;
    switch (page)
    {
    case 39:
        return true;
    case 40:
        return AreStarsDisabled();
    case 41:
        return (modes & MATCH3_MODE_SWAP) == 0;
    case 42:
        return (modes & MATCH3_MODE_SHIFT) == 0 || (modes & MATCH3_MODE_SHIFT_ONE) != 0;
    case 43:
        return (modes & MATCH3_MODE_SHIFT_ONE) == 0;
    default:
        return false;
    }
}
