// The scene's record as the writer builds it and the scene reads it: every field lands where it
// belongs, a cut anywhere is refused, and indices past the parts are refused.
#include "core/stream_memory.h"
#include "tests/game/levels/scene_world.h"

#include <gtest/gtest.h>

namespace
{
// Valid part indices are 0 to 2, so 3 is the first that names no part. The per-part vectors below
// have three entries for the same reason.
std::vector<ScenePartInput> ThreeParts()
{
    return {{1, 100, 0, 0, 10, 10}, {1, 101, 20, 0, 30, 10}, {8, 102, 40, 0, 50, 10}};
}

// Fills the second param and leaves the first as OneParamLevel made it, so a reader that mixes up
// the params is noticed. Neighbouring fields often get different numbers, such as burst 4 and
// blink 5, to show a swap.
SceneLevelInput FullLevel()
{
    SceneLevelInput level = OneParamLevel();
    // Heads and params grow together, one head for each param. With two params, the exit and
    // answer params of 0 set below are valid indices.
    level.heads.resize(2);
    level.params.resize(2);
    SceneParamInput& p = level.params[1];
    p.fitTestLimit = 3;
    p.listLimit = 2;
    p.firstKind = 1;
    p.unlist = {0x0001};
    p.exitParam = 0;
    p.exitState = 6;
    p.doneMessage = {7, 1, 9, 0};
    // Filled by position, so the values must follow the order of the struct's fields; a field
    // added in the middle shifts the ones after it.
    p.steps[1] = {4, 5, {11, 0, 0, 0}, {12, 1, 0, 0}, 1, 15, 1, 0, 1, -1, -1, 7, {1}, {2}, {0, 1}};
    p.noBurst = {0, 1, 0};
    p.blink = {1, 0, 1};
    p.linksUnlisted = {0, 1, 0};
    p.links = {{1}, {}, {}};
    // Parts 0 and 1 both name part 2, which gives part 2 a waiting count of 2 and the others 0.
    p.dependents = {{2}, {2}, {}};
    p.ghostSound = 4;
    p.quizzQuestion = 30;
    p.quizzLayout = 1;
    p.answers[0].text = 31;
    p.answers[0].correct = 1;
    p.answers[0].right.message = 32;
    p.answers[0].right.actions[0] = {0x10002};
    p.answers[0].right.nextLevel = 2;
    p.answers[1].text = 33;
    p.answers[1].wrong.sound = 5;
    p.answers[1].wrong.nextParam = 0;
    p.foundSounds[1] = 6;
    p.listDoneSounds[1] = 8;
    level.tail.pictureSizes = {1, 2, 3, 4, 5, 6};
    level.tail.swayIntro = 1;
    level.tail.masks = {{0xF0F0F0F0u, 1}};
    return level;
}
} // namespace

// Loads the full level through the scene's own reader and compares the second param field by
// field. The pointers are asserted before they are followed, so a missing list ends the test
// instead of crashing it.
TEST(SceneRecord, EveryFieldComesBackFromTheWriter)
{
    CSceneWorld world;
    CHiddenObjectsScene* scene = world.MakeScene(FullLevel(), ThreeParts());
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->m_nParamCount, 2u);
    const SceneParamTail& t = static_cast<CHiddenObjectsSceneParam*>(scene->GetParam(1))->m_tail;
    EXPECT_EQ(t.m_nFitTestLimit, 3u);
    EXPECT_EQ(t.m_nListLimit, 2u);
    EXPECT_EQ(t.m_nFirstKind, 1u);
    ASSERT_NE(t.m_pUnlist, nullptr);
    EXPECT_EQ(t.m_pUnlist->Count(), 1u);
    EXPECT_EQ(t.m_nExitParam, 0);
    // FullLevel sets no exit level, so this checks that the unset value comes back as -1.
    EXPECT_EQ(t.m_nExitLevel, -1);
    EXPECT_EQ(t.m_nExitState, 6u);
    EXPECT_EQ(t.m_doneMessage.m_nId, 7);
    EXPECT_EQ(t.m_doneMessage.m_bRepeat, 1);
    const CLevelStep& step = t.m_aSteps[1];
    // The burst index comes first in the file, the blink index second.
    EXPECT_EQ(step.m_nBurstIndex, 4);
    EXPECT_EQ(step.m_nBlinkIndex, 5);
    EXPECT_EQ(step.m_startMessage.m_nId, 11);
    EXPECT_EQ(step.m_endMessage.m_bRepeat, 1);
    EXPECT_EQ(step.m_bRandomSubset, 1);
    EXPECT_EQ(step.m_nExtraSeconds, 15u);
    EXPECT_EQ(step.m_bFlashlight, 1);
    EXPECT_EQ(step.m_bGhosts, 1);
    EXPECT_EQ(step.m_nNextKind, 7u);
    EXPECT_EQ(step.m_aList, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(t.m_abNoBurst, (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_EQ(t.m_abBlink, (std::vector<uint8_t>{1, 0, 1}));
    // The input keeps the unlisted flags and the linked parts in two vectors; the scene joins them
    // into one entry for each part.
    EXPECT_EQ(t.m_aLinks[1].m_bUnlisted, 1);
    EXPECT_EQ(t.m_aLinks[0].m_aParts, (std::vector<uint32_t>{1}));
    // A new game waits for every part that names the dependent.
    EXPECT_EQ(t.m_anWaiting, (std::vector<uint16_t>{0, 0, 2}));
    EXPECT_EQ(t.m_nGhostSound, 4);
    EXPECT_EQ(t.m_nQuizzQuestion, 30);
    EXPECT_EQ(t.m_nQuizzLayout, 1u);
    EXPECT_EQ(t.m_aAnswers[0].m_right.m_nMessage, 32);
    ASSERT_NE(t.m_aAnswers[0].m_right.m_apActions[QUIZZ_ACTION_TOGGLE_PART], nullptr);
    EXPECT_EQ(t.m_aAnswers[0].m_right.m_apActions[QUIZZ_ACTION_TOGGLE_PART]->Entry(0), 0x10002u);
    EXPECT_EQ(t.m_aAnswers[0].m_right.m_nNextLevel, 2);
    // A wrong answer's right outcome carries no actions.
    EXPECT_EQ(t.m_aAnswers[1].m_right.m_apActions[0], nullptr);
    EXPECT_EQ(t.m_aAnswers[1].m_wrong.m_nSound, 5);
    // Answer 2 was left unset, and its text of -1 marks it as absent.
    EXPECT_EQ(t.m_aAnswers[2].m_nText, -1);
    EXPECT_EQ(t.m_anFoundSounds[1], 6);
    EXPECT_EQ(t.m_anListDoneSounds[1], 8);
    EXPECT_EQ(scene->m_sceneTail.m_afPictureSizes, (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(scene->m_sceneTail.m_bSwayIntro, 1);
    ASSERT_EQ(scene->m_sceneTail.m_aMasks.size(), 1u);
    EXPECT_EQ(scene->m_sceneTail.m_aMasks[0], (std::vector<uint32_t>{0xF0F0F0F0u, 1}));
}

// Tries lengths 1, 8, 15 and so on, always short of the whole record, so a load that succeeds
// means a missing end went unnoticed.
TEST(SceneRecord, ACutAnywhereIsRefused)
{
    CSceneWorld world;
    const std::string body = CSceneWorld::Record(FullLevel(), ThreeParts());
    // The element and the level heads are the level base's; every cut from there on is the scene's.
    for (size_t cut = 1; cut < body.size(); cut += 7)
    {
        // A new scene for each cut, so nothing read from a shorter record can help the next one.
        CHiddenObjectsScene scene(world.Private(), 0);
        ASSERT_FALSE(Failed(scene.Load()));
        // The stream is given a pointer into this copy, which therefore has to outlive it.
        std::string bytes = body.substr(0, cut);
        CStreamMemory stream(STREAM_READ, bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_FALSE(Failed(stream.Open()));
        EXPECT_TRUE(Failed(scene.LoadFromRaw(&stream))) << "cut at " << cut;
        stream.Close();
        // Called after a failed load, so Release has to cope with a scene that is only partly
        // filled.
        scene.Release();
    }
}

// Each case spoils one field of a level that is otherwise valid for three parts and one param.
// Exit param 1, for example, is just past the only param, 0.
TEST(SceneRecord, IndicesThatNameNoPartOrStateAreRefused)
{
    const std::vector<ScenePartInput> parts = ThreeParts();
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*spoil)(SceneParamInput*);
    };
    const Case cases[] = {
        {"step list", [](SceneParamInput* p) { p->steps[0].list = {3}; }},
        {"link",
         [](SceneParamInput* p) {
             p->links = {{}, {7}, {}};
         }},
        {"dependent",
         [](SceneParamInput* p) {
             p->dependents = {{}, {}, {3}};
         }},
        {"next kind", [](SceneParamInput* p) { p->steps[2].nextKind = 5; }},
        {"first kind", [](SceneParamInput* p) { p->firstKind = 14; }},
        {"exit param", [](SceneParamInput* p) { p->exitParam = 1; }},
        {"answer param", [](SceneParamInput* p) { p->answers[3].wrong.nextParam = 4; }},
    };
    for (const Case& c : cases)
    {
        CSceneWorld world;
        SceneLevelInput level = OneParamLevel();
        c.spoil(&level.params[0]);
        EXPECT_EQ(world.MakeScene(level, parts), nullptr) << c.what;
    }
    CSceneWorld world;
    // The unspoiled level must load; otherwise the refusals above could come from something other
    // than the spoiled field.
    EXPECT_NE(world.MakeScene(OneParamLevel(), parts), nullptr);
}
