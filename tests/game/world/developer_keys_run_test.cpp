// The developer keys in a run whose start flags turn the developer on and the online scores off: the
// toggles and the speed keys, the tutorial, skip, pause and escape keys, the profile reload with and
// without a save, the finish key, whose ending leads back to the title, and Ctrl with a keypad digit,
// which switches the language or asks for the last one again; Escape through the logos and the menu.
#include "core/world_3d_module.h"
#include "core/world_private.h"
#include "engine3d/container.h"
#include "game/menus/menus.h"
#include "game/menus/more_games_page.h"
#include "game/saves/profile_data.h"
#include "game/widgets/dialog_code.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/toolbar.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/input_targets.h"
#include "platform/win32/user_types.h"
#include "present/strings_manager.h"
#include "sound/music_manager.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Each test gets a fresh fixture with a game of its own, already playing level 0 as the developer,
// and the game must quit with 0 afterwards. A fatal failure in SetUp keeps the test body from
// running.
class DeveloperKeysRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The start flags have to be set before Start, and the main menu must be reached before a
        // level can be chosen.
        m_driver.SetStartFlags(true, false, true, true);
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
        m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->GameData()->m_bDeveloper, 1u); });
        ASSERT_TRUE(m_driver.PlayLevel(0));
    }
    void TearDown() override { EXPECT_EQ(m_driver.Quit(), 0); }

    // The world is handed out only inside Do, so the value is carried out through a local. Flags,
    // counters and modes all pass as float; small whole numbers are exact in it and can be
    // compared with EXPECT_EQ.
    float Read(const std::function<float(CHiddenObjectsWorld*)>& value)
    {
        float read = 0.0f;
        m_driver.Do([&](CHiddenObjectsWorld* world) { read = value(world); });
        return read;
    }

    // A key takes effect only when frames run, so a test may read the result right after this. A
    // failed assertion here ends just this helper, not the test that called it.
    void Press(WPARAM key, int frames = 2)
    {
        m_driver.Key(key);
        ASSERT_TRUE(m_driver.RunFrames(frames));
    }

    // Ctrl held over a keypad digit, then frames until the state is back (at most 100), the messages on
    // the way read, and its fade is over; whether the language change came on the way.
    bool CtrlKeypad(int digit, GameState back)
    {
        // Ctrl must be down before the digit arrives and up only after it, or the digit would come
        // as a plain key.
        m_driver.KeyDown(VK_CONTROL);
        m_driver.Key(static_cast<WPARAM>(VK_NUMPAD0 + digit));
        m_driver.KeyUp(VK_CONTROL);
        bool changed = false;
        // The state still equals the wanted one right after the key, so at least two frames run
        // before it may end the loop. Without them a change that has not begun yet would be
        // missed.
        for (int i = 0; i < 100 && (i < 2 || m_driver.State() != back); ++i)
        {
            m_driver.Do(
                [&changed](CHiddenObjectsWorld* world)
                {
                    // The previous state is looked at too, so a language change that came and went
                    // between two looks still counts. Once seen, it stays noted.
                    changed = changed || world->m_nGameState == GAME_STATE_CHANGE_LANGUAGE ||
                              world->m_nPrevGameState == GAME_STATE_CHANGE_LANGUAGE;
                });
            m_driver.ReadOn();
            EXPECT_TRUE(m_driver.RunFrames(1));
        }
        EXPECT_EQ(m_driver.State(), back);
        EXPECT_TRUE(m_driver.RunUntilFaded(100));
        return changed;
    }

    uint32_t Language()
    {
        // Starting from no language means that a read that did not happen cannot pass for language
        // 0.
        uint32_t language = LANGUAGE_NONE;
        m_driver.Do([&language](CHiddenObjectsWorld* world)
                    { language = world->m_pStringsManager->m_nLanguage; });
        return language;
    }

    std::u16string Text(int32_t id)
    {
        // The text is copied, so it can be compared after Do has returned.
        std::u16string text;
        m_driver.Do([&](CHiddenObjectsWorld* world) { text = world->GameString(id); });
        return text;
    }

    // A failure in the click ends only the function it happens in, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to stop there.
    void ClickItem(uint32_t id) { ClickMenuContainer(m_driver, id); }

    // In play, the finish key, the ending read and closed: the title's play page shows.
    void FinishToPlayPage()
    {
        ASSERT_NO_FATAL_FAILURE(FinishWithTheDeveloperKey(m_driver));
        Save("ending");
        // The record must be marked finished while the ending still shows, before the title loads.
        m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->CurrentRecord()->m_bFinished, 1u); });

        float x = 0.0f, y = 0.0f;
        // The ending may carry either close button. The second is looked for only when the first
        // is not found, so x and y belong to the one that is there.
        ASSERT_TRUE(MenuContainerPlace(m_driver, DIALOG_CODE_CLOSE_EX, &x, &y) ||
                    MenuContainerPlace(m_driver, DIALOG_CODE_CLOSE, &x, &y));
        m_driver.Click(x, y);
        ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_TITLE_LOADING, 30)) << "state " << m_driver.State();
        // The page is read only once the menu is reached and its fade is over; during the loading
        // it would not be settled yet.
        ASSERT_TRUE(m_driver.RunToMainMenu());
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
        // Without online scores no score page is offered: the play page follows.
        EXPECT_EQ(CurrentMenuPage(m_driver), MENU_PAGE_PLAY);
    }

    void Save(const std::string& name)
    {
        // The two frames let the last key or click reach the screen before the picture is taken.
        // All pictures share one folder, so a name used twice would overwrite the earlier one.
        ASSERT_TRUE(m_driver.RunFrames(2));
        EXPECT_TRUE(m_driver.SaveFrame(TestOutputFolder("developer_keys") + name + ".png")) << name;
    }

    CGameDriver m_driver;
};

TEST_F(DeveloperKeysRun, EachToggleKeyFlipsItsSettingAndTheSpeedKeysSetTheClock)
{
    struct Toggle
    {
        const char* name;
        WPARAM key;
        std::function<float(CHiddenObjectsWorld*)> value;
    };
    // Each row pairs a key with the value it changes. The array of developer keys does not follow
    // the key order: F2 changes element 1 and F3 element 0.
    const Toggle toggles[] = {
        {"wireframe", VK_F1, [](CHiddenObjectsWorld* w) { return float(w->m_pPrivate->m_bWireframe); }},
        {"overlay", VK_F2, [](CHiddenObjectsWorld* w) { return float(w->GameData()->m_abDeveloperKeys[1]); }},
        {"labels", VK_F3, [](CHiddenObjectsWorld* w) { return float(w->GameData()->m_abDeveloperKeys[0]); }},
        {"captions", VK_F6, [](CHiddenObjectsWorld* w) { return float(w->GameData()->m_bDeveloperAtStart); }},
        {"music", VK_F8, [](CHiddenObjectsWorld* w) { return w->m_pMusicManager->m_fVolume; }},
        {"portrait", VK_DOWN,
         [](CHiddenObjectsWorld* w) { return float(w->m_p3DEngine->GetCamera()->GetOrientation()); }},
    };
    for (const Toggle& toggle : toggles)
    {
        SCOPED_TRACE(toggle.name);
        // The start value is read and not assumed, so the check is a change and an exact return:
        // the music volume must come back to what it was, not just above zero.
        const float before = Read(toggle.value);
        Press(toggle.key);
        EXPECT_NE(Read(toggle.value), before);
        if (toggle.key == VK_F1)
            Save("wireframe");
        // The camera's orientation has a key for each direction, down and then up; the other rows
        // go back with a second press of the same key.
        Press(toggle.key == VK_DOWN ? VK_UP : toggle.key);
        EXPECT_EQ(Read(toggle.value), before);
    }

    // Page up shows the toolbar's pictures, page down its names again.
    const auto mode = [](CHiddenObjectsWorld* w) { return float(w->Toolbar()->m_nDisplayMode); };
    Press(VK_PRIOR, 30);
    EXPECT_EQ(Read(mode), 1.0f);
    Save("toolbar_pictures");
    Press(VK_NEXT);
    EXPECT_EQ(Read(mode), 0.0f);

    const auto speed = [](CHiddenObjectsWorld* w) { return w->m_fSpeedFactor; };
    const float normal = Read(speed);
    Press(VK_ADD);
    EXPECT_GT(Read(speed), normal);
    Press(VK_SUBTRACT);
    // Subtract takes off as much as add put on, so one press of each ends at the normal speed.
    EXPECT_FLOAT_EQ(Read(speed), normal);
    // Divide stops the clock at 0. Multiply then has to set the factor to 1, since scaling a zero
    // would leave it at zero.
    Press(VK_DIVIDE);
    EXPECT_EQ(Read(speed), 0.0f);
    Press(VK_MULTIPLY);
    EXPECT_EQ(Read(speed), 1.0f);
}

TEST_F(DeveloperKeysRun, TheTutorialSkipPauseAndEscapeKeysMoveTheGame)
{
    Press(VK_F5);
    EXPECT_EQ(m_driver.State(), GAME_STATE_TUTORIAL);
    Save("tutorial");
    // The same key has two uses: in the tutorial it only closes it and play goes on, while in play
    // it skips the step, as tested next.
    Press(VK_F4);
    EXPECT_EQ(m_driver.State(), GAME_STATE_PLAYING);

    // In play the skip key finds every object of the scene's step: the scene moves on.
    const auto step = [](CHiddenObjectsWorld* w)
    { return float(LevelInputOf(w->CurrentLevel())->GetLevelState()); };
    const float before = Read(step);
    // One frame is enough here because the loop below looks after each further frame and stops as
    // soon as the step changes.
    Press(VK_F4, 1);
    for (int i = 0; i < 300 && Read(step) == before && m_driver.State() == GAME_STATE_PLAYING; ++i)
        ASSERT_TRUE(m_driver.RunFrames(1));
    // The loop also ends when its 300 frames run out, so the condition is checked again. Leaving
    // play counts as well, since a skipped step may lead out of it.
    EXPECT_TRUE(Read(step) != before || m_driver.State() != GAME_STATE_PLAYING);
    Save("skipped_step");
    // The skip may have left play for a while. The pause key is tested from play, so the game is
    // brought back there first.
    ASSERT_TRUE(m_driver.RunToPlaying(600));

    Press(VK_F7);
    EXPECT_EQ(m_driver.State(), GAME_STATE_PAUSE_MENU);
    Save("pause");
    Press(VK_ESCAPE);
    ASSERT_TRUE(m_driver.RunToMainMenu());
    EXPECT_EQ(CurrentMenuPage(m_driver), MENU_PAGE_MAIN);
}

TEST_F(DeveloperKeysRun, F9SavesAndReloadsTheProfileAndF11ReloadsWhatWasSaved)
{
    const auto minutes = [](CHiddenObjectsWorld* w)
    { return float(w->CurrentRecord()->m_PlayTime.m_nMinutes); };
    // The 7 minutes exist only in memory until F9 saves them. Had F9 reloaded without saving
    // first, they would be lost and the read below would fail.
    m_driver.Do([](CHiddenObjectsWorld* world) { world->CurrentRecord()->m_PlayTime.m_nMinutes = 7; });
    Press(VK_F9);
    EXPECT_EQ(Read(minutes), 7.0f);
    ASSERT_TRUE(m_driver.RunToPlaying(400));
    Save("reloaded");

    // F11 does not save, so the 40 is thrown away and the 7 that F9 wrote comes back.
    m_driver.Do([](CHiddenObjectsWorld* world) { world->CurrentRecord()->m_PlayTime.m_nMinutes = 40; });
    Press(VK_F11);
    EXPECT_EQ(Read(minutes), 7.0f);
    ASSERT_TRUE(m_driver.RunToPlaying(400));
    EXPECT_EQ(m_driver.Level(), 0);
}

// The checks are in FinishToPlayPage, which ends on the settled play page; this is the shortest
// way through it, from level 0 straight to the ending.
TEST_F(DeveloperKeysRun, TheFinishKeyEndsTheGameAndTheEndingsPageLeadsToThePlayPage)
{
    ASSERT_NO_FATAL_FAILURE(FinishToPlayPage());
    Save("play_page");
}

TEST_F(DeveloperKeysRun, AFinishedGameOfEachModeIsReplayedFromThePlayPage)
{
    struct Mode
    {
        const char* name;
        uint32_t mode;
        uint32_t replayItem;
        MenuPage replayPage;
    };
    // The order matters: the normal mode comes first because it finishes the game that SetUp
    // started, and the timed pass then sets out from the replay the first pass left running.
    const Mode modes[] = {
        {"normal", PLAY_MODE_NORMAL, 0x38, MENU_PAGE_REPLAY_GAME},
        {"timed", PLAY_MODE_TIMED, 0x39, MENU_PAGE_REPLAY_TIMED_GAME},
    };
    const auto record = [this](uint32_t mode)
    {
        ProfileData copy = {};
        // A mode's first record lies at three times its number, so mode 1 would read index 3. The
        // record is copied out to be checked after Do.
        m_driver.Do([&](CHiddenObjectsWorld* world) { copy = world->GameData()->m_aProfiles[mode * 3]; });
        return copy;
    };
    for (const Mode& mode : modes)
    {
        SCOPED_TRACE(mode.name);
        if (mode.mode == PLAY_MODE_TIMED)
        {
            // A timed game from the title's play page.
            Press(VK_ESCAPE);
            ASSERT_TRUE(m_driver.RunToMainMenu());
            ASSERT_TRUE(m_driver.RunUntilFaded(100));
            // The title may open on the play page already, as it does after an ending, so the play
            // item is clicked only from another page.
            if (CurrentMenuPage(m_driver) != MENU_PAGE_PLAY)
            {
                ASSERT_NO_FATAL_FAILURE(ClickItem(MENU_ID_PLAY));
            }
            ASSERT_NO_FATAL_FAILURE(ClickItem(0x0E));
            ASSERT_TRUE(m_driver.RunToPlaying(400)) << "state " << m_driver.State();
        }
        ASSERT_NO_FATAL_FAILURE(FinishToPlayPage());
        EXPECT_EQ(record(mode.mode).m_bFinished, 1u);

        // The finished game offers its replay, which asks first; the player confirms and plays anew.
        ASSERT_NO_FATAL_FAILURE(ClickItem(mode.replayItem));
        // The replay item starts nothing by itself: it opens a page that asks, a different one for
        // each mode, and the item 0x40 there confirms.
        ASSERT_EQ(CurrentMenuPage(m_driver), mode.replayPage);
        Save(std::string("replay_") + mode.name);
        ASSERT_NO_FATAL_FAILURE(ClickItem(0x40));
        ASSERT_TRUE(m_driver.RunToPlaying(400)) << "state " << m_driver.State();
        EXPECT_EQ(m_driver.Level(), 0);
        // The replay stays in the mode that was finished and does not fall back to the normal one.
        m_driver.Do([&mode](CHiddenObjectsWorld* world)
                    { EXPECT_EQ(world->GameData()->m_nPlayMode, mode.mode); });
        // The replay uses the same record again: finished, which was 1 above, is back at 0 while
        // started is 1.
        EXPECT_EQ(record(mode.mode).m_bFinished, 0u);
        EXPECT_EQ(record(mode.mode).m_bStarted, 1u);
        Save(std::string("replayed_") + mode.name);
    }
}

TEST_F(DeveloperKeysRun, TheZoomButtonOfTheDeveloperSkipsTheStep)
{
    const auto step = [](CHiddenObjectsWorld* w)
    { return float(LevelInputOf(w->CurrentLevel())->GetLevelState()); };
    const float before = Read(step);
    float button[3] = {};
    m_driver.Do(
        [&button](CHiddenObjectsWorld* world)
        {
            // The zoom button exists in two forms. When the first is missing or hidden, the other
            // is taken, so that the click lands on the one the player sees.
            C3DContainer* zoom = world->Toolbar()->m_pButtonRoot->FindById(TOOLBAR_BUTTON_ZOOM);
            if (zoom == nullptr || !zoom->IsVisible())
                zoom = world->Toolbar()->m_pButtonRoot->FindById(TOOLBAR_BUTTON_ZOOM_OFF);
            ASSERT_NE(zoom, nullptr);
            zoom->GetWorldPosition(button);
        });
    // The button's world position serves directly as the click point. The click is sent after Do
    // has returned and takes effect in the frames that follow.
    m_driver.Click(button[0], button[1]);
    ASSERT_TRUE(m_driver.RunFrames(1));
    for (int i = 0; i < 300 && Read(step) == before && m_driver.State() == GAME_STATE_PLAYING; ++i)
        ASSERT_TRUE(m_driver.RunFrames(1));
    EXPECT_TRUE(Read(step) != before || m_driver.State() != GAME_STATE_PLAYING);
    Save("zoom_button_skipped_step");
}

TEST_F(DeveloperKeysRun, CtrlWithAKeypadDigitSwitchesTheLanguageAndCtrlZeroAsksForItAgain)
{
    // The test needs a start in language 0 with its own text for string 2; otherwise the later
    // switches would prove nothing.
    ASSERT_EQ(Language(), 0u);
    EXPECT_EQ(Text(2), u"Brass key");
    // Before any was asked for, zero asks for none.
    EXPECT_FALSE(CtrlKeypad(0, GAME_STATE_PLAYING));

    // Digit n asks for the language of row n - 1: French is the second.
    EXPECT_TRUE(CtrlKeypad(2, GAME_STATE_PLAYING));
    // Digit 2 minus 1 is row 1. The text is checked as well as the number, which shows that the
    // strings were read again.
    EXPECT_EQ(Language(), 1u);
    EXPECT_EQ(Text(2), u"Cl\u00e9 en laiton");
    Save("french");

    // A language the sample does not ship is not asked for.
    EXPECT_FALSE(CtrlKeypad(5, GAME_STATE_PLAYING));
    // Digit 5 would be row 4. The refusal leaves the language as it was.
    EXPECT_EQ(Language(), 1u);

    // Zero asks again for the language asked last.
    EXPECT_TRUE(CtrlKeypad(0, GAME_STATE_PLAYING));
    // The change runs although French is already on. That it is French, row 1, and not row 4 shows
    // that the refused digit was not remembered as the last one asked for.
    EXPECT_EQ(Language(), 1u);
    EXPECT_EQ(Text(2), u"Cl\u00e9 en laiton");

    EXPECT_TRUE(CtrlKeypad(1, GAME_STATE_PLAYING));
    EXPECT_EQ(Language(), 0u);
    EXPECT_EQ(Text(2), u"Brass key");
}

TEST_F(DeveloperKeysRun, TheOpenMoreGamesDescriptionIsToldItCannotBeReadAgain)
{
    Press(VK_ESCAPE);
    ASSERT_TRUE(m_driver.RunToMainMenu());
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    ASSERT_NO_FATAL_FAILURE(ClickItem(8));
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_MORE_GAMES, 100));
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(MoreGamesCellPlace(m_driver, 0, &x, &y));
    m_driver.Click(x, y);
    // The description gets thirty frames to open before its text is read.
    ASSERT_TRUE(m_driver.RunFrames(30));
    // The text is copied out because the popup's own may be replaced by the language change. The
    // assertions sit in the inner lambda, since a fatal one needs a function that returns nothing.
    const auto description = [this]
    {
        std::u16string text;
        m_driver.Do(
            [&text](CHiddenObjectsWorld* world)
            {
                const CPopupText* popup = world->m_pMoreGames->m_pDescription;
                ASSERT_NE(popup, nullptr);
                ASSERT_NE(popup->m_szText, nullptr);
                text = popup->m_szText;
            });
        return text;
    };
    const std::u16string english = description();
    // A real text must be there first, so that the message found later is known to come from the
    // language change.
    ASSERT_FALSE(english.empty());

    // The game must come back to the more games page, with the same cell still selected and its
    // description open.
    EXPECT_TRUE(CtrlKeypad(2, GAME_STATE_MORE_GAMES));
    EXPECT_EQ(Language(), 1u);
    // The open description has no string of its own to read again: the box says so.
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->m_pMoreGames->m_nSelected, 0); });
    EXPECT_EQ(description(), u"CAN'T HOT RELOAD THIS TEXT !!!");
    Save("more_games_french");
}

TEST_F(DeveloperKeysRun, EachBonusLevelShowsItsKindInTheCaptionAndItsPausePageLeadsBackToTheBonusPage)
{
    Press(VK_ESCAPE);
    ASSERT_TRUE(m_driver.RunToMainMenu());
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    if (CurrentMenuPage(m_driver) != MENU_PAGE_PLAY)
    {
        ASSERT_NO_FATAL_FAILURE(ClickItem(MENU_ID_PLAY));
    }
    // The developer is offered the bonus games before any game is completed.
    ASSERT_NO_FATAL_FAILURE(ClickItem(MENU_ID_MORE_BONUS));
    const auto captions = [](CHiddenObjectsWorld* w) { return float(w->GameData()->m_bDeveloperAtStart); };
    // Each round begins on the bonus page: the first comes from the menu item above, the later
    // ones from the pause page at the end of the round before.
    for (int32_t level = 3; level <= 6; ++level)
    {
        SCOPED_TRACE(level);
        ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_MORE_BONUS, 100)) << "state " << m_driver.State();
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
        float picture[3] = {};
        ASSERT_TRUE(CMiniGameRun::BonusPicture(m_driver, level, picture));
        m_driver.Click(picture[0], picture[1]);
        ASSERT_TRUE(m_driver.RunToPlaying(300)) << "state " << m_driver.State();
        EXPECT_EQ(m_driver.Level(), level);
        // A level opened from the bonus page must run in the bonus mode, not in the mode of the
        // game that SetUp started.
        m_driver.Do([](CHiddenObjectsWorld* world)
                    { EXPECT_EQ(world->GameData()->m_nPlayMode, PLAY_MODE_BONUS); });

        // The captions name the level's kind.
        if (Read(captions) == 0.0f)
            Press(VK_F6);
        // F6 is a toggle, so it was pressed only if the captions were off; a blind press could
        // have hidden them.
        EXPECT_EQ(Read(captions), 1.0f);
        Save("bonus_caption_" + std::to_string(level));
        // The yellow caption line is drawn big enough to read at the top left.
        const CGameDriver::Frame frame = m_driver.ReadFrame();
        // A pixel counts as yellow with red and green above 180 and blue below 90. The area is 295
        // by 35 pixels, 10325 in all, and more than 50 of them must match, which a few stray
        // pixels would not reach.
        int yellow = 0;
        for (int y = 5; y < 40; ++y)
            for (int x = 5; x < 300; ++x)
                if (const auto pixel = frame.At(x, y))
                    yellow += (*pixel)[0] > 180 && (*pixel)[1] > 180 && (*pixel)[2] < 90 ? 1 : 0;
        EXPECT_GT(yellow, 50);
        // The captions go off again, so the pause page is shown without them and the next level
        // starts the same way.
        Press(VK_F6);

        // The pause page of a bonus level offers the bonus page again.
        Press(VK_F7);
        ASSERT_EQ(m_driver.State(), GAME_STATE_PAUSE_MENU);
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
        EXPECT_EQ(CurrentMenuPage(m_driver), MENU_PAGE_PAUSE);
        if (level == 3)
            Save("bonus_pause");
        ASSERT_NO_FATAL_FAILURE(ClickItem(MENU_ID_MORE_BONUS));
    }
    // The loop checks the way back at the start of the next round, so the last level's return has
    // to be checked here.
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_MORE_BONUS, 100)) << "state " << m_driver.State();
}

// Escape passes each logo on, and on the main menu goes back a page.
TEST(DeveloperEscapeRun, EscapePassesTheLogosAndGoesBackAPageOfTheMainMenu)
{
    // This test makes its own driver because the fixture would already have run past the logos.
    CGameDriver driver;
    driver.SetStartFlags(true, false, true, true);
    ASSERT_TRUE(driver.Start());
    std::vector<GameState> seen;
    for (int i = 0; i < 200 && driver.State() != GAME_STATE_MAIN_MENU; ++i)
    {
        const GameState state = driver.State();
        // The range test relies on the four logo states having consecutive values. The last state
        // seen is compared so that Escape is sent once for each logo, even when the logo stays for
        // several frames.
        if (state >= GAME_STATE_LOGO_1 && state <= GAME_STATE_LOGO_4 &&
            (seen.empty() || seen.back() != state))
        {
            seen.push_back(state);
            driver.Key(VK_ESCAPE);
        }
        ASSERT_TRUE(driver.RunFrames(1));
    }
    ASSERT_EQ(driver.State(), GAME_STATE_MAIN_MENU);
    // All four logos must show up in order, which proves that one Escape passes one logo and does
    // not skip the rest.
    EXPECT_EQ(seen, (std::vector<GameState>{GAME_STATE_LOGO_1, GAME_STATE_LOGO_2, GAME_STATE_LOGO_3,
                                            GAME_STATE_LOGO_4}));
    ASSERT_TRUE(driver.RunUntilFaded(100));

    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(MenuContainerPlace(driver, 7, &x, &y));
    driver.Click(x, y);
    // The click is taken in these frames; waiting for the fade at once could end before the page
    // has begun to change.
    ASSERT_TRUE(driver.RunFrames(2));
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_EQ(CurrentMenuPage(driver), MENU_PAGE_OPTIONS);
    driver.Key(VK_ESCAPE);
    ASSERT_TRUE(driver.RunFrames(2));
    ASSERT_TRUE(driver.RunUntilFaded(100));
    EXPECT_EQ(CurrentMenuPage(driver), MENU_PAGE_MAIN);
    // Going back changes the page only: the game stays in the main menu state and does not quit.
    EXPECT_EQ(driver.State(), GAME_STATE_MAIN_MENU);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("developer_keys") + "escape_main_page.png"));
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
