#pragma once
// The hidden-object scene's tutorials: the rules (pages 1 to 13) and the one-page tutorials of the
// opening sway, the flashlight and the conditional tooltips, with the rules that hide pages that do not
// apply now and the text entry of each page.
#include <cstdint>

enum SceneTutorial : uint32_t
{
    SCENE_TUTORIAL_RULES = 0,
    SCENE_TUTORIAL_SWAY = 1,
    SCENE_TUTORIAL_FLASHLIGHT = 2,
    SCENE_TUTORIAL_TOOLTIPS = 3
};

constexpr uint32_t SCENE_TUTORIAL_FIRST_PAGE = 1;
constexpr uint32_t SCENE_TUTORIAL_LAST_PAGE = 13;

// What the page rules ask of the scene and the game.
struct SceneTutorialView
{
    // The seen bytes 0 to 3 of the current progress record.
    uint8_t seen[4];
    bool swayIntro;
    // A step 0 to 3 with the flashlight runs.
    bool flashlightStep;
    bool toolFlag1;
    bool toolFlag2;
    uint32_t state;
    // A conditional tooltip was opened by the last click.
    bool openTooltip;
    bool timedPlay;
    bool starsDisabled;
};

bool SceneTutorialPageHidden(const SceneTutorialView& view, uint32_t page);
uint32_t SceneTutorialIndex(const SceneTutorialView& view);
uint32_t SceneTutorialFirstPage(uint32_t tutorial);
uint32_t SceneTutorialLastPage(uint32_t tutorial);
// The entry of the tutorial table whose string a page shows, -1 for a page without one.
int32_t SceneTutorialEntry(uint32_t page, bool touchPlatform);
