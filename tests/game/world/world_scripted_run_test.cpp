// Scripted runs of the whole game: the splash screen and the logos, the title, the main menu, a level
// started through the flow operations with its toolbar, menu bar, hint, particles, touch marks and
// objective pop-up, the pause on focus loss and back, and the quit. Each screen is saved as a picture
// and a few pixels show that it really drew. The OpenGL renderer chosen at the start runs the game too.
#include "engine3d/engine.h"
#include "game/widgets/background.h"
#include "game/widgets/hint.h"
#include "game/widgets/particules.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/toolbar.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_object3d.h"
#include "render_gl/engine_gl.h"
#include "tests/game/world_fixture.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// The states seen frame by frame until the state is reached.
std::vector<GameState> StatesUntil(CGameDriver& driver, GameState state, int limit)
{
    std::vector<GameState> seen = {driver.State()};
    for (int i = 0; i < limit && driver.State() != state; ++i)
    {
        if (!driver.RunFrames(1))
            break;
        if (seen.back() != driver.State())
            seen.push_back(driver.State());
    }
    return seen;
}

// The driver's last frame with its pixels as 0xRRGGBB.
struct Frame
{
    CGameDriver::Frame m_Frame;

    uint32_t At(int x, int y) const
    {
        const std::array<uint8_t, 3> p = m_Frame.At(x, y).value();
        return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
    // Points of the rectangle, every other one in each direction, whose colour is not the given one.
    int Differing(int x0, int y0, int x1, int y1, uint32_t colour) const
    {
        int count = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2)
                count += At(x, y) != colour;
        return count;
    }
    // Points of the rectangle, every other one in each direction, whose colour changed since the frame.
    int Changed(const Frame& before, int x0, int y0, int x1, int y1) const
    {
        int count = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2)
                count += At(x, y) != before.At(x, y);
        return count;
    }
    // Distinct colours over a grid of points: 1 for a uniform frame.
    size_t Colours() const
    {
        std::vector<uint32_t> seen;
        for (int y = 8; y < m_Frame.height; y += 16)
            for (int x = 8; x < m_Frame.width; x += 16)
                if (std::find(seen.begin(), seen.end(), At(x, y)) == seen.end())
                    seen.push_back(At(x, y));
        return seen.size();
    }
};

int Red(uint32_t c)
{
    return static_cast<int>(c >> 16 & 0xFF);
}
int Green(uint32_t c)
{
    return static_cast<int>(c >> 8 & 0xFF);
}
int Blue(uint32_t c)
{
    return static_cast<int>(c & 0xFF);
}

// The test's output folder: $TEST_OUTPUT_DIR when set, else the test temp folder.
std::string PicturePath(const std::string& name)
{
    return TestOutputFolder() + name + ".png";
}

// Saves the frame and answers it, after two more frames so that both buffers hold the same picture.
Frame Picture(CGameDriver& driver, const std::string& name)
{
    EXPECT_TRUE(driver.RunFrames(2));
    const std::string path = PicturePath(name);
    EXPECT_TRUE(driver.SaveFrame(path)) << name;
    EXPECT_GT(std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0u, 0u) << name;
    return {driver.ReadFrame()};
}

TEST(WorldScriptedRun, LogosTitleMenuLevelPauseAndQuit)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());

    // The data folder's splash screen stands for logo 1; the built-in keys name logos 2 to 4. A press
    // ends each one.
    const GameState logos[] = {GAME_STATE_LOGO_1, GAME_STATE_LOGO_2, GAME_STATE_LOGO_3, GAME_STATE_LOGO_4};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(driver.State(), logos[i]);
        EXPECT_TRUE(driver.RunUntilFaded(60));
        const Frame logo = Picture(driver, "world_logo_" + std::to_string(i + 1));
        EXPECT_GT(logo.Colours(), 2u) << "logo " << i + 1;
        driver.Click(512.0f, 384.0f);
        EXPECT_TRUE(driver.RunUntil(i < 3 ? logos[i + 1] : GAME_STATE_TITLE_LOADING, 10));
    }
    // The splash screen is light, the publisher's logo dark red around a golden ring.
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->Background()->m_nLogoShown, 3u); });

    const std::vector<GameState> title = {GAME_STATE_TITLE_LOADING, GAME_STATE_TITLE_PREPARE,
                                          GAME_STATE_TITLE_ZOOM_IN, GAME_STATE_TITLE_SLIDE,
                                          GAME_STATE_MAIN_MENU};
    std::vector<GameState> seen = {driver.State()};
    bool zoomSaved = false;
    for (int i = 0; i < 200 && driver.State() != GAME_STATE_MAIN_MENU; ++i)
    {
        ASSERT_TRUE(driver.RunFrames(1));
        if (seen.back() != driver.State())
            seen.push_back(driver.State());
        if (!zoomSaved && driver.State() == GAME_STATE_TITLE_ZOOM_IN && i > 60)
        {
            EXPECT_GT(Picture(driver, "world_title_zoom").Colours(), 2u);
            zoomSaved = true;
        }
    }
    EXPECT_EQ(seen, title);
    EXPECT_TRUE(zoomSaved);
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->m_pCurrentScreen, world->m_pIntroScreen); });

    // The title screen: the photograph's light sky at the top, its meadow below, and the wooden plate
    // between them with the game's name in gold.
    EXPECT_TRUE(driver.RunUntilFaded(100));
    const Frame menu = Picture(driver, "world_main_menu");
    const uint32_t sky = menu.At(40, 4);
    EXPECT_GT(Red(sky) + Green(sky) + Blue(sky), 450);
    EXPECT_GT(Green(menu.At(300, 700)), Blue(menu.At(300, 700)));
    int gold = 0, wood = 0;
    for (int y = 90; y < 190; y += 2)
        for (int x = 220; x < 760; x += 2)
        {
            const uint32_t c = menu.At(x, y);
            gold += Red(c) > 170 && Green(c) > 120 && Blue(c) + 40 < Green(c);
            wood += Red(c) < 150 && Red(c) > Green(c) && Green(c) > Blue(c);
        }
    EXPECT_GT(gold, 1000);
    EXPECT_GT(wood, 3000);

    // The menu's new-game action chooses the play mode and starts the first level from the default
    // profile; the loading states start it and its intro message opens first.
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->OnMenuAction(MENU_ACTION_NEW_GAME);
            EXPECT_EQ(world->GameData()->m_nPlayMode, PLAY_MODE_NORMAL);
            EXPECT_EQ(world->SelectLevel(0), RESULT_OK);
        });
    EXPECT_EQ(driver.Level(), -1);
    const std::vector<GameState> level = {GAME_STATE_MAIN_MENU, GAME_STATE_LEVEL_LOADING,
                                          GAME_STATE_LEVEL_INTRO_FADE, GAME_STATE_LEVEL_INTRO_START,
                                          GAME_STATE_LEVEL_INTRO};
    EXPECT_EQ(StatesUntil(driver, GAME_STATE_LEVEL_INTRO, 200), level);
    EXPECT_TRUE(driver.RunToPlaying(300));
    EXPECT_EQ(driver.Level(), 0);
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->GameData()->m_nPlayMode, PLAY_MODE_NORMAL);
            EXPECT_EQ(world->m_nNextLevel, -1);
            EXPECT_TRUE(world->m_ppLevels[0]->m_bVisible);
        });
    EXPECT_TRUE(driver.RunUntilFaded(100));

    // The level's HUD: the framed toolbar band along the bottom, the menu bar down the left edge with
    // its buttons, and the hint dial at its foot.
    const Frame playing = Picture(driver, "world_level");
    const uint32_t field = playing.At(512, 300);
    EXPECT_NE(playing.At(512, 752), field);
    EXPECT_NE(playing.At(10, 300), field);
    EXPECT_NE(playing.At(30, 467), playing.At(10, 300));
    EXPECT_NE(playing.At(30, 738), playing.At(10, 300));

    // The objects to find in the toolbar's list: their names in white on the band.
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            // As a scene fills it for a step.
            world->Toolbar()->m_nFitLimit = 8;
            world->Toolbar()->AddItem(2, 0, 0, 0.0f, 0.0f, false);
        });
    EXPECT_TRUE(driver.RunFrames(20));
    const Frame listed = Picture(driver, "world_toolbar_item");
    const uint32_t band = listed.At(75, 748);
    EXPECT_GT(listed.Differing(70, 742, 1000, 754, band), 20);

    // The hint marker over the scene, a burst of sparks and a touch mark.
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->Hint()->ShowHint(700.0f, 300.0f, 0.0f, 0.0f, 0.0f, 1);
            const float at[3] = {300.0f, 400.0f, 0.0f};
            world->m_pParticules->ExplodeAround(at, 1, 3, 0, 2.0f, 0xFFFFFFFF, nullptr);
        });
    EXPECT_TRUE(driver.RunFrames(15));
    driver.Press(500.0f, 200.0f);
    EXPECT_TRUE(driver.RunFrames(1));
    const Frame effects = Picture(driver, "world_hint_particles_touch");
    driver.Release(500.0f, 200.0f);
    EXPECT_GT(effects.Changed(listed, 600, 160, 840, 400), 100);
    EXPECT_GT(effects.Changed(listed, 200, 300, 400, 500), 100);
    EXPECT_GT(effects.Changed(listed, 480, 180, 520, 220), 10);

    // The objective button's pop-up: the game string over the veiled screen.
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->SetObjectiveMessage(2, 0);
            world->ShowObjective();
        });
    EXPECT_TRUE(driver.RunUntil(GAME_STATE_OBJECTIVE, 2));
    EXPECT_TRUE(driver.RunFrames(80));
    const Frame objective = Picture(driver, "world_objective");
    // The veil lets a third of the scene through.
    for (const int shift : {16, 8, 0})
    {
        const uint32_t lit = listed.At(100, 100) >> shift & 0xFF,
                       veiled = objective.At(100, 100) >> shift & 0xFF;
        EXPECT_LT(veiled, lit / 2 + 1) << shift;
        EXPECT_GT(veiled, lit / 5) << shift;
    }
    EXPECT_GT(objective.Differing(440, 370, 580, 400, 0), 10);
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->m_pPopupObjective->GetMessageId(), 2);
            world->SetGameState(GAME_STATE_PLAYING, 1);
        });
    EXPECT_TRUE(driver.RunUntil(GAME_STATE_PLAYING, 2));

    // Losing the focus while playing asks for the pause menu; the pause menu resumes the game.
    EXPECT_TRUE(driver.RunUntilFaded(100));
    driver.SetFocused(false);
    EXPECT_TRUE(driver.RunFrames(3));
    EXPECT_EQ(driver.State(), GAME_STATE_PAUSE_MENU);
    EXPECT_TRUE(driver.SaveFrame(PicturePath("world_pause")));
    driver.SetFocused(true);
    EXPECT_TRUE(driver.RunFrames(2));
    EXPECT_EQ(driver.State(), GAME_STATE_PAUSE_MENU);
    driver.Do([](CHiddenObjectsWorld* world) { world->ResumeGame(); });
    EXPECT_TRUE(driver.RunFrames(1));
    EXPECT_EQ(driver.State(), GAME_STATE_PLAYING);
    const std::string sheet = testing::TempDir() + "world_contact_sheet.png";
    EXPECT_TRUE(driver.SaveContactSheet(sheet, 2));
    EXPECT_GT(std::filesystem::file_size(sheet), 0u);

    EXPECT_EQ(driver.Quit(), 0);
    EXPECT_TRUE(driver.Boxes().empty());
}
TEST(WorldScriptedRun, TheOpenGLRendererChosenAtTheStartRunsTheGame)
{
    CGameDriver driver;
    driver.m_bOpenGL = true;
    ASSERT_TRUE(driver.Start());
    driver.Do([](CHiddenObjectsWorld* world)
              { EXPECT_NE(dynamic_cast<C3DEngineOpenGL12*>(WorldEngine(world->m_pPrivate)), nullptr); });
    EXPECT_TRUE(driver.RunToMainMenu());
    EXPECT_EQ(driver.Quit(), 0);
    EXPECT_TRUE(driver.Boxes().empty());
}
} // namespace
