#include "tests/game/menus/menu_clicks.h"

#include "engine3d/container.h"
#include "game/menus/menus.h"
#include "game/world/hidden_objects_world.h"

#include <gtest/gtest.h>

bool MenuPlace(CGameDriver& driver, const std::function<C3DContainer*(CMenus*)>& find, float* x, float* y)
{
    bool found = false;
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

void PlayFromMainMenu(CGameDriver& driver, uint32_t item)
{
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, MENU_ID_PLAY));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, item));
    ASSERT_TRUE(driver.RunToPlaying(300)) << "state " << driver.State();
}
