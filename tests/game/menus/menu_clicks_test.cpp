// The menus' frame on a recording world: clicks on items and parts by id, presses and releases on
// different containers, the online steps without a network engine, the game buttons, and the
// more-bonus page's level list.
#include "engine3d/container.h"
#include "engine3d/engine.h"
#include "game/menus/more_bonus_page.h"
#include "present/element_kind.h"
#include "present/managed_object3d.h"
#include "present/screenshot.h"
#include "tests/game/menus/menu_menus_fixture.h"

#include <memory>
#include <set>
#include <vector>

namespace
{
// Drives the menus without the whole program: a click is written into the recording world's input
// and one Update and Render let the menus act on it. A page must be set first, because items are
// looked up in the current page's container.
class MenuClicksTest : public CMenusFixture
{
protected:
    C3DContainer* Item(uint32_t id) { return m_Menus.m_pItemContainer->FindById(id); }

    // A frame whose click was pressed on one container and released on another.
    void ClickBetween(uint32_t pressed, uint32_t released)
    {
        // Both positions are read before the frame begins, and the click is entered after
        // NextFrame so that it belongs to the frame handled below. A missing item ends the helper
        // with a failure naming its id.
        float a[3] = {}, b[3] = {};
        ASSERT_NE(Item(pressed), nullptr) << pressed;
        ASSERT_NE(Item(released), nullptr) << released;
        Item(pressed)->GetWorldPosition(a);
        Item(released)->GetWorldPosition(b);
        m_World.NextFrame();
        m_World.Click(a[0], a[1], b[0], b[1]);
        m_Menus.Update();
        m_Menus.Render();
    }
    void Click(uint32_t id) { ClickBetween(id, id); }
};

TEST_F(MenuClicksTest, ItemsAndPartsLeadToTheirPagesAndActions)
{
    // In each row either the page changes or an action is asked for, not both, and the last row
    // does neither. Item 7 shows that the start page matters: it opens the options from the main
    // page but the in-game options from the pause page.
    const struct
    {
        const char* name;
        MenuPage page;
        uint32_t id;
        bool registered;
        MenuPage next;
        MenuAction action;
    } cases[] = {
        {"play", MENU_PAGE_MAIN, 2, false, MENU_PAGE_PLAY, MENU_ACTION_NONE},
        {"the account offer", MENU_PAGE_MAIN, 3, false, MENU_PAGE_OFFER_ACCOUNT, MENU_ACTION_NONE},
        {"more games", MENU_PAGE_MAIN, 8, false, MENU_PAGE_MAIN, MENU_ACTION_MORE_GAMES},
        {"options", MENU_PAGE_MAIN, 7, false, MENU_PAGE_OPTIONS, MENU_ACTION_NONE},
        {"options while paused", MENU_PAGE_PAUSE, 7, false, MENU_PAGE_OPTIONS_INGAME, MENU_ACTION_NONE},
        {"a new game by its picture", MENU_PAGE_PLAY, 0x0C | MENU_PART_MAIN, false, MENU_PAGE_PLAY,
         MENU_ACTION_NEW_GAME},
        {"the profile's rename", MENU_PAGE_PROFILES, MENU_ID_PROFILE_SLOT | MENU_PART_SECOND, false,
         MENU_PAGE_PROFILE_NAME, MENU_ACTION_NONE},
        {"credits", MENU_PAGE_OPTIONS, 0x2B, false, MENU_PAGE_OPTIONS, MENU_ACTION_CREDITS},
        {"the close button", MENU_PAGE_OPTIONS, DIALOG_CODE_CLOSE_EX, false, MENU_PAGE_MAIN,
         MENU_ACTION_NONE},
        {"no on the score offer", MENU_PAGE_OFFER_SCORES, 0x43, true, MENU_PAGE_MAIN, MENU_ACTION_NONE},
        {"the field does nothing", MENU_PAGE_LOGIN, MENU_ID_FIELD, false, MENU_PAGE_LOGIN, MENU_ACTION_NONE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the flags are written anew for each, and before SetPage
        // so that the page is set with them. The row after "more games" expects no action, so the
        // earlier request must be gone by then.
        m_Data.m_bOnlineScores = 1;
        m_Data.m_bMoreGames = 1;
        m_Data.m_bRegistered = c.registered ? 1 : 0;
        m_Menus.SetPage(c.page);
        Click(c.id);
        EXPECT_EQ(m_Menus.m_nPage, c.next);
        EXPECT_EQ(m_Menus.m_nAction, c.action);
    }
}

TEST_F(MenuClicksTest, TheAccountMarkTakesNoClickAndTheRestOfTheItemOpensTheAccount)
{
    m_Data.m_bOnlineScores = 1;
    m_Data.m_bRegistered = 1;
    m_Menus.SetPage(MENU_PAGE_MAIN);
    // The third part of item 3 swallows the click: the page stays and the click is not marked as
    // taken.
    Click(3 | MENU_PART_THIRD);
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_MAIN);
    EXPECT_FALSE(m_Menus.m_bClickTaken);

    float frame[3] = {}, extents[4] = {};
    Item(3)->GetWorldPosition(frame);
    Item(3)->GetExtents(extents);
    // 0.8 of the right-hand extent is still inside the item but well away from its centre. With an
    // extent of 25, for example, the point lies 20 units right of the middle.
    const float x = frame[0] + 0.8f * extents[2];
    m_World.NextFrame();
    m_World.Click(x, frame[1], x, frame[1]);
    // Render alone is enough here: the page changes without a call of Update.
    m_Menus.Render();
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_ACCOUNT);
    EXPECT_TRUE(m_Menus.m_bClickTaken);
}

TEST_F(MenuClicksTest, ConfirmationsChangeTheAccountAndTheRecords)
{
    // Yes on the account offer empties the stored password and e-mail, keeps the login for its field.
    std::char_traits<char16_t>::copy(m_Data.m_szLogin, u"ann", 4);
    // The counts include the terminating null, so two characters are copied as 3 and five as 6.
    std::char_traits<char16_t>::copy(m_Data.m_szPassword, u"pw", 3);
    std::char_traits<char16_t>::copy(m_Data.m_szEmail, u"a@b.c", 6);
    m_Menus.SetPage(MENU_PAGE_OFFER_ACCOUNT);
    Click(0x42);
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_LOGIN);
    EXPECT_EQ(std::u16string(m_Data.m_szPassword), u"");
    EXPECT_EQ(std::u16string(m_Data.m_szEmail), u"");
    // Just the first three characters are compared; the test says nothing about what follows them.
    EXPECT_EQ(std::u16string(m_Menus.m_szEntry).substr(0, 3), u"ann");

    // OK on the forget page forgets the account.
    m_Data.m_bRegistered = 1;
    m_Menus.SetPage(MENU_PAGE_FORGET_ACCOUNT);
    Click(0x40);
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_MAIN);
    EXPECT_EQ(m_Data.m_bRegistered, 0);
    // The login was "ann" until now, so this shows that forgetting clears the name as well as the
    // flag.
    EXPECT_EQ(m_Data.m_szLogin[0], 0);

    // OK on the replay page restarts the record and asks for a new game.
    m_Data.m_nProfileSlot = 1;
    // The table has three slots to a play mode. The index must name the slot set in m_nProfileSlot
    // above, or the click would restart another record than the one checked.
    ProfileData& record = m_Data.m_aProfiles[PLAY_MODE_NORMAL * 3 + 1];
    record.m_bFinished = 1;
    m_Menus.SetPage(MENU_PAGE_REPLAY_GAME);
    Click(0x40);
    EXPECT_EQ(record.m_bStarted, 1);
    EXPECT_EQ(record.m_bFinished, 0);
    EXPECT_EQ(m_Menus.m_nAction, MENU_ACTION_NEW_GAME);
}

TEST_F(MenuClicksTest, APressAndAReleaseOnDifferentContainersDoNothing)
{
    m_Menus.SetPage(MENU_PAGE_MAIN);
    // A full click on item 2 would open the play page, so staying on the main page shows that the
    // release counts as well.
    ClickBetween(2, 6);
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_MAIN);
    EXPECT_FALSE(m_Menus.m_bClickTaken);

    // A slider held from its frame to another item does not move.
    m_Menus.SetPage(MENU_PAGE_OPTIONS);
    float slider[3] = {}, other[3] = {};
    Item(MENU_ID_BRIGHTNESS)->GetWorldPosition(slider);
    Item(MENU_ID_SOUND)->GetWorldPosition(other);
    m_World.NextFrame();
    CWorldPrivate* p = m_World.Private();
    // The button is held and not released: the press point is on the brightness slider while the
    // pointer is already over the sound item.
    p->m_abMouseDown[0] = 1;
    p->m_fPressX = slider[0];
    p->m_fPressY = slider[1];
    p->m_fMouseX = other[0];
    p->m_fMouseY = other[1];
    m_Menus.Render();
    EXPECT_FLOAT_EQ(m_Menus.m_afSliderSound[2], -1.0f);
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_OPTIONS);
}

TEST_F(MenuClicksTest, WithoutANetworkEngineTheOnlineStepsEndOnTheConnectionError)
{
    // The world keeps a plain pointer to this local object, so the pointer is cleared at the end
    // of the test, before the object goes out of scope.
    CScreenshot screenshot(m_World.Private());
    m_World.m_pScreenshot = &screenshot;
    m_Menus.SubmitScores();
    // The page and the step are set by the call itself, before a frame has run.
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_SENDING_SCORES);
    EXPECT_EQ(m_Menus.m_nOnlineStep, ONLINE_STEP_SEND_SCORES);
    // Nothing moves while the cross-fade of a state change runs.
    screenshot.m_fFadeRatio = 0.5f;
    m_World.NextFrame();
    m_Menus.Render();
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_SENDING_SCORES);
    // With the ratio back at zero the next Render takes the waiting step, finds no network engine
    // and ends on the error page with the step idle.
    screenshot.m_fFadeRatio = 0.0f;
    m_Menus.Render();
    EXPECT_EQ(m_Menus.m_nPage, MENU_PAGE_CONNECTION_ERROR);
    EXPECT_EQ(m_Menus.m_nOnlineStep, ONLINE_STEP_IDLE);
    m_World.m_pScreenshot = nullptr;
}

// Adds the row of game buttons to the menus. MakeButtons comes first in a test, since the other
// helpers look buttons up in the container it creates.
class MenuGameButtonsTest : public MenuClicksTest
{
protected:
    void MakeButtons(bool webLinks)
    {
        // The flags are set before the buttons are created, because they decide which ones exist.
        // Both social flags are on in either case, so a missing social button can be put down to
        // webLinks alone.
        m_Data.m_bWebLinks = webLinks ? 1 : 0;
        m_Data.m_bFacebook = 1;
        m_Data.m_bTwitter = 1;
        m_Menus.m_pGameButtons = m_World.Engine()->CreateContainer(CONTAINER_ID_MASK, 1);
        ASSERT_EQ(m_Menus.CreateGameButtons(64, 64, 128, 128, 64, 64), RESULT_OK);
    }
    std::set<uint32_t> Shown()
    {
        std::set<uint32_t> ids;
        // Walks the direct children with the list's own cursor and collects the ids of the visible
        // ones. The set makes the comparison independent of the order of the children.
        CList* children = m_Menus.m_pGameButtons->GetChildren();
        for (void* item = children->GetFirst(); item != nullptr; item = children->GetNext())
            if (static_cast<C3DContainer*>(item)->IsVisible())
                ids.insert(static_cast<C3DContainer*>(item)->GetId());
        return ids;
    }
    // Returns the button for a press on one and a release on another. Both must have been created,
    // as the lookup results are used without a test; being hidden does not matter to the lookup.
    uint32_t ClickButtons(GameButton pressed, GameButton released)
    {
        float a[3] = {}, b[3] = {};
        m_Menus.m_pGameButtons->FindById(pressed)->GetWorldPosition(a);
        m_Menus.m_pGameButtons->FindById(released)->GetWorldPosition(b);
        m_World.NextFrame();
        m_World.Click(a[0], a[1], b[0], b[1]);
        return m_Menus.GetClickedGameButton();
    }
};

TEST_F(MenuGameButtonsTest, TheMainMenuMaskAndTheEntryPages)
{
    MakeButtons(true);
    m_Menus.SetPage(MENU_PAGE_MAIN);
    // Each check begins with all buttons hidden, so what is visible afterwards comes from the call
    // under test.
    m_Menus.HideGameButtons();
    EXPECT_TRUE(Shown().empty());
    m_Menus.ShowGameButtons(GAME_BUTTONS_MAIN_MENU);
    EXPECT_EQ(Shown(), (std::set<uint32_t>{21, 23, 27, 28}));

    // An entry page keeps only the stop button and the platform logo.
    m_Menus.SetPage(MENU_PAGE_LOGIN);
    m_Menus.HideGameButtons();
    // The mask has its low eight bits set, so the buttons that stay away are held back by the page
    // and not by the mask.
    m_Menus.ShowGameButtons(0xFF);
    EXPECT_EQ(Shown(), (std::set<uint32_t>{24, 25}));
}

TEST_F(MenuGameButtonsTest, AClickNeedsTheSameButtonAtBothEndsAndAHitArea)
{
    MakeButtons(true);
    m_Menus.HideGameButtons();
    const GameButton buttons[] = {GAME_BUTTON_WEB_SITE, GAME_BUTTON_STOP, GAME_BUTTON_EDITION};
    m_Menus.ShowGameButtonsById(buttons, 3);
    m_Menus.UpdateGameButtons();
    EXPECT_EQ(ClickButtons(GAME_BUTTON_WEB_SITE, GAME_BUTTON_WEB_SITE), GAME_BUTTON_WEB_SITE);
    // Both buttons are shown, yet a press on one and a release on the other reports none.
    EXPECT_EQ(ClickButtons(GAME_BUTTON_WEB_SITE, GAME_BUTTON_STOP), GAME_BUTTON_NONE);
    // The edition emblem is a picture only.
    EXPECT_EQ(ClickButtons(GAME_BUTTON_EDITION, GAME_BUTTON_EDITION), GAME_BUTTON_NONE);
}

TEST_F(MenuGameButtonsTest, WithoutWebLinksTheWebButtonTakesNoClickAndNoSocialButtonExists)
{
    MakeButtons(false);
    // The social buttons are not created at all without web links, whereas the web site button
    // exists and just reports no click.
    EXPECT_EQ(m_Menus.m_pGameButtons->FindById(GAME_BUTTON_SOCIAL_1), nullptr);
    EXPECT_EQ(m_Menus.m_pGameButtons->FindById(GAME_BUTTON_SOCIAL_2), nullptr);
    m_Menus.SetPage(MENU_PAGE_MAIN);
    m_Menus.HideGameButtons();
    m_Menus.ShowGameButtons(GAME_BUTTONS_MAIN_MENU);
    m_Menus.UpdateGameButtons();
    EXPECT_EQ(ClickButtons(GAME_BUTTON_WEB_SITE, GAME_BUTTON_WEB_SITE), GAME_BUTTON_NONE);
}

TEST_F(MenuGameButtonsTest, TheStopButtonStandsThreeSmallBordersInFromTheTopRightCorner)
{
    // A thin border puts it partly off the screen: the record's values place it, nothing else.
    m_Menus.m_fBorderSize = 10.0f;
    m_Menus.m_fSmallBorderRatioX = 0.15f;
    m_Menus.m_fSmallBorderRatioY = 0.5f;
    MakeButtons(true);
    m_Menus.HideGameButtons();
    const GameButton stop = GAME_BUTTON_STOP;
    m_Menus.ShowGameButtonsById(&stop, 1);
    m_Menus.UpdateGameButtons();
    float at[3] = {};
    m_Menus.m_pGameButtons->FindById(GAME_BUTTON_STOP)->GetWorldPosition(at);
    // One small border is 10 * 0.15 = 1.5 wide and 10 * 0.5 = 5 high. Three of them put the
    // button's centre 4.5 in from the right edge and 15 down from the top.
    EXPECT_FLOAT_EQ(at[0], m_World.Private()->m_nVirtualWidth - 4.5f);
    EXPECT_FLOAT_EQ(at[1], 15.0f);
}

TEST(MoreBonusList, LevelNumbersByCase)
{
    CMenuWorld world;
    // Levels 1-2 are scenes, 3-6 mini-games.
    const uint32_t kinds[] = {ELEMENT_KIND_HIDDEN_OBJECTS_SCENE,
                              ELEMENT_KIND_HIDDEN_OBJECTS_SCENE,
                              ELEMENT_KIND_MATCH3,
                              ELEMENT_KIND_SLIDING,
                              ELEMENT_KIND_SHOOT,
                              ELEMENT_KIND_JIGSAW};
    // The objects are owned here and handed on as plain pointers. Being declared after the world
    // and before the page, they outlive the page and are destroyed while the world still exists.
    std::vector<std::unique_ptr<CManagedObject3D>> owned;
    std::vector<CManagedObject3D*> levels;
    for (uint32_t kind : kinds)
    {
        owned.emplace_back(new CManagedObject3D(world.Private(), 0));
        owned.back()->m_nKind = static_cast<ElementKind>(kind);
        levels.push_back(owned.back().get());
    }
    CMoreBonus page(world.Private());
    page.SetLevels(levels.data(), static_cast<uint32_t>(levels.size()));
    // A list counts levels from 1, the entries from 0. "6 3" writes 5 and 2 over the first two of
    // {2, 3, 4, 5} and leaves the others, giving {5, 2, 4, 5}: 5 now stands twice and 3 is gone. A
    // failing row breaks one rule: the level must exist, must be a mini-game, numbers are parted
    // by a single space with none at the end, and at most four fit.
    const struct
    {
        const char* name;
        std::u16string list;
        ResultCode result;
        std::vector<uint32_t> entries; // from the mini-games in level order {2, 3, 4, 5}
    } cases[] = {
        {"empty", u"", RESULT_OK, {2, 3, 4, 5}},
        {"two listed, the rest in level order", u"6 3", RESULT_OK, {5, 2, 4, 5}},
        {"the same level twice", u"4 4 4 4", RESULT_OK, {3, 3, 3, 3}},
        {"a scene", u"1", RESULT_FAIL, {}},
        {"zero", u"0", RESULT_FAIL, {}},
        {"past the levels", u"7", RESULT_FAIL, {}},
        {"a trailing space", u"3 ", RESULT_FAIL, {}},
        {"two spaces", u"3  4", RESULT_FAIL, {}},
        {"more levels than the page holds", u"3 4 5 6 3", RESULT_FAIL, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The call writes into the entries, so each row starts from a fresh default order.
        std::vector<uint32_t> entries = {2, 3, 4, 5};
        EXPECT_EQ(page.ReadParam_ItemIndex(c.list.c_str(), entries.data(), 4), c.result);
        // After a failed read the entries are not compared, so callers get no promise about their
        // content.
        if (c.result == RESULT_OK)
        {
            EXPECT_EQ(entries, c.entries);
        }
    }
}
} // namespace
