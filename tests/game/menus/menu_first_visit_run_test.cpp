// Scripted runs of what a player meets first in the menus: the sliders, the title scene behind the pages,
// the credits and legal pages with their throws and partner logos, the web pages behind the quit
// confirmation, the login field after a refusal, the edition emblem of each language and the first
// level's opening message. Each checks the game's state and saves a picture.
#include "engine3d/container.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "game/levels/labels.h"
#include "game/menus/menus.h"
#include "game/widgets/background.h"
#include "game/widgets/inertia_position.h"
#include "game/widgets/screen_layered_menu.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/user_types.h"
#include "present/brightness_manager.h"
#include "tests/game/launch_capture.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{
// The sample title scene's third layer, the emblem in front, is marked to show behind the main page only.
constexpr uint32_t kFrontLayer = 1u << 2;

class MenuFirstVisitRun : public testing::Test
{
protected:
    void SetUp() override
    {
        // Web links on, the charset font kept.
        m_driver.SetStartFlags(false, false, true, true);
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
        m_driver.Do(
            [](CHiddenObjectsWorld* world)
            {
                // The legal pages are offered.
                world->GameData()->m_bLegals = 1;
                world->SetMenuPage(MENU_PAGE_MAIN);
            });
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
    }

    MenuPage Page() { return CurrentMenuPage(m_driver); }

    void ClickOn(uint32_t id, int frames = 2)
    {
        float x = 0.0f, y = 0.0f;
        ASSERT_TRUE(MenuContainerPlace(m_driver, id, &x, &y))
            << "no container " << id << " on page " << Page();
        m_driver.Click(x, y);
        ASSERT_TRUE(m_driver.RunFrames(frames));
    }

    void Save(const std::string& name)
    {
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
        ASSERT_TRUE(m_driver.RunFrames(1));
        const std::string path = TestOutputFolder("menu_first_visit") + name + ".png";
        EXPECT_TRUE(m_driver.SaveFrame(path)) << path;
    }

    // A throw of the pointer: pressed, moved by (dx, dy) a frame, released.
    void Throw(float x, float y, float dx, float dy, int steps = 5)
    {
        m_driver.Press(x, y);
        ASSERT_TRUE(m_driver.RunFrames(1));
        for (int step = 1; step <= steps; ++step)
        {
            const float px = x + dx * static_cast<float>(step), py = y + dy * static_cast<float>(step);
            PostMessageW(m_driver.Window(), WM_MOUSEMOVE, MK_LBUTTON,
                         static_cast<LPARAM>(static_cast<uint32_t>(py) << 16 | static_cast<uint32_t>(px)));
            ASSERT_TRUE(m_driver.RunFrames(1));
        }
        m_driver.Release(x + static_cast<float>(steps) * dx, y + static_cast<float>(steps) * dy);
        ASSERT_TRUE(m_driver.RunFrames(1));
    }

    // OK on the quit page: the program ends.
    void ConfirmQuit()
    {
        float x = 0.0f, y = 0.0f;
        ASSERT_TRUE(MenuContainerPlace(m_driver, 0x40, &x, &y));
        m_driver.Click(x, y);
        m_driver.RunFrames(5);
    }

    float Scroll()
    {
        float scroll = 0.0f;
        m_driver.Do([&scroll](CHiddenObjectsWorld* world) { scroll = world->m_fTextScroll; });
        return scroll;
    }

    std::u16string PendingWebPage()
    {
        std::u16string page;
        m_driver.Do([&page](CHiddenObjectsWorld* world) { page = world->GameData()->m_szPendingWebPage; });
        return page;
    }

    void OpenCredits(bool legals)
    {
        ClickOn(7);
        ASSERT_EQ(Page(), MENU_PAGE_OPTIONS);
        ClickOn(legals ? 0x2C : 0x2B);
        ASSERT_TRUE(m_driver.RunUntil(legals ? GAME_STATE_LEGALS : GAME_STATE_CREDITS, 100));
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
    }

    const std::vector<std::vector<std::string>>& Launches() const { return m_capture.Launches(); }

    CLaunchCapture m_capture;
    CGameDriver m_driver;
};
} // namespace

TEST_F(MenuFirstVisitRun, ASliderMovesOnlyWhileHeld)
{
    ClickOn(7);
    ASSERT_EQ(Page(), MENU_PAGE_OPTIONS);
    float frameX = 0.0f, frameY = 0.0f, lastTickX = 0.0f, tickY = 0.0f;
    ASSERT_TRUE(MenuContainerPlace(m_driver, MENU_ID_BRIGHTNESS, &frameX, &frameY));
    ASSERT_TRUE(MenuContainerPlace(m_driver, MENU_ID_BRIGHTNESS * 1000 + 1000 + MENU_SLIDER_TICKS - 1,
                                   &lastTickX, &tickY));
    uint8_t before = 0;
    m_driver.Do([&before](CHiddenObjectsWorld* world)
                { before = world->m_pBrightnessManager->m_nBrightness; });
    ASSERT_LT(before, 255);

    // A press and its release in one frame is a click, which a slider does not take.
    m_driver.Click(lastTickX + 10.0f, frameY);
    ASSERT_TRUE(m_driver.RunFrames(2));
    m_driver.Do(
        [before](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->m_pBrightnessManager->m_nBrightness, before);
            EXPECT_FLOAT_EQ(world->Menus()->m_afSliderSound[2], -1.0f);
        });
    EXPECT_EQ(Page(), MENU_PAGE_OPTIONS);

    // Held over a frame, it follows the pointer.
    m_driver.Press(lastTickX + 10.0f, frameY);
    ASSERT_TRUE(m_driver.RunFrames(1));
    m_driver.Release(lastTickX + 10.0f, frameY);
    ASSERT_TRUE(m_driver.RunFrames(1));
    m_driver.Do([](CHiddenObjectsWorld* world)
                { EXPECT_EQ(world->m_pBrightnessManager->m_nBrightness, 255); });
    Save("options_slider_held");
}

TEST_F(MenuFirstVisitRun, TheTitleSceneShowsItsMainPageLayersOnlyBehindTheMainPage)
{
    const auto layers = [this]
    {
        uint32_t drawn = 0;
        m_driver.Do([&drawn](CHiddenObjectsWorld* world)
                    { drawn = world->m_pCurrentScreen->m_nLayersDrawn; });
        return drawn;
    };
    ASSERT_EQ(Page(), MENU_PAGE_MAIN);
    EXPECT_EQ(layers(), 0x7u);
    Save("title_main_page");
    ClickOn(7);
    ASSERT_EQ(Page(), MENU_PAGE_OPTIONS);
    EXPECT_EQ(layers(), 0x7u & ~kFrontLayer);
    Save("title_options_page");
}

TEST_F(MenuFirstVisitRun, ItemsAreAsWideAsThePopupTexts)
{
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            MenuItem item = {};
            item.m_nId = 7;
            // 1024 less the built-in border of 200.
            EXPECT_EQ(world->Menus()->GetItemWidth(&item), 824);
        });
}

TEST_F(MenuFirstVisitRun, CreditsGlideWithAThrowAndAreHeldAtTheBottomWhileTheyComeIn)
{
    ASSERT_NO_FATAL_FAILURE(OpenCredits(false));
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->m_bTextFirstPass, 1); });
    Save("credits_entering");

    // Thrown up while the text comes in: it carries on beyond the drag's 300 units and ten frames of 2.
    const float entering = Scroll();
    ASSERT_NO_FATAL_FAILURE(Throw(512.0f, 600.0f, 0.0f, -60.0f));
    ASSERT_TRUE(m_driver.RunFrames(3));
    EXPECT_LT(Scroll(), entering - 320.0f - 0.5f);
    Save("credits_thrown");

    // Thrown down past the screen's bottom: held there, and the throw stops.
    m_driver.Do([](CHiddenObjectsWorld* world) { world->m_fTextScroll = 700.0f; });
    ASSERT_NO_FATAL_FAILURE(Throw(512.0f, 100.0f, 0.0f, 60.0f));
    ASSERT_TRUE(m_driver.RunFrames(1));
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->TextInertia()->m_vVelocity[1], 0.0f);
            EXPECT_LE(world->m_fTextScroll, static_cast<float>(world->m_pPrivate->m_nVirtualHeight));
        });
}

TEST_F(MenuFirstVisitRun, LegalTextsGlideWithAThrowWithinTheirBounds)
{
    ASSERT_NO_FATAL_FAILURE(OpenCredits(true));
    float lowest = 0.0f;
    m_driver.Do([&lowest](CHiddenObjectsWorld* world) { lowest = 0.75f * 768.0f - world->m_vTextSize[1]; });
    ASSERT_LT(lowest, 0.0f) << "the sample's legal texts fit the screen";
    ASSERT_LT(lowest, -200.0f);
    EXPECT_EQ(Scroll(), 0.0f);
    // The drag moves the text by 180 units, the throw carries it on within its bounds.
    ASSERT_NO_FATAL_FAILURE(Throw(512.0f, 600.0f, 0.0f, -60.0f, 3));
    ASSERT_TRUE(m_driver.RunFrames(3));
    const float thrown = Scroll();
    EXPECT_LT(thrown, -180.0f - 0.5f);
    EXPECT_GE(thrown, lowest);
    Save("legals_thrown");
    // Thrown back down, it stops at its top.
    ASSERT_NO_FATAL_FAILURE(Throw(512.0f, 100.0f, 0.0f, 60.0f));
    ASSERT_TRUE(m_driver.RunFrames(30));
    EXPECT_EQ(Scroll(), 0.0f);
}

TEST_F(MenuFirstVisitRun, APartnerLogoAsksToLeaveThenOpensItsPageAndQuits)
{
    ASSERT_NO_FATAL_FAILURE(OpenCredits(false));
    Save("credits_logos");
    struct Logo
    {
        uint32_t id;
        const char16_t* address;
    };
    const Logo logos[] = {{CREDITS_LOGO_EDITOR, u"https://publisher.example.org/"},
                          {CREDITS_LOGO_GRAPH, u"https://studio.example.org/"},
                          {CREDITS_LOGO_DEV, u"https://lab.example.org/"}};
    for (const Logo& logo : logos)
    {
        float x = 0.0f, y = 0.0f;
        ASSERT_TRUE(MenuPlace(
            m_driver, [&logo](CMenus* menus) { return menus->m_pLogos->FindById(logo.id); }, &x, &y));
        m_driver.Click(x, y);
        ASSERT_TRUE(m_driver.RunFrames(2));
        EXPECT_EQ(m_driver.State(), GAME_STATE_MAIN_MENU) << logo.id;
        EXPECT_EQ(Page(), MENU_PAGE_QUIT) << logo.id;
        EXPECT_EQ(PendingWebPage(), logo.address) << logo.id;
        if (logo.id != CREDITS_LOGO_DEV)
        {
            // Cancelled: the address is dropped and the credits come again.
            ClickOn(0x41);
            EXPECT_EQ(PendingWebPage(), u"");
            EXPECT_TRUE(Launches().empty());
            ASSERT_NO_FATAL_FAILURE(OpenCredits(false));
        }
    }
    Save("credits_partner_quit");
    ConfirmQuit();
    ASSERT_EQ(Launches().size(), 1u);
    EXPECT_EQ(Launches()[0], (std::vector<std::string>{"xdg-open", "https://lab.example.org/"}));
    EXPECT_FALSE(m_driver.Running());
    EXPECT_EQ(m_driver.Quit(), 0);
}

TEST_F(MenuFirstVisitRun, TheWebSiteItemAsksToLeaveThenOpensTheSiteAndQuits)
{
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->GameData()->m_bRegistered = 1;
            world->SetMenuPage(MENU_PAGE_ACCOUNT);
        });
    ClickOn(0x15);
    EXPECT_EQ(Page(), MENU_PAGE_QUIT);
    EXPECT_EQ(PendingWebPage(), u"https://www.example.org/");
    Save("web_site_quit");
    EXPECT_TRUE(Launches().empty());
    ConfirmQuit();
    ASSERT_EQ(Launches().size(), 1u);
    EXPECT_EQ(Launches()[0], (std::vector<std::string>{"xdg-open", "https://www.example.org/"}));
    EXPECT_FALSE(m_driver.Running());
    EXPECT_EQ(m_driver.Quit(), 0);
}

TEST_F(MenuFirstVisitRun, AfterARefusedLoginTheFieldStartsWithTheStoredLogin)
{
    // The service refused the login the player entered, which the account keeps.
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            std::char_traits<char16_t>::copy(world->GameData()->m_szLogin, u"taken", 6);
            world->SetMenuPage(MENU_PAGE_LOGIN_REFUSED);
        });
    ClickOn(DIALOG_CODE_CLOSE_EX);
    ASSERT_EQ(Page(), MENU_PAGE_LOGIN);
    const auto entry = [this]
    {
        std::u16string text;
        m_driver.Do([&text](CHiddenObjectsWorld* world) { text = world->Menus()->m_szEntry; });
        return text;
    };
    EXPECT_EQ(entry(), u"taken");
    // Typing goes on from it; Backspace takes it back.
    PostMessageW(m_driver.Window(), WM_CHAR, u'2', 1);
    ASSERT_TRUE(m_driver.RunFrames(1));
    EXPECT_EQ(entry(), u"taken2");
    Save("login_after_refusal");
    for (int i = 0; i < 6; ++i)
    {
        PostMessageW(m_driver.Window(), WM_CHAR, 8, 1);
        ASSERT_TRUE(m_driver.RunFrames(1));
    }
    EXPECT_EQ(entry(), u"");
}

TEST_F(MenuFirstVisitRun, ALanguageChangeReloadsTheEditionEmblem)
{
    const auto emblem = [this]
    {
        std::u16string name;
        m_driver.Do([&name](CHiddenObjectsWorld* world)
                    { name = world->Menus()->m_apTextures[MENU_TEXTURE_EDITION]->GetName(); });
        return name;
    };
    EXPECT_EQ(emblem(), u"textures/extended.edition.png");
    ClickOn(7);
    ClickOn(0x2A);
    ASSERT_EQ(Page(), MENU_PAGE_LANGUAGE);
    ClickOn((MENU_ID_LANGUAGE + 1) | MENU_PART_SECOND);
    ASSERT_TRUE(m_driver.RunToMainMenu());
    EXPECT_EQ(emblem(), u"textures/extended.edition.fr.png");
    // The speakers' labels were hidden and shown again: still shown, with their model.
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            ASSERT_NE(world->m_pLabels, nullptr);
            EXPECT_EQ(world->m_pLabels->m_bVisible, 1);
            EXPECT_GT(world->m_pLabels->m_pSceneObject->GetSubsetCount(), 0u);
        });
    Save("emblem_french");
    ClickOn(0x2A);
    ClickOn(MENU_ID_LANGUAGE | MENU_PART_MAIN);
    ASSERT_TRUE(m_driver.RunToMainMenu());
    EXPECT_EQ(emblem(), u"textures/extended.edition.png");
}

TEST_F(MenuFirstVisitRun, TheFirstLevelsOpeningMessageShowsOverItsOwnPicture)
{
    ClickOn(MENU_ID_PLAY);
    ASSERT_EQ(Page(), MENU_PAGE_PLAY);
    ClickOn(MENU_ID_NEW_GAME);
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_LEVEL_INTRO_FADE, 200));
    // The menu and the loading picture left behind are covered by the level's picture.
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        { EXPECT_EQ(std::u16string(world->Background()->m_szExtraName), u"textures/intro_background.png"); });
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_LEVEL_INTRO, 100));
    Save("level_intro");
    const CGameDriver::Frame frame = m_driver.ReadFrame();
    ASSERT_EQ(frame.height, 768);
    // Where the menu's buttons stood: the picture's dark brown, not the menu's blue frames.
    const std::array<uint8_t, 3> pixel = frame.At(512, 548).value();
    EXPECT_GT(pixel[0], pixel[2]) << int(pixel[0]) << "," << int(pixel[1]) << "," << int(pixel[2]);
}
