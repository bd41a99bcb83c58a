// The match-three level's play: dealing, the cycle of phases, scoring, the idle hint, the buttons and the
// two tools' input.
#include "core/random.h"
#include "core/world_private.h"
#include "game/minigames/match3.h"
#include "game/minigames/match3_drag.h"
#include "game/minigames/minigame_board.h"
#include "game/widgets/particules.h"
#include "game/world/hidden_objects_world.h"

#include <algorithm>
#include <cmath>

namespace
{
// Progress added to m_fFade per unit of timer factor, indexed by phase. At 0.125 and a factor of
// 1, eight frames bring it to exactly 1.0, which does not yet end the phase; the ninth does. A new
// phase needs an entry here.
constexpr float kPhaseRates[MATCH3_PHASE_COUNT] = {0.0f, 0.15f, 0.15f, 0.075f, 0.05f, 0.125f};
constexpr uint32_t kHintTexture = 1;
constexpr uint32_t kHintSubsetBase = 16;
constexpr float kHintDuration = 3.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// Stands for "no column" or "no row" in a slide back. Board sides are single bytes, so no cell's
// column or row can equal it when RenderPhase compares them.
constexpr uint32_t kNoLine = 0xFFFF;
} // namespace

// Deals a new board for the current param and drops whatever was under way: drag, selection, hint
// and the goal flag. The score survives unless full is set, so a player who presses reset, or runs
// out of moves, keeps the points.
ResultCode CMatch3::ResetBoard(bool full)
{
    m_nDraggedColumn = m_nDraggedRow = -1;
    m_nSelectedCell = MATCH3_NO_CELL;
    m_score.SetGoalReached(0);
    m_nState = LEVEL_STATE_NOT_STARTED;
    const Match3Param* param = CurrentKindParam();
    const uint8_t modes = param != nullptr ? param->m_tail.m_nModes : 0;
    // With both tools allowed the swap starts as the chosen one and the shift is offered beside
    // it; a single allowed tool is chosen with nothing to offer.
    if ((modes & MATCH3_MODE_SWAP) != 0)
    {
        m_abButtons[MINIGAME_BUTTON_SWAP_CHOSEN] = 1;
        m_abButtons[MINIGAME_BUTTON_SWAP_OFFERED] = 0;
        if ((modes & MATCH3_MODE_SHIFT) != 0)
        {
            m_abButtons[MINIGAME_BUTTON_SHIFT_CHOSEN] = 0;
            m_abButtons[MINIGAME_BUTTON_SHIFT_OFFERED] = 1;
        }
    }
    else if ((modes & MATCH3_MODE_SHIFT) != 0)
    {
        m_abButtons[MINIGAME_BUTTON_SHIFT_CHOSEN] = 1;
        m_abButtons[MINIGAME_BUTTON_SHIFT_OFFERED] = 0;
    }
    ShowResetButtons(full);
    // Every deal starts the world's generator afresh from the clock.
    if (m_pPrivate != nullptr)
        SeedRandom(m_pPrivate, RandomSeedFromClock());
    if (param != nullptr)
    {
        const Match3ParamTail& tail = param->m_tail;
        // The board takes its size and its range of kinds from the param before the deal fills it,
        // since the next param may differ in both.
        m_board.Resize(tail.m_nWidth, tail.m_nHeight, tail.m_nKindCount, tail.m_nFirstKind);
        m_board.Deal(m_geometry.m_fCellHeight);
    }
    if (full)
        m_score.SetScore(0);
    // The deal enters the cycle as a fall, so EndPhase searches it for runs and counts its moves
    // just as it does after a refill.
    m_nPhase = MATCH3_PHASE_FALL;
    m_nPhaseA = m_nPhaseB = -1;
    m_fSlideOffset = 0.0f;
    m_fFade = 0.0f;
    m_fIdleTimer = 0.0f;
    RemoveIdleHint();
    return RESULT_OK;
}

// Marks the runs on the board and pays for them: 4 marked pieces at 10 points each make one gain
// of 40. The phase is left to the caller, which uses the count to tell whether a removal must
// follow.
uint32_t CMatch3::FindMatches()
{
    const uint32_t count = m_board.FindMatches();
    const Match3Param* param = CurrentKindParam();
    if (count > 0 && param != nullptr)
    {
        AddGain(static_cast<int32_t>(count) * param->m_tail.m_nPointsPerPiece);
        // Called for its effect, not its result: the first time the goal is met it plays the goal
        // sound and grants the hints.
        IsGoalReached();
        PlayParamSound(param->m_tail.m_nMatchSound);
    }
    return count;
}

// The work of the solve button. The marked pieces are paid like a run and go through the same
// removal, fall and refill; when the board reports no kind, phase and score stay as they are.
uint16_t CMatch3::RemoveMostCommonKind()
{
    uint32_t marked = 0;
    const uint16_t kind = m_board.RemoveMostCommonKind(&marked);
    if (kind == MATCH3_NO_KIND)
        return kind;
    m_nPhase = MATCH3_PHASE_REMOVE;
    m_fFade = 0.0f;
    const Match3Param* param = CurrentKindParam();
    if (marked > 0 && param != nullptr)
    {
        AddGain(static_cast<int32_t>(marked) * param->m_tail.m_nPointsPerPiece);
        IsGoalReached();
    }
    return kind;
}

// Hands the points to the score with the place where their text starts, one timer text height
// above the score anchor.
int32_t CMatch3::AddGain(int32_t points)
{
    const HiddenObjectsGameData* data = GameData();
    const float up = data != nullptr ? data->m_TimerTextStyle.m_fHeight : 0.0f;
    const float position[3] = {m_vScoreAnchor[0], m_vScoreAnchor[1] - up, 0.0f};
    m_score.AddGain(points, position);
    return points;
}

// Answers RESULT_OK whenever the goal test passes, but runs the reward only when the test says the
// goal is newly reached, so repeated calls do not grant the hints again.
ResultCode CMatch3::IsGoalReached()
{
    const Match3Param* param = CurrentKindParam();
    if (param == nullptr)
        return RESULT_FAIL;
    bool newly = false;
    if (!m_score.TestGoal(param->m_tail.m_nGoal, &newly))
        return RESULT_FAIL;
    if (newly)
        OnGoalReached(*param);
    return RESULT_OK;
}

void CMatch3::OnGoalReached(const Match3Param& param)
{
    PlayParamSound(param.m_tail.m_nGoalSound);
    if (CHint* hint = Hint())
        hint->AddHints(param.m_tail.m_nHintReward);
}

// A valid swap changes the board at once and the phase only animates it afterwards, while a
// refused one leaves the board untouched. In both phases m_nPhaseA and m_nPhaseB are cell indices;
// in a slide back the same fields hold a column and a row.
bool CMatch3::StartSwap(uint16_t a, uint16_t b, bool valid)
{
    if (valid)
        m_board.Swap(a, b);
    m_nPhase = valid ? MATCH3_PHASE_SWAP : MATCH3_PHASE_REFUSED;
    m_nPhaseA = a;
    m_nPhaseB = b;
    m_fFade = 0.0f;
    return true;
}

// Animates a line returning from where it was dropped. The board was not changed, so only the
// drawn offset has to shrink to 0; one of column and row is kNoLine.
void CMatch3::StartSlideBack(int32_t column, int32_t row, float offset)
{
    m_nPhase = MATCH3_PHASE_SLIDE_BACK;
    m_nPhaseA = column;
    m_nPhaseB = row;
    m_fSlideOffset = offset;
    m_fFade = 0.0f;
}

// Ends a drag by k cells along one line; the caller passes -1 for the other direction. The shift
// is tested before the line is rotated, so a shift without a run needs no undoing and merely
// slides back. One with a run goes straight to the removal, as the drag has already shown the
// movement.
void CMatch3::CommitShift(int32_t column, int32_t row, int32_t k, float offset)
{
    if (m_board.ShiftFormsRun(column, row, k, MATCH3_RUN))
    {
        m_board.RotateLine(column, row, k);
        m_nPhase = MATCH3_PHASE_REMOVE;
        m_fFade = 0.0f;
        FindMatches();
        return;
    }
    StartSlideBack(column >= 0 ? column : static_cast<int32_t>(kNoLine),
                   row >= 0 ? row : static_cast<int32_t>(kNoLine), offset);
}

// Moves the cycle on when Update finds the progress past 1. A swap leads to a removal, a removal
// to a fall, and a fall to another removal for as long as the refilled board holds runs; only then
// does play become idle and accept input again. Refused swaps and slide backs return to idle
// directly.
void CMatch3::EndPhase()
{
    const uint32_t ended = m_nPhase;
    switch (ended)
    {
    case MATCH3_PHASE_SWAP:
        m_nPhase = MATCH3_PHASE_REMOVE;
        FindMatches();
        break;
    case MATCH3_PHASE_REMOVE:
        m_nPhase = MATCH3_PHASE_FALL;
        m_board.CollapseAndRefill(m_geometry.m_fCellHeight);
        break;
    case MATCH3_PHASE_FALL:
    {
        // Fallen pieces are settled before the search, because Render draws only settled cells and
        // those without a run must be visible once the phase is over.
        m_board.SetCellStates(MATCH3_CELL_FALLING, MATCH3_CELL_SETTLED);
        if (FindMatches() > 0)
        {
            m_nPhase = MATCH3_PHASE_REMOVE;
            break;
        }
        m_nPhase = MATCH3_PHASE_IDLE;
        const Match3Param* param = CurrentKindParam();
        const uint16_t moves = m_board.CountMoves(param != nullptr ? param->m_tail.m_nModes : 0);
        // A new deal would clear a goal the param is about to end with, and bring a done level back.
        if (moves == 0 && !m_score.IsGoalReached() && m_nState != LEVEL_STATE_DONE)
        {
            if (const HiddenObjectsGameData* data = GameData())
                PushMessageId(static_cast<int32_t>(data->m_anTutorial[MATCH3_NO_MOVE_TUTORIAL_ENTRY]));
            // The new deal is left to the start of the next Update, which calls ResetBoard with
            // false and so keeps the score.
            m_bResetPending = 1;
        }
        break;
    }
    default:
        m_nPhase = MATCH3_PHASE_IDLE;
        break;
    }
    m_fSlideOffset = 0.0f;
    m_fFade = 0.0f;
    // A refused swap or a line sliding back does not restart the idle time, so failed tries do not
    // put off the hint.
    if (ended != MATCH3_PHASE_SLIDE_BACK && ended != MATCH3_PHASE_REFUSED)
        m_fIdleTimer = 0.0f;
}

void CMatch3::RemoveIdleHint()
{
    if (m_pIdleHint == nullptr)
        return;
    if (CParticules* particules = Particules())
        particules->RemoveEffect(m_pIdleHint);
    m_pIdleHint = nullptr;
}

// Counts time while the board is idle or refusing a swap, and past the param's delay marks one
// random movable piece with a spinning effect. Reaching the goal stops it.
void CMatch3::UpdateIdleHint()
{
    const Match3Param* param = CurrentKindParam();
    if (param == nullptr || m_score.IsGoalReached() ||
        (m_nPhase != MATCH3_PHASE_IDLE && m_nPhase != MATCH3_PHASE_REFUSED))
        return;
    m_fIdleTimer += TimerFactor();
    if (!(m_fIdleTimer > param->m_tail.m_fIdleDelay))
        return;
    // Cleared before the drag test, so a hint that falls due during a drag is dropped and the full
    // delay starts over.
    m_fIdleTimer = 0.0f;
    if (m_nDraggedColumn != -1 || m_nDraggedRow != -1)
        return;
    uint32_t movable = 0;
    for (uint32_t i = 0; i < m_board.CellCount(); ++i)
        movable += m_board.Cell(i).m_bMovable != 0;
    if (movable == 0 || m_pPrivate == nullptr)
        return;
    // Scales a 32-bit random number to 0..movable-1 without a division; the 64-bit product cannot
    // overflow. With 5 movable pieces and r = 0x80000000 the shift gives 2, and the added 1 asks
    // for the third piece, as the count starts at 1.
    const uint64_t r = Random(m_pPrivate);
    const uint16_t cell = m_board.MovableCell(1 + static_cast<uint32_t>((r * movable) >> 32));
    CParticules* particules = Particules();
    if (cell == MATCH3_NO_CELL || particules == nullptr)
        return;
    RemoveIdleHint();
    float centre[3];
    // Cells are numbered row by row: on a board 8 wide, cell 17 is column 1, row 2.
    CellCentre(static_cast<int32_t>(cell % m_board.Width()), static_cast<int32_t>(cell / m_board.Width()),
               centre);
    m_pIdleHint = particules->Spin(centre, kHintTexture, kHintSubsetBase + param->m_tail.m_nHintSprite, 0,
                                   kHintDuration, kWhite, nullptr);
}

// The frame's step. A pending deal comes first, so that the hint and the phase below already work
// on the new board; charges and hint also run while the board is idle.
void CMatch3::Update()
{
    if (m_bResetPending != 0)
    {
        ResetBoard(false);
        m_bResetPending = 0;
    }
    UpdateCharges();
    UpdateIdleHint();
    // Idle has no progress to add, and a phase outside the enum would read past the end of
    // kPhaseRates.
    if (m_nPhase == MATCH3_PHASE_IDLE || m_nPhase >= MATCH3_PHASE_COUNT)
        return;
    m_fFade += TimerFactor() * kPhaseRates[m_nPhase];
    if (m_fFade > 1.0f)
        EndPhase();
}

// Moves a finished param on, or else ages the floating gains. It returns 0 on every path, so the
// caller learns nothing from the value.
uint32_t CMatch3::CheckCompletion()
{
    Match3Param* param = CurrentKindParam();
    if (param == nullptr)
        return 0;
    // MoveOn stands last because it acts: it is reached only with the goal met, the level ready
    // and no done screen asked for.
    if (m_score.IsGoalReached() && ReadyToMoveOn() && !DoneScreenAsked() &&
        MoveOn(param->m_tail.m_nNextLevel, param->m_tail.m_nNextParam))
        return 0;
    // Fetched again because MoveOn may have run in between and can change the current param.
    param = CurrentKindParam();
    if (param == nullptr)
        return 0;
    const float seconds = param->m_tail.m_fGainSeconds;
    // The share of a gain's life used up this frame: with a factor of 1 and 2 seconds it is 1/60.
    const float step = TimerFactor() / 30.0f / seconds;
    // The goal can also be reached while gains are worked off, so the reward is given here too.
    if (m_score.WorkGains(step, param->m_tail.m_nGoal, m_nState == LEVEL_STATE_DONE) > 0)
        OnGoalReached(*param);
    return 0;
}

void CMatch3::PlayActionSound()
{
    if (const Match3Param* param = CurrentKindParam())
        PlayParamSound(param->m_tail.m_nActionSound);
}

// Switches the chosen and offered buttons of each tool the param allows; a tool it lacks keeps its
// bytes. Selection and drag are dropped because they belong to the tool being left.
void CMatch3::ChooseTool(bool shift)
{
    const Match3Param* param = CurrentKindParam();
    const uint8_t modes = param != nullptr ? param->m_tail.m_nModes : 0;
    if ((modes & MATCH3_MODE_SHIFT) != 0)
    {
        m_abButtons[MINIGAME_BUTTON_SHIFT_CHOSEN] = shift ? 1 : 0;
        m_abButtons[MINIGAME_BUTTON_SHIFT_OFFERED] = shift ? 0 : 1;
    }
    if ((modes & MATCH3_MODE_SWAP) != 0)
    {
        m_abButtons[MINIGAME_BUTTON_SWAP_CHOSEN] = shift ? 0 : 1;
        m_abButtons[MINIGAME_BUTTON_SWAP_OFFERED] = shift ? 1 : 0;
    }
    m_nSelectedCell = MATCH3_NO_CELL;
    m_nDraggedColumn = m_nDraggedRow = -1;
    PlayActionSound();
}

// Acts on a button only if its byte says it is shown, so an id by itself is not enough. Ids
// without a case, such as that of a click beside the buttons, do nothing.
void CMatch3::ClickButton(uint32_t id)
{
    HiddenObjectsGameData* data = GameData();
    switch (id)
    {
    case MINIGAME_BUTTON_RESET:
        if (m_abButtons[MINIGAME_BUTTON_RESET] == 0)
            break;
        ResetBoard(false);
        PlayActionSound();
        // A charge that stands at exactly 0 while its button still shows as charging starts again
        // from full; one still running down is left alone.
        if (data != nullptr && m_abButtons[MINIGAME_BUTTON_SOLVE_CHARGING] != 0 &&
            data->m_fSolveCharge == 0.0f)
        {
            m_abButtons[MINIGAME_BUTTON_SOLVE] = 0;
            m_abButtons[MINIGAME_BUTTON_SOLVE_CHARGING] = 1;
            data->m_fSolveCharge = data->m_fSolveChargeTicks;
        }
        break;
    case MINIGAME_BUTTON_SOLVE:
        if (m_abButtons[MINIGAME_BUTTON_SOLVE] == 0)
            break;
        RemoveMostCommonKind();
        PlayActionSound();
        // The charge starts over whether or not a kind was removed, since the result of the call
        // is not looked at.
        m_abButtons[MINIGAME_BUTTON_SOLVE] = 0;
        m_abButtons[MINIGAME_BUTTON_SOLVE_CHARGING] = 1;
        if (data != nullptr)
            data->m_fSolveCharge = data->m_fSolveChargeTicks;
        break;
    case MINIGAME_BUTTON_SKIP:
        if (m_abButtons[MINIGAME_BUTTON_SKIP] == 0)
            break;
        // Only the flag is set; CheckCompletion sees it and moves the param on. The score is not
        // raised and no hints are granted here.
        m_score.SetGoalReached(1);
        PlayActionSound();
        break;
    case MINIGAME_BUTTON_SHIFT_OFFERED:
        if (m_abButtons[MINIGAME_BUTTON_SHIFT_OFFERED] != 0)
            ChooseTool(true);
        break;
    case MINIGAME_BUTTON_SWAP_OFFERED:
        if (m_abButtons[MINIGAME_BUTTON_SWAP_OFFERED] != 0)
            ChooseTool(false);
        break;
    default:
        break;
    }
}

// Stars and arrows are tried first because they must also work on a done level. After that a click
// counts only while the board is idle. With the swap tool the first click selects a piece and a
// second on a neighbour tries the swap; RESULT_OK is returned for a star, an arrow or a tried
// swap.
ResultCode CMatch3::OnClick(float x, float y)
{
    if (!Failed(ClickStar(x, y)) || !Failed(ClickArrow(x, y)))
        return RESULT_OK;
    if (m_nState == LEVEL_STATE_DONE || m_nPhase != MATCH3_PHASE_IDLE)
        return RESULT_FAIL;
    ClickButton(ClickedGameButton());
    int32_t column = 0, row = 0;
    if (!CellAt(x, y, &column, &row))
        return RESULT_FAIL;
    const uint16_t cell = static_cast<uint16_t>(m_board.Index(column, row));
    if (cell == m_nSelectedCell)
    {
        m_nSelectedCell = MATCH3_NO_CELL;
        return RESULT_FAIL;
    }
    const Match3Param* param = CurrentKindParam();
    const bool swapMode = param != nullptr && (param->m_tail.m_nModes & MATCH3_MODE_SWAP) != 0;
    if (m_nSelectedCell == MATCH3_NO_CELL)
    {
        if (IsSwapChosen() && swapMode)
            m_nSelectedCell = cell;
        return RESULT_FAIL;
    }
    if (!IsSwapChosen())
        return RESULT_FAIL;
    // A piece that is not next to the selected one becomes the new selection, so the player need
    // not deselect first.
    if (!swapMode || !m_board.AreNeighbours(m_nSelectedCell, cell))
    {
        m_nSelectedCell = cell;
        return RESULT_FAIL;
    }
    const uint16_t selected = m_nSelectedCell;
    StartSwap(selected, cell, m_board.IsSwapValid(selected, cell));
    m_nSelectedCell = MATCH3_NO_CELL;
    // The hint goes only when the swap is valid; after a refused one the board is unchanged and
    // the hint still applies.
    if (m_nPhase == MATCH3_PHASE_SWAP)
        RemoveIdleHint();
    PlayActionSound();
    // Forgets the line that the press on this cell noted in OnPointerDown.
    m_nDraggedColumn = m_nDraggedRow = -1;
    return RESULT_OK;
}

// Notes both the column and the row under the pointer, as the direction is not known until the
// first move. A press off the board leaves both at -1, which the move and release handlers take as
// no drag.
ResultCode CMatch3::OnPointerDown(float x, float y)
{
    if (m_nState == LEVEL_STATE_DONE || m_nPhase != MATCH3_PHASE_IDLE)
        return RESULT_FAIL;
    m_nDraggedColumn = m_nDraggedRow = -1;
    int32_t column = 0, row = 0;
    if (CellAt(x, y, &column, &row))
    {
        m_nDraggedColumn = column;
        m_nDraggedRow = row;
    }
    m_vDragOffset[0] = m_vDragOffset[1] = m_vDragOffset[2] = 0.0f;
    m_vLastPointer[0] = x;
    m_vLastPointer[1] = y;
    m_vLastPointer[2] = 0.0f;
    return RESULT_FAIL;
}

ResultCode CMatch3::OnPointerMove(float x, float y, const float*)
{
    const Match3Param* param = CurrentKindParam();
    if (m_nState == LEVEL_STATE_DONE || m_nPhase != MATCH3_PHASE_IDLE || param == nullptr)
        return RESULT_FAIL;
    float rect[4];
    m_geometry.Rect(GameData(), rect);
    // The pointer is held to the board, so a line cannot be pulled farther than the board's own
    // length and a single wrapped copy in Render fills the gap.
    x = std::min(std::max(x, rect[0]), rect[2]);
    y = std::min(std::max(y, rect[1]), rect[3]);
    const float dx = x - m_vLastPointer[0], dy = y - m_vLastPointer[1];
    m_vLastPointer[0] = x;
    m_vLastPointer[1] = y;
    const uint8_t modes = param->m_tail.m_nModes;
    if (!IsShiftChosen() || (modes & MATCH3_MODE_SHIFT) == 0)
        return RESULT_FAIL;
    if (m_nDraggedColumn == -1 && m_nDraggedRow == -1)
        return RESULT_FAIL;
    bool alongRow = false;
    if (m_nDraggedColumn != -1 && m_nDraggedRow != -1)
    {
        // The first move fixes the line for the rest of the drag: dx = 3, dy = -2 takes the row. A
        // tie takes the column, even a move of 0, 0.
        alongRow = std::fabs(dy) < std::fabs(dx);
        if (alongRow)
            m_nDraggedColumn = -1;
        else
            m_nDraggedRow = -1;
    }
    else if (m_vDragOffset[0] != 0.0f)
        alongRow = true;
    else if (m_vDragOffset[1] != 0.0f)
        alongRow = false;
    else
    {
        // One line was fixed and the drag has not moved yet: along that line.
        alongRow = m_nDraggedRow != -1;
    }
    const bool one = (modes & MATCH3_MODE_SHIFT_ONE) != 0;
    if (alongRow)
    {
        m_vDragOffset[0] += dx;
        // In this mode the line stops one cell from its place: with cells 64 wide, an offset of 50
        // moved by 30 ends at 64, not 80.
        if (one)
            m_vDragOffset[0] =
                std::min(std::max(m_vDragOffset[0], -m_geometry.m_fCellWidth), m_geometry.m_fCellWidth);
    }
    else
    {
        m_vDragOffset[1] += dy;
        if (one)
            m_vDragOffset[1] =
                std::min(std::max(m_vDragOffset[1], -m_geometry.m_fCellHeight), m_geometry.m_fCellHeight);
    }
    RemoveIdleHint();
    return RESULT_FAIL;
}

// Commits a line dragged by more than half a cell. With cells 60 high an offset of -31 counts and
// one of -30 does not; a shorter drag simply snaps back as the offset is cleared. The step count
// is negated for drags down or right, the sign CommitShift passes on to the board.
ResultCode CMatch3::OnPointerUp(float, float)
{
    const Match3Param* param = CurrentKindParam();
    if (m_nState == LEVEL_STATE_DONE || m_nPhase != MATCH3_PHASE_IDLE || param == nullptr)
        return RESULT_FAIL;
    const bool pressed = m_nDraggedColumn != -1 || m_nDraggedRow != -1;
    bool moved = false;
    if ((param->m_tail.m_nModes & MATCH3_MODE_SHIFT) != 0 && pressed)
    {
        const float ox = m_vDragOffset[0], oy = m_vDragOffset[1];
        const float w = m_geometry.m_fCellWidth, h = m_geometry.m_fCellHeight;
        if (m_nDraggedColumn != -1 && oy < -h / 2.0f)
            CommitShift(m_nDraggedColumn, -1, DragCellSteps(oy, h), oy), moved = true;
        else if (m_nDraggedColumn != -1 && oy > h / 2.0f)
            CommitShift(m_nDraggedColumn, -1, -DragCellSteps(oy, h), oy), moved = true;
        else if (m_nDraggedRow != -1 && ox < -w / 2.0f)
            CommitShift(-1, m_nDraggedRow, DragCellSteps(ox, w), ox), moved = true;
        else if (m_nDraggedRow != -1 && ox > w / 2.0f)
            CommitShift(-1, m_nDraggedRow, -DragCellSteps(ox, w), ox), moved = true;
    }
    // Heard on any release that began on a cell, with or without a shift.
    if (pressed)
        PlayActionSound();
    if (moved)
        m_nSelectedCell = MATCH3_NO_CELL;
    m_nDraggedColumn = m_nDraggedRow = -1;
    // The offset can be cleared now because a slide back keeps its own copy in m_fSlideOffset.
    m_vDragOffset[0] = m_vDragOffset[1] = m_vDragOffset[2] = 0.0f;
    m_vLastPointer[0] = m_vLastPointer[1] = m_vLastPointer[2] = 0.0f;
    return RESULT_FAIL;
}
