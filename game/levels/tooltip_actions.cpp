/*
 * Creates a tooltip's five scene actions from a record stream and later runs four of them. Read
 * fills the members, and RunChanges leaves the set-param action out.
 */
#include "game/levels/tooltip_actions.h"

ResultCode TooltipActions::Read(CStream* stream, CWorldPrivate* world)
{
    const struct
    {
        SceneActionKind kind;
        std::unique_ptr<CSceneAction>* action;
    } actions[] = {{SCENE_ACTION_SET_PARAM, &m_pSetParam},
                   {SCENE_ACTION_SHOW, &m_pShow},
                   {SCENE_ACTION_HIDE, &m_pHide},
                   {SCENE_ACTION_DEACTIVATE, &m_pDeactivate},
                   {SCENE_ACTION_ACTIVATE, &m_pActivate}};
    // The table follows the record's order because the reads share one stream, and the first
    // failure ends the loop.
    for (const auto& action : actions)
        if (Failed(ReadSceneAction(stream, action.kind, world, action.action)))
            return RESULT_FAIL;
    return RESULT_OK;
}

void TooltipActions::RunChanges() const
{
    for (const std::unique_ptr<CSceneAction>* action : {&m_pShow, &m_pHide, &m_pDeactivate, &m_pActivate})
        RunSceneAction(*action, SCENE_ACTION_NO_ARGUMENT);
}
