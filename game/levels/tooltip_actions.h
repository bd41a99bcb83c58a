#pragma once
// The five scene actions that a tooltip runs when it completes or one of its triggers fires.
#include "core/result.h"
#include "game/levels/scene_action.h"

#include <memory>

class CStream;
struct CWorldPrivate;

struct TooltipActions
{
    // Creates and reads the five in record order: set-param, show, hide, deactivate, activate.
    ResultCode Read(CStream* stream, CWorldPrivate* world);
    // Show, hide, deactivate and activate with SCENE_ACTION_NO_ARGUMENT.
    void RunChanges() const;

    std::unique_ptr<CSceneAction> m_pSetParam;
    std::unique_ptr<CSceneAction> m_pShow;
    std::unique_ptr<CSceneAction> m_pHide;
    std::unique_ptr<CSceneAction> m_pDeactivate;
    std::unique_ptr<CSceneAction> m_pActivate;
};
