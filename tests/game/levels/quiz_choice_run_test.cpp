// The workshop's riddle as a player meets it, in English and in French: the question says how to
// answer; a click on a wrong answer only marks it in the highlight colour, as a right one would be, and
// nothing is said until the next button confirms it; then the wrong answer's words come. Pictures of the
// chosen answer and of the words are saved.
#include "game/levels/hidden_objects_scene.h"
#include "game/widgets/popup_text.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_plays.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/world_fixture.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int32_t kWrongAnswerWords = 17;

struct Language
{
    uint32_t index;
    const char* name;
    // The question's last line.
    const char16_t* howTo;
};

class QuizChoiceRun : public testing::TestWithParam<Language>
{
};

// Pixels of the frame round the point in the highlight colour (0xFF9600).
int HighlightPixelsAround(const CGameDriver::Frame& frame, const ScreenPoint& at)
{
    int count = 0;
    for (int y = static_cast<int>(at.y) - 14; y < static_cast<int>(at.y) + 14; ++y)
        for (int x = static_cast<int>(at.x) - 90; x < static_cast<int>(at.x) + 90; ++x)
            if (const auto pixel = frame.At(x, y))
            {
                const auto [r, g, b] = *pixel;
                count += r > 200 && g > 110 && g < 180 && b < 60 ? 1 : 0;
            }
    return count;
}
} // namespace

TEST_P(QuizChoiceRun, AWrongAnswerIsOnlyMarkedUntilTheNextButtonThenItsWordsCome)
{
    const std::string out = TestOutputFolder("quiz_choice") + GetParam().name + "_";
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(StartInLanguage(driver, GetParam().index));
    PlayFromMainMenu(driver, MENU_ACTION_NEW_GAME);
    ASSERT_EQ(ViewScene(driver).level, 0);
    EXPECT_EQ(PlaySearchSteps(driver, "", nullptr), 4);
    ASSERT_EQ(ViewScene(driver).state, static_cast<uint32_t>(LEVEL_STATE_QUIZZ));
    ASSERT_TRUE(driver.RunFrames(12));

    std::u16string question;
    driver.Do([&question](CHiddenObjectsWorld* world)
              { question = HiddenObjectsSceneOf(world->CurrentLevel())->m_szQuizzQuestion; });
    const std::u16string howTo = GetParam().howTo;
    ASSERT_GE(question.size(), howTo.size() + 1);
    EXPECT_EQ(question.substr(question.size() - howTo.size() - 1), u"\n" + howTo);

    ASSERT_NO_FATAL_FAILURE(ChooseQuizAnswer(driver, false));
    ASSERT_TRUE(driver.RunFrames(30));
    ScreenPoint wrong{0, 0}, right{0, 0};
    bool chosenIsWrong = false;
    int32_t queued = 0;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            ASSERT_TRUE(QuizAnswerPlace(world, false, &wrong));
            ASSERT_TRUE(QuizAnswerPlace(world, true, &right));
            const uint8_t chosen = scene->m_nChosenAnswer;
            ASSERT_LT(chosen, QUIZZ_ANSWER_COUNT);
            chosenIsWrong = scene->SceneParam()->m_tail.m_aAnswers[chosen].m_bCorrect == 0;
            EXPECT_EQ(scene->m_bQuizzOpen, 1);
            queued = scene->PeekMessageId();
        });
    EXPECT_TRUE(chosenIsWrong);
    // Nothing is said yet.
    EXPECT_EQ(queued, -1);
    EXPECT_EQ(driver.State(), GAME_STATE_PLAYING);
    const CGameDriver::Frame chosen = driver.ReadFrame();
    EXPECT_GT(HighlightPixelsAround(chosen, wrong), 20);
    EXPECT_EQ(HighlightPixelsAround(chosen, right), 0);
    EXPECT_TRUE(driver.SaveFrame(out + "wrong_chosen.png"));

    ConfirmQuizAnswer(driver);
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_LEVEL_MESSAGE, 60)) << "state " << driver.State();
    int32_t said = -1;
    driver.Do([&said](CHiddenObjectsWorld* world)
              { said = CHiddenObjectsWorld::PopupText(world->m_pPopupIngame)->GetMessageId(); });
    EXPECT_EQ(said, kWrongAnswerWords);
    ASSERT_TRUE(driver.RunFrames(30));
    EXPECT_TRUE(driver.SaveFrame(out + "wrong_words.png"));
    EXPECT_EQ(driver.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, QuizChoiceRun,
                         testing::Values(Language{0, "en", u"Choose one, then press the arrow."},
                                         Language{1, "fr", u"Choisissez, puis appuyez sur la flèche."}),
                         [](const testing::TestParamInfo<Language>& info)
                         { return std::string(info.param.name); });
