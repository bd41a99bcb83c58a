/*
 * Plays menu steps through the game driver as a player would: a container is looked up by id
 * inside driver.Do, its window position is taken out, and the driver then clicks there and runs
 * frames until the fades are over. The place lookups report failure by their result, while the
 * longer walks use fatal assertions. Such an assertion leaves just the helper it stands in, so a
 * helper that calls another wraps it in ASSERT_NO_FATAL_FAILURE to stop there too.
 */
#include "tests/game/menus/menu_clicks.h"

#include "engine3d/container.h"
#include "game/menus/menu_item.h"
#include "game/menus/menus.h"
#include "game/menus/more_games_page.h"
#include "game/widgets/toolbar.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"

#include <gtest/gtest.h>

bool MenuPlace(CGameDriver& driver, const std::function<C3DContainer*(CMenus*)>& find, float* x, float* y)
{
    bool found = false;
    // The position stays at zero when nothing is found, and x and y are written in both cases, so
    // a caller must look at the result before it clicks.
    float position[3] = {};
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            C3DContainer* item = world->Menus() != nullptr ? find(world->Menus()) : nullptr;
            found = item != nullptr && item->IsVisible();
            if (found)
                item->GetWorldPosition(position);
        });
    *x = position[0];
    *y = position[1];
    return found;
}

bool MenuContainerPlace(CGameDriver& driver, uint32_t id, float* x, float* y)
{
    const auto container = [id](CMenus* menus)
    {
        C3DContainer* found = nullptr;
        // The page's items are searched before the navigation buttons, so an id that both hold
        // gives the item.
        for (C3DContainer* root : {menus->m_pItemContainer, menus->m_pNavContainer})
            if (found == nullptr && root != nullptr)
                found = root->FindById(id);
        return found;
    };
    return MenuPlace(driver, container, x, y);
}

MenuPage CurrentMenuPage(CGameDriver& driver)
{
    MenuPage page = MENU_PAGE_NONE;
    // Reads the page straight from the menus, so they must exist by now.
    driver.Do([&page](CHiddenObjectsWorld* world) { page = world->Menus()->m_nPage; });
    return page;
}

void ClickMenuItem(CGameDriver& driver, uint32_t id)
{
    float x = 0.0f;
    float y = 0.0f;
    const auto item = [id](CMenus* menus)
    { return menus->m_pItemContainer != nullptr ? menus->m_pItemContainer->FindById(id) : nullptr; };
    ASSERT_TRUE(MenuPlace(driver, item, &x, &y)) << "no item " << id;
    driver.Click(x, y);
    ASSERT_TRUE(driver.RunFrames(2));
    ASSERT_TRUE(driver.RunUntilFaded(100));
}

void ClickMenuContainer(CGameDriver& driver, uint32_t id, int frames)
{
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_TRUE(MenuContainerPlace(driver, id, &x, &y))
        << "no container " << id << " on page " << CurrentMenuPage(driver);
    driver.Click(x, y);
    ASSERT_TRUE(driver.RunFrames(frames));
    ASSERT_TRUE(driver.RunUntilFaded(100));
}

bool MoreGamesCellPlace(CGameDriver& driver, uint32_t index, float* x, float* y)
{
    bool found = false;
    float position[3] = {};
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            C3DContainer* cell =
                world->m_pMoreGames != nullptr && world->m_pMoreGames->m_pGridContainer != nullptr
                    ? world->m_pMoreGames->m_pGridContainer->FindById(index)
                    : nullptr;
            // Unlike MenuPlace this does not ask whether the cell is visible; being in the grid is
            // enough.
            found = cell != nullptr;
            if (found)
                cell->GetWorldPosition(position);
        });
    *x = position[0];
    *y = position[1];
    return found;
}

void FinishWithTheDeveloperKey(CGameDriver& driver)
{
    driver.Key(VK_OEM_7);
    ASSERT_TRUE(driver.RunFrames(2));
    GameState state = driver.State();
    for (int i = 0; i < 900 && state != GAME_STATE_ENDING_MENU; ++i, state = driver.State())
    {
        // Return is pressed at i = 14, 29, 44 and so on, and then just while a message shows,
        // which leaves frames between two presses. The 900 rounds bound the wait when the menu
        // does not come.
        if (i % 15 == 14 && state == GAME_STATE_ENDING_MESSAGE)
            driver.Key(VK_RETURN);
        ASSERT_TRUE(driver.RunFrames(1));
    }
    ASSERT_EQ(state, GAME_STATE_ENDING_MENU);
    ASSERT_TRUE(driver.RunUntilFaded(100));
}

void PlayFromMainMenu(CGameDriver& driver, uint32_t item)
{
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, MENU_ID_PLAY));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, item));
    ASSERT_TRUE(driver.RunToPlaying(300)) << "state " << driver.State();
}

void ClickPauseButton(CGameDriver& driver)
{
    float button[3] = {};
    driver.Do([&button](CHiddenObjectsWorld* world)
              { world->Toolbar()->m_pButtonRoot->FindById(TOOLBAR_BUTTON_PAUSE)->GetWorldPosition(button); });
    driver.Click(button[0], button[1]);
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_PAUSE_MENU, 30)) << "state " << driver.State();
    ASSERT_TRUE(driver.RunUntilFaded(100));
    EXPECT_EQ(CurrentMenuPage(driver), MENU_PAGE_PAUSE);
}

void QuitToPlayPage(CGameDriver& driver)
{
    constexpr uint32_t kQuitToTitleItem = 0x11;
    ASSERT_NO_FATAL_FAILURE(ClickPauseButton(driver));
    ASSERT_NO_FATAL_FAILURE(ClickMenuContainer(driver, kQuitToTitleItem));
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.RunUntilFaded(100));
    // The way back may already end on the play page; its entry is clicked just when another page
    // shows.
    if (CurrentMenuPage(driver) != MENU_PAGE_PLAY)
    {
        ASSERT_NO_FATAL_FAILURE(ClickMenuContainer(driver, MENU_ID_PLAY));
    }
    ASSERT_EQ(CurrentMenuPage(driver), MENU_PAGE_PLAY);
}

void UseScoreServer(CGameDriver& driver, const std::u16string& url)
{
    driver.Do(
        [&url](CHiddenObjectsWorld* world) {
            // The length plus one takes the terminating null along.
            std::char_traits<char16_t>::copy(world->GameData()->m_szScoreServer, url.c_str(), url.size() + 1);
        });
}

void ChooseLanguageFromMainMenu(CGameDriver& driver, uint32_t language)
{
    constexpr uint32_t kOptionsItem = 7;
    constexpr uint32_t kLanguageItem = 0x2A;
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, kOptionsItem));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, kLanguageItem));
    ASSERT_EQ(CurrentMenuPage(driver), MENU_PAGE_LANGUAGE);
    // The language is added to the base id before the part bits go in, so the click lands on the
    // second part of that language's item.
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, (MENU_ID_LANGUAGE + language) | MENU_PART_SECOND));
    ASSERT_TRUE(driver.RunToMainMenu());
}
