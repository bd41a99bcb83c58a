// A hidden-object scene of the sample game played by a person through the whole program: every object
// found by a click at its place, a hint, the quiz answered wrong and then right, the arrow to the next
// scene, then a save, a quit and a new start that resumes at the same step.
#include "core/math3d.h"
#include "core/stream_memory.h"
#include "game/hidden_objects_world.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/levels/quiz_layout.h"
#include "platform/win32/user_types.h"
#include "tests/game/scene_world.h"
#include "tests/support/game_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
std::string OutputFolder()
{
    const char* folder = std::getenv("TEST_OUTPUT_DIR");
    return folder != nullptr ? std::string(folder) + "/" : testing::TempDir();
}

struct SceneView
{
    uint32_t state = 14;
    int32_t param = -1;
    int32_t level = -1;
};

SceneView View(CGameDriver& driver)
{
    SceneView view;
    driver.Do(
        [&view](CHiddenObjectsWorld* world)
        {
            view.level = world->m_nCurrentLevel;
            if (CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel()))
            {
                view.state = scene->m_nState;
                view.param = static_cast<int32_t>(scene->m_nCurrentParam);
            }
        });
    return view;
}

// Plays frames until the game is in play again, answering pop-ups and tutorial pages on the way.
bool RunToPlay(CGameDriver& driver, int limit)
{
    for (int i = 0; i < limit; ++i)
    {
        if (driver.State() == GAME_STATE_PLAYING)
        {
            if (!driver.RunFrames(2))
                return false;
            if (driver.State() == GAME_STATE_PLAYING)
                return true;
        }
        if (driver.State() == GAME_STATE_TUTORIAL || driver.State() == GAME_STATE_LEVEL_MESSAGE ||
            driver.State() == GAME_STATE_OBJECTIVE)
            driver.Key(VK_ESCAPE);
        if (!driver.RunFrames(1))
            return false;
    }
    return false;
}

// The screen point of a part's centre (the scene view of the frame), and whether it waits to be found
// in the current step with its entry listed (or findable without one).
struct Target
{
    float x, y;
};

std::vector<Target> FindableParts(CGameDriver& driver)
{
    std::vector<Target> targets;
    driver.Do(
        [&targets](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            const HiddenObjectsGameData* data = world->GameData();
            for (uint32_t i = 0; scene != nullptr && i < scene->m_nPartCount; ++i)
            {
                const CManagedPart& part = scene->m_pParts[i];
                const bool findable = (part.m_nFlags & PART_ACTIVE) != 0 && (part.m_nFlags & PART_FOUND) == 0;
                if (!findable || part.m_nObjectKind != scene->m_nState ||
                    (!scene->IsEntryShown(i) && (part.m_nFlags & PART_UNLISTED) == 0))
                    continue;
                float screen[3];
                world->m_pPrivate->m_p3DMath->Vec3TransformPoint(screen, part.m_vCenter, data->m_mCamera);
                targets.push_back({screen[0], screen[1]});
            }
        });
    return targets;
}
// The place of the first part of that kind.
Target PartPlace(CGameDriver& driver, uint32_t kind)
{
    Target target{0, 0};
    driver.Do(
        [&target, kind](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            uint32_t index = 0;
            while (index + 1 < scene->m_nPartCount && scene->m_pParts[index].m_nObjectKind != kind)
                ++index;
            float screen[3];
            world->m_pPrivate->m_p3DMath->Vec3TransformPoint(screen, scene->m_pParts[index].m_vCenter,
                                                             world->GameData()->m_mCamera);
            target = {screen[0], screen[1]};
        });
    return target;
}

// Clicks a right or a wrong answer where the quiz drew it and confirms it.
void ClickAnswer(CGameDriver& driver, bool right)
{
    Target target{0, 0};
    driver.Do(
        [&target, right](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            const SceneParamTail& tail = scene->SceneParam()->m_tail;
            const float vw = world->m_pPrivate->m_nVirtualWidth;
            const float vh = world->m_pPrivate->m_nVirtualHeight;
            for (uint32_t place = 0; place < QUIZZ_ANSWER_COUNT; ++place)
            {
                const uint8_t answer = scene->m_abAnswerOrder[place];
                if (!tail.m_aAnswers[answer].Exists() || (tail.m_aAnswers[answer].m_bCorrect != 0) != right)
                    continue;
                QuizzPlacePosition(place, tail.m_nQuizzLayout, vw, vh, &target.x, &target.y);
                target.x += vw / 2;
                target.y += world->m_GameTextStyle.m_fHeight / 2;
                return;
            }
        });
    driver.Click(target.x, target.y);
    ASSERT_TRUE(driver.RunFrames(2));
    // The dialog's next button confirms the choice (Space stands for it); without the dialog a second
    // click on the chosen answer does.
    bool dialog = false;
    driver.Do([&dialog](CHiddenObjectsWorld* world) { dialog = world->m_pMenuDialog != nullptr; });
    if (dialog)
        driver.Key(VK_SPACE);
    else
        driver.Click(target.x, target.y);
    ASSERT_TRUE(driver.RunFrames(2));
}
} // namespace

TEST(SceneScriptedRun, TheWorkshopIsPlayedToItsEndAndResumed)
{
    const std::string out = OutputFolder();
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.RunUntilFaded(100));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->GameData()->m_nPlayMode = PLAY_MODE_NORMAL;
            EXPECT_EQ(world->SelectLevel(0), RESULT_OK);
        });
    ASSERT_TRUE(RunToPlay(driver, 300));
    ASSERT_EQ(View(driver).level, 0);
    ASSERT_EQ(View(driver).state, 0u);

    // The hint points at an object of the step.
    driver.Do([](CHiddenObjectsWorld* world) { HiddenObjectsSceneOf(world->CurrentLevel())->ShowHint(); });
    ASSERT_TRUE(driver.RunFrames(2));

    int steps = 0;
    for (int guard = 0; guard < 40 && View(driver).state < 4; ++guard)
    {
        const uint32_t state = View(driver).state;
        EXPECT_TRUE(driver.SaveFrame(out + "scene_step_" + std::to_string(steps) + ".png"));
        const std::vector<Target> targets = FindableParts(driver);
        ASSERT_FALSE(targets.empty()) << "state " << state;
        // One object of the step at a time: a find may bring others along.
        driver.Click(targets.front().x, targets.front().y);
        ASSERT_TRUE(driver.RunFrames(1));
        // A found entry leaves the toolbar's list through its highlight and fade first.
        for (int i = 0; i < 200 && View(driver).state == state && FindableParts(driver).empty(); ++i)
            ASSERT_TRUE(driver.RunFrames(1));
        ASSERT_TRUE(RunToPlay(driver, 200));
        if (View(driver).state != state)
            ++steps;
    }
    EXPECT_EQ(steps, 4);
    ASSERT_EQ(View(driver).state, 7u);
    ASSERT_TRUE(driver.RunFrames(12));
    EXPECT_TRUE(driver.SaveFrame(out + "scene_quiz.png"));

    // A wrong answer asks the quiz again (param 2), the right one ends the scene (param 1).
    ClickAnswer(driver, false);
    ASSERT_TRUE(RunToPlay(driver, 300));
    EXPECT_EQ(View(driver).param, 2);
    ASSERT_EQ(View(driver).state, 7u);
    ASSERT_TRUE(driver.RunFrames(12));
    ClickAnswer(driver, true);
    ASSERT_TRUE(RunToPlay(driver, 300));
    EXPECT_EQ(View(driver).param, 1);
    ASSERT_EQ(View(driver).state, 6u);
    EXPECT_TRUE(driver.SaveFrame(out + "scene_done.png"));

    // The arrow leads to the study.
    const Target arrow = PartPlace(driver, OBJECT_KIND_ARROW);
    driver.Click(arrow.x, arrow.y);
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_LEVEL_LOADING, 20));
    ASSERT_TRUE(RunToPlay(driver, 300));
    ASSERT_EQ(View(driver).level, 1);
    const uint32_t studyStep = View(driver).state;
    EXPECT_EQ(studyStep, 1u);
    EXPECT_TRUE(driver.SaveFrame(out + "scene_study.png"));

    // One find in the study, then the game is saved and left.
    const std::vector<Target> study = FindableParts(driver);
    ASSERT_FALSE(study.empty());
    driver.Click(study.front().x, study.front().y);
    ASSERT_TRUE(driver.RunFrames(10));
    uint32_t foundBefore = 0;
    bool profileSaved = false;
    CGrowingStream state;
    CGrowingStream snapshot;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            for (uint32_t i = 0; i < scene->m_nPartCount; ++i)
                foundBefore += (scene->m_pParts[i].m_nFlags & PART_FOUND) != 0 ? 1 : 0;
            EXPECT_EQ(scene->SaveState(&state), RESULT_OK);
            EXPECT_EQ(scene->SaveSnapshot(&snapshot), RESULT_OK);
            const HiddenObjectsGameData* data = world->GameData();
            // The profile file holds the widgets' blocks too: it is written once the world has them.
            profileSaved = !Failed(world->SaveCurrentProfile(data->m_nProfileSlot, data->m_nPlayMode));
        });
    EXPECT_EQ(driver.Quit(), 0);

    // A new start continues in the study at the same step with the same objects found: from the
    // profile file when it could be written, else from the scene's own records.
    CGameDriver again;
    std::filesystem::copy(driver.Folder() + "/save", again.Folder() + "/save",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(again.Start());
    ASSERT_TRUE(again.RunToMainMenu());
    ASSERT_TRUE(again.RunUntilFaded(100));
    again.Do(
        [profileSaved](CHiddenObjectsWorld* world)
        {
            if (profileSaved)
                EXPECT_EQ(world->ContinueGame(PLAY_MODE_NORMAL), RESULT_OK);
            else
            {
                world->GameData()->m_nPlayMode = PLAY_MODE_NORMAL;
                EXPECT_EQ(world->SelectLevel(1), RESULT_OK);
            }
        });
    ASSERT_TRUE(RunToPlay(again, 300));
    if (!profileSaved)
        again.Do(
            [&state, &snapshot](CHiddenObjectsWorld* world)
            {
                CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
                CStreamMemory stateIn(STREAM_READ, state.m_szBytes.data(),
                                      static_cast<uint32_t>(state.m_szBytes.size()));
                CStreamMemory snapshotIn(STREAM_READ, snapshot.m_szBytes.data(),
                                         static_cast<uint32_t>(snapshot.m_szBytes.size()));
                ASSERT_EQ(stateIn.Open(), RESULT_OK);
                ASSERT_EQ(snapshotIn.Open(), RESULT_OK);
                EXPECT_EQ(scene->LoadState(&stateIn, RAW_FILE_VERSION), RESULT_OK);
                EXPECT_EQ(scene->LoadSnapshot(&snapshotIn, RAW_FILE_VERSION), RESULT_OK);
            });
    ASSERT_TRUE(again.RunFrames(2));
    EXPECT_EQ(View(again).level, 1);
    EXPECT_EQ(View(again).state, studyStep);
    uint32_t foundAfter = 0;
    again.Do(
        [&foundAfter](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            for (uint32_t i = 0; i < scene->m_nPartCount; ++i)
                foundAfter += (scene->m_pParts[i].m_nFlags & PART_FOUND) != 0 ? 1 : 0;
        });
    EXPECT_EQ(foundAfter, foundBefore);
    EXPECT_GT(foundAfter, 0u);
    EXPECT_TRUE(again.SaveFrame(out + "scene_resumed.png"));
    EXPECT_EQ(again.Quit(), 0);
}
