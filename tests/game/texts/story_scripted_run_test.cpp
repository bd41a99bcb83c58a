// The sample's story through the whole program: every level's intro, opening message and last words are
// texts of both languages whose pages name the speakers; a finished game shows the last level's last
// words over the ending scene, page by page, with the speakers' bubbles and the narrator's banner, in
// English and in French; the closing words stand whole on a plain page, and closing the ending scene
// leads to the play page, which shows the adventure's play time.
#include "game/levels/labels.h"
#include "game/levels/level.h"
#include "game/saves/profile_data.h"
#include "game/widgets/dialog_code.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/popup_text_host.h"
#include "game/widgets/screen_layered_menu.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "present/strings_manager.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/world_fixture.h"
#include "tests/support/game_driver.h"
#include "tests/support/main_menu_fixture.h"
#include "tests/support/test_output.h"
#include "tools/sample_content/sample_level_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t LANGUAGE_ENGLISH = 0;
constexpr uint32_t LANGUAGE_FRENCH = 1;
constexpr uint32_t kNoLabel = 0xFFFFFFFFu;
// The clock tower ends the adventure; the bonus mini-games come after it.
constexpr int32_t kLastStoryLevel = 8;

struct Language
{
    uint32_t index;
    const char* name;
    // The story's closing words.
    const char16_t* end;
};

class StoryScriptedRun : public MainMenuTest, public testing::WithParamInterface<Language>
{
protected:
    void UseLanguage(uint32_t language)
    {
        if (language == LANGUAGE_ENGLISH)
            return;
        ASSERT_NO_FATAL_FAILURE(SwitchLanguage(m_driver, language));
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
        m_driver.Do([language](CHiddenObjectsWorld* world)
                    { ASSERT_EQ(world->m_pStringsManager->m_nLanguage, language); });
    }
};

// The label kinds that the pages of a text name by their "\L=n\" tags: 0 for a page without one (the
// narrator's), kNoLabel for a tag that names no label. The texts of the narrow label's pages go to the
// banner list when one is given.
std::vector<uint32_t> PageSpeakers(CHiddenObjectsWorld* world, const std::u16string& text,
                                   std::vector<std::u16string>* banner = nullptr)
{
    std::vector<uint32_t> kinds;
    size_t start = 0;
    for (;;)
    {
        const size_t end = text.find(u'#', start);
        const std::u16string page = text.substr(start, end == std::u16string::npos ? end : end - start);
        uint32_t kind = 0;
        PopupLabel label = {};
        if (page.compare(0, 3, u"\\L=") == 0)
            kind = page.size() > 4 && page[4] == u'\\' && world->m_pLabels->GetLabel(page[3] - u'1', &label)
                       ? label.m_nKind
                       : kNoLabel;
        kinds.push_back(kind);
        if (kind == LABEL_KIND_NARROW && banner != nullptr)
            banner->push_back(page.substr(5));
        if (end == std::u16string::npos)
            return kinds;
        start = end + 1;
    }
}

// What the "ingame" pop-up shows this frame.
struct ShownPage
{
    int32_t message = -1;
    const WCHAR* page = nullptr;
    // The page's lines as laid out.
    std::vector<std::u16string> lines;
    uint32_t kind = 0;
    bool revealed = false;
    bool outro = false;
};

ShownPage ReadShownPage(CGameDriver& driver)
{
    ShownPage shown;
    driver.Do(
        [&shown](CHiddenObjectsWorld* world)
        {
            const CPopupText* popup = CHiddenObjectsWorld::PopupText(world->m_pPopupIngame);
            PopupLabel label = {};
            shown.outro =
                world->m_pCurrentScreen == world->m_pOutroScreen && world->m_pOutroScreen->m_bVisible;
            if (popup == nullptr)
                return;
            shown.message = popup->GetMessageId();
            shown.page = popup->m_pPageStart;
            if (popup->m_szPage != nullptr)
            {
                std::u16string line;
                for (const WCHAR* c = popup->m_szPage; *c != 0; ++c)
                    if (*c == u'\n')
                        shown.lines.push_back(std::move(line)), line.clear();
                    else
                        line += *c;
                shown.lines.push_back(line);
            }
            shown.revealed =
                popup->m_nPopupState == POPUP_TEXT_REVEALING || popup->m_nPopupState == POPUP_TEXT_SHOWN;
            if (popup->m_nAnchor != -1 && world->m_pLabels != nullptr && world->m_pLabels->m_bVisible &&
                world->m_pLabels->GetLabel(popup->m_nAnchor, &label))
                shown.kind = label.m_nKind;
        });
    return shown;
}
} // namespace

TEST_P(StoryScriptedRun, EveryLevelTellsItsPartOfTheStoryThroughTheSpeakers)
{
    ASSERT_NO_FATAL_FAILURE(UseLanguage(GetParam().index));
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            const uint32_t strings = world->m_pStringsManager->GetGameStringCount();
            ASSERT_GT(world->m_nLevelCount, 0u);
            for (uint32_t index = 0; index < world->m_nLevelCount; ++index)
            {
                SCOPED_TRACE("level " + std::to_string(index));
                CLevel* level = LevelOf(world->m_ppLevels[index]);
                ASSERT_NE(level, nullptr);
                const CLevelParam* start = level->GetParam(level->m_nCurrentParam);
                ASSERT_NE(start, nullptr);
                EXPECT_EQ(start->m_IntroMessage.m_nId, SampleLevelIntro(index));
                EXPECT_EQ(start->m_StartMessage.m_nId, SampleLevelOpening(index));
                bool leaves = false;
                for (uint32_t p = 0; p < level->m_nParamCount; ++p)
                    leaves |= level->GetParam(p)->m_LeaveMessage.m_nId == SampleLevelLastWords(index);
                EXPECT_TRUE(leaves);
                for (int32_t id :
                     {SampleLevelIntro(index), SampleLevelOpening(index), SampleLevelLastWords(index)})
                {
                    ASSERT_LT(static_cast<uint32_t>(id), strings);
                    // Each text is spoken, in bubbles; the narrator's banner writes one short word down
                    // it, a letter a line.
                    bool spoken = false;
                    std::vector<std::u16string> banner;
                    for (uint32_t kind : PageSpeakers(world, world->GameString(id), &banner))
                    {
                        EXPECT_TRUE(kind == 0 || kind == LABEL_KIND_LEFT || kind == LABEL_KIND_RIGHT ||
                                    kind == LABEL_KIND_NARROW)
                            << "string " << id << ": label kind " << kind;
                        spoken |= kind == LABEL_KIND_LEFT || kind == LABEL_KIND_RIGHT;
                    }
                    for (const std::u16string& word : banner)
                        EXPECT_LE(word.size(), 8u) << "string " << id;
                    EXPECT_TRUE(spoken) << "string " << id;
                }
            }
        });
}

TEST_P(StoryScriptedRun, TheEndingSaysTheLastWordsOfTheStory)
{
    const std::string out = TestOutputFolder("story");
    const std::string name = GetParam().name;
    ASSERT_NO_FATAL_FAILURE(UseLanguage(GetParam().index));
    ASSERT_NO_FATAL_FAILURE(SelectNewGame(m_driver));
    ASSERT_TRUE(m_driver.RunToPlaying(400));
    // The game finished on the adventure's last level.
    m_driver.Do([](CHiddenObjectsWorld* world)
                { ASSERT_EQ(world->SelectLevel(kLastStoryLevel), RESULT_OK); });
    ASSERT_TRUE(m_driver.RunToPlaying(400));
    ASSERT_EQ(m_driver.Level(), kLastStoryLevel);
    m_driver.Do([](CHiddenObjectsWorld* world) { world->OnGameFinished(0); });
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_ENDING_MESSAGE, 200)) << "state " << m_driver.State();

    const int32_t lastWords = SampleLevelLastWords(static_cast<uint32_t>(kLastStoryLevel));
    std::vector<uint32_t> expected;
    m_driver.Do([&](CHiddenObjectsWorld* world)
                { expected = PageSpeakers(world, world->GameString(lastWords)); });
    std::vector<uint32_t> kinds;
    std::vector<std::u16string> lastLines;
    const WCHAR* lastPage = nullptr;
    for (int i = 0; i < 900 && m_driver.State() == GAME_STATE_ENDING_MESSAGE; ++i)
    {
        const ShownPage shown = ReadShownPage(m_driver);
        EXPECT_EQ(shown.message, lastWords);
        EXPECT_TRUE(shown.outro);
        if (shown.revealed && shown.page != lastPage)
        {
            // The speaker's picture slides in and the bubble fades in, then the page is read.
            ASSERT_TRUE(m_driver.RunFrames(40));
            EXPECT_TRUE(
                m_driver.SaveFrame(out + "ending_" + name + "_" + std::to_string(kinds.size()) + ".png"));
            kinds.push_back(shown.kind);
            lastLines = ReadShownPage(m_driver).lines;
            lastPage = shown.page;
            m_driver.Key(VK_RETURN);
        }
        else if (i % 15 == 14)
            m_driver.Key(VK_RETURN);
        ASSERT_TRUE(m_driver.RunFrames(1));
    }
    EXPECT_EQ(kinds, expected);
    bool bubble = false;
    for (uint32_t kind : kinds)
        bubble |= kind == LABEL_KIND_LEFT || kind == LABEL_KIND_RIGHT;
    EXPECT_TRUE(bubble);
    // The last page is the narrator's, unlabelled: its closing words stand whole on a line of their own.
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), 0u);
    EXPECT_NE(std::find(lastLines.begin(), lastLines.end(), std::u16string(GetParam().end)), lastLines.end());

    // Once read, the ending scene zooms out to its closing page; closing it shows the play page, whose
    // adventure button carries the time the game took.
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_ENDING_MENU, 300)) << "state " << m_driver.State();
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    EXPECT_TRUE(m_driver.SaveFrame(out + "ending_" + name + "_scene.png"));
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(MenuContainerPlace(m_driver, DIALOG_CODE_CLOSE_EX, &x, &y) ||
                MenuContainerPlace(m_driver, DIALOG_CODE_CLOSE, &x, &y));
    m_driver.Click(x, y);
    ASSERT_TRUE(m_driver.RunToMainMenu());
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    // With the score service on, an account is offered first; the player says no.
    constexpr uint32_t kNoItem = 0x43;
    EXPECT_EQ(CurrentMenuPage(m_driver), MENU_PAGE_OFFER_ACCOUNT);
    if (CurrentMenuPage(m_driver) == MENU_PAGE_OFFER_ACCOUNT)
    {
        ASSERT_NO_FATAL_FAILURE(ClickMenuItem(m_driver, kNoItem));
    }
    if (CurrentMenuPage(m_driver) != MENU_PAGE_PLAY)
    {
        ASSERT_NO_FATAL_FAILURE(ClickMenuItem(m_driver, MENU_ID_PLAY));
    }
    ASSERT_EQ(CurrentMenuPage(m_driver), MENU_PAGE_PLAY);
    std::u16string time, expectedTime;
    m_driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            const HiddenObjectsGameData* data = world->GameData();
            const ProfileData& record = data->m_aProfiles[PLAY_MODE_NORMAL * 3 + data->m_nProfileSlot];
            EXPECT_TRUE(record.m_bFinished);
            time = reinterpret_cast<const char16_t*>(record.m_abReserved);
            const uint32_t seconds = 1 + static_cast<uint32_t>(record.m_PlayTime.m_fTicks / 30.0f);
            char text[32];
            std::snprintf(text, sizeof text, "(%02u:%02u:%02u)", record.m_PlayTime.m_nHours,
                          record.m_PlayTime.m_nMinutes, seconds);
            expectedTime.assign(text, text + std::strlen(text));
        });
    EXPECT_EQ(time, expectedTime);
    EXPECT_NE(time, u"(00:00:00)");
    EXPECT_TRUE(m_driver.SaveFrame(out + "ending_" + name + "_play_page.png"));
}

INSTANTIATE_TEST_SUITE_P(Story, StoryScriptedRun,
                         testing::Values(Language{LANGUAGE_ENGLISH, "en", u"The End"},
                                         Language{LANGUAGE_FRENCH, "fr", u"Fin"}),
                         [](const testing::TestParamInfo<Language>& info)
                         { return std::string(info.param.name); });
