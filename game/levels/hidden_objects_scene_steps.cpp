// The step chain of a param: activation of a step with its toolbar list and sparkles, the per-frame fades
// and completion test, the move to the next step, param or level, and the trigger parts that end a
// param.
#include "game/levels/hidden_objects_scene.h"

#include "core/random.h"
#include "game/levels/game_timer.h"
#include "game/levels/tooltip.h"
#include "game/widgets/flashlight.h"
#include "game/widgets/particules.h"
#include "game/widgets/toolbar.h"
#include "game/widgets/widget_world.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/element_kind.h"
#include "present/part_fade.h"

namespace
{
// Activations tried at most in one walk of the chain: a chain whose kinds lead back to each other and
// never start ends in the done state.
constexpr int kMaxChainSteps = 16;
// At a timer factor of 1 the sway runs from 1 down to 0 in about 40 updates.
constexpr float kSwaySpeed = 0.025f;

// After a time-over restart, the parts found along with an object that is findable again come back with
// it, shown as it is; parts of the searched kinds and ghosts come back by their own rule.
void BringBackLinkedParts(CManagedPart* parts, uint32_t count, const SceneParamTail& tail)
{
    for (uint32_t i = 0; i < count && i < tail.m_aLinks.size(); ++i)
    {
        const CManagedPart& object = parts[i];
        // Only an object that is active and not found can bring its linked parts back.
        if ((object.m_nFlags & PART_FOUND) != 0 || (object.m_nFlags & PART_ACTIVE) == 0)
            continue;
        for (uint32_t j : tail.m_aLinks[i].m_aParts)
        {
            if (j >= count)
                continue;
            CManagedPart& linked = parts[j];
            if ((linked.m_nFlags & PART_FOUND) == 0 || linked.m_nObjectKind < SEARCHED_KIND_COUNT ||
                linked.m_nObjectKind == PART_KIND_GHOST)
                continue;
            // The part becomes active and not found and takes over the object's visibility: beside
            // a shown object it is shown with alpha 1, beside a hidden one it is hidden with alpha
            // 0.
            linked.m_nFlags = ((linked.m_nFlags | PART_ACTIVE) & ~(PART_FOUND | PART_SHOWN)) |
                              (object.m_nFlags & PART_SHOWN);
            linked.m_fAlpha = (object.m_nFlags & PART_SHOWN) != 0 ? 1.0f : 0.0f;
        }
    }
}
} // namespace

// Only a fresh start walks the chain. For any other state a failure goes back to the caller, which
// decides what comes next.
ResultCode CHiddenObjectsScene::Activate(uint32_t state)
{
    if (state == LEVEL_STATE_NOT_STARTED)
    {
        ActivateChain(state);
        return RESULT_OK;
    }
    return ActivateState(state);
}

// Tries the wanted state and then its followers until one starts. A step that fails has already
// become m_nState, so GetNextStepKind moves on from it: if step 0 fails and its next kind is 2,
// step 2 is tried next.
void CHiddenObjectsScene::ActivateChain(uint32_t state)
{
    ResultCode result = ActivateState(state);
    for (int tries = 0; Failed(result) && tries < kMaxChainSteps; ++tries)
        result = ActivateState(GetNextStepKind());
    if (Failed(result))
        ActivateState(LEVEL_STATE_DONE);
}

// The quiz is followed by the done state, as is a state that has no step of its own.
uint32_t CHiddenObjectsScene::GetNextStepKind()
{
    if (m_nState == LEVEL_STATE_QUIZZ)
        return LEVEL_STATE_DONE;
    const CLevelStep* step = CurrentStep();
    return step != nullptr ? step->m_nNextKind : LEVEL_STATE_DONE;
}

// Leaves the old step and enters the new one: end message and tooltip actions of the old step,
// then timer, objective, start message, sparkles and list of the new one. A failure means that the
// state has nothing to offer, and ActivateChain then goes on to the next.
ResultCode CHiddenObjectsScene::ActivateState(uint32_t state)
{
    CHiddenObjectsWorld* world = World();
    CToolbar* toolbar = Toolbar();
    // Back to display mode 0; BuildToolbar may switch to mode 1 later. The camera is updated only
    // when the change of mode succeeds.
    if (toolbar != nullptr && !Failed(toolbar->ApplyDisplayMode(0)) && world != nullptr)
        world->UpdateCamera();
    CLevel::Activate(state);
    CHiddenObjectsSceneParam* param = SceneParam();
    if (param == nullptr)
        return RESULT_FAIL;
    SceneParamTail& tail = param->m_tail;

    m_nTriggerPart = -1;
    m_bTriggerWasShown = 1;
    m_pOpenTooltip = nullptr;
    m_nSelectedPart = -1;
    // Cleared before StartBlinks runs, so sparkles stopped in the old step may appear again in the
    // new one.
    std::fill(tail.m_abBlinkOver.begin(), tail.m_abBlinkOver.end(), 0);

    const bool starting = state == LEVEL_STATE_NOT_STARTED;
    if (starting)
    {
        RunSceneAction(tail.m_pUnlist, SCENE_ACTION_NO_ARGUMENT);
        RunSceneAction(tail.m_pPin, SCENE_ACTION_NO_ARGUMENT);
        // The start request is replaced by the first real kind. That is why it is remembered in a
        // separate flag, which the camera move and the sway test below still need.
        state = tail.m_nFirstKind;
    }
    else
    {
        if (state < SEARCHED_KIND_COUNT && tail.m_aSteps[state].m_bFlashlight != 0 && Flashlight() != nullptr)
            Flashlight()->Reset();
        // m_nState still names the step being left, so this block has to stay ahead of the
        // assignment below.
        if (m_nState < SEARCHED_KIND_COUNT)
        {
            CLevelStep& old = tail.m_aSteps[m_nState];
            // No end message after a time-over. FinishParam sets the same flag, so a param ended
            // by its trigger part does not give one either.
            if (m_bTimeOver == 0)
            {
                const int32_t id = TakeLevelMessage(&old.m_endMessage);
                if (id != -1)
                    PushMessageId(id);
            }
            RunSceneAction(old.m_pDisableTooltip, SCENE_ACTION_NO_ARGUMENT);
            RunSceneAction(old.m_pEnableTooltip, SCENE_ACTION_NO_ARGUMENT);
        }
    }

    // Has to come before the calls below: StartTimer counts the parts of the kind in m_nState, and
    // StartBlinks and BuildToolbar pick their step by it.
    m_nState = state;
    if (state < SEARCHED_KIND_COUNT)
    {
        CLevelStep& step = tail.m_aSteps[state];
        if (PlayMode() == PLAY_MODE_TIMED)
            StartTimer(step.m_nExtraSeconds);
        if (world != nullptr)
            world->SetObjectiveMessage(step.m_objective.m_nId, step.m_objective.m_bRepeat);
        const int32_t id = TakeLevelMessage(&step.m_startMessage);
        if (id != -1)
            PushMessageId(id);
    }
    // The old list is emptied even for the quiz and the done state, which build no new one.
    ClearEntries();
    if (toolbar != nullptr)
    {
        toolbar->m_nFitLimit = tail.m_nFitTestLimit;
        toolbar->m_fSpeedScale = param->m_fParamFloat;
    }
    StartBlinks();
    // Cleared only now, because the end message test above needs the value from the old step.
    m_bTimeOver = 0;
    if (world != nullptr && world->m_ppTooltips != nullptr)
        for (uint32_t i = 0; i < world->m_nTooltipCount; ++i)
            if (CTooltip* tooltip = TooltipOf(world->m_ppTooltips[i]))
                if (tooltip->m_nKind == ELEMENT_KIND_CONDITIONAL_TOOLTIP)
                    tooltip->Close();

    if (state == LEVEL_STATE_QUIZZ)
    {
        // A param without a question fails here, and the chain then moves on to the done state.
        if (tail.m_nQuizzQuestion == -1)
            return RESULT_FAIL;
        if (world != nullptr)
            world->MoveCameraToTop();
        m_fFade = 0.0f;
        // A game continued after the answer that ends it keeps the quiz closed.
        if (m_bCompletePending == 0)
            SetUpQuizz();
        return RESULT_OK;
    }
    if (state == LEVEL_STATE_DONE)
    {
        // The camera moves only when the done state follows another one, not when the param starts
        // in it.
        if (!starting && world != nullptr)
            world->MoveCameraToBottom();
        return RESULT_OK;
    }
    // The sway begins at 1 only on a start, in a scene that has the intro and has not yet used it.
    // The flag on the next line is set in any case, so each later activation gets 0.
    m_fSway = m_sceneTail.m_bSwayIntro != 0 && m_sceneTail.m_bSwayDone == 0 && starting ? 1.0f : 0.0f;
    m_sceneTail.m_bSwayDone = 1;
    // The list decides whether the step has started: when it cannot be built, the chain tries the
    // next kind.
    return BuildToolbar();
}

// Builds the toolbar entries for the step in m_nState. The random source is handed in, so the list
// code can draw from the world's generator.
ResultCode CHiddenObjectsScene::BuildToolbar()
{
    CHiddenObjectsSceneParam* param = SceneParam();
    if (param == nullptr || m_pParts == nullptr)
        return RESULT_FAIL;
    const SceneParamTail& tail = param->m_tail;
    // One byte per part. Parts beyond the end of the links keep 0 and are not treated as unlisted.
    std::vector<uint8_t> unlisted(m_nPartCount, 0);
    for (uint32_t i = 0; i < m_nPartCount && i < tail.m_aLinks.size(); ++i)
        unlisted[i] = tail.m_aLinks[i].m_bUnlisted;
    const CLevelStep* step = CurrentStep();
    const HiddenObjectsGameData* data = GameData();
    // Holds pointers to the parts and to the local bytes above, so these must outlive the call to
    // BuildToolbarList.
    ToolbarListInput input{m_pParts,
                           m_nPartCount,
                           m_pPartOrder,
                           m_nState,
                           step != nullptr ? &step->m_aList : nullptr,
                           unlisted.data(),
                           step != nullptr && step->m_bRandomSubset != 0,
                           tail.m_nListLimit,
                           data != nullptr && data->m_bDeveloper != 0};
    ToolbarList list;
    CWorldPrivate* p = m_pPrivate;
    if (!BuildToolbarList(
            input, [p]() { return Random(p); }, &list))
        return RESULT_FAIL;
    CToolbar* toolbar = Toolbar();
    CHiddenObjectsWorld* world = World();
    // An explicit list puts the toolbar in display mode 1, and the camera is updated once that has
    // succeeded.
    if (list.explicitList && toolbar != nullptr && !Failed(toolbar->ApplyDisplayMode(1)) && world != nullptr)
        world->UpdateCamera();
    // With a hidden toolbar the entries neither fade in nor animate when removed.
    const bool fadeIn = !IsToolbarHidden();
    for (const ToolbarGroup& group : list.groups)
        for (uint32_t part : group.parts)
        {
            // Sizes are stored as pairs of width and height per part: part 3 uses entries 6 and 7
            // and needs at least 8 in the array. A part without a pair gets 0 by 0.
            const float width = 2 * group.first + 1 < m_sceneTail.m_afPictureSizes.size()
                                    ? m_sceneTail.m_afPictureSizes[2 * group.first]
                                    : 0.0f;
            const float height = 2 * group.first + 1 < m_sceneTail.m_afPictureSizes.size()
                                     ? m_sceneTail.m_afPictureSizes[2 * group.first + 1]
                                     : 0.0f;
            (void)part;
            // Each part of a group adds an entry, but all of them carry the group's id and the
            // picture of its first part. A group of three parts gives three equal entries.
            AddEntry(group.id, group.first, width, height, fadeIn);
        }
    if (toolbar != nullptr)
    {
        toolbar->ResetScroll();
        toolbar->m_bCenter = list.groups.size() == 1 || tail.m_nFitTestLimit == 1;
        toolbar->m_bAnimateRemoval = fadeIn;
    }
    return RESULT_OK;
}

// Counts parts and not groups, so three equal objects in one group count as three.
uint32_t CHiddenObjectsScene::CountListable(uint32_t kind)
{
    uint32_t n = 0;
    for (uint32_t i = 0; i < PartsHeld(); ++i)
        if (m_pParts[i].m_nObjectKind == kind && IsListable(m_pParts[i]))
            ++n;
    return n;
}

// Gives the step time in proportion to the objects left. The state test also guards the array of
// seconds, which has a place for the searched kinds only.
void CHiddenObjectsScene::StartTimer(uint32_t extraSeconds)
{
    CLevel::StartTimer(extraSeconds);
    const HiddenObjectsGameData* data = GameData();
    CHiddenObjectsWorld* world = World();
    if (m_nState >= SEARCHED_KIND_COUNT || data == nullptr || world == nullptr)
        return;
    const uint32_t n = CountListable(m_nState);
    CGameTimer* timer = world->GameTimer();
    // With 20 seconds per object, 6 objects and 30 extra seconds the timer gets 150. When nothing
    // is left to list, it is not started here.
    if (n != 0 && timer != nullptr)
        timer->Start(static_cast<uint32_t>(data->m_anSecondsPerObject[m_nState]) * n + extraSeconds);
}

// The part index must be below PartsHeld(), as it is not tested here. Returns null when the
// particles, the param or the game data are missing, which the sparkle table takes as no sparkle.
CParticuleEffect* CHiddenObjectsScene::StartBlink(uint32_t part, uint8_t randomPhase)
{
    CParticules* particules = Particules();
    CHiddenObjectsSceneParam* param = SceneParam();
    const ElementGameData* data = GetElementGameData(m_pPrivate);
    if (particules == nullptr || param == nullptr || data == nullptr)
        return nullptr;
    const SceneParamTail& tail = param->m_tail;
    // A ghost takes the param's ghost index whatever the step; other parts take the step's index,
    // or 0 outside the search steps.
    const uint32_t index = m_pParts[part].m_nObjectKind == OBJECT_KIND_GHOST ? tail.m_nGhostBlinkIndex
                           : m_nState < SEARCHED_KIND_COUNT ? tail.m_aSteps[m_nState].m_nBlinkIndex
                                                            : 0;
    return particules->Blink(m_pParts[part].m_vAnchor, 2, 16 + index, 3, 4.0f, randomPhase, 0xFFFFFFFFu,
                             data->m_mCamera);
}

void CHiddenObjectsScene::StartBlinks()
{
    CHiddenObjectsSceneParam* param = SceneParam();
    if (param == nullptr)
        return;
    SceneParamTail& tail = param->m_tail;
    // This drops the pointers and does not stop the effects; LoadSnapshot clears the particles
    // itself before it calls here.
    std::fill(tail.m_apBlinks.begin(), tail.m_apBlinks.end(), nullptr);
    const CLevelStep* step = CurrentStep();
    for (uint32_t i = 0; i < PartsHeld() && i < tail.m_abBlink.size(); ++i)
    {
        const CManagedPart& part = m_pParts[i];
        if (tail.m_abBlink[i] == 0 || tail.m_abBlinkOver[i] != 0)
            continue;
        const bool ghost = part.m_nObjectKind == OBJECT_KIND_GHOST;
        bool wanted = false;
        // After the last step only ghosts that are shown may sparkle, and only if the param asks
        // for it. During a step the searched parts sparkle, and ghosts join in when the step
        // allows them and they are shown or still fading in.
        if (m_nState == LEVEL_STATE_DONE)
            wanted = ghost && (part.m_nFlags & PART_SHOWN) != 0 && param->m_bGhostsAfterDone != 0;
        else if (step != nullptr)
            wanted = part.m_nObjectKind == m_nState ||
                     (ghost && step->m_bGhosts != 0 &&
                      ((part.m_nFlags & PART_SHOWN) != 0 ||
                       ((part.m_nFlags & PART_FADING_IN) != 0 && part.m_fAlpha < 1.0f)));
        if (wanted)
            tail.m_apBlinks[i] = StartBlink(i, 1);
    }
}

// Steps the part fades and the sway. SCENE_FADING is returned only while the toolbar is visible,
// so with a hidden toolbar the completion test does not wait for fades.
uint32_t CHiddenObjectsScene::UpdatePartFades()
{
    const HiddenObjectsGameData* data = GameData();
    const float tf = m_pPrivate != nullptr ? TimerFactorOf(m_pPrivate) : 1.0f;
    // Without game data a full fade takes about 20 updates at a timer factor of 1.
    const float speed = data != nullptr ? data->m_fObjectsFadeOutSpeed : 0.05f;
    bool faded = false;
    for (uint32_t i = 0; i < PartsHeld(); ++i)
    {
        CManagedPart& part = m_pParts[i];
        if (part.m_nObjectKind == OBJECT_KIND_ARROW || part.m_nObjectKind == OBJECT_KIND_SILHOUETTE)
            continue;
        if (StepPartFade(&part.m_nFlags, &part.m_fAlpha, tf * speed, tf * speed))
            faded = true;
    }
    if (m_sceneTail.m_bSwayIntro != 0 && m_fSway > 0.0f)
        m_fSway = std::max(0.0f, m_fSway - tf * kSwaySpeed);
    return faded && !IsToolbarHidden() ? SCENE_FADING : 0;
}

// The scene's frame check: it steps the fades, moves on when the list is empty and plays out a
// trigger part. The fades come first because their result holds back everything after them.
uint32_t CHiddenObjectsScene::CheckCompletion()
{
    uint32_t r = 0;
    if (m_nState < SEARCHED_KIND_COUNT || m_nState == LEVEL_STATE_DONE)
        r = UpdatePartFades();
    else if (m_nState == LEVEL_STATE_QUIZZ)
        UpdateQuizz();

    CHiddenObjectsWorld* world = World();
    const bool worldIdle = world == nullptr || (world->m_nLevelDone == 0 && world->m_nTooltipBusy == 0);
    // A step ends only when its list is empty, nothing holds it up by fading, no time-over is
    // pending and the world is neither done with the level nor busy with a tooltip.
    if (worldIdle && r == 0 && m_nState < SEARCHED_KIND_COUNT && SceneParam() != nullptr && EntriesEmpty() &&
        m_bTimeOverPending == 0)
    {
        // Copied because NextStep may change m_nState, and the test after it is about the step
        // that has just ended.
        const uint32_t s = m_nState;
        const CLevelStep& step = SceneParam()->m_tail.m_aSteps[s];
        NextStep(0, step.m_nNextParam, step.m_nNextLevel);
        if (s == OBJECT_KIND_COLLECTION)
            CheckTooltipsDone();
    }
    if (m_bBusy != 0 && r != SCENE_FADING)
        m_bBusy = 0;

    if (m_nTriggerPart >= 0 && static_cast<uint32_t>(m_nTriggerPart) < PartsHeld() && r != SCENE_FADING)
    {
        const uint32_t t = static_cast<uint32_t>(m_nTriggerPart);
        CManagedPart& part = m_pParts[t];
        const bool shown = (part.m_nFlags & PART_SHOWN) != 0;
        // The trigger part has to return to the visibility it had at first. If it was shown and is
        // now hidden, FadeToggle is called, and a later check finds it shown again and ends the
        // param.
        const bool playedOut = m_bTriggerWasShown != 0 ? shown : !shown;
        if (!playedOut)
            FadeToggle(t);
        else
        {
            // The part is made active and not found again, so it can be used once more.
            part.m_nFlags = (part.m_nFlags | PART_ACTIVE) & ~PART_FOUND;
            // Cleared before FinishParam, so the next check does not end the param a second time.
            m_nTriggerPart = -1;
            FinishParam(t);
        }
    }
    return r;
}

// The first rule that applies wins: restart, then next level, then next param, then the next kind
// of the chain.
ResultCode CHiddenObjectsScene::NextStep(uint8_t restart, int32_t nextParam, int32_t nextLevel)
{
    if (restart != 0)
    {
        ActivateChain(LEVEL_STATE_NOT_STARTED);
        return RESULT_OK;
    }
    CHiddenObjectsWorld* world = World();
    CHiddenObjectsSceneParam* param = SceneParam();
    if (param == nullptr)
        return RESULT_OK;
    if (nextLevel != -1)
    {
        PlayArrowSoundTo(nextLevel);
        if (m_nState < SEARCHED_KIND_COUNT)
        {
            CLevelStep& step = param->m_tail.m_aSteps[m_nState];
            // This branch does not go through ActivateState, so the step's end message is taken
            // here, under the same time-over rule.
            if (m_bTimeOver == 0)
            {
                const int32_t id = TakeLevelMessage(&step.m_endMessage);
                if (id != -1)
                    PushMessageId(id);
            }
            if (PlayMode() == PLAY_MODE_TIMED)
                StartTimer(step.m_nExtraSeconds);
        }
        // When there is no level to go to, the game is completed.
        if (world == nullptr || Failed(world->SelectLevel(nextLevel)))
            Complete();
        return RESULT_OK;
    }
    if (nextParam != -1)
    {
        if (world != nullptr)
            world->SelectParam(nextParam);
        return RESULT_OK;
    }
    ActivateChain(GetNextStepKind());
    return RESULT_OK;
}

// Ends the param after its trigger part has played out. The exits are tried in order: level,
// param, state; with none of them set, the same step begins again with its parts restored.
ResultCode CHiddenObjectsScene::FinishParam(uint32_t part)
{
    CHiddenObjectsSceneParam* param = SceneParam();
    if (param == nullptr)
        return RESULT_OK;
    SceneParamTail& tail = param->m_tail;
    if (tail.m_doneMessage.m_nId != -1)
    {
        PushMessageId(tail.m_doneMessage.m_nId);
        // Only a message that does not repeat is marked as shown.
        tail.m_doneMessage.m_bShown = tail.m_doneMessage.m_bRepeat == 0 ? 1 : 0;
    }
    // Time need not have run out here. The flag keeps ActivateState and Leave from pushing their
    // messages on top of the done message.
    m_bTimeOver = 1;
    CHiddenObjectsWorld* world = World();
    // The trigger part is left out of the restore, since CheckCompletion has just put it back
    // itself.
    const int32_t except = static_cast<int32_t>(part);
    if (tail.m_nExitLevel != -1)
    {
        if (world == nullptr || Failed(world->SelectLevel(tail.m_nExitLevel)))
            Complete();
    }
    else if (tail.m_nExitParam != -1)
    {
        if (world != nullptr)
            world->SelectParam(tail.m_nExitParam);
        // An exit to the param already in use acts as a restart, so its parts are brought back
        // here. The scene is busy as long as the restored parts fade.
        if (static_cast<uint32_t>(tail.m_nExitParam) == m_nCurrentParam)
            m_bBusy = RestoreSnapshot(m_nState, except) ? 1 : 0;
    }
    else if (tail.m_nExitState != LEVEL_STATE_NOT_STARTED)
        ActivateChain(tail.m_nExitState);
    else
    {
        m_bBusy = RestoreSnapshot(m_nState, except) ? 1 : 0;
        // Runs after the restore, so the new list is built from the parts as they are now.
        // LEVEL_STATE_NOT_STARTED as exit state stands for no exit state.
        ActivateChain(m_nState);
    }
    return RESULT_OK;
}

// Extends the base restore to dependent parts. The result tells whether anything began to fade,
// which FinishParam stores as the busy flag.
bool CHiddenObjectsScene::RestoreSnapshot(uint32_t objectKind, int32_t except)
{
    // Which parts change is known only before the base brings them back.
    std::vector<bool> changed(PartsHeld(), false);
    for (uint32_t i = 0; i < PartsHeld() && m_pSnapshot != nullptr && i < m_nSnapshotCount; ++i)
        changed[i] = m_pParts[i].m_nFlags != m_pSnapshot[i];
    bool r = CLevel::RestoreSnapshot(objectKind, except);
    CHiddenObjectsSceneParam* param = SceneParam();
    if (param == nullptr || PartsHeld() == 0 || m_pSnapshot == nullptr)
        return r;
    SceneParamTail& tail = param->m_tail;
    for (uint32_t i = 0; i < PartsHeld(); ++i)
    {
        // Only parts that differed from the snapshot and are fading after the restore pass
        // something on to their dependents.
        if (static_cast<int32_t>(i) == except || !changed[i] ||
            !IsPartFading(m_pParts[i].m_nFlags, m_pParts[i].m_fAlpha) || i >= tail.m_aDependents.size())
            continue;
        for (uint32_t j : tail.m_aDependents[i].m_aParts)
        {
            // The count holds how many parts a dependent waits for, and only the first one toggles
            // it. If two restored parts share a dependent at 0, the first toggles it and makes the
            // count 1, the second just raises it to 2; a second toggle would turn the fade round.
            if (tail.m_anWaiting[j] == 0)
            {
                FadeToggle(j);
                r = true;
            }
            ++tail.m_anWaiting[j];
        }
    }
    return r;
}

// The message is pushed whenever the param has one, and is marked as shown only if it does not
// repeat.
void CHiddenObjectsScene::OnTimeOver()
{
    CLevel::OnTimeOver();
    CHiddenObjectsSceneParam* param = SceneParam();
    if (param == nullptr)
        return;
    LevelMessage& message = param->m_TimeOverMessage;
    if (message.m_nId != -1)
    {
        PushMessageId(message.m_nId);
        message.m_bShown = message.m_bRepeat == 0 ? 1 : 0;
    }
    KeepTableSound(m_pPrivate, param->m_nTimeOverSound);
    PlayTableSound(m_pPrivate, param->m_nTimeOverSound);
}

// The quiz state is left without these texts; the message of a chosen answer comes from
// ApplyQuizzAnswer.
void CHiddenObjectsScene::Leave()
{
    CHiddenObjectsSceneParam* param = SceneParam();
    if (param == nullptr || m_nState == LEVEL_STATE_QUIZZ)
        return;
    // The flag drops only the leave message; the objective below is set in either case.
    if (m_bTimeOver == 0)
    {
        const int32_t id = TakeLevelMessage(&param->m_LeaveMessage);
        if (id != -1)
            PushMessageId(id);
    }
    if (CHiddenObjectsWorld* world = World())
        world->SetObjectiveMessage(param->m_LeaveObjective.m_nId, param->m_LeaveObjective.m_bRepeat);
}

void CHiddenObjectsScene::Reset()
{
    CLevel::Reset();
    CHiddenObjectsSceneParam* param = SceneParam();
    if (param == nullptr)
        return;
    // The same param again after its time ran out (a finished param's end sets the time-over flag too).
    const CHiddenObjectsWorld* world = World();
    // Linked parts come back only when the pending time-over leads to this same level and param.
    // The call follows CLevel::Reset because it goes by the flags the objects have after it.
    if (m_bTimeOverPending != 0 && world != nullptr && world->m_nNextLevel == static_cast<int32_t>(m_nId) &&
        world->m_nNextParam == static_cast<int32_t>(m_nCurrentParam))
        BringBackLinkedParts(m_pParts, PartsHeld(), param->m_tail);
    // The choice outlives the closing of the quiz, so the sound for the answer's next level can be
    // played here.
    if (m_nState == LEVEL_STATE_QUIZZ && m_nChosenAnswer < QUIZZ_ANSWER_COUNT)
    {
        const QuizzOutcome& outcome = param->m_tail.m_aAnswers[m_nChosenAnswer].Outcome();
        PlayArrowSoundTo(outcome.m_nNextLevel);
    }
    const SceneParamTail& tail = param->m_tail;
    for (uint32_t kind = 0; kind < SEARCHED_KIND_COUNT; ++kind)
    {
        KeepTableSound(m_pPrivate, tail.m_anFoundSounds[kind]);
        KeepTableSound(m_pPrivate, tail.m_anListDoneSounds[kind]);
    }
}

// Goes through OnPartFound for each object instead of emptying the list, so the step then ends
// through CheckCompletion like a played one.
void CHiddenObjectsScene::SolveStep()
{
    // Developer skip: every listed object of the step is found.
    if (m_nState >= SEARCHED_KIND_COUNT)
        return;
    // The test is made anew for each part, after the earlier finds have had their effect on it.
    for (uint32_t i = 0; i < PartsHeld(); ++i)
        if (m_pParts[i].m_nObjectKind == m_nState && IsListable(m_pParts[i]))
            OnPartFound(i, 0, 0xFFFF);
}

// UpdatePartFades brings the value back down to 0. The flag that the intro is done is left alone,
// so later activations are not affected.
void CHiddenObjectsScene::RestartTimedEffect()
{
    // Developer key: the opening sway once more, when the scene has one and it is not running.
    if (m_sceneTail.m_bSwayIntro != 0 && m_fSway <= 0.0f)
        m_fSway = 1.0f;
}
