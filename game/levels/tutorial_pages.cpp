/*
 * Decides which tutorial is due, which pages it spans, which of them are skipped and which text
 * entry a page shows. The functions keep no state: they answer from the view or the numbers passed
 * in, and the tutorial choice uses the same hiding rules as the pages.
 */
#include "game/levels/tutorial_pages.h"

bool SceneTutorialPageHidden(const SceneTutorialView& view, uint32_t page)
{
    const bool rulesUnseen = view.seen[SCENE_TUTORIAL_RULES] == 0;
    switch (page)
    {
    case 3:
        return rulesUnseen || !view.swayIntro;
    case 4:
        return rulesUnseen || !view.flashlightStep;
    case 6:
        return !view.toolFlag1;
    case 7:
        return rulesUnseen || !view.toolFlag2 || view.state >= 4 || !view.openTooltip;
    case 8:
        return !view.timedPlay;
    case 12:
        return view.starsDisabled;
    default:
        return false;
    }
}

// Rules come first, so the later tests run only once they are seen. The final return gives the
// rules again when nothing is pending, so that answer does not prove them unseen.
uint32_t SceneTutorialIndex(const SceneTutorialView& view)
{
    if (view.seen[SCENE_TUTORIAL_RULES] == 0)
        return SCENE_TUTORIAL_RULES;
    if (view.seen[SCENE_TUTORIAL_SWAY] == 0 && !SceneTutorialPageHidden(view, 3))
        return SCENE_TUTORIAL_SWAY;
    if (view.seen[SCENE_TUTORIAL_FLASHLIGHT] == 0 && !SceneTutorialPageHidden(view, 4))
        return SCENE_TUTORIAL_FLASHLIGHT;
    if (view.seen[SCENE_TUTORIAL_TOOLTIPS] == 0 && !SceneTutorialPageHidden(view, 7))
        return SCENE_TUTORIAL_TOOLTIPS;
    return SCENE_TUTORIAL_RULES;
}

namespace
{
uint32_t SinglePage(uint32_t tutorial)
{
    switch (tutorial)
    {
    case SCENE_TUTORIAL_SWAY:
        return 3;
    case SCENE_TUTORIAL_FLASHLIGHT:
        return 4;
    case SCENE_TUTORIAL_TOOLTIPS:
        return 7;
    // Zero can mean "not a one-page tutorial" because pages start at 1.
    default:
        return 0;
    }
}
} // namespace

uint32_t SceneTutorialFirstPage(uint32_t tutorial)
{
    const uint32_t page = SinglePage(tutorial);
    return page != 0 ? page : SCENE_TUTORIAL_FIRST_PAGE;
}

uint32_t SceneTutorialLastPage(uint32_t tutorial)
{
    const uint32_t page = SinglePage(tutorial);
    return page != 0 ? page : SCENE_TUTORIAL_LAST_PAGE;
}

int32_t SceneTutorialEntry(uint32_t page, bool touchPlatform)
{
    switch (page)
    {
    case 1:
        return 2;
    case 2:
        return 4;
    case 3:
        return touchPlatform ? 6 : 5;
    case 4:
        return 7;
    default:
        // Pages 5 to 13 map to entries 9 to 17.
        return page >= 5 && page <= 13 ? static_cast<int32_t>(page + 4) : -1;
    }
}
