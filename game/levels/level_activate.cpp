// Starting, restarting and ending a level's param.
#include "game/levels/level.h"

#include "core/random.h"
#include "core/world_private.h"
#include "game/levels/game_timer.h"
#include "game/levels/tooltip.h"
#include "game/widgets/particules.h"
#include "game/widgets/stars.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_part.h"
#include "sound/sound_buffer.h"
#include "sound/sounds_manager.h"

namespace
{
// Brings the current param into play, puts it back for another try and finishes it, reaching the
// world's widgets through getters that give null when there is no world. A first activation
// outside bonus play queues the start message and runs the start actions; every activation rolls
// the ambient timers that UpdateAmbientSounds counts. Finishing takes two steps when words are
// queued: Complete only marks itself pending, and CompleteAfterWords calls it again once the queue
// is empty.
constexpr uint32_t kObjectKindHidden = 1;

void AddSound(CSoundsManager* sounds, uint16_t index, bool loop)
{
    if (sounds != nullptr && index != LEVEL_NO_SOUND)
        sounds->AddSound(index, loop);
}
} // namespace

// Null also when m_pHint is set but is not a CHint, since dynamic_cast checks the real type;
// callers test before use.
CHint* CLevel::Hint() const
{
    CHiddenObjectsWorld* world = World();
    return world != nullptr ? dynamic_cast<CHint*>(world->m_pHint) : nullptr;
}

CParticules* CLevel::Particules() const
{
    CHiddenObjectsWorld* world = World();
    return world != nullptr ? world->m_pParticules : nullptr;
}

CStars* CLevel::Stars() const
{
    CHiddenObjectsWorld* world = World();
    return world != nullptr ? world->m_pStars : nullptr;
}

CSoundsManager* CLevel::Sounds() const
{
    CHiddenObjectsWorld* world = World();
    return world != nullptr && world->m_pSoundEngine != nullptr ? world->m_pSoundsManager : nullptr;
}

// Scales a draw by 2 to the 32nd: 2147483648 gives 0.5. The narrowing to float can round the
// highest 32-bit draws up to exactly 1.
float CLevel::RandomFraction() const
{
    return static_cast<float>(static_cast<double>(Random(m_pPrivate)) / 4294967296.0);
}

// The interval lies between the two limits: 10 and 30 with a fraction of 0.5 give 20. Clearing
// m_bDone lets UpdateAmbientSounds play the sound again.
void CLevel::RollAmbientTimers()
{
    CLevelParam* param = CurrentParam();
    for (uint32_t i = 0; i < LEVEL_AMBIENT_SOUNDS; ++i)
    {
        m_aAmbient[i].m_fElapsed = 0.0f;
        if (param == nullptr)
            continue;
        AmbientSound& sound = param->m_aAmbient[i];
        m_aAmbient[i].m_fInterval =
            sound.m_fMinInterval + RandomFraction() * (sound.m_fMaxInterval - sound.m_fMinInterval);
        sound.m_bDone = 0;
    }
}

void CLevel::CheckTooltipsDone()
{
    CHiddenObjectsWorld* world = World();
    if (world == nullptr || world->m_ppTooltips == nullptr)
        return;
    for (uint32_t i = 0; i < world->m_nTooltipCount; ++i)
    {
        CTooltip* tooltip = TooltipOf(world->m_ppTooltips[i]);
        if (tooltip != nullptr && !tooltip->m_bDone)
            tooltip->CheckDone();
    }
}

// Runs in list order, then checks the tooltips once for the whole batch. The list holds pointers
// because a unique_ptr cannot be copied into it.
void CLevel::RunActions(std::initializer_list<const std::unique_ptr<CSceneAction>*> actions)
{
    for (const std::unique_ptr<CSceneAction>* action : actions)
        RunSceneAction(*action, SCENE_ACTION_NO_ARGUMENT);
    CheckTooltipsDone();
}

void CLevel::RunStartActions()
{
    if (CLevelParam* p = CurrentParam())
        RunActions({&p->m_pStartDisableTooltip, &p->m_pStartEnableTooltip, &p->m_pStartShow, &p->m_pStartHide,
                    &p->m_pStartDeactivate, &p->m_pStartActivate});
}

// SetParam goes last, and p is fetched once, so all seven actions come from the param that was
// current at the start.
void CLevel::RunResetActions()
{
    if (CLevelParam* p = CurrentParam())
        RunActions({&p->m_pResetDisableTooltip, &p->m_pResetEnableTooltip, &p->m_pResetShow, &p->m_pResetHide,
                    &p->m_pResetDeactivate, &p->m_pResetActivate, &p->m_pResetSetParam});
}

void CLevel::PlaySounds()
{
    if (PlayMode() == PLAY_MODE_BONUS)
        return;
    CSoundsManager* sounds = Sounds();
    const CLevelParam* param = CurrentParam();
    if (sounds == nullptr || param == nullptr)
        return;
    AddSound(sounds, param->m_nTimeOverSound, false);
    for (const AmbientSound& ambient : param->m_aAmbient)
        AddSound(sounds, ambient.m_nSound, ambient.m_bLoop != 0);
    for (uint16_t sound : param->m_aArrowSounds)
        AddSound(sounds, sound, false);
}

ResultCode CLevel::Activate(uint32_t state)
{
    const uint32_t mode = PlayMode();
    const bool bonus = mode == PLAY_MODE_BONUS;
    if (mode == PLAY_MODE_TIMED)
        CLevel::StartTimer(0);
    CLevelParam* param = CurrentParam();
    if (state == LEVEL_STATE_NOT_STARTED && !bonus && param != nullptr)
    {
        // Taking the message marks it shown unless it repeats, so a later fresh start does not
        // queue it again.
        const int32_t id = TakeLevelMessage(&param->m_StartMessage);
        if (id != -1)
            PushMessageId(id);
        if (CHiddenObjectsWorld* world = World())
            world->SetObjectiveMessage(param->m_StartObjective.m_nId, param->m_StartObjective.m_bRepeat);
        RunStartActions();
    }
    RollAmbientTimers();
    CParticules* particules = Particules();
    if (bonus)
    {
        if (particules != nullptr)
            particules->Clear();
        return RESULT_OK;
    }
    CHint* hint = Hint();
    if (state == LEVEL_STATE_NOT_STARTED)
    {
        // An empty hint counter gets one hint in timed play or with stars disabled. Otherwise a
        // star is picked when the count is at or below the minimum: with a minimum of 3, a count
        // of 2 picks one and 4 does not.
        const bool noHints = hint != nullptr && hint->m_nCount == 0;
        if (mode == PLAY_MODE_TIMED)
        {
            if (!IsTimerDisabled())
                PickNextStar();
            if (noHints)
                hint->AddHints(1);
        }
        else if (AreStarsDisabled())
        {
            if (noHints)
                hint->AddHints(1);
        }
        else if (hint == nullptr || hint->m_nCount <= hint->m_nMinStarCount)
            PickNextStar();
    }
    if (hint != nullptr)
        hint->SetEnabled(IsHintEnabled());
    if (particules != nullptr)
        particules->Clear();
    return RESULT_OK;
}

void CLevel::Reset()
{
    // Left set, this would let CompleteAfterWords finish the restarted level as soon as the queue
    // is empty.
    m_bCompletePending = 0;
    if (!m_bTimeOver)
        RunResetActions();
    const CLevelParam* param = CurrentParam();
    for (uint32_t i = 0; i < LEVEL_AMBIENT_SOUNDS && param != nullptr; ++i)
    {
        const AmbientSound& sound = param->m_aAmbient[i];
        m_aAmbient[i].m_fInterval =
            sound.m_fMinInterval + RandomFraction() * (sound.m_fMaxInterval - sound.m_fMinInterval);
    }
    for (uint32_t i = 0; i < PartsHeld(); ++i)
    {
        // Settles an unfinished fade at its end state: a part at alpha 0.4 fading out becomes
        // hidden.
        CManagedPart& part = m_pParts[i];
        if ((part.m_nFlags & PART_FADING_IN) != 0 && part.m_fAlpha < 1.0f)
            part.m_nFlags |= PART_SHOWN;
        else if ((part.m_nFlags & PART_FADING_OUT) != 0 && part.m_fAlpha > 0.0f)
            part.m_nFlags &= ~PART_SHOWN;
        part.m_nFlags &= ~(PART_FADING_IN | PART_FADING_OUT);
        // A found object turns active again and its visibility flips, so the fade has to be
        // settled first: one caught fading out is hidden above and shown here.
        if (part.m_nObjectKind == kObjectKindHidden && (part.m_nFlags & PART_FOUND) != 0)
            part.m_nFlags = ((part.m_nFlags | PART_ACTIVE) & ~PART_FOUND) ^ PART_SHOWN;
        part.m_nFlags &= ~(PART_UNLISTED | PART_PINNED);
    }
    m_nCurrentStar = LEVEL_NO_STAR;
}

void CLevel::StopGameTimer()
{
    CHiddenObjectsWorld* world = World();
    if (CGameTimer* timer = world != nullptr ? world->GameTimer() : nullptr)
        timer->Stop();
}

void CLevel::AddTimerSeconds(uint32_t seconds)
{
    CHiddenObjectsWorld* world = World();
    if (CGameTimer* timer = world != nullptr ? world->GameTimer() : nullptr)
        timer->AddSeconds(seconds);
}

// Only stops the world's timer and drops a pending time over; m_bTimeOver stays as it is and the
// argument is ignored.
void CLevel::StartTimer(uint32_t)
{
    StopGameTimer();
    m_bTimeOverPending = 0;
}

void CLevel::OnTimeOver()
{
    // This flag outlasts StartTimer and makes Reset skip the reset actions; only the pending one
    // is cleared there.
    m_bTimeOver = 1;
    m_bTimeOverPending = 1;
}

// Returns the first queued id while words are waiting; otherwise reports the finish to the world,
// if there is one, and returns 0.
int32_t CLevel::Complete()
{
    CSoundsManager* sounds = Sounds();
    const CLevelParam* param = CurrentParam();
    if (sounds != nullptr && param != nullptr)
        for (const AmbientSound& ambient : param->m_aAmbient)
            if (ambient.m_nSound != LEVEL_NO_SOUND && sounds->Keep(ambient.m_nSound))
                sounds->GetSound(ambient.m_nSound)->Stop();
    m_bCompletePending = m_queueMessages.IsEmpty() ? 0 : 1;
    if (m_bCompletePending != 0)
        return m_queueMessages.Peek();
    if (CHiddenObjectsWorld* world = World())
        world->OnGameFinished(0);
    return 0;
}

void CLevel::CompleteAfterWords()
{
    if (m_bCompletePending == 0 || !m_queueMessages.IsEmpty())
        return;
    // Words kept in the pop-up by a continued game are read first.
    const CHiddenObjectsWorld* world = World();
    if (world == nullptr || !world->HasIngameMessage())
        Complete();
}
