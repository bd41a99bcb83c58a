// Every menu page of the title screen in each language, in its fullest form (the longest profile name a
// player can type, games started and finished, a registered account): no item frame, part, slider tick
// or navigation button is drawn over the edition emblem in the top right corner, and the page stays
// centred on its height. Each page is saved, and a contact sheet of each language.
#include "engine3d/container.h"
#include "engine3d/container_object.h"
#include "engine3d/object.h"
#include "game/menus/menu_pages.h"
#include "game/menus/menus.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/world_fixture.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
struct Box
{
    float left, top, right, bottom;
    bool Overlaps(const Box& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

std::string Describe(const Box& box)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)-(%.1f, %.1f)", box.left, box.top, box.right, box.bottom);
    return text;
}

// The screen box that a container object draws: its quad (or its whole object) through its world matrix.
bool DrawnBox(C3DContainerObject* container, Box* out)
{
    C3DObject* object = container->GetObject();
    if (object == nullptr)
        return false;
    float low[3] = {}, high[3] = {};
    const int32_t subset = container->GetSubset();
    if (subset == -1)
        object->GetBoundingBox(low, high, 0);
    else
        object->GetSubsetBoundingBox(static_cast<uint32_t>(subset), low, high, 0);
    if (low[0] > high[0] || low[1] > high[1])
        return false;
    const float* m = container->GetWorldMatrix();
    Box box{1e30f, 1e30f, -1e30f, -1e30f};
    for (const float x : {low[0], high[0]})
        for (const float y : {low[1], high[1]})
        {
            const float sx = x * m[0] + y * m[4] + m[12], sy = x * m[1] + y * m[5] + m[13];
            box = {std::min(box.left, sx), std::min(box.top, sy), std::max(box.right, sx),
                   std::max(box.bottom, sy)};
        }
    *out = box;
    return true;
}

struct Widget
{
    uint32_t id;
    Box box;
};

// Every shown container object under the container (frames, parts, ticks, navigation buttons).
void CollectWidgets(C3DContainer* container, std::vector<Widget>* out)
{
    if (container == nullptr || !container->IsVisible())
        return;
    Box box{};
    if (auto* object = dynamic_cast<C3DContainerObject*>(container);
        object != nullptr && DrawnBox(object, &box))
        out->push_back({container->GetId(), box});
    CList* children = container->GetChildren();
    std::vector<C3DContainer*> list;
    for (void* item = children->GetFirst(); item != nullptr; item = children->GetNext())
        list.push_back(static_cast<C3DContainer*>(item));
    for (C3DContainer* child : list)
        CollectWidgets(child, out);
}

using Setup = std::function<void(HiddenObjectsGameData*)>;

ProfileData& Record(HiddenObjectsGameData* data, uint32_t mode)
{
    return data->m_aProfiles[mode * PROFILE_SLOT_COUNT + data->m_nProfileSlot % PROFILE_SLOT_COUNT];
}

void SetRecords(HiddenObjectsGameData* data, uint8_t started, uint8_t finished)
{
    for (uint32_t mode = 0; mode < 2; ++mode)
    {
        Record(data, mode).m_bStarted = started;
        Record(data, mode).m_bFinished = finished;
        Record(data, mode).m_bCompleted = finished;
        // An hour and 23 minutes played, a best time of 45 minutes.
        Record(data, mode).m_PlayTime = PlayTime{0.0f, 23, 1};
        Record(data, mode).m_BestTime = PlayTime{0.0f, 45, 0};
    }
}

struct PageCase
{
    const char* name;
    MenuPage page;
    Setup setup;
};

const Setup kNothing = [](HiddenObjectsGameData*) {};
const Setup kNewGames = [](HiddenObjectsGameData* data) { SetRecords(data, 0, 0); };
const Setup kStartedGames = [](HiddenObjectsGameData* data) { SetRecords(data, 1, 0); };
const Setup kFinishedGames = [](HiddenObjectsGameData* data) { SetRecords(data, 0, 1); };

const PageCase kPages[] = {
    {"main", MENU_PAGE_MAIN, kNothing},
    {"play_new", MENU_PAGE_PLAY, kNewGames},
    {"play_started", MENU_PAGE_PLAY, kStartedGames},
    {"play_finished", MENU_PAGE_PLAY, kFinishedGames},
    {"profiles", MENU_PAGE_PROFILES, kStartedGames},
    {"quit", MENU_PAGE_QUIT, kNothing},
    {"options", MENU_PAGE_OPTIONS, kNothing},
    {"language", MENU_PAGE_LANGUAGE, kNothing},
    {"erase_profile", MENU_PAGE_ERASE_PROFILE, kNothing},
    {"erase_game", MENU_PAGE_ERASE_GAME, kNothing},
    {"erase_timed_game", MENU_PAGE_ERASE_TIMED_GAME, kNothing},
    {"replay_game", MENU_PAGE_REPLAY_GAME, kNothing},
    {"replay_timed_game", MENU_PAGE_REPLAY_TIMED_GAME, kNothing},
    {"spare", MENU_PAGE_SPARE, kNothing},
    {"profile_name", MENU_PAGE_PROFILE_NAME, kNothing},
    {"login", MENU_PAGE_LOGIN, kNothing},
    {"password", MENU_PAGE_PASSWORD, kNothing},
    {"email", MENU_PAGE_EMAIL, kNothing},
    {"offer_account", MENU_PAGE_OFFER_ACCOUNT, kNothing},
    {"offer_scores", MENU_PAGE_OFFER_SCORES, kNothing},
    {"forget_account", MENU_PAGE_FORGET_ACCOUNT, kNothing},
    {"account", MENU_PAGE_ACCOUNT, [](HiddenObjectsGameData* data) { data->m_bRegistered = 1; }},
    {"sending_scores", MENU_PAGE_SENDING_SCORES, kNothing},
    {"sending_account", MENU_PAGE_SENDING_ACCOUNT, kNothing},
    {"scores_sent", MENU_PAGE_SCORES_SENT, kNothing},
    {"score_refused", MENU_PAGE_SCORE_REFUSED, kNothing},
    {"user_accepted_1", MENU_PAGE_USER_ACCEPTED_1, kNothing},
    {"user_accepted_2", MENU_PAGE_USER_ACCEPTED_2, kNothing},
    {"login_refused", MENU_PAGE_LOGIN_REFUSED, kNothing},
    {"email_refused", MENU_PAGE_EMAIL_REFUSED, kNothing},
    {"connection_error", MENU_PAGE_CONNECTION_ERROR, kNothing},
};

// The page as laid out: no widget over the shown emblem, the first and the last row centred on the
// page's height.
void CheckPage(CHiddenObjectsWorld* world, const PageCase& page)
{
    CMenus* menus = world->Menus();
    ASSERT_EQ(menus->m_nPage, page.page);
    C3DContainer* emblem = menus->m_pGameButtons->FindById(GAME_BUTTON_EDITION);
    ASSERT_NE(emblem, nullptr);
    // The entry pages keep the screen free of the in-game buttons; every other page shows the emblem.
    const bool entry = MenuEntryRuleOf(page.page) != nullptr;
    ASSERT_EQ(emblem->IsVisible(), !entry);
    Box emblemBox{};
    ASSERT_TRUE(DrawnBox(static_cast<C3DContainerObject*>(emblem), &emblemBox));
    const float W = static_cast<float>(world->m_pPrivate->m_nVirtualWidth);
    const float H = static_cast<float>(world->m_pPrivate->m_nVirtualHeight);
    EXPECT_FLOAT_EQ(emblemBox.right, W);
    EXPECT_FLOAT_EQ(emblemBox.top, 0.0f);

    std::vector<Widget> widgets;
    CollectWidgets(menus->m_pItemContainer, &widgets);
    CollectWidgets(menus->m_pNavContainer, &widgets);
    ASSERT_FALSE(widgets.empty());
    for (const Widget& widget : widgets)
    {
        EXPECT_TRUE(widget.box.left >= 0.0f && widget.box.right <= W && widget.box.top >= 0.0f &&
                    widget.box.bottom <= H)
            << page.name << ": widget 0x" << std::hex << widget.id
            << " runs off the screen: " << Describe(widget.box);
        if (!entry)
        {
            EXPECT_FALSE(widget.box.Overlaps(emblemBox))
                << page.name << ": widget 0x" << std::hex << widget.id << " " << Describe(widget.box)
                << " covers the emblem " << Describe(emblemBox);
        }
    }

    // The page container's items in order: the block from the first to the last row is centred.
    CList* rows = menus->m_pItemContainer->GetChildren();
    auto* pageContainer = static_cast<C3DContainer*>(rows->GetFirst());
    ASSERT_NE(pageContainer, nullptr);
    CList* items = pageContainer->GetChildren();
    float at[3] = {};
    void* item = items->GetFirst();
    ASSERT_NE(item, nullptr);
    static_cast<C3DContainer*>(item)->GetWorldPosition(at);
    const float first = at[1];
    for (; item != nullptr; item = items->GetNext())
        static_cast<C3DContainer*>(item)->GetWorldPosition(at);
    EXPECT_NEAR((first + at[1]) / 2.0f, H * menus->GetPageCentreRatio(), 1e-2f)
        << page.name << ": rows from " << first << " to " << at[1];
}

class MenuPagesEmblemRun : public testing::TestWithParam<uint32_t>
{
};
} // namespace

TEST_P(MenuPagesEmblemRun, NoPageCoversTheEditionEmblem)
{
    const uint32_t language = GetParam();
    const std::string out = TestOutputFolder("menu_pages_emblem") + (language == 0 ? "en_" : "fr_");
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(StartInLanguage(driver, language));
    // The chosen slot under the widest name the entry takes: its widest character as often as allowed.
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            const MenuEntryRule* rule = MenuEntryRuleOf(MENU_PAGE_PROFILE_NAME);
            ASSERT_NE(rule, nullptr);
            WCHAR name[PROFILE_NAME_SIZE] = {};
            world->Menus()->MakeSizingText(name, PROFILE_NAME_SIZE, rule->m_nLimit, rule->m_pSet, 0);
            world->Menus()->OnProfileNameEntered(name);
        });
    ASSERT_TRUE(driver.RunUntilFaded(100));

    for (const PageCase& page : kPages)
    {
        SCOPED_TRACE(page.name);
        driver.Do(
            [&page](CHiddenObjectsWorld* world)
            {
                page.setup(world->GameData());
                world->SetMenuPage(page.page);
            });
        ASSERT_TRUE(driver.RunUntilFaded(100));
        ASSERT_TRUE(driver.RunFrames(2));
        ASSERT_EQ(driver.State(), GAME_STATE_MAIN_MENU);
        driver.Do([&page](CHiddenObjectsWorld* world) { CheckPage(world, page); });
        EXPECT_TRUE(driver.SaveFrame(out + page.name + ".png"));
    }
    EXPECT_TRUE(driver.SaveContactSheet(out + "sheet.png", 6));
    EXPECT_EQ(driver.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuPagesEmblemRun, testing::Values(0u, 1u),
                         [](const testing::TestParamInfo<uint32_t>& info)
                         { return info.param == 0 ? "English" : "French"; });
