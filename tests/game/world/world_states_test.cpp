// The state machine as scripted transitions through the whole program: deferred and immediate changes,
// the click flags, the automatic level start, the focus loss, and the flow operations' refusals.
#include "engine3d/container.h"
#include "game/menus/menus.h"
#include "game/widgets/screen_layered_menu.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "tests/game/fake_sounds.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/world_fixture.h"
#include "tests/support/main_menu_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Drives the whole program through the driver and checks how the world's current, previous and
// pending states change. Code passed to Do reads and alters the world between frames, and
// RunFrames then lets the program act on it. A state request with second argument 1 waits in the
// pending slot for a later frame, while 0 applies it inside the call. A requested level waits in
// m_nNextLevel in the same way, so a test must run frames before it can expect the level to be
// playing.
class WorldStatesTest : public MainMenuTest
{
protected:
    // A normal game on the first level (the default profile waits for the widgets a saved game holds).
    void StartFirstLevel()
    {
        m_driver.Do(
            [](CHiddenObjectsWorld* world)
            {
                // The mode is set before the level is selected. Selecting only records the
                // request, so callers follow this with RunToPlaying.
                world->GameData()->m_nPlayMode = PLAY_MODE_NORMAL;
                world->SelectLevel(0);
            });
    }
};

TEST_F(WorldStatesTest, TheLastDeferredRequestOfAFrameWins)
{
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            // Both requests are deferred and share one pending slot, so the second overwrites the
            // first and the current state stays put until a frame runs.
            world->SetGameState(GAME_STATE_CREDITS_LOADING, 1);
            world->SetGameState(GAME_STATE_LEGALS_LOADING, 1);
            EXPECT_EQ(world->m_nGameState, GAME_STATE_MAIN_MENU);
            EXPECT_EQ(world->m_nPendingGameState, GAME_STATE_LEGALS_LOADING);
        });
    ASSERT_TRUE(m_driver.RunFrames(1));
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->m_nGameState, GAME_STATE_LEGALS_LOADING);
            // The previous state is the main menu and not the credits: the overwritten request was
            // never entered, even briefly.
            EXPECT_EQ(world->m_nPrevGameState, GAME_STATE_MAIN_MENU);
            EXPECT_EQ(world->m_nPendingGameState, GAME_STATE_NONE);
        });
    // The applied change was captured: its loading waits for the cross-fade, then the legal page shows.
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_FLOAT_EQ(world->GetFadeRatio(), 1.0f); });
    // The fade starts at 1.0 and three frames are too few to end it, so the loading state must
    // still be current here. The longer run after it covers the rest of the fade and the loading.
    ASSERT_TRUE(m_driver.RunFrames(3));
    EXPECT_EQ(m_driver.State(), GAME_STATE_LEGALS_LOADING);
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_LEGALS, 100));
}

TEST_F(WorldStatesTest, AnImmediateChangeClearsTheClickFlagsAndLeavesNothingPending)
{
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            CWorldPrivate* p = world->m_pPrivate;
            // The flags and the level-done value are made non-zero first, so the zeros checked
            // below can only come from the state change.
            p->m_abMousePressed[0] = 1;
            p->m_abMouseReleased[0] = 1;
            world->m_nLevelDone = 4;
            // No frame runs between this call and the checks, so everything they see was done
            // inside SetGameState itself.
            world->SetGameState(GAME_STATE_CREDITS_LOADING, 0);
            EXPECT_EQ(world->m_nGameState, GAME_STATE_CREDITS_LOADING);
            EXPECT_EQ(world->m_nPrevGameState, GAME_STATE_MAIN_MENU);
            EXPECT_EQ(world->m_nPendingGameState, GAME_STATE_NONE);
            EXPECT_EQ(p->m_abMousePressed[0], 0);
            EXPECT_EQ(p->m_abMouseReleased[0], 0);
            EXPECT_EQ(world->m_nLevelDone, 0u);
        });
}

TEST_F(WorldStatesTest, DeveloperModeWithCtrlHeldAppliesEveryRequestAtOnce)
{
    m_driver.KeyDown(VK_CONTROL);
    // One frame lets the key press reach the world before the requests below depend on it.
    ASSERT_TRUE(m_driver.RunFrames(1));
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            // Without developer mode the key changes nothing.
            world->SetGameState(GAME_STATE_CREDITS_LOADING, 1);
            EXPECT_EQ(world->m_nGameState, GAME_STATE_MAIN_MENU);
            // The first request was only deferred and is still waiting. It is dropped by hand so
            // that the second one starts from an empty slot.
            world->m_nPendingGameState = GAME_STATE_NONE;
            world->GameData()->m_bDeveloper = 1;
            world->SetGameState(GAME_STATE_CREDITS_LOADING, 1);
            EXPECT_EQ(world->m_nGameState, GAME_STATE_CREDITS_LOADING);
            EXPECT_EQ(world->m_nPendingGameState, GAME_STATE_NONE);
        });
    // Developer mode stays on while the key is released, which shows that the mode alone does not
    // make a request immediate: both conditions are needed.
    m_driver.KeyUp(VK_CONTROL);
    ASSERT_TRUE(m_driver.RunFrames(1));
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->SetGameState(GAME_STATE_LEGALS_LOADING, 1);
            EXPECT_EQ(world->m_nPendingGameState, GAME_STATE_LEGALS_LOADING);
            world->GameData()->m_bDeveloper = 0;
        });
}

TEST_F(WorldStatesTest, ARequestedLevelWaitsForAPendingStateAndTheLoadingStates)
{
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            // The level request and the state request are now outstanding together, in separate
            // fields, so the test can tell which is served first.
            EXPECT_EQ(world->SelectLevel(1), RESULT_OK);
            world->SetGameState(GAME_STATE_CREDITS_LOADING, 1);
        });
    // The credits' loading runs first; the level's loading is not asked for while the cross-fade runs.
    ASSERT_TRUE(m_driver.RunFrames(1));
    EXPECT_EQ(m_driver.State(), GAME_STATE_CREDITS_LOADING);
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(m_driver.RunFrames(1));
        m_driver.Do(
            [](CHiddenObjectsWorld* world)
            {
                // A fade ratio above zero in each of the five frames proves that the checks beside
                // it really fall within the cross-fade.
                EXPECT_GT(world->GetFadeRatio(), 0.0f);
                EXPECT_NE(world->m_nGameState, GAME_STATE_LEVEL_LOADING);
                EXPECT_NE(world->m_nPendingGameState, GAME_STATE_LEVEL_LOADING);
            });
    }
    ASSERT_TRUE(m_driver.RunToPlaying(200));
    EXPECT_EQ(m_driver.Level(), 1);
    // The request is used up once the level has started; -1 means that no level is waiting.
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->m_nNextLevel, -1); });
}

TEST_F(WorldStatesTest, TheLevelIntroStatesStartTheRequestedLevelWithoutANewLoading)
{
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->SelectLevel(1), RESULT_OK);
            // Enters the intro directly while level 1 is still requested, bypassing the state that
            // normally loads it.
            world->SetGameState(GAME_STATE_LEVEL_INTRO_FADE, 0);
        });
    // The fade state is missing because states are recorded only after a frame, and the first
    // frame already leaves it. A level loading state would appear in this list if one had been
    // entered.
    const std::vector<GameState> expected = {GAME_STATE_LEVEL_INTRO_START, GAME_STATE_LEVEL_INTRO,
                                             GAME_STATE_PLAYING};
    std::vector<GameState> seen;
    // The frame runs in the loop condition, after the state check, so the final playing state is
    // still recorded before the loop ends.
    for (int i = 0; i < 100 && m_driver.State() != GAME_STATE_PLAYING && m_driver.RunFrames(1); ++i)
        if (seen.empty() || seen.back() != m_driver.State())
            seen.push_back(m_driver.State());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(m_driver.Level(), 1);
}

TEST_F(WorldStatesTest, SelectLevelRefusesIndicesOutsideTheLevels)
{
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            // The count is made signed so that -1 can stand in the same list. Valid indices end at
            // count - 1, which makes count itself the first one refused at the upper end.
            const int32_t count = static_cast<int32_t>(world->m_nLevelCount);
            for (int32_t index : {-1, count, count + 1, 1000})
                EXPECT_EQ(world->SelectLevel(index), RESULT_FAIL) << index;
            EXPECT_EQ(world->m_nNextLevel, -1);
            // No profile file yet: continuing fails and selects nothing.
            EXPECT_EQ(world->ContinueGame(PLAY_MODE_NORMAL), RESULT_FAIL);
            EXPECT_EQ(world->m_nNextLevel, -1);
        });
}

TEST_F(WorldStatesTest, ASavedLevelIsRangeCheckedBeforeItIsSelected)
{
    // past: saved counts from the level count.
    const struct
    {
        // The value to place in m_nCurrentLevel, or an offset from the level count, which is known
        // only at run time. The cases show -1 selecting level 0, while other negative values are
        // refused.
        int32_t saved;
        bool past;
        ResultCode result;
        int32_t next;
        GameState pending;
    } cases[] = {
        {-1, false, RESULT_OK, 0, GAME_STATE_NONE},
        {1, false, RESULT_OK, 1, GAME_STATE_NONE},
        // The level count: the adventure is over.
        {0, true, RESULT_OK, -1, GAME_STATE_ENDING_LOADING},
        {1, true, RESULT_FAIL, -1, GAME_STATE_NONE},
        {-7, false, RESULT_FAIL, -1, GAME_STATE_NONE},
    };
    m_driver.Do(
        [&cases](CHiddenObjectsWorld* world)
        {
            const int32_t count = static_cast<int32_t>(world->m_nLevelCount);
            for (const auto& c : cases)
            {
                // With 12 levels, for example, the case {0, true} gives 12 and asks for the
                // ending, while {1, true} gives 13 and is refused.
                world->m_nCurrentLevel = c.past ? count + c.saved : c.saved;
                // Both results are reset for each case. Otherwise the ending requested by the
                // third case would still be pending in the fourth, which expects none.
                world->m_nNextLevel = -1;
                world->m_nPendingGameState = GAME_STATE_NONE;
                EXPECT_EQ(world->ContinueSavedLevel(), c.result) << world->m_nCurrentLevel;
                EXPECT_EQ(world->m_nNextLevel, c.next) << world->m_nCurrentLevel;
                EXPECT_EQ(world->m_nPendingGameState, c.pending) << world->m_nCurrentLevel;
            }
            // The last case leaves -7 as the current level, so it is put back to no level before
            // the program runs on.
            world->m_nCurrentLevel = -1;
            world->m_nPendingGameState = GAME_STATE_NONE;
        });
}

TEST_F(WorldStatesTest, FocusLossPausesOnceAndStopsTheGameTime)
{
    StartFirstLevel();
    ASSERT_TRUE(m_driver.RunToPlaying(200));
    // Waiting for the fade first means that the three frames after it are ordinary play, which is
    // what the lower bound of 3 ticks relies on.
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    ASSERT_TRUE(m_driver.RunFrames(3));
    float played = 0;
    m_driver.Do(
        [&played](CHiddenObjectsWorld* world)
        {
            played = world->CurrentRecord()->m_PlayTime.m_fTicks;
            EXPECT_GE(played, 3.0f);
            EXPECT_LT(played, 1800.0f);
        });

    // The pause is asked for once; its cross-fade still runs without the focus, then nothing does.
    m_driver.SetFocused(false);
    ASSERT_TRUE(m_driver.RunFrames(1));
    EXPECT_EQ(m_driver.State(), GAME_STATE_PAUSE_MENU);
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    ASSERT_TRUE(m_driver.RunFrames(10));
    m_driver.Do(
        [played](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->m_nGameState, GAME_STATE_PAUSE_MENU);
            // The previous state is still playing after many frames without focus, so the pause
            // was entered from the game and not a second time from itself.
            EXPECT_EQ(world->m_nPrevGameState, GAME_STATE_PLAYING);
            EXPECT_EQ(world->m_nPendingGameState, GAME_STATE_NONE);
            // The time was read before the focus was lost, so equality also shows that the frame
            // which handled the loss added nothing.
            EXPECT_FLOAT_EQ(world->CurrentRecord()->m_PlayTime.m_fTicks, played);
        });

    // With the focus back the game resumes from the menu and its time counts again.
    m_driver.SetFocused(true);
    m_driver.Do([](CHiddenObjectsWorld* world) { world->ResumeGame(); });
    ASSERT_TRUE(m_driver.RunFrames(3));
    EXPECT_EQ(m_driver.State(), GAME_STATE_PLAYING);
    m_driver.Do([played](CHiddenObjectsWorld* world)
                { EXPECT_GT(world->CurrentRecord()->m_PlayTime.m_fTicks, played); });
}

TEST_F(WorldStatesTest, TheTutorialFromThePauseMenuSwitchesAtOnce)
{
    StartFirstLevel();
    ASSERT_TRUE(m_driver.RunToPlaying(200));
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->ShowTutorial(2);
            // From play the tutorial is only deferred, so the state has not moved yet.
            EXPECT_EQ(world->m_nGameState, GAME_STATE_PLAYING);
            EXPECT_EQ(world->m_nPendingGameState, GAME_STATE_TUTORIAL);
            // Applies the waiting tutorial without running a frame, which keeps the whole sequence
            // inside one call. The pause menu is then entered at once to set up the second case.
            world->ApplyPendingState();
            world->SetGameState(GAME_STATE_PAUSE_MENU, 0);
            world->ShowTutorial(DEVELOPER_TUTORIAL);
            EXPECT_EQ(world->m_nGameState, GAME_STATE_TUTORIAL);
            // An index past the record's tutorial bytes is never written.
            world->MarkTutorialSeen(DEVELOPER_TUTORIAL, 1);
            // Nothing was stored for this index, so the answer comes from its being out of range:
            // such a tutorial counts as seen. Tutorial 2 was shown but not marked, and stays
            // unseen.
            EXPECT_TRUE(world->IsTutorialSeen(DEVELOPER_TUTORIAL));
            EXPECT_FALSE(world->IsTutorialSeen(2));
        });
}

TEST_F(WorldStatesTest, AFinishedGameGoesThroughTheEndingToItsMenu)
{
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->GameData()->m_nPlayMode = PLAY_MODE_NORMAL;
            // The test requests no state itself; finishing the game is what leads to the ending
            // menu awaited below.
            world->OnGameFinished(0);
            EXPECT_EQ(world->CurrentRecord()->m_bFinished, 1);
            EXPECT_EQ(world->CurrentRecord()->m_bCompleted, 1);
            // Only a lower bound, so the result does not depend on the year in which the test
            // runs.
            EXPECT_GE(world->CurrentRecord()->m_nYear, 2024);
        });
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_ENDING_MENU, 200));

    // Its close button plays the click sound and leaves the menu.
    FakeSound click(nullptr);
    CSoundBuffer* real = nullptr;
    m_driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            SoundEntry& entry = world->m_pSoundsManager->m_pEntries[world->Menus()->m_nClickSound];
            // The outro scene loaded it as the intro does.
            EXPECT_NE(entry.m_nState, SOUND_ENTRY_UNLOADED);
            real = entry.m_pSound;
            // The fake lives on this test's stack while the sound entry outlives it, so the real
            // pointer is kept and must be put back before the test returns.
            entry.m_pSound = &click;
        });
    float x = 0.0f, y = 0.0f;
    const auto close = [](CMenus* menus)
    {
        // The shown one of the two close buttons.
        C3DContainer* button = menus->m_aNavButtons[0].m_pContainer;
        // Falls back to the second button when the first is absent or hidden.
        return button != nullptr && button->IsVisible() ? button : menus->m_aNavButtons[1].m_pContainer;
    };
    ASSERT_TRUE(MenuPlace(m_driver, close, &x, &y));
    m_driver.Click(x, y);
    ASSERT_TRUE(m_driver.RunFrames(2));
    // Restored before the checks, so a failed expectation cannot leave the entry pointing at the
    // fake.
    m_driver.Do([&](CHiddenObjectsWorld* world)
                { world->m_pSoundsManager->m_pEntries[world->Menus()->m_nClickSound].m_pSound = real; });
    // Exactly one play, although two frames ran after the click.
    EXPECT_EQ(click.m_nPlays, 1u);
    EXPECT_NE(m_driver.State(), GAME_STATE_ENDING_MENU);
}
} // namespace

// The developer's pause key works only in developer mode.
TEST_F(WorldStatesTest, TheDeveloperPauseKeyNeedsDeveloperMode)
{
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->SelectLevel(0), RESULT_OK); });
    ASSERT_TRUE(m_driver.RunToPlaying(200));
    // The first press comes with developer mode off and must leave the game playing; the same
    // press is repeated below with only that flag changed.
    m_driver.Key(VK_F7);
    ASSERT_TRUE(m_driver.RunFrames(2));
    EXPECT_EQ(m_driver.State(), GAME_STATE_PLAYING);
    m_driver.Do([](CHiddenObjectsWorld* world) { world->GameData()->m_bDeveloper = 1; });
    m_driver.Key(VK_F7);
    ASSERT_TRUE(m_driver.RunFrames(2));
    EXPECT_EQ(m_driver.State(), GAME_STATE_PAUSE_MENU);
    m_driver.Do([](CHiddenObjectsWorld* world) { world->GameData()->m_bDeveloper = 0; });
}

// An ending without a message zooms out at once, its scene slid to the view that the pointer gives.
TEST_F(WorldStatesTest, TheEndingWithoutAMessageSlidesItsSceneToThePointersView)
{
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            // On a screen centred at 512, 384, this point lies half-way to the left edge and
            // half-way to the bottom. The slide runs opposite to the pointer: (512 - 256) / 512 =
            // 0.5 and (384 - 576) / 384 = -0.5.
            world->m_pPrivate->m_fMouseX = 256.0f;
            world->m_pPrivate->m_fMouseY = 576.0f;
            world->SetGameState(GAME_STATE_ENDING_PREPARE, 0);
        });
    // A single frame must carry the preparation straight to the zoom, with no message state in
    // between.
    ASSERT_TRUE(m_driver.RunFrames(1));
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->m_nGameState, GAME_STATE_ENDING_ZOOM_OUT);
            // Checked first because the slide values below are meant for the outro screen. A
            // failure here leaves only the lambda, not the whole test.
            ASSERT_EQ(world->m_pCurrentScreen, world->m_pOutroScreen);
            EXPECT_FLOAT_EQ(world->m_pCurrentScreen->m_vSlide[0], 0.5f);
            EXPECT_FLOAT_EQ(world->m_pCurrentScreen->m_vSlide[1], -0.5f);
        });
}
