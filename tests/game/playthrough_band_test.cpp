// Every step of every hidden-object scene walked by input in both play modes and both languages, the band
// read after every frame: each object a step asks for is named. In timed play each scene is first started
// again by the stop button, as when the clock runs out, so the steps after a restart are walked too.
#include "game/levels/game_timer.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/levels/tooltip.h"
#include "game/widgets/toolbar.h"
#include "game/world/hidden_objects_world.h"
#include "present/strings_manager.h"
#include "tests/game/playthrough_hud.h"
#include "tests/game/playthrough_levels.h"
#include "tests/game/playthrough_run.h"
#include "tests/game/world_fixture.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

namespace
{
constexpr uint32_t LANGUAGE_FRENCH = 1;
constexpr int32_t SCENE_LEVELS[] = {0, 1, 2, 7, 8};

std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Every entry of the band in play names its object: a text of the table, not empty.
void CheckBand(CHiddenObjectsWorld* world, std::set<std::string>* faults)
{
    CToolbar* toolbar = world->Toolbar();
    CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
    if (world->m_nGameState != GAME_STATE_PLAYING || toolbar == nullptr || scene == nullptr)
        return;
    for (const ToolbarItem& item : toolbar->m_aItems)
    {
        WCHAR text[256];
        toolbar->ItemText(item, text, 256);
        const std::u16string shown(text);
        const std::u16string name(world->m_pStringsManager->GetGameString(item.m_nStringId));
        if (name.empty() || name == MISSING_GAME_STRING ||
            shown.find(MISSING_GAME_STRING) != std::u16string::npos)
            faults->insert("level " + std::to_string(world->m_nCurrentLevel) + " step " +
                           std::to_string(scene->m_nState) + " part " + std::to_string(item.m_nObjectIndex) +
                           ": \"" + Narrow(shown) + "\"");
    }
}

// Frames until the clock of timed play runs.
bool ClockRuns(CPlaythroughRun& run)
{
    for (int i = 0; i < 120; ++i)
    {
        bool open = false;
        run.Driver().Do([&open](CHiddenObjectsWorld* world)
                        { open = world->GameTimer()->m_nTimerState == TOOLTIP_OPEN; });
        if (open)
            return true;
        run.Frames(1);
    }
    return false;
}

class BandPlaythrough : public ::testing::TestWithParam<std::tuple<bool, bool>>
{
};
} // namespace

TEST_P(BandPlaythrough, EveryStepOfEverySceneNamesTheObjectsItAsksFor)
{
    const auto [timed, french] = GetParam();
    const std::string prefix = std::string("band_") + (timed ? "t_" : "") + (french ? "fr_" : "");
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, TestOutputFolder("playthrough"), prefix);
    ASSERT_TRUE(driver.RunToMainMenu());
    if (french)
    {
        ASSERT_NO_FATAL_FAILURE(SwitchLanguage(driver, LANGUAGE_FRENCH));
    }
    ASSERT_NO_FATAL_FAILURE(StartNewGame(run, timed));
    std::set<std::string> faults;
    run.SetFrameCheck([&faults](CHiddenObjectsWorld* world) { CheckBand(world, &faults); });

    for (int32_t level : SCENE_LEVELS)
    {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_NO_FATAL_FAILURE(ToLevelInPlay(run, level));
        if (timed)
        {
            ASSERT_TRUE(ClockRuns(run));
            EXPECT_TRUE(ClickStopButton(run));
        }
        EXPECT_TRUE(PlayScene(run, level));
    }
    run.SetFrameCheck({});
    EXPECT_TRUE(faults.empty()) << *faults.begin();
    EXPECT_TRUE(driver.SaveContactSheet(TestOutputFolder("playthrough") + prefix + "contact_sheet.png", 6));
    EXPECT_GT(driver.SaveLevelSheets(TestOutputFolder("playthrough/sheets") + prefix), 0);
    EXPECT_EQ(driver.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Playthrough, BandPlaythrough,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info)
                         {
                             return std::string(std::get<0>(info.param) ? "Timed" : "Normal") +
                                    (std::get<1>(info.param) ? "French" : "English");
                         });
