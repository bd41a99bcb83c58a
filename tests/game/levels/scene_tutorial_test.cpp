// The scene's tutorial pages: which tutorial is due, which pages are skipped, and the walks through them.
#include "game/levels/tutorial_pages.h"
#include "tests/game/levels/scene_world.h"

#include <gtest/gtest.h>

namespace
{
// Fields not set here keep their zero defaults, so a case turns on only what it is about. State 1
// is a step in play, as opposed to the done state 6.
SceneTutorialView Seen(bool rules)
{
    SceneTutorialView view{};
    view.seen[0] = rules ? 1 : 0;
    view.toolFlag1 = true;
    view.toolFlag2 = true;
    view.state = 1;
    return view;
}

// The pages a walk from the first page visits with the level base's stepping: each hidden page skipped.
std::vector<uint32_t> Walk(const SceneTutorialView& view)
{
    // The same view picks the tutorial and then hides pages within it. The last page is part of
    // the range, so a tutorial whose first and last page are equal still yields that page.
    const uint32_t tutorial = SceneTutorialIndex(view);
    const uint32_t first = SceneTutorialFirstPage(tutorial);
    const uint32_t last = SceneTutorialLastPage(tutorial);
    std::vector<uint32_t> pages;
    for (uint32_t page = first; page <= last; ++page)
        if (!SceneTutorialPageHidden(view, page))
            pages.push_back(page);
    return pages;
}
} // namespace

// All three tools are waiting, yet the unseen rules win and pages 3, 4 and 7 stay out. Timed play
// brings in page 8, which the normal-play lists below lack.
TEST(SceneTutorial, TheRulesComeFirstWithoutTheToolPages)
{
    SceneTutorialView view = Seen(false);
    view.swayIntro = true;
    view.flashlightStep = true;
    view.openTooltip = true;
    view.timedPlay = true;
    EXPECT_EQ(SceneTutorialIndex(view), SCENE_TUTORIAL_RULES);
    EXPECT_EQ(Walk(view), (std::vector<uint32_t>{1, 2, 5, 6, 8, 9, 10, 11, 12, 13}));
}

TEST(SceneTutorial, EachToolHasItsOwnPageOnceTheRulesWereSeen)
{
    struct Case
    {
        const char* what;
        void (*set)(SceneTutorialView*);
        uint32_t tutorial;
        std::vector<uint32_t> pages;
    };
    // The last three cases fall back to the rules: an open tooltip is not due in state 6, a sway
    // already seen lets page 3 into the walk, and the final case loses pages 6 and 12.
    const Case cases[] = {
        {"sway", [](SceneTutorialView* v) { v->swayIntro = true; }, SCENE_TUTORIAL_SWAY, {3}},
        {"flashlight",
         [](SceneTutorialView* v) { v->flashlightStep = true; },
         SCENE_TUTORIAL_FLASHLIGHT,
         {4}},
        {"tooltip", [](SceneTutorialView* v) { v->openTooltip = true; }, SCENE_TUTORIAL_TOOLTIPS, {7}},
        {"tooltip in the done state",
         [](SceneTutorialView* v) { v->openTooltip = true, v->state = 6; },
         SCENE_TUTORIAL_RULES,
         {1, 2, 5, 6, 9, 10, 11, 12, 13}},
        {"sway seen already",
         [](SceneTutorialView* v) { v->swayIntro = true, v->seen[1] = 1; },
         SCENE_TUTORIAL_RULES,
         {1, 2, 3, 5, 6, 9, 10, 11, 12, 13}},
        {"stars disabled, no tool flag 1",
         [](SceneTutorialView* v) { v->starsDisabled = true, v->toolFlag1 = false; },
         SCENE_TUTORIAL_RULES,
         {1, 2, 5, 9, 10, 11, 13}},
    };
    for (const Case& c : cases)
    {
        // A fresh view for each case keeps one setter's change from reaching the next.
        SceneTutorialView view = Seen(true);
        c.set(&view);
        EXPECT_EQ(SceneTutorialIndex(view), c.tutorial) << c.what;
        EXPECT_EQ(Walk(view), c.pages) << c.what;
    }
}

TEST(SceneTutorial, PageTexts)
{
    // Indexed by page: 0 and 14 lie outside the walked pages 1 to 13 and give -1. Page 3 gives 5
    // here but 6 when the second argument is true.
    const int32_t desktop[] = {-1, 2, 4, 5, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, -1};
    for (uint32_t page = 0; page < 15; ++page)
        EXPECT_EQ(SceneTutorialEntry(page, false), desktop[page]) << page;
    EXPECT_EQ(SceneTutorialEntry(3, true), 6);
}

namespace
{
// The pages the level base's stepping shows from the first page on.
std::vector<uint32_t> Pages(CHiddenObjectsScene* scene, const HiddenObjectsGameData* data)
{
    std::vector<uint32_t> pages;
    scene->OpenTutorial(0, 0);
    pages.push_back(data->m_nTutorialPage);
    // Stepping fails after the last page, which ends the loop. The bound of 20 turns endless
    // stepping into a failed comparison instead of a hang.
    for (int i = 0; i < 20 && !Failed(scene->NextTutorialPage()); ++i)
        pages.push_back(data->m_nTutorialPage);
    return pages;
}
} // namespace

TEST(SceneTutorial, TheSceneWalksItsPagesThroughTheLevelBase)
{
    CSceneWorld world;
    SceneLevelInput level = OneParamLevel();
    // The only part is of kind 1, so the start settles on a playable step rather than on state 6.
    level.params[0].firstKind = 1;
    level.tail.swayIntro = 1;
    CHiddenObjectsScene* scene = world.MakeScene(level, {{1, 100, 0, 0, 10, 10}});
    ASSERT_NE(scene, nullptr);
    world.Start(scene);
    HiddenObjectsGameData* data = world.Data();
    ProfileData* record = world.CurrentRecord();
    ASSERT_NE(record, nullptr);
    // First time: the rules without the tool pages (no clock in normal play).
    EXPECT_EQ(scene->GetTutorialIndex(), SCENE_TUTORIAL_RULES);
    EXPECT_EQ(Pages(scene, data), (std::vector<uint32_t>{1, 2, 5, 6, 9, 10, 11, 12, 13}));
    // The rules seen: the sway's own page alone.
    record->m_abTutorial[0] = 1;
    EXPECT_EQ(scene->GetTutorialIndex(), SCENE_TUTORIAL_SWAY);
    EXPECT_EQ(Pages(scene, data), (std::vector<uint32_t>{3}));
    EXPECT_FALSE(scene->HasNextTutorialPage());
    // With both tutorials seen no tool page is due, so the choice falls back to the rules.
    record->m_abTutorial[1] = 1;
    EXPECT_EQ(scene->GetTutorialIndex(), SCENE_TUTORIAL_RULES);
}
