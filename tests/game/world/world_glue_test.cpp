// The world and the sample levels together, played through the whole program: the first level's intro
// in the waiting pop-up and over its extra picture, a queued level message holding the toolbar and the
// hint, the availability of levels and the timed settings reaching the real scene.
#include "core/param_text.h"
#include "core/text.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/menus/menu_item.h"
#include "game/widgets/background.h"
#include "game/widgets/hint.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/screen_layered_menu.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "tests/game/world_fixture.h"
#include "tests/support/main_menu_fixture.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// A picture of the sample archive that no level names.
constexpr char kExtraPicture[] = "textures/match3_scene.png";

class WorldGlueTest : public MainMenuTest
{
protected:
    // A new normal game on the first level, its tutorial already seen so that play stays in play.
    void NewGameOnFirstLevel()
    {
        ASSERT_NO_FATAL_FAILURE(SelectNewGame(m_driver));
        m_driver.Do([](CHiddenObjectsWorld* world)
                    { world->MarkTutorialSeen(LevelOf(world->m_ppLevels[0])->GetTutorialIndex(), 1); });
    }
};

// The cast gives null for a null box as well as for one of another type, so a caller has to know
// or check that the box is a CPopupText.
CPopupText* Popup(CProfileMessageBox* box)
{
    return dynamic_cast<CPopupText*>(box);
}

TEST_F(WorldGlueTest, TheFirstLevelOpensWithItsIntroOnceOverItsExtraPicture)
{
    // Stays -1 if the param names no intro, so the assertion after the lambda stops the test
    // before it waits for an intro that cannot come.
    int32_t intro = -1;
    m_driver.Do(
        [&intro](CHiddenObjectsWorld* world)
        {
            CLevelParam* param = LevelOf(world->m_ppLevels[0])->GetParam(0);
            intro = param->m_IntroMessage.m_nId;
            // Written before the new game starts, because the background is expected to show this
            // name as soon as the intro is up. The copy takes 26 bytes with its terminator, which
            // m_szBackground must hold.
            std::strcpy(param->m_szBackground, kExtraPicture);
        });
    ASSERT_NE(intro, -1);
    NewGameOnFirstLevel();
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_LEVEL_INTRO, 300));
    m_driver.Do(
        [intro](CHiddenObjectsWorld* world)
        {
            CPopupText* popup = Popup(world->m_pPopupWaiting);
            // A fatal assertion in a lambda leaves only the lambda. It keeps the null pop-up from
            // being used below, while the test itself goes on.
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->GetMessageId(), intro);
            const std::u16string text = world->GameString(intro);
            // The pop-up keeps the text with its line marks turned into line feeds.
            EXPECT_EQ(std::u16string(popup->m_szText).substr(0, 20), text.substr(0, 20));
            EXPECT_TRUE(SameTextW(world->Background()->m_szExtraName, u"textures/match3_scene.png"));
            EXPECT_EQ(world->m_nCurrentLevel, 0);
            // The level started behind the pop-up and shows no message of its own any more.
            EXPECT_EQ(LevelOf(world->CurrentLevel())->m_nCurrentMessage, -1);
            EXPECT_FALSE(world->m_pCurrentScreen != nullptr && world->m_pCurrentScreen->m_bVisible);
        });
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    ASSERT_TRUE(m_driver.RunFrames(20));
    EXPECT_TRUE(m_driver.SaveFrame(TestOutputFolder() + "glue_level_intro.png"));
    ASSERT_TRUE(m_driver.RunToPlaying(300));

    // The intro does not repeat: the param started again goes straight to play.
    m_driver.Do([](CHiddenObjectsWorld* world) { ASSERT_EQ(world->SelectParam(0), RESULT_OK); });
    bool introAgain = false;
    // Starts at 0 and not at -1 so that the loop runs at least one frame: the state may still be
    // the old play when the loop is entered.
    int32_t next = 0;
    for (int i = 0; i < 200 && (next != -1 || m_driver.State() != GAME_STATE_PLAYING); ++i)
    {
        ASSERT_TRUE(m_driver.RunFrames(1));
        // Gathered on each frame, so an intro that opened and closed again before play resumed
        // would still be noticed at the end.
        introAgain |= m_driver.State() == GAME_STATE_LEVEL_INTRO;
        m_driver.Do([&next](CHiddenObjectsWorld* world) { next = world->m_nNextLevel; });
    }
    EXPECT_EQ(next, -1);
    EXPECT_EQ(m_driver.State(), GAME_STATE_PLAYING);
    EXPECT_FALSE(introAgain);
}

TEST_F(WorldGlueTest, AQueuedLevelMessageHoldsTheHintUntilThePopupIsAnswered)
{
    // Any id but -1 would do here, since PeekMessageId answers -1 for an empty queue.
    constexpr int32_t kMessage = 29;
    NewGameOnFirstLevel();
    ASSERT_TRUE(m_driver.RunToPlaying(300));
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    ASSERT_TRUE(m_driver.RunFrames(2));
    ASSERT_EQ(m_driver.State(), GAME_STATE_PLAYING);
    // Puts the hint where the slightest charging shows: enabled, with a charge of exactly 0 and a
    // full charge of 1000 that one frame does not come near.
    const auto restartCharge = [](CHiddenObjectsWorld* world)
    {
        CHint* hint = world->Hint();
        hint->SetEnabled(true);
        hint->m_nCount = 1;
        hint->m_fFullCharge = 1000.0f;
        hint->m_fCharge = 0.0f;
    };

    m_driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            restartCharge(world);
            // Queued in the same call that empties the charge, so no frame can charge the hint
            // between the two.
            LevelOf(world->CurrentLevel())->PushMessageId(kMessage);
        });
    ASSERT_TRUE(m_driver.RunFrames(1));
    m_driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->Hint()->m_fCharge, 0.0f);
            EXPECT_EQ(Popup(world->m_pPopupIngame)->GetMessageId(), kMessage);
            // The message has left the queue and not merely been shown, so it cannot open a second
            // pop-up after the answer.
            EXPECT_EQ(LevelOf(world->CurrentLevel())->PeekMessageId(), -1);
        });
    EXPECT_EQ(m_driver.State(), GAME_STATE_LEVEL_MESSAGE);

    // Return is pressed again on each frame until the pop-up gives way. The limit of 100 turns a
    // pop-up that never closes into a failed assertion instead of an endless loop.
    for (int i = 0; i < 100 && m_driver.State() != GAME_STATE_PLAYING; ++i)
    {
        m_driver.Key(VK_RETURN);
        ASSERT_TRUE(m_driver.RunFrames(1));
    }
    ASSERT_EQ(m_driver.State(), GAME_STATE_PLAYING);
    // Emptied once more because frames after the answer may already have charged the hint. What is
    // measured next then comes from a single frame of play.
    m_driver.Do(restartCharge);
    ASSERT_TRUE(m_driver.RunFrames(1));
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_GT(world->Hint()->m_fCharge, 0.0f); });
}

TEST_F(WorldGlueTest, AnUnseenTutorialOpensAfterTheIntroAndOnlyOnce)
{
    // NewGameOnFirstLevel is not used here, as it would mark the very tutorial that this test
    // waits for as seen.
    ASSERT_NO_FATAL_FAILURE(SelectNewGame(m_driver));
    bool tutorial = false;
    for (int i = 0; i < 400 && !tutorial; ++i)
    {
        // Return is sent only during the intro, so the key answers the intro and is not pressed
        // once the tutorial is up.
        if (m_driver.State() == GAME_STATE_LEVEL_INTRO)
            m_driver.Key(VK_RETURN);
        ASSERT_TRUE(m_driver.RunFrames(1));
        tutorial = m_driver.State() == GAME_STATE_TUTORIAL;
    }
    ASSERT_TRUE(tutorial);
    uint32_t index = LEVEL_NO_TUTORIAL;
    m_driver.Do([&index](CHiddenObjectsWorld* world)
                { index = LevelOf(world->CurrentLevel())->GetTutorialIndex(); });
    ASSERT_LT(index, PROFILE_TUTORIAL_COUNT);
    ASSERT_TRUE(m_driver.RunToPlaying(400));
    // Ten more frames in play give the tutorial the chance to open a second time, which the state
    // check would show.
    ASSERT_TRUE(m_driver.RunFrames(10));
    EXPECT_EQ(m_driver.State(), GAME_STATE_PLAYING);
    m_driver.Do([index](CHiddenObjectsWorld* world) { EXPECT_TRUE(world->IsTutorialSeen(index)); });
}

TEST_F(WorldGlueTest, LevelsMayBeUnavailableAndTimedSettingsReachTheScene)
{
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            CManagedObject3D* second = world->m_ppLevels[1];
            // A level whose flag is 0 is refused and leaves no level waiting; the same call
            // succeeds once the flag is 1.
            second->m_nRecordFlag = 0;
            EXPECT_EQ(world->SelectLevel(1), RESULT_FAIL);
            EXPECT_EQ(world->m_nNextLevel, -1);
            second->m_nRecordFlag = 1;
            EXPECT_EQ(world->SelectLevel(1), RESULT_OK);
            // Takes back the accepted selection, so that no level change is left waiting.
            world->m_nNextLevel = -1;

            // The keys count levels and params from 1, so LEVEL_1_PARAM_1 is m_ppLevels[0] with
            // GetParam(0). The negative -4 leaves 0 extra seconds, 15 arrives as it is, and the
            // step without a key stays at 0.
            const std::string settings = "[TIME_ATTACK]\r\n"
                                         "LEVEL_1_PARAM_1_EXTRA_SECONDS_ON_XO = -4\r\n"
                                         "LEVEL_1_PARAM_1_EXTRA_SECONDS_ON_HO = 15\r\n"
                                         "[ZOOM_RATIO]\r\n"
                                         "LEVEL_1_PARAM_1_EXTRA_ZOOM = 1.5\r\n";
            CParamText external(settings.data(), static_cast<uint32_t>(settings.size()));
            CParam* old = world->m_pParamExternal;
            // The parser lives on this lambda's stack, so the world may borrow it only for the one
            // read. The old pointer goes back before the first assertion that could leave the
            // lambda early.
            world->m_pParamExternal = &external;
            world->ReadTimedSettings();
            world->m_pParamExternal = old;

            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->m_ppLevels[0]);
            ASSERT_NE(scene, nullptr);
            auto* param = static_cast<CHiddenObjectsSceneParam*>(scene->GetParam(0));
            EXPECT_EQ(param->m_tail.m_aSteps[0].m_nExtraSeconds, 0u);
            EXPECT_EQ(param->m_tail.m_aSteps[1].m_nExtraSeconds, 15u);
            EXPECT_EQ(param->m_tail.m_aSteps[2].m_nExtraSeconds, 0u);
            float zoom = 0.0f;
            // The zoom is kept as the bits of a float in an integer field. Copying the bytes gives
            // 1.5 back, where a cast would convert the integer's value. 1.5 is exact in binary, so
            // it can be compared with EXPECT_EQ.
            std::memcpy(&zoom, &param->m_nReserved, sizeof(zoom));
            EXPECT_EQ(zoom, 1.5f);
        });
}
} // namespace
