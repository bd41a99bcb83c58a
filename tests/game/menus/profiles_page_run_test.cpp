// The play page and the profiles page in each language as a player meets them under the longest name:
// the rename pencil of the chosen slot stands clear of the edition medallion in the corner and of the
// items' faces.
#include "engine3d/container.h"
#include "game/menus/menu_item.h"
#include "game/menus/menus.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/world_fixture.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr uint32_t MENU_ID_PROFILES = 6;

struct Box
{
    float left, top, right, bottom;
    bool Overlaps(const Box& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// The box a shown container covers, from its centre and the half size.
Box BoxOf(C3DContainer* container, float halfWidth, float halfHeight)
{
    float at[3] = {};
    container->GetWorldPosition(at);
    return {at[0] - halfWidth, at[1] - halfHeight, at[0] + halfWidth, at[1] + halfHeight};
}

// The pencil of the page stands clear of the edition medallion, of the screen's right edge and of the
// faces of the page's items.
void CheckPencil(CGameDriver& driver, uint32_t pencilId, const std::vector<uint32_t>& faces)
{
    bool checked = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CMenus* menus = world->Menus();
            C3DContainer* pencil = menus->m_pItemContainer->FindById(pencilId);
            C3DContainer* medallion = menus->m_pGameButtons->FindById(GAME_BUTTON_EDITION);
            ASSERT_NE(pencil, nullptr);
            ASSERT_NE(medallion, nullptr);
            ASSERT_TRUE(pencil->IsVisible());
            const float half = menus->m_fNormalButtonHalf;
            const Box pencilBox = BoxOf(pencil, half, half);
            // The medallion is placed in the corner by its half size.
            float corner[3] = {};
            medallion->GetWorldPosition(corner);
            const float width = static_cast<float>(world->m_pPrivate->m_nVirtualWidth);
            const Box medallionBox = BoxOf(medallion, width - corner[0], corner[1]);
            EXPECT_FALSE(pencilBox.Overlaps(medallionBox))
                << "pencil " << pencilBox.left << ".." << pencilBox.right << ", " << pencilBox.top << ".."
                << pencilBox.bottom << "; medallion from " << medallionBox.left << ", to "
                << medallionBox.bottom;
            EXPECT_LE(pencilBox.right, width);
            for (uint32_t id : faces)
            {
                C3DContainer* face = menus->m_pItemContainer->FindById(id);
                if (face != nullptr && face->IsVisible())
                {
                    EXPECT_FALSE(pencilBox.Overlaps(BoxOf(face, half, half))) << "face " << id;
                }
            }
            checked = true;
        });
    EXPECT_TRUE(checked);
}

class ProfilesPageRun : public testing::TestWithParam<uint32_t>
{
};
} // namespace

TEST_P(ProfilesPageRun, TheRenamePencilStandsClearOfTheMedallionAndTheFaces)
{
    const uint32_t language = GetParam();
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(StartInLanguage(driver, language));
    // The chosen slot under the longest name the entry takes, of wide letters.
    driver.Do([](CHiddenObjectsWorld* world) { world->Menus()->OnProfileNameEntered(u"MMMMMMMMMMMM"); });
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_EQ(CurrentMenuPage(driver), MENU_PAGE_PLAY);
    ASSERT_TRUE(driver.RunFrames(20));

    // The play page that the name leads to, then the profiles page that its profile item opens.
    ASSERT_NO_FATAL_FAILURE(
        CheckPencil(driver, MENU_ID_PROFILES | MENU_PART_SECOND, {MENU_ID_PROFILES | MENU_PART_MAIN}));
    const std::string out = TestOutputFolder("profiles_page") + (language == 0 ? "en_" : "fr_");
    EXPECT_TRUE(driver.SaveFrame(out + "play.png"));
    ClickMenuItem(driver, MENU_ID_PROFILES);
    ASSERT_EQ(CurrentMenuPage(driver), MENU_PAGE_PROFILES);
    ASSERT_TRUE(driver.RunFrames(20));
    uint32_t slot = 0;
    driver.Do([&slot](CHiddenObjectsWorld* world) { slot = world->GameData()->m_nProfileSlot; });
    std::vector<uint32_t> faces;
    for (uint32_t other = 0; other < 3; ++other)
        faces.push_back((MENU_ID_PROFILE_SLOT + other) | MENU_PART_MAIN);
    ASSERT_NO_FATAL_FAILURE(CheckPencil(driver, (MENU_ID_PROFILE_SLOT + slot) | MENU_PART_SECOND, faces));
    EXPECT_TRUE(driver.SaveFrame(out + "profiles.png"));
    EXPECT_EQ(driver.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, ProfilesPageRun, testing::Values(0u, 1u),
                         [](const testing::TestParamInfo<uint32_t>& info)
                         { return info.param == 0 ? "English" : "French"; });
