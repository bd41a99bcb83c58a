// The quiz: where the answers stand for every number of answers, and what choosing and applying do.
#include "core/random.h"
#include "game/levels/quiz_layout.h"
#include "tests/game/levels/scene_world.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

TEST(SceneQuizz, ExistingAnswersStandAtFixedPlacesForEverySeed)
{
    struct Case
    {
        bool exists[4];
        // Where the existing answers must stand as a set; which of them takes which place may vary
        // with the seed.
        std::set<uint32_t> places;
    };
    // The number of existing answers decides the places, not which ones exist: one stands at 2,
    // two at 1 and 3, three at 1 to 3. Answers 0 and 2 thus take the same places as answers 1 and
    // 3.
    const Case cases[] = {
        {{false, false, false, false}, {}},     {{true, false, false, false}, {2}},
        {{false, false, false, true}, {2}},     {{true, false, true, false}, {1, 3}},
        {{false, true, false, true}, {1, 3}},   {{true, true, true, false}, {1, 2, 3}},
        {{false, true, true, true}, {1, 2, 3}}, {{true, true, true, true}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases)
        for (uint32_t seed = 1; seed <= 300; ++seed)
        {
            std::mt19937 generator(seed);
            auto random = [&generator]() { return static_cast<uint32_t>(generator()); };
            uint8_t order[4];
            PlaceQuizzAnswers(c.exists, order, random);
            std::set<uint32_t> seen;
            std::set<uint32_t> places;
            for (uint32_t place = 0; place < 4; ++place)
            {
                ASSERT_LT(order[place], 4u);
                seen.insert(order[place]);
                if (c.exists[order[place]])
                    places.insert(place);
            }
            // Four different values below 4 make the order a permutation, so missing answers hold
            // a place too.
            EXPECT_EQ(seen.size(), 4u) << "seed " << seed;
            EXPECT_EQ(places, c.places) << "seed " << seed;
        }
}

TEST(SceneQuizz, PlacePositions)
{
    float x = 0, y = 0;
    QuizzPlacePosition(2, 1, 1024, 768, &x, &y);
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.5625f * 768);
    // A quarter of 1023 is 255.75 and 255 is expected, so the fraction is dropped. The width of
    // 1024 divides evenly and could not show this.
    QuizzPlacePosition(1, 0, 1023, 768, &x, &y);
    EXPECT_FLOAT_EQ(x, 255.0f);
    EXPECT_FLOAT_EQ(y, 0.296875f * 768);
    QuizzPlacePosition(2, 0, 1024, 768, &x, &y);
    EXPECT_FLOAT_EQ(x, -256.0f);
}

namespace
{
SceneLevelInput QuizLevel()
{
    SceneLevelInput level = OneParamLevel();
    // Three params, so that the outcomes below can lead on to params 1 and 2.
    level.heads.resize(3);
    level.params.resize(3);
    // Taken after the resize, which may move the elements and leave an earlier reference dangling.
    SceneParamInput& p = level.params[0];
    p.firstKind = 7;
    p.quizzQuestion = 0;
    p.answers[0].text = 1;
    p.answers[0].correct = 1;
    p.answers[0].right.message = 10;
    p.answers[0].right.nextParam = 1;
    p.answers[2].text = 2;
    // Differs from the right outcome in both message and next param, so a test can tell which one
    // was applied.
    p.answers[2].wrong.message = 20;
    p.answers[2].wrong.nextParam = 2;
    return level;
}
} // namespace

TEST(SceneQuizz, ChoosingDoesNotApplyAndAWrongAnswerTakesItsWrongOutcome)
{
    CSceneWorld world;
    CHiddenObjectsScene* scene = world.MakeScene(QuizLevel(), {{1, 100, 0, 0, 10, 10}});
    ASSERT_NE(scene, nullptr);
    // Seeded before the start, so that random draws from there on repeat in each run.
    SeedRandom(world.Private(), 5);
    world.Start(scene);
    ASSERT_EQ(scene->m_nState, 7u);
    EXPECT_EQ(scene->m_bQuizzOpen, 1);
    // Clicks on the scene are refused during the quiz.
    EXPECT_TRUE(Failed(world.Click(scene, 5, 5)));
    // Nothing is chosen yet, so there is no answer to apply.
    EXPECT_TRUE(Failed(scene->ApplyQuizzAnswer()));
    // ChooseQuizzAnswer takes a place, not an answer, so the shuffled order is searched for it; 4
    // means that the answer has no place.
    auto placeOf = [scene](uint8_t answer)
    {
        for (uint32_t place = 0; place < 4; ++place)
            if (scene->m_abAnswerOrder[place] == answer)
                return place;
        return 4u;
    };
    // Answer 1 was given no text and cannot be chosen, although it holds a place.
    EXPECT_TRUE(Failed(scene->ChooseQuizzAnswer(placeOf(1))));
    ASSERT_FALSE(Failed(scene->ChooseQuizzAnswer(placeOf(0))));
    ASSERT_FALSE(Failed(scene->ChooseQuizzAnswer(placeOf(2))));
    // The later choice replaces the earlier one, and the field keeps the answer's number rather
    // than its place.
    EXPECT_EQ(scene->m_nChosenAnswer, 2);
    EXPECT_EQ(scene->PeekMessageId(), -1);
    ASSERT_FALSE(Failed(scene->ApplyQuizzAnswer()));
    // Message 20 and param 2 belong to answer 2; had the first choice stood, they would be 10 and
    // 1.
    EXPECT_EQ(scene->PeekMessageId(), 20);
    EXPECT_EQ(world.m_nNextParam, 2);
    EXPECT_EQ(scene->m_bQuizzOpen, 0);
    // An applied answer is not applied again.
    EXPECT_TRUE(Failed(scene->ApplyQuizzAnswer()));
    scene->PopMessageId();
    EXPECT_EQ(scene->PeekMessageId(), -1);
    // The quiz fades in over ten frames.
    world.Frames(scene, 12);
    // Two frames more than the fade needs, so the value must also stop at 1.
    EXPECT_FLOAT_EQ(scene->m_fFade, 1.0f);
}
