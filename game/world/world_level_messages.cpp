// The level's and tooltips' messages into the world's pop-ups.
#include "game/levels/level.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/widget_world.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/message_sources.h"
#include "present/managed_object3d.h"
#include "sound/sounds_manager.h"

namespace
{
// A pop-up with neither a page nor a text.
bool IsEmpty(const CPopupText* popup)
{
    return (popup->m_szText == nullptr || popup->m_szText[0] == 0) &&
           (popup->m_szPage == nullptr || popup->m_szPage[0] == 0);
}
} // namespace

bool CHiddenObjectsWorld::HasIngameMessage() const
{
    const auto* popup = dynamic_cast<const CPopupText*>(m_pPopupIngame);
    return popup != nullptr && !IsEmpty(popup);
}

ResultCode CHiddenObjectsWorld::ShowLevelMessage(GameState state)
{
    auto* popup = dynamic_cast<CPopupText*>(m_pPopupIngame);
    CManagedObject3D* level = CurrentLevel();
    if (popup == nullptr || level == nullptr)
        return RESULT_FAIL;
    // The level's queue comes first, then one message of the first tooltip that has one.
    CMessageSource* source =
        IsEmpty(popup) ? NextMessageSource(level, m_ppTooltips, m_nTooltipCount) : nullptr;
    if (source != nullptr)
    {
        const int32_t id = source->PeekMessageId();
        popup->SetText(id, GameString(id));
        source->PopMessageId();
    }
    if (IsEmpty(popup))
        return RESULT_FAIL;
    // A message that fits on one page waits for the end of the frame.
    const bool onePage = popup->Paginate(true);
    SetGameState(state, onePage ? 1 : 0);
    return RESULT_OK;
}

ResultCode CHiddenObjectsWorld::ShowLevelIntro()
{
    auto* popup = dynamic_cast<CPopupText*>(m_pPopupWaiting);
    if (popup == nullptr)
        return RESULT_FAIL;
    if (IsEmpty(popup) && m_ppLevels != nullptr && m_nNextLevel >= 0 &&
        static_cast<uint32_t>(m_nNextLevel) < m_nLevelCount)
    {
        CLevel* level = LevelOf(m_ppLevels[m_nNextLevel]);
        const int32_t id = level != nullptr ? level->TakeIntroMessageId(m_nNextParam) : -1;
        if (id != -1)
        {
            popup->SetText(id, GameString(id));
            level->ClearCurrentMessage();
            // The spoken intro, once loaded; an index past the table plays its first sound.
            const uint16_t sound = level->GetIntroSound();
            if (m_pSoundsManager != nullptr && m_pSoundsManager->m_fVolume != 0.0f)
            {
                PrepareTableSound(m_pPrivate, sound);
                PlayTableSound(m_pPrivate, sound);
            }
        }
    }
    if (IsEmpty(popup))
        return RESULT_FAIL;
    popup->Paginate(false);
    return RESULT_OK;
}
