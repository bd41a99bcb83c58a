// Every game text of the sample laid out as the game lays it out, with the game's font from the data
// folder, in English and in French, and measured against the box it is drawn in: the band's entries, the
// quizzes, the tutorial lines that the levels draw on the screen themselves, the pages of the pop-ups and
// the items of the menu pages.
// A line that runs past its box is named with its width.
#include "core/world_private.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/levels/tutorial_pages.h"
#include "game/menus/menu_dialog.h"
#include "game/menus/menu_pages.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/toolbar.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"
#include "tests/game/world_fixture.h"
#include "tests/support/main_menu_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t LANGUAGE_FRENCH = 1;
// The game string of the name that the band runs as a ticker: the old map's, longer than the band.
constexpr uint32_t kTickerStringId = 8;
// Entries of the tutorial table drawn as lines across the screen by the mini-games: their hint-reward
// pages (each page one line) and their star captions (the first and the last page).
constexpr uint32_t REWARD_ENTRIES[] = {18, 28, 35, 40};
constexpr uint32_t CAPTION_ENTRIES[] = {19, 30, 36, 42};
// The shoot level's moths, drawn as its reward page is.
constexpr int32_t SHOOT_KIND_TEXT = 96;
// The scenes' tutorial page that writes one line beside each button of the menu bar.
constexpr uint32_t MENU_BAR_PAGE = 5;

std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// The text as the game formats it: each number two figures wide.
std::u16string Formatted(const WCHAR* text)
{
    std::u16string out(text);
    for (size_t at = out.find(u"%d"); at != std::u16string::npos; at = out.find(u"%d", at))
        out.replace(at, 2, u"10");
    return out;
}

std::vector<std::u16string> Split(const std::u16string& text, const std::u16string& breaks)
{
    std::vector<std::u16string> parts(1);
    for (char16_t c : text)
        if (breaks.find(c) != std::u16string::npos)
            parts.emplace_back();
        else
            parts.back() += c;
    return parts;
}

class TextsFit : public MainMenuTest, public testing::WithParamInterface<uint32_t>
{
protected:
    void SetUp() override
    {
        MainMenuTest::SetUp();
        if (GetParam() == LANGUAGE_FRENCH)
        {
            ASSERT_NO_FATAL_FAILURE(SwitchLanguage(m_driver, LANGUAGE_FRENCH));
            ASSERT_TRUE(m_driver.RunUntilFaded(100));
        }
    }

    // Each line of the text, drawn at the scale, fits between left and right.
    void ExpectLinesFit(CHiddenObjectsWorld* world, int32_t id, const std::u16string& text, float scaleX,
                        float lineHeight, float left, float right, const char* box)
    {
        for (const std::u16string& line : Split(text, u"\n"))
        {
            C3DVector3 size = {};
            world->m_pFont->MeasureText(&size, line.c_str(), scaleX, lineHeight);
            EXPECT_LE(size.x, right - left)
                << "string " << id << " (" << box << "): \"" << Narrow(line) << "\" is " << size.x << " wide";
        }
        m_checked.insert(id);
    }

    std::set<int32_t> m_checked;
};
} // namespace

TEST_P(TextsFit, EveryTextFitsTheBoxItIsDrawnIn)
{
    m_driver.Do(
        [this](CHiddenObjectsWorld* world)
        {
            ASSERT_EQ(world->m_pStringsManager->m_nLanguage, GetParam());
            const CStringsManager* strings = world->m_pStringsManager;
            const HiddenObjectsGameData* data = world->GameData();
            const float vw = static_cast<float>(world->m_pPrivate->m_nVirtualWidth);
            const float vh = static_cast<float>(world->m_pPrivate->m_nVirtualHeight);
            const TextStyle& style = world->m_GameTextStyle;
            const auto text = [strings](int32_t id) { return Formatted(strings->GetGameString(id)); };

            // The band: each object a scene lists, alone in the band.
            CToolbar* toolbar = world->Toolbar();
            ASSERT_NE(toolbar, nullptr);
            for (uint32_t l = 0; l < world->m_nLevelCount; ++l)
            {
                CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->m_ppLevels[l]);
                for (uint32_t p = 0; scene != nullptr && p < scene->m_nPartCount; ++p)
                {
                    const CManagedPart& part = scene->m_pParts[p];
                    if (part.m_nObjectKind > OBJECT_KIND_BONUS ||
                        m_checked.count(static_cast<int32_t>(part.m_nObjectId)) != 0)
                        continue;
                    ToolbarItem item = {};
                    item.m_nStringId = part.m_nObjectId;
                    item.m_nCount = 1;
                    toolbar->MeasureItem(item, false);
                    // The old map's name is longer than the band on purpose: it runs through it.
                    if (part.m_nObjectId != kTickerStringId)
                        EXPECT_LE(item.m_fTextWidth, toolbar->m_fUsableWidth)
                            << "string " << part.m_nObjectId << " (band): " << item.m_fTextWidth << " wide";
                    else
                        EXPECT_GT(item.m_fTextWidth, toolbar->m_fUsableWidth);
                    m_checked.insert(static_cast<int32_t>(part.m_nObjectId));
                }
                // The quiz, wrapped as it lays itself out: the question across the screen, the answers in
                // their columns.
                for (uint32_t p = 0; scene != nullptr && p < scene->m_nParamCount; ++p)
                {
                    scene->m_nCurrentParam = p;
                    const CHiddenObjectsSceneParam* param = scene->SceneParam();
                    if (param->m_tail.m_nQuizzQuestion < 0)
                        continue;
                    scene->SetUpQuizz();
                    ExpectLinesFit(world, param->m_tail.m_nQuizzQuestion, scene->m_szQuizzQuestion,
                                   style.m_fWidth, style.m_fHeight, 0.0f, vw, "quiz question");
                    const float column = param->m_tail.m_nQuizzLayout == 1 ? vw : vw / 2;
                    for (uint32_t a = 0; a < QUIZZ_ANSWER_COUNT; ++a)
                        if (param->m_tail.m_aAnswers[a].Exists())
                            ExpectLinesFit(world, param->m_tail.m_aAnswers[a].m_nText,
                                           scene->m_aszQuizzAnswers[a], style.m_fWidth, style.m_fHeight, 0.0f,
                                           column, "quiz answer");
                }
                if (scene != nullptr)
                    scene->m_nCurrentParam = 0;
            }

            // The mini-games' lines across the screen.
            const std::u16string pageBreak(1, static_cast<char16_t>(strings->m_aSymbols[u'#']));
            const std::u16string lineBreak(1, static_cast<char16_t>(strings->m_aSymbols[u'|']));
            for (uint32_t entry : REWARD_ENTRIES)
            {
                const int32_t id = static_cast<int32_t>(data->m_anTutorial[entry]);
                std::u16string lines = text(id);
                for (char16_t& c : lines)
                    if (pageBreak.find(c) != std::u16string::npos ||
                        lineBreak.find(c) != std::u16string::npos)
                        c = u'\n';
                ExpectLinesFit(world, id, lines, style.m_fWidth, style.m_fHeight, 0.0f, vw, "reward page");
            }
            for (uint32_t entry : CAPTION_ENTRIES)
            {
                const int32_t id = static_cast<int32_t>(data->m_anTutorial[entry]);
                const std::vector<std::u16string> pages = Split(text(id), pageBreak);
                ExpectLinesFit(world, id, pages.front() + u"\n" + pages.back(), style.m_fWidth,
                               style.m_fHeight, 0.0f, vw, "caption");
            }
            {
                std::u16string lines = text(SHOOT_KIND_TEXT);
                for (char16_t& c : lines)
                    if (pageBreak.find(c) != std::u16string::npos)
                        c = u'\n';
                ExpectLinesFit(world, SHOOT_KIND_TEXT, lines, style.m_fWidth, style.m_fHeight, 0.0f, vw,
                               "shoot kind page");
            }
            // The menu bar's page: each line right of its button.
            {
                const auto* dialog = dynamic_cast<const CMenuDialog*>(world->m_pMenuDialog);
                ASSERT_NE(dialog, nullptr);
                const int32_t id =
                    static_cast<int32_t>(data->m_anTutorial[SceneTutorialEntry(MENU_BAR_PAGE, false)]);
                std::u16string lines = text(id);
                for (char16_t& c : lines)
                    if (lineBreak.find(c) != std::u16string::npos)
                        c = u'\n';
                ExpectLinesFit(world, id, lines, style.m_fWidth, style.m_fHeight,
                               vw / 4.0f + 2.0f * dialog->m_fNormalButtonHalf, vw, "menu bar page");
            }

            // Every other text is a pop-up's: each page, wrapped by the pop-up, fits across the screen and
            // above the band.
            CPopupText* popup = CHiddenObjectsWorld::PopupText(world->m_pPopupIngame);
            ASSERT_NE(popup, nullptr);
            const float border = static_cast<float>(data->m_nPopupTextBorder);
            for (int32_t id = 2; id < static_cast<int32_t>(strings->GetGameStringCount()); ++id)
            {
                if (m_checked.count(id) != 0)
                    continue;
                popup->Clear();
                popup->SetText(id, text(id).c_str());
                for (int page = 0; page < 20; ++page)
                {
                    popup->Paginate(false);
                    const std::u16string shown(popup->m_szPage);
                    ExpectLinesFit(world, id, shown, popup->m_vFontSize[0], popup->m_vFontSize[1], 0.0f,
                                   vw - border, "pop-up page");
                    C3DVector3 size = {};
                    world->m_pFont->MeasureText(&size, shown.c_str(), popup->m_vFontSize[0],
                                                popup->m_vFontSize[1]);
                    EXPECT_LE(size.y, vh - world->ToolbarHeight())
                        << "string " << id << " (pop-up page " << page << "): " << size.y << " high";
                    if (popup->m_pNextPage == nullptr)
                        break;
                }
            }
            popup->Clear();
        });
}

// The menus' texts, laid out as each page lays out its items: a caption wrapped to its item's width, any
// other item on one line; each line fits its item's width and the page's items fit the screen's height.
TEST_P(TextsFit, EveryMenuPageFitsItsItems)
{
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            auto* dialog = dynamic_cast<CMenuDialog*>(world->m_pMenuDialog);
            ASSERT_NE(dialog, nullptr);
            const CStringsManager* strings = world->m_pStringsManager;
            const float w = world->m_MenuTextStyle.m_fWidth, h = world->m_MenuTextStyle.m_fHeight;
            const float vh = static_cast<float>(world->m_pPrivate->m_nVirtualHeight);
            const MenuPage shown = dialog->m_nPage;
            for (int32_t page = MENU_PAGE_MAIN; page <= MENU_PAGE_LANGUAGE; ++page)
            {
                dialog->m_nPage = static_cast<MenuPage>(page);
                uint32_t count = 0;
                const MenuItem* items = dialog->GetPageItems(&count);
                float height = 0.0f;
                for (uint32_t i = 0; items != nullptr && i < count; ++i)
                {
                    const MenuItem& item = items[i];
                    WCHAR text[MENU_ENTRY_SIZE] = {};
                    dialog->GetItemText(&item, text, MENU_ENTRY_SIZE, true);
                    text[MENU_ENTRY_SIZE - 1] = 0;
                    for (WCHAR* c = text; *c != 0; ++c)
                        if (*c == u'|')
                            *c = u'\n';
                    const uint16_t width = dialog->GetItemWidth(&item);
                    WCHAR laid[MENU_ENTRY_SIZE] = {};
                    if (item.m_nKind == MENU_ITEM_CAPTION)
                        world->m_pFont->WrapText(w, h, text, laid, MENU_ENTRY_SIZE, width,
                                                 strings->GetBreakChar(), strings->m_szNoEndChars,
                                                 strings->m_szNoStartChars, 0);
                    else
                        std::copy(std::begin(text), std::end(text), std::begin(laid));
                    for (const std::u16string& line : Split(laid, u"\n"))
                    {
                        C3DVector3 size = {};
                        world->m_pFont->MeasureText(&size, line.c_str(), w, h);
                        EXPECT_LE(size.x, width) << "page " << page << " item " << item.m_nId << ": \""
                                                 << Narrow(line) << "\" is " << size.x << " wide";
                    }
                    C3DVector3 size = {};
                    world->m_pFont->MeasureText(&size, laid, w, h);
                    if (item.m_nColumns < 2 || item.m_nColumns > 3)
                        height += size.y;
                }
                EXPECT_LE(height, vh) << "page " << page << ": its items are " << height << " high";
            }
            dialog->m_nPage = shown;
        });
}

INSTANTIATE_TEST_SUITE_P(Texts, TextsFit, testing::Values(0u, LANGUAGE_FRENCH),
                         [](const testing::TestParamInfo<uint32_t>& info)
                         { return info.param == LANGUAGE_FRENCH ? "French" : "English"; });
