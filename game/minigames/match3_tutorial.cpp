// The match-three level's tutorial pages 38 to 46.
#include "game/hidden_objects_world.h"
#include "game/minigames/match3.h"
#include "game/minigames/match3_minigame.h"

namespace
{
constexpr uint32_t kTicksPerMinute = 1800;
// The tutorial table's entry of a page.
constexpr uint32_t kEntryOffset = 2;
} // namespace

// Pages 42 and 43 never show together: with both shift modes set, only 43 does. Without a param no
// mode counts as set, so 41, 42 and 43 are all hidden.
bool CMatch3::IsTutorialPageHidden(uint32_t page)
{
    const Match3Param* param = CurrentMatch3Param();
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

// Up to two numbers are gathered for the page's text; a page without numbers passes count 0. A
// missing param or hint yields 0 instead of stopping the text.
void CMatch3::SetTutorialPageText()
{
    const HiddenObjectsGameData* data = GameData();
    const Match3Param* param = CurrentMatch3Param();
    if (data == nullptr)
        return;
    const uint32_t page = data->m_nTutorialPage;
    const CHint* hint = Hint();
    int32_t values[2] = {0, 0};
    uint32_t count = 0;
    if (page == 38)
    {
        values[0] = param != nullptr ? param->m_tail.m_nHintReward : 0;
        values[1] = hint != nullptr ? hint->m_nMaxCount : 0;
        count = 2;
    }
    else if (page == 39)
    {
        values[0] = param != nullptr ? static_cast<int32_t>(param->m_tail.m_nTutorialNumber) : 0;
        count = 1;
    }
    else if (page == 45 || page == 46)
    {
        const float ticks = page == 45 ? data->m_fSolveChargeTicks : data->m_fSkipChargeTicks;
        // The cast drops the fraction: 2700 ticks divide to 1.5 and show as 1 minute.
        values[0] = static_cast<int32_t>(ticks / kTicksPerMinute);
        count = 1;
    }
    const bool known = page >= MATCH3_FIRST_TUTORIAL_PAGE && page <= MATCH3_LAST_TUTORIAL_PAGE;
    // Page 38 asks for entry 40; known tells the helper whether the page lies in this level's
    // range.
    SetMiniGameTutorialText(this, known, page + kEntryOffset, values, count, &m_szTutorialText);
}

// The matrix and colour are set before anything is drawn. A page either draws its caption or one
// button and then falls out to the bubble, or returns early without one.
void CMatch3::RenderTutorial()
{
    const HiddenObjectsGameData* data = GameData();
    const Match3Param* param = CurrentMatch3Param();
    if (data == nullptr)
        return;
    PrepareMiniGameTutorial(this);
    CHiddenObjectsWorld* world = World();
    switch (data->m_nTutorialPage)
    {
    case 38:
        DrawMiniGameTutorialText(this, m_szTutorialText,
                                 param != nullptr && param->m_tail.m_nHintReward != 0);
        // Page 38 returns here, so its text is not followed by the popup bubble.
        return;
    case 40:
        DrawTutorialCaption();
        break;
    case 41:
        RenderOneGameButton(world, MINIGAME_BUTTON_TUTORIAL_SWAP);
        break;
    case 42:
    case 43:
        RenderOneGameButton(world, MINIGAME_BUTTON_TUTORIAL_SHIFT);
        break;
    case 44:
        RenderOneGameButton(world, MINIGAME_BUTTON_TUTORIAL_RESET);
        break;
    case 45:
        RenderOneGameButton(world, MINIGAME_BUTTON_TUTORIAL_SOLVE);
        break;
    case 46:
        RenderOneGameButton(world, MINIGAME_BUTTON_TUTORIAL_SKIP);
        break;
    default:
        return;
    }
    RenderPopupBubble();
}
