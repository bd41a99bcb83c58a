// The jigsaw level's frame, buttons, tools, clicks and drags, and the end of a solved param.
#include "game/minigames/jigsaw_level.h"

#include "game/widgets/hint.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"

namespace
{
// Runs the jigsaw while it is played: switches tools, passes clicks and drags to m_Board, steps
// the animation of a move and ends a solved param. A move without animation is tested for the
// solution at once, an animated one when Update finishes it; both go through CheckSolvedNow. That
// sets m_bSolved, which CheckCompletion later reads to move on. Until an animation ends, and once
// the level is done, Busy keeps input from the board. The chosen tool is held only in m_abButtons,
// where ChooseTool writes it and ChosenTool reads it back.
constexpr float kAnimationSpeed = 0.15f;

// Ties a tool to the param flag that allows it and to its two button slots: swap, for instance,
// uses slot 8 when chosen and slot 9 when offered.
struct ToolButtons
{
    JigsawTool tool;
    uint16_t flag;
    uint32_t chosen; // the offered look follows it
};

// In the order in which a new board chooses its tool.
constexpr ToolButtons kTools[] = {{JIGSAW_CHOSEN_SWAP, JIGSAW_TOOL_SWAP, JIGSAW_BUTTON_SWAP},
                                  {JIGSAW_CHOSEN_SLIDE, JIGSAW_TOOL_SLIDE, JIGSAW_BUTTON_SLIDE},
                                  {JIGSAW_CHOSEN_ROTATE, JIGSAW_TOOL_ROTATE, JIGSAW_BUTTON_ROTATE},
                                  {JIGSAW_CHOSEN_FLIP, JIGSAW_TOOL_FLIP, JIGSAW_BUTTON_FLIP}};
} // namespace

// The solved flag, state and fade are cleared even without a param, which still counts as success.
// Reset must come before Shuffle, which mixes the ordered board that Reset lays out.
ResultCode CJigsaw::ShufflePieces(bool full)
{
    m_bSolved = 0;
    m_nState = LEVEL_STATE_NOT_STARTED;
    m_fFade = 0.0f;
    const CJigsawParam* param = CurrentKindParam();
    if (param == nullptr)
        return RESULT_OK;
    const JigsawParamTail& tail = param->m_Tail;
    JigsawTool first = JIGSAW_CHOSEN_NONE;
    // The first allowed tool in table order wins: flags 0x11 allow slide and swap, and the board
    // starts with swap.
    for (const ToolButtons& tool : kTools)
        if ((tail.m_nFlags & tool.flag) != 0 && first == JIGSAW_CHOSEN_NONE)
            first = tool.tool;
    ChooseTool(first);
    ShowResetButtons(full);
    m_Board.Reset(tail.m_nColumns, tail.m_nRows, tail.m_nHole, tail.m_nFlags);
    m_Board.Shuffle(tail.m_nShuffleCount, [this] { return RandomValue(); });
    return RESULT_OK;
}

// Sets both slots of each tool, so at most one tool is left chosen. With swap and rotate allowed
// and swap chosen, slots 8 and 11 are on and the other tool slots are off. JIGSAW_CHOSEN_NONE
// leaves all allowed tools merely offered.
void CJigsaw::ChooseTool(JigsawTool chosen)
{
    const CJigsawParam* param = CurrentKindParam();
    const uint16_t flags = param != nullptr ? param->m_Tail.m_nFlags : 0;
    for (const ToolButtons& tool : kTools)
    {
        const bool has = (flags & tool.flag) != 0;
        m_abButtons[tool.chosen] = has && tool.tool == chosen;
        m_abButtons[tool.chosen + 1] = has && tool.tool != chosen;
    }
    // A cell selected with one tool must not carry over to the next.
    m_Board.m_nSelectedCell = JIGSAW_NO_SELECTION;
}

// Since the buttons are the only record of the tool, a snapshot that restores m_abButtons restores
// the tool as well.
JigsawTool CJigsaw::ChosenTool() const
{
    for (const ToolButtons& tool : kTools)
        if (m_abButtons[tool.chosen])
            return tool.tool;
    return JIGSAW_CHOSEN_NONE;
}

bool CJigsaw::CanZoom()
{
    switch (ChosenTool())
    {
    case JIGSAW_CHOSEN_SLIDE:
        return true;
    case JIGSAW_CHOSEN_NONE:
        return CLevel::CanZoom();
    default:
        return false;
    }
}

// The charges advance on each call, but m_fFade only while a move is animated.
void CJigsaw::Update()
{
    UpdateCharges();
    if (m_Board.m_nAnimation == JIGSAW_ANIM_NONE)
        return;
    // With a timer factor of 1 the fade stands at 0.9 after six steps and passes 1 on the seventh,
    // which ends the move.
    m_fFade += TimerFactor() * kAnimationSpeed;
    if (m_fFade > 1.0f)
    {
        m_Board.ClearAnimation();
        m_fFade = 0.0f;
        CheckSolvedNow();
    }
}

// To be called once per finished move, not per frame: each call that finds the board solved runs
// OnSolved and grants the hints again.
void CJigsaw::CheckSolvedNow()
{
    m_bSolved = m_Board.IsSolved();
    if (m_bSolved)
        OnSolved(true);
}

// Solving by play passes true and the skip button false, so skipping earns no hints. Without a
// param only the done screen is requested.
void CJigsaw::OnSolved(bool grantHints)
{
    CHiddenObjectsWorld* world = World();
    const CJigsawParam* param = CurrentKindParam();
    if (world != nullptr)
        world->RequestMiniGameDone();
    if (grantHints && param != nullptr)
        if (CHint* hint = Hint())
            hint->AddHints(param->m_Tail.m_nHintReward);
    if (param != nullptr)
        PlayParamSound(param->m_Tail.m_nSolvedSound);
}

// Returns 0 on every path; the change of level or param is made by MoveOn. It relies on m_bSolved
// and does not test the board again.
uint32_t CJigsaw::CheckCompletion()
{
    const CHiddenObjectsWorld* world = World();
    const CJigsawParam* param = CurrentKindParam();
    if (world == nullptr || param == nullptr || !m_bSolved || m_nState == LEVEL_STATE_DONE ||
        !ReadyToMoveOn() || DoneScreenAsked())
        return 0;
    MoveOn(param->m_Tail.m_nNextLevel, param->m_Tail.m_nNextParam);
    return 0;
}

// Stars and arrows are tried before the Busy test, so they respond during an animation too. The
// button is handled before the board, so ChosenTool already gives the newly picked tool. A click
// that moves no piece returns RESULT_FAIL, even if it pressed a button.
ResultCode CJigsaw::OnClick(float x, float y)
{
    if (!Failed(ClickStar(x, y)) || !Failed(ClickArrow(x, y)))
        return RESULT_OK;
    const CJigsawParam* param = CurrentKindParam();
    if (Busy() || param == nullptr)
        return RESULT_FAIL;
    OnGameButton(ClickedGameButton());
    float camera[3];
    CameraTranslation(camera);
    if (m_Board.Click(m_Geometry, camera, ChosenTool(), x, y) != JIGSAW_PLAY_MOVED)
        return RESULT_FAIL;
    PlayParamSound(param->m_Tail.m_nMoveSound);
    // An animated move is left to Update, which tests the board when the animation ends.
    if (m_Board.m_nAnimation == JIGSAW_ANIM_NONE)
        CheckSolvedNow();
    return RESULT_OK;
}

// An index out of range or a button that is off does nothing, so OnClick can pass on the result of
// ClickedGameButton untested.
void CJigsaw::OnGameButton(uint32_t button)
{
    const CJigsawParam* param = CurrentKindParam();
    if (param == nullptr || button >= JIGSAW_BUTTON_COUNT || !m_abButtons[button])
        return;
    const JigsawParamTail& tail = param->m_Tail;
    switch (button)
    {
    case MINIGAME_BUTTON_RESET:
        ShufflePieces(false);
        PlayParamSound(tail.m_nMoveSound);
        break;
    case MINIGAME_BUTTON_SOLVE:
        // The done screen shows the finished picture; the board stays as it is.
        if (CHiddenObjectsWorld* world = World())
            world->RequestMiniGameDone();
        PlayParamSound(tail.m_nMoveSound);
        break;
    case MINIGAME_BUTTON_SKIP:
        // Reset puts the pieces in order. No move follows that would lead to CheckSolvedNow, so
        // the solved flag is set by hand.
        m_Board.Reset(tail.m_nColumns, tail.m_nRows, tail.m_nHole, tail.m_nFlags);
        m_bSolved = 1;
        OnSolved(false);
        break;
    default:
        // Only offered slots match: button 11 picks rotate, while button 10, rotate already
        // chosen, changes nothing.
        for (const ToolButtons& tool : kTools)
            if (button == tool.chosen + 1)
                ChooseTool(tool.tool);
        break;
    }
}

// The camera is read anew for each event, so the point is matched against the view as it is now.
ResultCode CJigsaw::OnPointerDown(float x, float y)
{
    if (!Busy())
    {
        float camera[3];
        CameraTranslation(camera);
        m_Board.Press(m_Geometry, camera, ChosenTool(), x, y);
    }
    return RESULT_FAIL;
}

ResultCode CJigsaw::OnPointerMove(float x, float y, const float*)
{
    if (!Busy())
    {
        float camera[3];
        CameraTranslation(camera);
        m_Board.Move(m_Geometry, camera, ChosenTool(), x, y);
    }
    return RESULT_FAIL;
}

// The sound follows a drag that had pressed a cell, whether or not the drop moved anything; the
// solved test needs an actual move.
ResultCode CJigsaw::OnPointerUp(float, float)
{
    const CJigsawParam* param = CurrentKindParam();
    if (Busy() || param == nullptr)
        return RESULT_FAIL;
    bool pressed = false;
    const JigsawPlay play = m_Board.Release(m_Geometry, ChosenTool(), &pressed);
    if (pressed)
        PlayParamSound(param->m_Tail.m_nMoveSound);
    if (play == JIGSAW_PLAY_MOVED && m_Board.m_nAnimation == JIGSAW_ANIM_NONE)
        CheckSolvedNow();
    return RESULT_FAIL;
}

// A page is hidden when the param lacks what it explains. Pages 17 and 18 exclude each other:
// flags 0x1 show 17, while flags 0x9, slide with line shifts, show 18.
bool CJigsaw::IsTutorialPageHidden(uint32_t page)
{
    const CJigsawParam* param = CurrentKindParam();
    const uint16_t flags = param != nullptr ? param->m_Tail.m_nFlags : 0;
    const auto has = [flags](uint16_t flag) { return (flags & flag) != 0; };
    switch (page)
    {
    case 15:
        return AreStarsDisabled();
    case 16:
        return !has(JIGSAW_TOOL_SWAP);
    case 17:
        return !(has(JIGSAW_TOOL_SLIDE) && !has(JIGSAW_SHIFT_LINES));
    case 18:
        return !has(JIGSAW_SHIFT_LINES);
    case 19:
        return !has(JIGSAW_TOOL_ROTATE);
    case 20:
        return !has(JIGSAW_TOOL_FLIP);
    default:
        return false;
    }
}

void CJigsaw::SetTutorialPageText()
{
    const HiddenObjectsGameData* data = GameData();
    const CJigsawParam* param = CurrentKindParam();
    if (data == nullptr || param == nullptr)
        return;
    const uint32_t page = data->m_nTutorialPage;
    const CHint* hint = Hint();
    const int32_t values[2] = {page == 14   ? param->m_Tail.m_nHintReward
                               : page == 22 ? ChargeMinutes(data->m_fSolveChargeTicks)
                                            : ChargeMinutes(data->m_fSkipChargeTicks),
                               hint != nullptr ? hint->m_nMaxCount : 0};
    // Page 14 uses both values, the reward and the hint maximum; pages 22 and 23 use only the
    // charge minutes. On other pages values[0] still holds the skip minutes, but a count of 0
    // leaves it out.
    const uint32_t count = page == 14 ? 2 : page == 22 || page == 23 ? 1 : 0;
    SetTutorialText(TutorialString(page), values, count, page == 14 || page == 15);
}

void CJigsaw::RenderTutorial()
{
    const HiddenObjectsGameData* data = GameData();
    if (data == nullptr)
        return;
    // The big buttons that picture each page's tool or button.
    struct PageButton
    {
        uint32_t page, button;
    };
    // Pages 17 and 18 share a button, and IsTutorialPageHidden never lets both appear.
    constexpr PageButton kPages[] = {{16, 18}, {17, 17}, {18, 17}, {19, 19},
                                     {20, 20}, {21, 14}, {22, 15}, {23, 16}};
    const uint32_t page = data->m_nTutorialPage;
    for (const PageButton& entry : kPages)
        if (entry.page == page)
        {
            RenderTutorialButton(entry.button);
            return;
        }
    // Only pages without a table entry get here. Page 14 without a param falls through to the
    // plain bubble.
    const CJigsawParam* param = CurrentKindParam();
    if (page == 14 && param != nullptr)
        DrawHintRewardPage(param->m_Tail.m_nHintReward != 0);
    else if (page == 15)
        DrawTutorialCaption();
    else
        RenderPopupBubble();
}
