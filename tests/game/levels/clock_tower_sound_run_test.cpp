// The clock tower's tick as a player hears it: looping from the start of the search and through the last
// question, and silenced on the frame that its answer says the tower's last words before the ending.
#include "game/levels/hidden_objects_scene.h"
#include "game/levels/level.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "sound/sound_buffer.h"
#include "sound/sounds_manager.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_plays.h"
#include "tests/game/mixing_hold.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int32_t CLOCK_TOWER = 8;
// The tick in the sample's sound table.
constexpr uint16_t TICK_SOUND = 6;

struct Tick
{
    uint16_t sound = 0xFFFF;
    bool looping = false;
    bool playing = false;
    bool done = false;
};

Tick TowerTick(CHiddenObjectsWorld* world)
{
    Tick tick;
    CLevel* level = dynamic_cast<CLevel*>(world->CurrentLevel());
    CLevelParam* param = level != nullptr ? level->CurrentParam() : nullptr;
    if (param == nullptr || world->m_pSoundsManager == nullptr)
        return tick;
    const AmbientSound& ambient = param->m_aAmbient[0];
    tick.sound = ambient.m_nSound;
    tick.looping = ambient.m_bLoop != 0;
    tick.done = ambient.m_bDone != 0;
    CSoundBuffer* buffer = world->m_pSoundsManager->GetSound(TICK_SOUND);
    tick.playing = buffer != nullptr && buffer->IsPlaying();
    return tick;
}

TEST(ClockTowerSoundRun, TheTickLoopsThroughTheSearchAndStopsAsTheLastAnswerEndsTheGame)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    driver.Do([](CHiddenObjectsWorld* world) { ASSERT_TRUE(HoldMixing(world, true)); });
    ASSERT_TRUE(driver.PlayLevel(CLOCK_TOWER));
    ASSERT_TRUE(driver.RunFrames(30));
    ASSERT_EQ(driver.Level(), CLOCK_TOWER);
    const std::string folder = TestOutputFolder("clock_tower_sound");

    Tick tick;
    driver.Do([&tick](CHiddenObjectsWorld* world) { tick = TowerTick(world); });
    EXPECT_EQ(tick.sound, TICK_SOUND);
    EXPECT_TRUE(tick.looping);
    EXPECT_TRUE(tick.playing);
    // Started once for good: a looping sound is not started again.
    EXPECT_TRUE(tick.done);
    EXPECT_TRUE(driver.SaveFrame(folder + "ticking.png"));

    // Every object found in turn, then the last question answered; the tick plays on until the game
    // leaves the scene.
    GameState state = GAME_STATE_PLAYING;
    bool tickingWhilePlaying = true;
    for (int frame = 0; frame < 3000 && state == GAME_STATE_PLAYING; ++frame)
    {
        std::vector<ScreenPoint> findable;
        bool question = false;
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                state = world->m_nGameState;
                tick = TowerTick(world);
                if (state == GAME_STATE_PLAYING)
                {
                    findable = FindableParts(world);
                    const CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
                    const bool answered =
                        scene != nullptr && scene->m_nState == LEVEL_STATE_QUIZZ && scene->m_bQuizzOpen == 0;
                    question =
                        scene != nullptr && scene->m_nState == LEVEL_STATE_QUIZZ && scene->m_bQuizzOpen != 0;
                    tickingWhilePlaying = tickingWhilePlaying && (tick.playing || answered);
                }
            });
        if (state != GAME_STATE_PLAYING)
            break;
        if (question && frame % 20 == 0)
        {
            ASSERT_NO_FATAL_FAILURE(ChooseQuizAnswer(driver, true));
            // Confirmed with the dialog's key: the next frame applies the answer.
            driver.Key(VK_SPACE);
        }
        if (!findable.empty() && frame % 20 == 0)
            driver.Click(findable[0].x, findable[0].y);
        ASSERT_TRUE(driver.RunFrames(1));
    }
    EXPECT_TRUE(tickingWhilePlaying);
    // The first frame past the search: the answer says the tower's last words, and the tick is silent.
    EXPECT_EQ(state, GAME_STATE_LEVEL_MESSAGE);
    EXPECT_FALSE(tick.playing);
    EXPECT_TRUE(driver.SaveFrame(folder + "last_words_silent.png"));
    // Read, they lead to the ending; the tick stays silent.
    for (int i = 0; i < 300 && driver.State() != GAME_STATE_ENDING_LOADING; ++i)
    {
        driver.ReadOn();
        ASSERT_TRUE(driver.RunFrames(1));
        driver.Do([&tick](CHiddenObjectsWorld* world) { tick = TowerTick(world); });
        EXPECT_FALSE(tick.playing);
    }
    EXPECT_EQ(driver.State(), GAME_STATE_ENDING_LOADING);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
