// The shoot level's frame: charges, spawns, targets and points; clicks on buttons and targets.
#include "game/minigames/shoot_level.h"

#include "core/world_private.h"
#include "game/widgets/hint.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_part.h"

namespace
{
// Runs the shooting level frame by frame and answers the player's clicks. CheckCompletion either
// moves on after the goal or lets the gallery spawn and step its targets, and OnClick offers a
// click to the star and arrow, then to the buttons, then to the targets. The gallery holds the
// score, the slots and the goal flag. The level hands itself to the gallery as host, so hits, a
// reached goal and a failure come back through the overrides at the end.
constexpr float kFramesPerSecond = 30.0f;
constexpr uint32_t kHitSparkBase = 4;
constexpr float kHitSparkSeconds = 1.0f;
} // namespace

// StartBoard passes true, while the reset button and a failed round pass false. Without a current
// param the gallery falls back to default rules instead of keeping its old state.
ResultCode CShoot::ResetBoard(bool full)
{
    if (const CShootParam* param = CurrentKindParam())
        m_Gallery.Reset(param->m_Tail.m_Rules);
    else
        m_Gallery.Reset(ShootRules());
    ShowResetButtons(full);
    // -1 stands for no kind, so RenderTutorial draws the plain bubble until SetTutorialPageText
    // picks one.
    m_nTutorialKind = -1;
    if (CHint* hint = Hint())
        hint->FillCharge();
    return RESULT_OK;
}

void CShoot::Update()
{
    UpdateCharges();
}

uint32_t CShoot::CheckCompletion()
{
    CShootParam* param = CurrentKindParam();
    if (param == nullptr)
        return 0;
    const ShootParamTail& tail = param->m_Tail;
    // While the goal is reached but ReadyToMoveOn still says no, control falls through and the
    // gallery keeps stepping.
    if (m_nState != LEVEL_STATE_DONE && m_Gallery.m_bGoalReached && ReadyToMoveOn())
    {
        MoveOn(tail.m_nNextLevel, tail.m_nNextParam);
        return 0;
    }
    if (m_nState != LEVEL_STATE_DONE)
        m_Gallery.CountDownSpawn(this, tail.m_Rules, TimerFactor());
    float camera[3];
    CameraTranslation(camera);
    // The step takes seconds: a timer factor of 1 gives 1/30. The spawn countdown above takes the
    // undivided factor, so it counts in frames. A finished level still steps but spawns nothing.
    m_Gallery.Step(this, tail.m_Rules, TimerFactor() / kFramesPerSecond, m_nState == LEVEL_STATE_DONE,
                   camera);
    return 0;
}

ResultCode CShoot::OnClick(float x, float y)
{
    if (!Failed(ClickStar(x, y)) || !Failed(ClickArrow(x, y)))
        return RESULT_OK;
    CShootParam* param = CurrentKindParam();
    // From here on a finished level or a reached goal blocks buttons and targets, while the star
    // and arrow above still respond.
    if (m_nState == LEVEL_STATE_DONE || m_Gallery.m_bGoalReached || param == nullptr)
        return RESULT_FAIL;
    OnGameButton(ClickedGameButton());
    float camera[3];
    CameraTranslation(camera);
    // A result of 0 is a hit too; a negative one is a miss.
    if (m_Gallery.Shoot(this, param->m_Tail.m_Rules, x, y, camera) >= 0)
        return RESULT_OK;
    PlayParamSound(param->m_Tail.m_nMissSound);
    return RESULT_FAIL;
}

void CShoot::OnGameButton(uint32_t button)
{
    const CShootParam* param = CurrentKindParam();
    HiddenObjectsGameData* data = GameData();
    // The range test stands before the array access, so an index past the last button is dropped
    // here and callers need not check it.
    if (param == nullptr || data == nullptr || button >= SHOOT_BUTTON_COUNT || !m_abButtons[button])
        return;
    switch (button)
    {
    case MINIGAME_BUTTON_RESET:
        ResetBoard(false);
        break;
    case MINIGAME_BUTTON_SOLVE:
        // The solve button gives way to its charging twin and the charge is set to its whole span.
        m_abButtons[MINIGAME_BUTTON_SOLVE] = 0;
        m_abButtons[MINIGAME_BUTTON_SOLVE_CHARGING] = 1;
        data->m_fSolveCharge = data->m_fSolveChargeTicks;
        AddSolutionGain();
        break;
    case MINIGAME_BUTTON_SKIP:
        // The param ends without the goal's sound and hints.
        m_Gallery.m_bGoalReached = 1;
        break;
    // Returning here skips the button sound, so a click on a charging button stays silent.
    default:
        return;
    }
    PlayParamSound(param->m_Tail.m_nButtonSound);
}

void CShoot::AddSolutionGain()
{
    const CShootParam* param = CurrentKindParam();
    if (param == nullptr || param->m_Tail.m_nSolutionGain == 0)
        return;
    const CHiddenObjectsWorld* world = World();
    const CHint* hint = Hint();
    // The x is the menu bar's width, or 0 when the bar is hidden. For y, a timer position of 500
    // with a half width of 60 gives 440.
    const float position[3] = {IsMenuBarHidden() || world == nullptr ? 0.0f : world->MenuBarWidth(),
                               hint != nullptr ? hint->m_vTimerPosition[1] - hint->m_fTimerHalfWidth : 0.0f,
                               0.0f};
    m_Gallery.AddFigure(param->m_Tail.m_nSolutionGain, param->m_Tail.m_fSolutionFlightTime, position);
}

uint32_t CShoot::NextRandom()
{
    return RandomValue();
}

const CManagedPart* CShoot::TargetPart(uint32_t subset)
{
    return subset < PartsHeld() ? &m_pParts[subset] : nullptr;
}

bool CShoot::HitTestTarget(uint32_t subset, float x, float y)
{
    return !Failed(HitTestPart(subset, x, y, nullptr, nullptr));
}

void CShoot::OnTargetHit(const ShootKind& kind, float x, float y)
{
    const float at[3] = {x, y, 0.0f};
    // A kind's effect number counts from the base, so effect 0 bursts as 4.
    Burst(at, kind.m_nHitEffect + kHitSparkBase, kHitSparkSeconds);
    PlayParamSound(kind.m_nHitSound);
}

void CShoot::OnGoalReached()
{
    const CShootParam* param = CurrentKindParam();
    if (param == nullptr)
        return;
    PlayParamSound(param->m_Tail.m_nGoalSound);
    if (CHint* hint = Hint())
        hint->AddHints(param->m_Tail.m_nHintReward);
}

// The board is reset whether or not a message goes out, even without a current param.
void CShoot::OnFailed()
{
    const CShootParam* param = CurrentKindParam();
    if (param != nullptr && !param->m_Tail.m_bFailShown && param->m_Tail.m_nFailText != -1)
        PushMessageId(param->m_Tail.m_nFailText);
    ResetBoard(false);
}
