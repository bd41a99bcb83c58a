/*
 * Finds a menu bar button by its id under the toolbar's button root and clicks it at its world
 * position.
 */
#include "tests/game/widgets/menubar_clicks.h"

#include "engine3d/container.h"
#include "game/widgets/toolbar.h"
#include "game/world/hidden_objects_world.h"

#include <gtest/gtest.h>

bool BarButton(CGameDriver& driver, uint32_t id, float* at)
{
    bool shown = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            C3DContainer* button = world->Toolbar()->m_pButtonRoot->FindById(id);
            // The position is written only for a visible button, so callers must check the result
            // before they use it.
            shown = button != nullptr && button->IsVisible();
            if (shown)
                button->GetWorldPosition(at);
        });
    return shown;
}

void ClickBarButton(CGameDriver& driver, uint32_t id)
{
    float at[3] = {};
    ASSERT_TRUE(BarButton(driver, id, at)) << "menu bar button " << id;
    driver.Click(at[0], at[1]);
    ASSERT_TRUE(driver.RunFrames(2));
}
