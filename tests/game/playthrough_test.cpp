// The sample adventure played from start to end as a player does: the account and a new profile made
// through the menus, every level of the normal mode solved by input, a quit and a resume in the middle,
// the ending, the score accepted by the score service, the more-bonus page; a short timed game whose
// clock counts; and the first steps through the OpenGL renderer. A picture of every state and a contact
// sheet of each run go to the output folder.
#include "core/math3d.h"
#include "core/world_private.h"
#include "game/levels/game_timer.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/levels/tooltip.h"
#include "game/menus/menu_item.h"
#include "game/menus/menus.h"
#include "game/widgets/flashlight.h"
#include "game/widgets/popup_text_host.h"
#include "game/widgets/screen_layered_menu.h"
#include "game/widgets/toolbar.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "present/strings_manager.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/playthrough_hud.h"
#include "tests/game/playthrough_levels.h"
#include "tests/game/playthrough_run.h"
#include "tests/game/playthrough_signs.h"
#include "tests/game/scoring_server.h"
#include "tests/game/world_fixture.h"
#include "tests/support/game_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr uint32_t MENU_ID_ACCOUNT = 3;
constexpr uint32_t MENU_ID_PROFILES = 6;
constexpr uint32_t MENU_ID_YES = 0x42;
// The level of the adventure at which the game is quit and resumed.
constexpr int32_t RESUME_LEVEL = 3;
constexpr int32_t LAST_LEVEL = 8;
// The first of the two scenes after the jigsaw.
constexpr int32_t CELLAR_LEVEL = 7;
// The cellar's intro chime and its hum, in the sample's sound table; the words as its lamp is lit and
// as its search in the dark starts.
constexpr uint16_t CELLAR_INTRO_SOUND = 2, CELLAR_AMBIENT_SOUND = 4;
constexpr int32_t CELLAR_LAMP_LIT_TEXT = 174, CELLAR_IN_THE_DARK_TEXT = 175;
// Said as the workshop's lever is pulled.
constexpr int32_t WORKSHOP_LEVER_PULLED_TEXT = 176;
// The seconds that the external settings add to the clock tower's search in timed play.
constexpr uint32_t CLOCK_TOWER_EXTRA_SECONDS = 20;

constexpr uint32_t LANGUAGE_FRENCH = 1;

std::string OutputFolder()
{
    return TestOutputFolder("playthrough");
}

// Where each run leaves one contact sheet per language and level.
std::string SheetFolder()
{
    return TestOutputFolder("playthrough/sheets");
}

// Online scores and web links on, the charset font kept.
void AllowOnlineScores(const CGameDriver& driver)
{
    const char flags[] = {2, 0, 1, 1, 0, 1};
    std::ofstream(driver.Folder() + "/Data_full_Win32/prefetch.params", std::ios::binary)
        .write(flags, sizeof flags);
}

// The score service's address in the game's settings, read again by the main page.
void UseScoreServer(CPlaythroughRun& run, const std::u16string& url)
{
    run.Driver().Do(
        [&url](CHiddenObjectsWorld* world)
        {
            std::char_traits<char16_t>::copy(world->GameData()->m_szScoreServer, url.c_str(), url.size() + 1);
            world->SetMenuPage(MENU_PAGE_MAIN);
        });
    run.Faded();
}

bool Solve(CPlaythroughRun& run, int32_t level)
{
    switch (level)
    {
    case 0:
    case 1:
    case 2:
    case 7:
    case 8:
        return PlayScene(run, level);
    case 3:
        return PlayMatch3(run, level);
    case 4:
        return PlaySliding(run, level);
    case 5:
        return PlayShoot(run, level);
    default:
        return PlayJigsaw(run, level);
    }
}

// The levels from first to last played by input, each left for the next one as the game leads; a level
// that input cannot finish is noted and the world's flow takes the run on.
void PlayLevels(CPlaythroughRun& run, int32_t first, int32_t last)
{
    CGameDriver& driver = run.Driver();
    for (int32_t level = first; level <= last; ++level)
    {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(driver.Level(), level);
        const bool solved = Solve(run, level);
        if (!solved)
            run.Fault("level " + std::to_string(level) + " not solved by input");
        if (solved && LeaveLevel(run, level, 400))
            continue;
        if (solved)
            run.Fault("level " + std::to_string(level) + " solved but not left");
        if (level == last)
        {
            driver.Do([](CHiddenObjectsWorld* world) { world->OnGameFinished(0); });
            ASSERT_TRUE(run.Frames(2));
            continue;
        }
        driver.Do([level](CHiddenObjectsWorld* world)
                  { EXPECT_EQ(world->SelectLevel(level + 1), RESULT_OK); });
        ASSERT_TRUE(run.ToPlay(300)) << "state " << driver.State();
    }
}

// The ending's message answered and its page closed: the title with the menus follows.
void PlayEnding(CPlaythroughRun& run)
{
    CGameDriver& driver = run.Driver();
    for (int i = 0; i < 200 && !InEnding(driver.State()); ++i)
        ASSERT_TRUE(run.Frames(1));
    ASSERT_TRUE(InEnding(driver.State())) << "state " << driver.State();
    int tries = 0;
    for (int i = 0; i < 900 && driver.State() != GAME_STATE_MAIN_MENU; ++i)
    {
        const GameState state = driver.State();
        // The story's last words are read page by page.
        if (i % 15 == 14 && state == GAME_STATE_ENDING_MESSAGE)
            driver.Key(VK_RETURN);
        if (i % 15 == 14 && state == GAME_STATE_ENDING_MENU)
        {
            if (++tries > 4)
            {
                run.Fault("the ending's page does not close by input");
                driver.Do([](CHiddenObjectsWorld* world) { world->LeaveEndingMenu(); });
            }
            else if (!run.ClickOn(DIALOG_CODE_CLOSE_EX) && !run.ClickOn(DIALOG_CODE_CLOSE))
                driver.Key(VK_ESCAPE);
        }
        ASSERT_TRUE(run.Frames(1));
    }
    ASSERT_EQ(driver.State(), GAME_STATE_MAIN_MENU);
    ASSERT_TRUE(run.Faded());
}
// From the first scene on: a spent hint brings a bonus star, which gives the hint back; the library's
// intro is spoken by the speaker on the left, then by the one on the right; the attic lists its hidden
// objects with their pictures.
void PlayToTheAtticsPictureList(CPlaythroughRun& run)
{
    EXPECT_TRUE(UseHintThenFindStar(run));
    // The lever's pull says its word before the workshop's quiz.
    CLevelSigns workshop(0, LEVEL_NO_SOUND, LEVEL_NO_SOUND);
    workshop.Watch(run, "workshop_");
    PlayLevels(run, 0, 0);
    run.SetFrameCheck({});
    run.SetFrameWatch({});
    const std::vector<int32_t>& said = workshop.Messages();
    EXPECT_NE(std::find(said.begin(), said.end(), WORKSHOP_LEVER_PULLED_TEXT), said.end());
    EXPECT_EQ(ReadSpokenIntro(run, 400), (std::vector<uint32_t>{LABEL_KIND_LEFT, LABEL_KIND_RIGHT}));
    PlayLevels(run, 1, 1);
    ASSERT_TRUE(run.ToPlay(300));
    ASSERT_EQ(run.Driver().Level(), 2);
    EXPECT_TRUE(PlayScene(run, 2, true));
    bool pictures = false;
    for (int i = 0; i < 60 && !(pictures = ToolbarShowsPictures(run)); ++i)
        ASSERT_TRUE(run.Frames(1));
    EXPECT_TRUE(pictures);
}

} // namespace

TEST(Playthrough, TheAdventureFromANewProfileToTheScoreServiceWithAResumeInTheMiddle)
{
    const std::string out = OutputFolder();
    const TempDir serverFolder;
    ScoreServerProcess server("KVA", serverFolder.Path());
    ASSERT_TRUE(server.Running());
    const std::u16string url = server.Url("/scores");
    const TempDir kept;
    const std::string savedGames = kept.File("save");
    std::string faults;
    const auto note = [&faults](const CPlaythroughRun& run)
    {
        for (const std::string& fault : run.Faults())
            faults += (faults.empty() ? "" : "; ") + fault;
    };

    {
        CGameDriver driver;
        AllowOnlineScores(driver);
        ASSERT_TRUE(driver.Start());
        CPlaythroughRun run(driver, out, "a_");
        ASSERT_TRUE(driver.RunToMainMenu());
        ASSERT_TRUE(run.Faded());
        UseScoreServer(run, url);
        run.Picture("main_menu");
        // The title scene's front layer shows behind the main page only.
        const auto layers = [&driver]
        {
            uint32_t drawn = 0;
            driver.Do([&drawn](CHiddenObjectsWorld* world)
                      { drawn = world->m_pCurrentScreen->m_nLayersDrawn; });
            return drawn;
        };
        EXPECT_EQ(layers(), 0x7u);

        // An account with the score service, offered on the main page.
        ASSERT_TRUE(run.ClickOn(MENU_ID_ACCOUNT));
        ASSERT_EQ(run.Page(), MENU_PAGE_OFFER_ACCOUNT);
        EXPECT_EQ(layers(), 0x3u);
        ASSERT_TRUE(run.ClickOn(MENU_ID_YES));
        ASSERT_EQ(run.Page(), MENU_PAGE_LOGIN);
        run.Enter(u"ada42");
        run.Enter(u"secret7");
        run.Enter(u"ada@example.org");
        ASSERT_TRUE(run.Frames(6));
        ASSERT_EQ(run.Page(), MENU_PAGE_USER_ACCEPTED_1);
        run.Picture("account_created");
        ASSERT_TRUE(run.ClickOn(DIALOG_CODE_CLOSE_EX));
        ASSERT_EQ(run.Page(), MENU_PAGE_MAIN);

        // A new profile by its name, then a new game of the normal mode.
        ASSERT_TRUE(run.ClickOn(MENU_ID_PROFILES));
        ASSERT_EQ(run.Page(), MENU_PAGE_PROFILES);
        ASSERT_TRUE(run.ClickOn(MENU_ID_PROFILE_SLOT | MENU_PART_SECOND));
        ASSERT_EQ(run.Page(), MENU_PAGE_PROFILE_NAME);
        run.Enter(u"Ada");
        ASSERT_TRUE(run.Frames(2));
        ASSERT_EQ(run.Page(), MENU_PAGE_PLAY);
        run.Picture("play_page");
        ASSERT_TRUE(run.ClickOn(MENU_ID_NEW_GAME));
        ASSERT_TRUE(run.ToPlay(300)) << "state " << driver.State();
        ASSERT_EQ(driver.Level(), 0);
        driver.Do(
            [](CHiddenObjectsWorld* world)
            {
                const HiddenObjectsGameData* data = world->GameData();
                EXPECT_EQ(data->m_nPlayMode, PLAY_MODE_NORMAL);
                EXPECT_EQ(std::u16string(data->m_aszProfileNames[data->m_nProfileSlot]), u"Ada");
            });

        // The scenes, to the first mini-game; there the program is quit.
        ASSERT_NO_FATAL_FAILURE(PlayToTheAtticsPictureList(run));
        PlayLevels(run, 2, RESUME_LEVEL - 1);
        ASSERT_TRUE(run.ToPlay(300));
        ASSERT_EQ(driver.Level(), RESUME_LEVEL);
        EXPECT_TRUE(driver.SaveContactSheet(out + "a_contact_sheet.png", 6));
        EXPECT_GT(driver.SaveLevelSheets(SheetFolder() + "a_"), 0);
        note(run);
        EXPECT_EQ(driver.Quit(), 0);
        std::filesystem::copy(driver.Folder() + "/save", savedGames,
                              std::filesystem::copy_options::recursive);
    }

    // A new start on the same saves continues at the same level.
    CGameDriver driver;
    AllowOnlineScores(driver);
    std::filesystem::copy(savedGames, driver.Folder() + "/save",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, out, "b_");
    ASSERT_TRUE(driver.RunToMainMenu());
    // The rest of the adventure in French, which applies to the saved game at once.
    ASSERT_NO_FATAL_FAILURE(SwitchLanguage(driver, LANGUAGE_FRENCH));
    ASSERT_TRUE(run.Faded());
    UseScoreServer(run, url);
    ASSERT_TRUE(run.ClickOn(MENU_ID_PLAY));
    ASSERT_EQ(run.Page(), MENU_PAGE_PLAY);
    run.Picture("play_page_started");
    ASSERT_TRUE(run.ClickOn(MENU_ID_CONTINUE_GAME));
    ASSERT_TRUE(run.ToPlay(300)) << "state " << driver.State();
    EXPECT_EQ(driver.Level(), RESUME_LEVEL);

    // The mini-games, the cellar searched by the lamp and the clock tower, then the ending.
    PlayLevels(run, RESUME_LEVEL, LAST_LEVEL);
    PlayEnding(run);
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            const HiddenObjectsGameData* data = world->GameData();
            const ProfileData& record = data->m_aProfiles[PLAY_MODE_NORMAL * 3 + data->m_nProfileSlot];
            EXPECT_EQ(record.m_bFinished, 1);
            EXPECT_EQ(record.m_bCompleted, 1);
        });

    // The registered player is offered to send the score; the service keeps it.
    ASSERT_EQ(run.Page(), MENU_PAGE_OFFER_SCORES);
    ASSERT_TRUE(run.ClickOn(MENU_ID_YES, 1));
    ASSERT_TRUE(run.Frames(6));
    EXPECT_EQ(run.Page(), MENU_PAGE_SCORES_SENT);
    run.Picture("scores_sent");
    EXPECT_NE(server.Scores().find("login=ada42"), std::string::npos) << server.Scores();
    ASSERT_TRUE(run.ClickOn(DIALOG_CODE_CLOSE_EX));
    ASSERT_EQ(run.Page(), MENU_PAGE_MAIN);

    // The completed game opens the more-bonus page.
    ASSERT_TRUE(run.ClickOn(MENU_ID_PLAY));
    ASSERT_TRUE(run.ClickOn(MENU_ID_MORE_BONUS));
    ASSERT_TRUE(run.Until(GAME_STATE_MORE_BONUS, 100)) << "state " << driver.State();
    ASSERT_TRUE(run.Faded());
    run.Picture("more_bonus");
    ASSERT_TRUE(run.ClickOn(DIALOG_CODE_CLOSE));
    ASSERT_TRUE(driver.RunToMainMenu());

    EXPECT_TRUE(driver.SaveContactSheet(out + "b_contact_sheet.png", 6));
    EXPECT_GT(driver.SaveLevelSheets(SheetFolder() + "b_"), 0);
    std::printf("[  FRAMES  ] %d after the resume\n", driver.Frames());
    // The game's faults that input could not pass, for the test's record.
    note(run);
    RecordProperty("faults", faults);
    EXPECT_EQ(driver.Quit(), 0);
}

// The adventure's mini-games played in English, from the gear box to the torn picture, as the resumed
// adventure plays them in French: with it, every level's contact sheet is shot in both languages.
TEST(Playthrough, TheMiniGamesInEnglishFromTheGearBoxToTheTornPicture)
{
    const std::string out = OutputFolder();
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, out, "m_");
    ASSERT_NO_FATAL_FAILURE(StartNewGame(run, false));
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->SelectLevel(RESUME_LEVEL), RESULT_OK); });
    ASSERT_TRUE(run.Until(GAME_STATE_LEVEL_LOADING, 20));
    ASSERT_TRUE(run.ToPlay(300)) << "state " << driver.State();
    PlayLevels(run, RESUME_LEVEL, CELLAR_LEVEL - 1);
    ASSERT_TRUE(run.ToPlay(300)) << "state " << driver.State();
    EXPECT_EQ(driver.Level(), CELLAR_LEVEL);
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->m_pStringsManager->m_nLanguage, 0u); });
    EXPECT_TRUE(run.Faults().empty());
    EXPECT_TRUE(driver.SaveContactSheet(out + "m_contact_sheet.png", 4));
    driver.SaveLevelSheets(SheetFolder() + "m_");
    for (int32_t level = RESUME_LEVEL; level < CELLAR_LEVEL; ++level)
    {
        const std::string sheet = SheetFolder() + "m_en_level" + std::to_string(level) + ".png";
        EXPECT_TRUE(std::filesystem::exists(sheet)) << sheet;
    }
    EXPECT_EQ(driver.Quit(), 0);
}

class TimedPlaythrough : public ::testing::TestWithParam<bool>
{
};

TEST_P(TimedPlaythrough, ATimedGameCountsItsClockDown)
{
    const std::string out = OutputFolder();
    CGameDriver driver;
    driver.m_bOpenGL = GetParam();
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, out, GetParam() ? "gl_t_" : "t_");
    ASSERT_NO_FATAL_FAILURE(StartNewGame(run, true));

    const auto shown = [&driver]
    {
        int seconds = -1;
        driver.Do(
            [&seconds](CHiddenObjectsWorld* world)
            {
                EXPECT_EQ(world->GameData()->m_nPlayMode, PLAY_MODE_TIMED);
                CGameTimer* timer = world->GameTimer();
                if (timer != nullptr && timer->m_nTimerState == TOOLTIP_OPEN)
                    seconds = timer->ShownSeconds();
            });
        return seconds;
    };
    // The clock fades in as the first step starts.
    for (int i = 0; i < 120 && shown() < 0; ++i)
        ASSERT_TRUE(run.Frames(1));
    const int before = shown();
    ASSERT_GT(before, 3);
    // Where the figures are written, in the frame's pixels.
    float centre[2] = {};
    float scale = 1.0f;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            const std::array<float, 2> at = ClockTextPoint(world);
            centre[0] = at[0];
            centre[1] = at[1];
            scale = 1.0f / static_cast<float>(world->m_pPrivate->m_nVirtualWidth);
        });
    const CGameDriver::Frame first = driver.ReadFrame();
    run.Picture("clock_before");
    ASSERT_TRUE(run.Frames(90));
    const int after = shown();
    run.Picture("clock_after");
    // Three seconds of frames at 1/30 s.
    EXPECT_EQ(after, before - 3);
    // The clock's figures changed on the screen.
    const CGameDriver::Frame second = driver.ReadFrame();
    ASSERT_EQ(first.rows.size(), second.rows.size());
    ASSERT_FALSE(first.rows.empty());
    const float pixels = scale * static_cast<float>(first.width);
    const int x0 = std::max(0, static_cast<int>((centre[0] - 40.0f) * pixels));
    const int x1 = std::min(first.width, static_cast<int>((centre[0] + 40.0f) * pixels));
    const int y0 = std::max(0, static_cast<int>((centre[1] - 12.0f) * pixels));
    const int y1 = std::min(first.height, static_cast<int>((centre[1] + 12.0f) * pixels));
    int changed = 0;
    for (int y = y0; y < y1; ++y)
        changed += first.rows[static_cast<size_t>(y)].compare(
                       static_cast<size_t>(3 * x0), static_cast<size_t>(3 * (x1 - x0)),
                       second.rows[static_cast<size_t>(y)], static_cast<size_t>(3 * x0),
                       static_cast<size_t>(3 * (x1 - x0))) != 0;
    EXPECT_GT(changed, 0) << "clock at " << centre[0] << ", " << centre[1];

    // A bonus star adds its seconds; the stop button beside the clock ends the time and the param
    // starts again.
    EXPECT_TRUE(FindStarForSeconds(run));
    EXPECT_TRUE(ClickStopButton(run));
    EXPECT_TRUE(
        driver.SaveContactSheet(out + (GetParam() ? "gl_t_contact_sheet.png" : "t_contact_sheet.png"), 4));
    EXPECT_EQ(driver.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Playthrough, TimedPlaythrough, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "OpenGL" : "Direct3D"; });

TEST(Playthrough, TheOpenGLRendererPlaysTheScenesToTheAtticsPictureList)
{
    const std::string out = OutputFolder();
    CGameDriver driver;
    driver.m_bOpenGL = true;
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, out, "gl_");
    // In French: with the resumed adventure's run, every level is seen in both languages.
    ASSERT_NO_FATAL_FAILURE(StartNewGame(run, false, true));
    EXPECT_TRUE(PlayScene(run, 0, true));
    EXPECT_EQ(driver.Level(), 0);
    run.Picture("first_step_done");
    // The bonus star, the speakers and the toolbar's pictures through this renderer too.
    ASSERT_NO_FATAL_FAILURE(PlayToTheAtticsPictureList(run));
    EXPECT_TRUE(driver.SaveContactSheet(out + "gl_contact_sheet.png", 4));
    EXPECT_GT(driver.SaveLevelSheets(SheetFolder() + "gl_"), 0);
    EXPECT_EQ(driver.Quit(), 0);
}

// The cellar and the clock tower, after the jigsaw, in either mode and through either renderer: the
// cellar's hidden objects are searched in the dark by the lamp (its page of the rules shown once), every
// object of both found where it is drawn, and the clock tower's last find leads to the ending.
class LaterScenesPlaythrough : public ::testing::TestWithParam<std::tuple<bool, bool>>
{
};

TEST_P(LaterScenesPlaythrough, TheCellarByTheLampAndTheClockTowerLeadToTheEnding)
{
    const bool openGL = std::get<0>(GetParam());
    const bool timed = std::get<1>(GetParam());
    const std::string out = OutputFolder();
    const std::string prefix = std::string(openGL ? "gl_" : "") + (timed ? "t_" : "") + "later_";
    CGameDriver driver;
    driver.m_bOpenGL = openGL;
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, out, prefix);
    ASSERT_NO_FATAL_FAILURE(StartNewGame(run, timed));
    CLevelSigns cellar(CELLAR_LEVEL, CELLAR_INTRO_SOUND, CELLAR_AMBIENT_SOUND);
    cellar.Watch(run, "cellar_");
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->SelectLevel(CELLAR_LEVEL), RESULT_OK); });
    ASSERT_TRUE(run.Until(GAME_STATE_LEVEL_LOADING, 20));
    ASSERT_TRUE(run.ToPlay(300)) << "state " << driver.State();
    ASSERT_EQ(driver.Level(), CELLAR_LEVEL);

    // The lantern and the candle in the light, then the dark.
    EXPECT_TRUE(PlayScene(run, CELLAR_LEVEL, true));
    ASSERT_TRUE(run.ToPlay(300));
    bool dark = false;
    uint8_t lampPageSeen = 0;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            dark = scene != nullptr && scene->InFlashlightStep();
            lampPageSeen = world->CurrentRecord()->m_abTutorial[2];
        });
    EXPECT_TRUE(dark);
    EXPECT_EQ(lampPageSeen, 1);
    // A touch lights the lamp where it is.
    driver.Click(600.0f, 160.0f);
    ASSERT_TRUE(run.Frames(12));
    float progress = 0.0f;
    driver.Do([&progress](CHiddenObjectsWorld* world) { progress = world->m_pFlashlight->m_fProgress; });
    EXPECT_FLOAT_EQ(progress, 1.0f);
    run.Picture("cellar_by_the_lamp");
    EXPECT_TRUE(PlayScene(run, CELLAR_LEVEL));
    ASSERT_TRUE(LeaveLevel(run, CELLAR_LEVEL, 400));
    ASSERT_EQ(driver.Level(), CELLAR_LEVEL + 1);
    // The cellar chimed as its intro opened, hummed while it was searched and said a word as the lamp
    // was lit and one as the dark began.
    EXPECT_TRUE(cellar.IntroSoundHeard());
    EXPECT_TRUE(cellar.AmbientSoundHeard());
    const std::vector<int32_t>& said = cellar.Messages();
    const auto lit = std::find(said.begin(), said.end(), CELLAR_LAMP_LIT_TEXT);
    EXPECT_NE(lit, said.end());
    EXPECT_NE(std::find(lit, said.end(), CELLAR_IN_THE_DARK_TEXT), said.end());
    run.SetFrameCheck({});
    run.SetFrameWatch({});

    ASSERT_TRUE(run.ToPlay(300));
    run.Picture("clock_tower");
    // The band's fit test weighs its four entries only; the external settings give the search its
    // extra seconds, which timed play puts on the clock past what its objects give.
    driver.Do(
        [timed](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            ASSERT_NE(scene, nullptr);
            EXPECT_EQ(world->Toolbar()->m_nFitLimit, 4u);
            EXPECT_EQ(scene->SceneParam()->m_tail.m_aSteps[OBJECT_KIND_HIDDEN].m_nExtraSeconds,
                      CLOCK_TOWER_EXTRA_SECONDS);
            uint32_t objects = 0;
            for (uint32_t i = 0; i < scene->m_nPartCount; ++i)
                objects += scene->m_pParts[i].m_nObjectKind == OBJECT_KIND_HIDDEN ? 1 : 0;
            if (timed)
            {
                EXPECT_GT(static_cast<uint32_t>(world->GameTimer()->ShownSeconds()),
                          static_cast<uint32_t>(world->GameData()->m_anSecondsPerObject[OBJECT_KIND_HIDDEN]) *
                              objects);
            }
        });
    EXPECT_TRUE(PlayScene(run, CELLAR_LEVEL + 1));
    for (int i = 0; i < 200 && driver.State() < GAME_STATE_ENDING_LOADING; ++i)
        ASSERT_TRUE(run.Frames(1));
    EXPECT_GE(driver.State(), GAME_STATE_ENDING_LOADING);
    EXPECT_LE(driver.State(), GAME_STATE_ENDING_MENU);
    run.Picture("ending");
    EXPECT_TRUE(run.Faults().empty());
    EXPECT_TRUE(driver.SaveContactSheet(out + prefix + "contact_sheet.png", 4));
    EXPECT_GT(driver.SaveLevelSheets(SheetFolder() + prefix), 0);
    EXPECT_EQ(driver.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Playthrough, LaterScenesPlaythrough,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& info)
                         {
                             return std::string(std::get<0>(info.param) ? "OpenGL" : "Direct3D") +
                                    (std::get<1>(info.param) ? "Timed" : "Normal");
                         });
