// The winter garden's two questions as a player meets them, in English and in French: the compass
// question in two columns, a wrong answer that brings the old map back for a second look, the question
// again after a quit and a new start, then the fountain's question in one column that leads on to the
// match-three level. Behind each question no found object shows, and the question, the answers (their
// click boxes) and the next button stand clear of one another and inside the screen. Pictures of each
// question and of the second look are saved. With the developer flag, F2 marks the right answer.
#include "core/world_private.h"
#include "engine3d/container.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/levels/quiz_layout.h"
#include "game/menus/menu_dialog.h"
#include "game/menus/menus.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "present/zelph_font.h"
#include "tests/game/levels/scene_plays.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/world_fixture.h"
#include "tests/support/game_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int32_t GARDEN = 2;
constexpr int32_t MATCH_THREE_LEVEL = 3;
// The garden's params: the compass question, the second look at the map, the fountain's question.
constexpr int32_t COMPASS_QUIZ = 1;
constexpr int32_t SECOND_LOOK = 2;
constexpr int32_t FOUNTAIN_QUIZ = 3;
constexpr uint32_t MAP_PART = 1;
constexpr uint32_t NAV_BUTTON_NEXT = 2; // 997 in the dialog's list of navigation buttons

struct Box
{
    std::string name;
    float left, top, right, bottom;
    // For an answer: whether it is right, and its text's own box (the click box without its growth).
    bool correct = false;
    float textTop = 0.0f, textBottom = 0.0f;

    bool Overlaps(const Box& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// What the quiz shows, as it lays itself out: the question's text box, each answer's click box (the
// text grown above and below) and the next button once an answer is chosen.
std::vector<Box> QuizBoxes(CHiddenObjectsWorld* world)
{
    std::vector<Box> boxes;
    CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
    CZelphFont* font = world->m_pFont;
    const TextStyle& style = world->m_GameTextStyle;
    const float vw = static_cast<float>(world->m_pPrivate->m_nVirtualWidth);
    const float vh = static_cast<float>(world->m_pPrivate->m_nVirtualHeight);
    const auto textBox = [&](const std::string& name, const std::u16string& text, const C3DVector3& at,
                             uint16_t flags, float grow)
    {
        C3DVector3 size{};
        C3DVector3 corner{};
        font->MeasureText(&size, text.c_str(), style.m_fWidth, style.m_fHeight);
        font->AlignText(&corner, &at, flags, &size);
        const float tall = grow * size.y;
        boxes.push_back({name, corner.x, corner.y - tall, corner.x + size.x, corner.y + size.y + tall, false,
                         corner.y, corner.y + size.y});
    };
    C3DVector3 at{};
    QuizzQuestionPosition(vh, &at.x, &at.y);
    textBox("question", scene->m_szQuizzQuestion, at, TEXT_CENTER_X_ON_SCREEN, 0.0f);
    const SceneParamTail& tail = scene->SceneParam()->m_tail;
    for (uint32_t place = 0; place < QUIZZ_ANSWER_COUNT; ++place)
    {
        const uint8_t answer = scene->m_abAnswerOrder[place];
        if (answer >= QUIZZ_ANSWER_COUNT || !tail.m_aAnswers[answer].Exists())
            continue;
        QuizzPlacePosition(place, tail.m_nQuizzLayout, vw, vh, &at.x, &at.y);
        textBox("answer " + std::to_string(answer), scene->m_aszQuizzAnswers[answer], at,
                TEXT_CENTER_X_ON_SCREEN | TEXT_TALL_HIT_BOX, 0.75f);
        boxes.back().correct = tail.m_aAnswers[answer].m_bCorrect != 0;
    }
    CMenuDialog* dialog = dynamic_cast<CMenuDialog*>(world->m_pMenuDialog);
    C3DContainer* next = dialog != nullptr ? dialog->m_aNavButtons[NAV_BUTTON_NEXT].m_pContainer : nullptr;
    // The quiz draws the button only once an answer is chosen.
    if (next != nullptr && next->IsVisible() && scene->m_nChosenAnswer != QUIZZ_NO_ANSWER)
    {
        float centre[3] = {};
        next->GetWorldPosition(centre);
        const float half = 1.5f * dialog->m_fNormalButtonHalf;
        boxes.push_back(
            {"next button", centre[0] - half, centre[1] - half, centre[0] + half, centre[1] + half});
    }
    return boxes;
}

// The quiz's boxes stand inside the screen and clear of one another; the names of the boxes checked.
std::vector<std::string> ExpectQuizClear(CGameDriver& driver)
{
    std::vector<std::string> names;
    driver.Do(
        [&names](CHiddenObjectsWorld* world)
        {
            const float vw = static_cast<float>(world->m_pPrivate->m_nVirtualWidth);
            const float vh = static_cast<float>(world->m_pPrivate->m_nVirtualHeight);
            const std::vector<Box> boxes = QuizBoxes(world);
            for (size_t i = 0; i < boxes.size(); ++i)
            {
                const Box& box = boxes[i];
                names.push_back(box.name);
                EXPECT_TRUE(box.left >= 0.0f && box.top >= 0.0f && box.right <= vw && box.bottom <= vh)
                    << box.name << " runs off the screen: " << box.left << ", " << box.top << " to "
                    << box.right << ", " << box.bottom;
                for (size_t j = i + 1; j < boxes.size(); ++j)
                    EXPECT_FALSE(box.Overlaps(boxes[j])) << box.name << " overlaps " << boxes[j].name;
            }
        });
    return names;
}

// The parts of the objects to find (extra to bonus) that are drawn, shown or fading in.
std::vector<uint32_t> ObjectsShown(CGameDriver& driver)
{
    std::vector<uint32_t> shown;
    driver.Do(
        [&shown](CHiddenObjectsWorld* world)
        {
            const CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            for (uint32_t i = 0; i < scene->m_nPartCount; ++i)
            {
                const CManagedPart& part = scene->m_pParts[i];
                if (part.m_nObjectKind <= OBJECT_KIND_BONUS &&
                    (part.m_nFlags & (PART_SHOWN | PART_FADING_IN)) != 0)
                    shown.push_back(i);
            }
        });
    return shown;
}

uint32_t QuizLayout(CGameDriver& driver)
{
    uint32_t layout = 0;
    driver.Do([&layout](CHiddenObjectsWorld* world)
              { layout = HiddenObjectsSceneOf(world->CurrentLevel())->SceneParam()->m_tail.m_nQuizzLayout; });
    return layout;
}

// The quiz of the param, faded in, with nothing found behind it and its boxes clear, before an answer
// is chosen and after (then with the next button); its picture saved as the name.
void CheckQuiz(CGameDriver& driver, int32_t param, bool right, const std::string& picture)
{
    ASSERT_TRUE(driver.RunToPlaying(300));
    const SceneView view = ViewScene(driver);
    ASSERT_EQ(view.level, GARDEN);
    ASSERT_EQ(view.param, param);
    ASSERT_EQ(view.state, static_cast<uint32_t>(LEVEL_STATE_QUIZZ));
    ASSERT_TRUE(driver.RunFrames(12));
    EXPECT_EQ(ObjectsShown(driver), std::vector<uint32_t>{});
    EXPECT_EQ(ExpectQuizClear(driver).size(), 1u + (param == COMPASS_QUIZ ? 4u : 2u));
    ASSERT_NO_FATAL_FAILURE(ChooseQuizAnswer(driver, right));
    EXPECT_EQ(ExpectQuizClear(driver).back(), "next button");
    EXPECT_TRUE(driver.SaveFrame(picture));
}

// Pixels of the frame inside the answer's text that are drawn pure green and pure red.
struct AnswerColours
{
    int green = 0;
    int red = 0;
};
AnswerColours ColoursIn(const CGameDriver::Frame& frame, const Box& box)
{
    AnswerColours colours;
    for (int y = static_cast<int>(box.textTop); y < static_cast<int>(box.textBottom); ++y)
        for (int x = static_cast<int>(box.left); x < static_cast<int>(box.right); ++x)
            if (const auto pixel = frame.At(x, y))
            {
                const auto [r, g, b] = *pixel;
                colours.green += g > 200 && r < 80 && b < 80 ? 1 : 0;
                colours.red += r > 200 && g < 80 && b < 80 ? 1 : 0;
            }
    return colours;
}

class GardenQuizRun : public testing::TestWithParam<uint32_t>
{
};
} // namespace

TEST_P(GardenQuizRun, TheQuestionsShowNothingFoundBehindThemAndStandClearOfOneAnother)
{
    const uint32_t language = GetParam();
    const std::string out = TestOutputFolder() + "garden_" + (language == 0 ? "en" : "fr") + "_";
    const TempDir kept;
    const std::string savedGames = kept.File("save");
    {
        CGameDriver driver;
        ASSERT_NO_FATAL_FAILURE(StartInLanguage(driver, language));
        PlayFromMainMenu(driver, MENU_ACTION_NEW_GAME);
        driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->SelectLevel(GARDEN), RESULT_OK); });
        ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_LEVEL_LOADING, 100));
        ASSERT_TRUE(driver.RunToPlaying(300));
        EXPECT_EQ(PlaySearchSteps(driver, "", nullptr), 2);

        // The compass question in two columns; a wrong answer says so and shows the old map again.
        ASSERT_NO_FATAL_FAILURE(CheckQuiz(driver, COMPASS_QUIZ, false, out + "quiz_compass.png"));
        EXPECT_EQ(QuizLayout(driver), 0u);
        ConfirmQuizAnswer(driver);
        ASSERT_TRUE(driver.RunToPlaying(300));
        ASSERT_EQ(ViewScene(driver).param, SECOND_LOOK);
        EXPECT_EQ(ViewScene(driver).state, static_cast<uint32_t>(LEVEL_STATE_EXTRA));
        EXPECT_EQ(ObjectsShown(driver), std::vector<uint32_t>{MAP_PART});
        EXPECT_FALSE(PartFound(driver, MAP_PART));
        ASSERT_EQ(FindableParts(driver).size(), 1u);
        ASSERT_TRUE(driver.RunFrames(20));
        EXPECT_TRUE(driver.SaveFrame(out + "second_look.png"));
        // Found again, the map leads back to the question.
        EXPECT_EQ(PlaySearchSteps(driver, "", nullptr), 1);
        ASSERT_TRUE(driver.RunToPlaying(300));
        ASSERT_EQ(ViewScene(driver).param, COMPASS_QUIZ);
        ASSERT_TRUE(driver.RunFrames(12));
        EXPECT_EQ(ObjectsShown(driver), std::vector<uint32_t>{});
        EXPECT_EQ(driver.Quit(), 0);
        driver.KeepSaves(savedGames);
    }

    // A new start continues in the question with nothing found behind it.
    CGameDriver again;
    again.UseSaves(savedGames);
    ASSERT_NO_FATAL_FAILURE(StartInLanguage(again, language));
    PlayFromMainMenu(again, MENU_ACTION_CONTINUE_GAME);
    ASSERT_NO_FATAL_FAILURE(CheckQuiz(again, COMPASS_QUIZ, true, out + "quiz_resumed.png"));
    ConfirmQuizAnswer(again);

    // The fountain's question in one column, two answers; the right one leads on.
    ASSERT_NO_FATAL_FAILURE(CheckQuiz(again, FOUNTAIN_QUIZ, true, out + "quiz_fountain.png"));
    EXPECT_EQ(QuizLayout(again), 1u);
    ConfirmQuizAnswer(again);
    ASSERT_TRUE(again.ReadOnUntil(GAME_STATE_LEVEL_LOADING, 100));
    ASSERT_TRUE(again.RunToPlaying(300));
    EXPECT_EQ(again.Level(), MATCH_THREE_LEVEL);
    EXPECT_EQ(again.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, GardenQuizRun, testing::Values(0u, 1u),
                         [](const testing::TestParamInfo<uint32_t>& info)
                         { return info.param == 0 ? "English" : "French"; });

// With the developer flag on, F2 shows in the quiz which answer is right (green) and which are wrong
// (red); the chosen answer takes the highlight colour.
TEST(GardenQuizDeveloperRun, F2ColoursTheRightAnswerGreenAndTheWrongOnesRed)
{
    CGameDriver driver;
    driver.SetStartFlags(true, false, true, true);
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.PlayLevel(GARDEN));
    EXPECT_EQ(PlaySearchSteps(driver, "", nullptr), 2);
    ASSERT_TRUE(driver.RunToPlaying(300));
    ASSERT_EQ(ViewScene(driver).state, static_cast<uint32_t>(LEVEL_STATE_QUIZZ));
    ASSERT_TRUE(driver.RunFrames(12));
    driver.Key(VK_F2);
    ASSERT_TRUE(driver.RunFrames(2));
    const auto answers = [&driver](std::vector<Box>* boxes)
    {
        driver.Do([boxes](CHiddenObjectsWorld* world) { *boxes = QuizBoxes(world); });
        boxes->erase(boxes->begin());
    };
    std::vector<Box> boxes;
    answers(&boxes);
    ASSERT_EQ(boxes.size(), 4u);
    const CGameDriver::Frame marked = driver.ReadFrame();
    for (const Box& box : boxes)
    {
        const AnswerColours colours = ColoursIn(marked, box);
        EXPECT_GT(box.correct ? colours.green : colours.red, 20) << box.name;
        EXPECT_EQ(box.correct ? colours.red : colours.green, 0) << box.name;
    }
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder() + "garden_quiz_developer.png"));

    ASSERT_NO_FATAL_FAILURE(ChooseQuizAnswer(driver, true));
    answers(&boxes);
    const CGameDriver::Frame chosen = driver.ReadFrame();
    for (const Box& box : boxes)
        if (box.correct)
        {
            EXPECT_EQ(ColoursIn(chosen, box).green, 0) << "the chosen answer stays green";
        }
    EXPECT_EQ(driver.Quit(), 0);
}
