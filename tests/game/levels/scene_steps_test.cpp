// The step chain of a param: where a start lands, when a step completes, how a trigger part plays out
// and what a time-out restore undoes.
#include "game/levels/game_timer.h"
#include "tests/game/levels/scene_world.h"

#include <gtest/gtest.h>

namespace
{
// Parts of each searchable kind whose count the case gives, in a row of 10 x 10 quads.
std::vector<ScenePartInput> PartsOfKinds(const std::vector<uint32_t>& kinds)
{
    std::vector<ScenePartInput> parts;
    for (uint32_t i = 0; i < kinds.size(); ++i)
        parts.push_back({kinds[i], 100 + i, 20.0f * i, 0, 20.0f * i + 10, 10});
    return parts;
}

void FindAll(CSceneWorld& world, CHiddenObjectsScene* scene, uint32_t kind)
{
    for (uint32_t i = 0; i < scene->m_nPartCount; ++i)
        if (scene->m_pParts[i].m_nObjectKind == kind)
        {
            ASSERT_FALSE(Failed(world.Click(scene, 20.0f * i + 5, 5))) << "part " << i;
        }
}
} // namespace

TEST(SceneSteps, AStartLandsOnTheFirstKindThatHasObjects)
{
    struct Case
    {
        const char* what;
        uint32_t first;
        std::vector<uint32_t> kinds; // of the parts
        uint32_t expected;
    };
    const Case cases[] = {
        {"extra objects first", 0, {0, 1}, 0},  {"empty extra step skipped", 0, {1, 2}, 1},
        {"two empty steps skipped", 0, {2}, 2}, {"no objects at all: done", 0, {9}, 6},
        {"first kind done", 6, {1}, 6},         {"quiz without a question: done", 7, {1}, 6},
        {"first kind bonus", 3, {1, 3}, 3},
    };
    for (const Case& c : cases)
    {
        CSceneWorld world;
        SceneLevelInput level = OneParamLevel();
        level.params[0].firstKind = c.first;
        CHiddenObjectsScene* scene = world.MakeScene(level, PartsOfKinds(c.kinds));
        ASSERT_NE(scene, nullptr) << c.what;
        world.Start(scene);
        EXPECT_EQ(scene->m_nState, c.expected) << c.what;
    }
}

TEST(SceneSteps, AChainOfStepsThatNeverStartEndsDone)
{
    CSceneWorld world;
    SceneLevelInput level = OneParamLevel();
    level.params[0].steps[0].nextKind = 1;
    level.params[0].steps[1].nextKind = 0;
    CHiddenObjectsScene* scene = world.MakeScene(level, PartsOfKinds({9}));
    ASSERT_NE(scene, nullptr);
    world.Start(scene);
    EXPECT_EQ(scene->m_nState, 6u);
}

TEST(SceneSteps, AStepCompletesOneFrameAfterItsLastFade)
{
    CSceneWorld world;
    CHiddenObjectsScene* scene = world.MakeScene(OneParamLevel(), PartsOfKinds({0, 1}));
    ASSERT_NE(scene, nullptr);
    world.Start(scene);
    ASSERT_EQ(scene->m_nState, 0u);
    FindAll(world, scene, 0);
    // Fade speed 0.25: four frames of fading, one frame with the world's busy result, then the step.
    int frames = 0;
    while (scene->m_nState == 0 && frames < 20)
    {
        world.Frames(scene, 1);
        ++frames;
    }
    EXPECT_EQ(scene->m_nState, 1u);
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(scene->m_pParts[0].m_nFlags & PART_SHOWN, 0u);
}

TEST(SceneSteps, AHiddenToolbarEndsTheStepWhileTheLastObjectStillFades)
{
    CSceneWorld world;
    SceneLevelInput level = OneParamLevel();
    level.heads[0].toolbarHidden = 1;
    CHiddenObjectsScene* scene = world.MakeScene(level, PartsOfKinds({0, 1}));
    ASSERT_NE(scene, nullptr);
    world.Start(scene);
    FindAll(world, scene, 0);
    world.Frames(scene, 1);
    EXPECT_EQ(scene->m_nState, 1u);
    EXPECT_NE(scene->m_pParts[0].m_nFlags & PART_FADING_OUT, 0u);
}

TEST(SceneSteps, AShownTriggerFadesOutAndBackBeforeTheParamEnds)
{
    CSceneWorld world;
    SceneLevelInput level = OneParamLevel();
    level.params[0].exitState = 6;
    std::vector<ScenePartInput> parts = PartsOfKinds({0, 0});
    parts[1].flags |= PART_UNLISTED;
    CHiddenObjectsScene* scene = world.MakeScene(level, parts);
    ASSERT_NE(scene, nullptr);
    world.Start(scene);
    ASSERT_FALSE(Failed(world.Click(scene, 25, 5)));
    EXPECT_EQ(scene->m_nTriggerPart, 1);
    // Clicks wait while the trigger plays out.
    EXPECT_FALSE(Failed(world.Click(scene, 5, 5)));
    EXPECT_EQ(scene->m_pParts[0].m_nFlags & PART_FOUND, 0u);
    bool wasHidden = false;
    for (int i = 0; i < 30 && scene->m_nState == 0; ++i)
    {
        world.Frames(scene, 1);
        wasHidden = wasHidden || (scene->m_pParts[1].m_nFlags & PART_SHOWN) == 0;
    }
    EXPECT_TRUE(wasHidden);
    EXPECT_EQ(scene->m_nState, 6u);
    EXPECT_NE(scene->m_pParts[1].m_nFlags & PART_SHOWN, 0u);
    EXPECT_EQ(scene->m_pParts[1].m_nFlags & PART_FOUND, 0u);
    EXPECT_EQ(scene->m_nTriggerPart, -1);
}

TEST(SceneSteps, ATriggerWithoutExitRestoresTheStep)
{
    CSceneWorld world;
    SceneLevelInput level = OneParamLevel();
    level.params[0].exitState = 14;
    std::vector<ScenePartInput> parts = PartsOfKinds({0, 0, 0});
    parts[2].flags |= PART_UNLISTED;
    CHiddenObjectsScene* scene = world.MakeScene(level, parts);
    ASSERT_NE(scene, nullptr);
    world.Start(scene);
    ASSERT_FALSE(Failed(world.Click(scene, 5, 5)));
    world.Frames(scene, 10);
    ASSERT_NE(scene->m_pParts[0].m_nFlags & PART_FOUND, 0u);
    ASSERT_FALSE(Failed(world.Click(scene, 45, 5)));
    for (int i = 0; i < 40 && scene->m_nTriggerPart != -1; ++i)
        world.Frames(scene, 1);
    // The found object comes back and the same step starts again; clicks wait for the fades.
    EXPECT_EQ(scene->m_nState, 0u);
    EXPECT_EQ(scene->m_pParts[0].m_nFlags & PART_FOUND, 0u);
    EXPECT_EQ(scene->m_bBusy, 1);
    world.Frames(scene, 10);
    EXPECT_EQ(scene->m_bBusy, 0);
    EXPECT_NE(scene->m_pParts[0].m_nFlags & PART_SHOWN, 0u);
}

TEST(SceneSteps, TimedPlayCountsTheObjectsLeftAndTheStepsExtraSeconds)
{
    CSceneWorld world;
    CGameTimer timer(world.Private(), 0);
    world.m_pGameTimer = &timer;
    world.Data()->m_nPlayMode = PLAY_MODE_TIMED;
    world.Data()->m_anSecondsPerObject[1] = 10;
    SceneLevelInput level = OneParamLevel();
    level.params[0].firstKind = 1;
    level.params[0].steps[1].extraSeconds = 15;
    CHiddenObjectsScene* scene = world.MakeScene(level, PartsOfKinds({1, 1, 1, 1, 1}));
    ASSERT_NE(scene, nullptr);
    world.Start(scene);
    EXPECT_FLOAT_EQ(timer.m_fRemaining, 65.0f * 30);
    // Found objects do not count when the step's clock starts again.
    ASSERT_FALSE(Failed(world.Click(scene, 5, 5)));
    scene->StartTimer(15);
    EXPECT_FLOAT_EQ(timer.m_fRemaining, 55.0f * 30);
    world.m_pGameTimer = nullptr;
}

// A finished param whose exit selects it again restores only its step's objects: the parts found along
// with an object come back with it after a time-over only.
TEST(SceneSteps, AParamThatExitsToItselfLeavesTheLinkedPartsFound)
{
    for (const bool timeOver : {false, true})
    {
        SCOPED_TRACE(timeOver);
        CSceneWorld world;
        SceneLevelInput level = OneParamLevel();
        level.params[0].exitParam = 0;
        level.params[0].links = {{1}};
        // An object, the decor found with it, a trigger and a second object that keeps the step going.
        std::vector<ScenePartInput> parts = PartsOfKinds({0, 9, 0, 0});
        parts[2].flags |= PART_UNLISTED;
        CHiddenObjectsScene* scene = world.MakeScene(level, parts);
        ASSERT_NE(scene, nullptr);
        world.Start(scene);
        ASSERT_FALSE(Failed(world.Click(scene, 5, 5)));
        world.Frames(scene, 10);
        ASSERT_NE(scene->m_pParts[1].m_nFlags & PART_FOUND, 0u);
        if (timeOver)
        {
            // As the world's time-out does.
            scene->RestoreSnapshot(scene->m_nState, -1);
            scene->OnTimeOver();
            world.SelectParam(0);
        }
        else
        {
            ASSERT_FALSE(Failed(world.Click(scene, 45, 5)));
            for (int i = 0; i < 40 && scene->m_nTriggerPart != -1; ++i)
                world.Frames(scene, 1);
            ASSERT_EQ(scene->m_nTriggerPart, -1);
        }
        ASSERT_EQ(world.m_nNextParam, 0);
        // The world resets the level before it starts the param again.
        scene->Reset();
        EXPECT_EQ((scene->m_pParts[1].m_nFlags & PART_FOUND) == 0, timeOver);
    }
}
