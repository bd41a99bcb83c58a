// The common head of a param in the level record, and its messages in the profile.
#include "game/levels/level_param.h"

#include "game/saves/profile_io.h"

namespace
{
// Reads a param's head from the level record in one fixed sequence of fields, actions, messages
// and sounds, and separately writes and reads five of its messages for the profile. Nothing here
// tells one field from the next, so the order of the reads is the format: moving one shifts
// everything after it. The && chains stop at the first failure, and ReadHead then leaves the param
// half filled for its caller to discard. WriteMessages and ReadMessages must list the same
// messages in the same order.
bool ReadAction(CStream* stream, SceneActionKind kind, CWorldPrivate* world,
                std::unique_ptr<CSceneAction>* action)
{
    return !Failed(ReadSceneAction(stream, kind, world, action));
}

bool ReadAmbient(CStream* stream, AmbientSound* sound)
{
    return ReadItem(stream, &sound->m_fMinInterval) && ReadItem(stream, &sound->m_fMaxInterval) &&
           ReadItem(stream, &sound->m_nSound) && ReadItem(stream, &sound->m_bLoop);
}
} // namespace

// The caller passes arrowLinks because the head does not store how many arrow sounds it has.
ResultCode CLevelParam::ReadHead(CStream* stream, CWorldPrivate* world, uint32_t arrowLinks)
{
    const bool head = ReadItem(stream, &m_bIgnoresClickAbuse) && ReadItem(stream, &m_nZoomLocked) &&
                      ReadItem(stream, &m_bTakesPointerInput) && ReadItem(stream, &m_bDragInverted) &&
                      ReadItem(stream, &m_bMenuBarHidden) && ReadItem(stream, &m_bToolbarHidden) &&
                      ReadItem(stream, &m_nReserved) && ReadItem(stream, &m_fParamFloat) &&
                      ReadItem(stream, &m_bStartsAtTop) && ReadItem(stream, &m_nIntroSound) &&
                      ReadLevelMessage(stream, &m_IntroMessage) &&
                      stream->Read(m_szBackground, 1, LEVEL_NAME_SIZE) &&
                      ReadLevelMessage(stream, &m_StartMessage);
    if (!head)
        return RESULT_FAIL;
    // The name is read as raw bytes that may lack a terminator, so the last byte is given up for
    // one.
    m_szBackground[LEVEL_NAME_SIZE - 1] = 0;
    const bool start = ReadAction(stream, SCENE_ACTION_SHOW, world, &m_pStartShow) &&
                       ReadAction(stream, SCENE_ACTION_HIDE, world, &m_pStartHide) &&
                       ReadAction(stream, SCENE_ACTION_DEACTIVATE, world, &m_pStartDeactivate) &&
                       ReadAction(stream, SCENE_ACTION_ACTIVATE, world, &m_pStartActivate) &&
                       ReadAction(stream, SCENE_ACTION_DISABLE_TOOLTIP, world, &m_pStartDisableTooltip) &&
                       ReadAction(stream, SCENE_ACTION_ENABLE_TOOLTIP, world, &m_pStartEnableTooltip) &&
                       ReadLevelMessage(stream, &m_TimeOverMessage) && ReadItem(stream, &m_nTimeOverSound) &&
                       ReadLevelMessage(stream, &m_LeaveMessage);
    if (!start)
        return RESULT_FAIL;
    // The reset actions lie in another order than the start ones, with tooltips and set-param
    // first; neither order is the one in which the level runs them.
    const bool reset = ReadAction(stream, SCENE_ACTION_DISABLE_TOOLTIP, world, &m_pResetDisableTooltip) &&
                       ReadAction(stream, SCENE_ACTION_ENABLE_TOOLTIP, world, &m_pResetEnableTooltip) &&
                       ReadAction(stream, SCENE_ACTION_SET_PARAM, world, &m_pResetSetParam) &&
                       ReadAction(stream, SCENE_ACTION_SHOW, world, &m_pResetShow) &&
                       ReadAction(stream, SCENE_ACTION_HIDE, world, &m_pResetHide) &&
                       ReadAction(stream, SCENE_ACTION_DEACTIVATE, world, &m_pResetDeactivate) &&
                       ReadAction(stream, SCENE_ACTION_ACTIVATE, world, &m_pResetActivate) &&
                       ReadAmbient(stream, &m_aAmbient[0]) && ReadAmbient(stream, &m_aAmbient[1]);
    if (!reset)
        return RESULT_FAIL;
    // Sizes the array first, as Read fills existing storage; three links take six bytes. With no
    // links there is nothing to read and the array ends up empty.
    m_aArrowSounds.assign(arrowLinks, LEVEL_NO_SOUND);
    if (arrowLinks != 0 && !stream->Read(m_aArrowSounds.data(), sizeof(uint16_t), arrowLinks))
        return RESULT_FAIL;
    return ReadItem(stream, &m_bGhostsAfterDone) ? RESULT_OK : RESULT_FAIL;
}

void CLevelParam::ReleaseHead()
{
    for (std::unique_ptr<CSceneAction>* action :
         {&m_pStartShow, &m_pStartHide, &m_pStartDeactivate, &m_pStartActivate, &m_pStartDisableTooltip,
          &m_pStartEnableTooltip, &m_pResetDisableTooltip, &m_pResetEnableTooltip, &m_pResetSetParam,
          &m_pResetShow, &m_pResetHide, &m_pResetDeactivate, &m_pResetActivate})
        action->reset();
    // Swapping with an empty vector gives the storage back, where clear would keep the capacity.
    std::vector<uint16_t>().swap(m_aArrowSounds);
}

// The time-over message is left out, so its shown mark is not saved here.
bool CLevelParam::WriteMessages(CStream* stream) const
{
    return WriteLevelMessage(stream, m_IntroMessage) && WriteLevelMessage(stream, m_StartMessage) &&
           WriteLevelMessage(stream, m_StartObjective) && WriteLevelMessage(stream, m_LeaveMessage) &&
           WriteLevelMessage(stream, m_LeaveObjective);
}

// On a short read the messages before the failing one are already replaced, while that one keeps
// its old value.
bool CLevelParam::ReadMessages(CStream* stream)
{
    return ReadLevelMessage(stream, &m_IntroMessage) && ReadLevelMessage(stream, &m_StartMessage) &&
           ReadLevelMessage(stream, &m_StartObjective) && ReadLevelMessage(stream, &m_LeaveMessage) &&
           ReadLevelMessage(stream, &m_LeaveObjective);
}
