// The workshop's collecting panel met as a player meets it. Its tab opens and closes it with its sound.
// Full, it says so, unlocks the wristwatch's place, lets the lever be pulled and switches the search to
// its param that goes on from the bonus step; it goes away while the riddle is asked and comes back with
// the watch that the right answer puts in. In timed play, a restart once it is full fills it again. In
// the library, opening the library's panel by its tab closes it.
#include "game/levels/hidden_objects_scene.h"
#include "game/levels/simple_tooltip.h"
#include "game/widgets/popup_text.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_part.h"
#include "sound/sound_buffer.h"
#include "sound/sounds_manager.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/library_panel_plays.h"
#include "tests/game/levels/scene_plays.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/mixing_hold.h"
#include "tests/game/playthrough_hud.h"
#include "tests/game/playthrough_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr int32_t PANEL_FULL_TEXT = 186, PANEL_WATCH_TEXT = 187, PANEL_KEPT_TEXT = 188;
constexpr int32_t LEVER_PULLED_TEXT = 176;
constexpr uint32_t WORKSHOP_LEVER = 14;
constexpr uint32_t DONE_PARAM = 1, FULL_PARAM = 3;
constexpr uint32_t BONUS_STEP = 3;
constexpr uint16_t PANEL_SOUND = 0;
// The panel's parts: the cup, the gift box and the ring, then the watch, its faint place and the lock.
constexpr uint32_t FIRST_ITEM = 2, WATCH = 5, WATCH_PLACE = 6, LOCK = 7;
// Closed, the panel's tab lies at the screen's left edge; open, right of the panel moved past the
// menu bar.
constexpr float TAB_Y = 320.0f, CLOSED_TAB_X = 20.0f, OPEN_TAB_X = 280.0f;

struct PanelView
{
    uint8_t done = 0;
    uint8_t disabled = 0;
    uint32_t state = TOOLTIP_CLOSED;
    std::array<uint32_t, 8> flags{};
    int32_t param = -1;
    uint32_t sceneState = LEVEL_STATE_NOT_STARTED;
    uint32_t lever = 0;
};

CSimpleTooltip* Panel(CHiddenObjectsWorld* world)
{
    return world->m_nTooltipCount > 0 ? dynamic_cast<CSimpleTooltip*>(world->m_ppTooltips[0]) : nullptr;
}

PanelView ViewPanel(CHiddenObjectsWorld* world)
{
    PanelView view;
    if (CSimpleTooltip* panel = Panel(world))
    {
        view.done = panel->m_bDone;
        view.disabled = panel->m_bDisabled;
        view.state = panel->m_nTooltipState;
        for (uint32_t i = 0; i < view.flags.size() && i < panel->m_nPartCount; ++i)
            view.flags[i] = panel->m_pParts[i].m_nFlags;
    }
    if (const CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel()))
    {
        view.param = static_cast<int32_t>(scene->m_nCurrentParam);
        view.sceneState = scene->m_nState;
        view.lever = scene->m_pParts[WORKSHOP_LEVER].m_nFlags;
    }
    return view;
}

PanelView ViewPanel(CGameDriver& driver)
{
    PanelView view;
    driver.Do([&view](CHiddenObjectsWorld* world) { view = ViewPanel(world); });
    return view;
}

bool Shown(uint32_t flags)
{
    return (flags & PART_SHOWN) != 0;
}

bool In(uint32_t flags)
{
    return (flags & PART_FOUND) != 0;
}

// A click on the panel's tab, the audio mixing held from before it until its sound has been looked at:
// true when the sound was silent before and plays after.
bool ClickTabWithSound(CPlaythroughRun& run, float x)
{
    CGameDriver& driver = run.Driver();
    const auto playing = [&driver]
    {
        bool sounding = false;
        driver.Do(
            [&sounding](CHiddenObjectsWorld* world)
            {
                CSoundBuffer* sound = world->m_pSoundsManager != nullptr
                                          ? world->m_pSoundsManager->GetSound(PANEL_SOUND)
                                          : nullptr;
                sounding = sound != nullptr && sound->IsPlaying();
            });
        return sounding;
    };
    // The panel's last sound has ended.
    for (int i = 0; i < 120 && playing(); ++i)
        run.Frames(1);
    const bool silent = !playing();
    bool held = false;
    driver.Do([&held](CHiddenObjectsWorld* world) { held = HoldMixing(world, true); });
    driver.Click(x, TAB_Y);
    run.Frames(1);
    const bool heard = playing();
    driver.Do([](CHiddenObjectsWorld* world) { HoldMixing(world, false); });
    return held && silent && heard;
}

bool Said(const std::vector<int32_t>& messages, int32_t id)
{
    return std::find(messages.begin(), messages.end(), id) != messages.end();
}

// What a run through the workshop noted frame by frame: the messages it showed, the panel as it was
// when it filled, when the riddle was asked and when it came back open with the watch, a picture of
// each of those moments.
class CPanelNotes
{
public:
    void Watch(CPlaythroughRun& run)
    {
        run.SetFrameCheck([this](CHiddenObjectsWorld* world) { Note(world); });
        run.SetFrameWatch(
            [this, &run]
            {
                if (m_szPicture.empty() || m_bPicturing)
                    return;
                m_bPicturing = true;
                const std::string name = m_szPicture;
                m_szPicture.clear();
                run.Frames(m_nPictureDelay);
                run.Picture(name);
                m_bPicturing = false;
            });
    }

    std::vector<int32_t> messages;
    std::optional<PanelView> full, riddle, kept;

private:
    void Picture(const std::string& name, int delay)
    {
        m_szPicture = name;
        m_nPictureDelay = delay;
    }

    void Note(CHiddenObjectsWorld* world)
    {
        if (world->m_nCurrentLevel != 0)
            return;
        const auto* popup = dynamic_cast<const CPopupText*>(world->m_pPopupIngame);
        if (world->m_nGameState == GAME_STATE_LEVEL_MESSAGE && popup != nullptr &&
            popup->GetMessageId() != -1 && (messages.empty() || messages.back() != popup->GetMessageId()))
        {
            messages.push_back(popup->GetMessageId());
            const int32_t id = messages.back();
            if (id == PANEL_FULL_TEXT || id == PANEL_WATCH_TEXT || id == PANEL_KEPT_TEXT)
                Picture("panel_message" + std::to_string(id), 60);
        }
        const PanelView view = ViewPanel(world);
        if (!full && view.done != 0)
            full = view;
        if (!riddle && view.sceneState == LEVEL_STATE_QUIZZ)
        {
            riddle = view;
            Picture("panel_away_for_the_riddle", 15);
        }
        // The param started again once the time was up, with its word read.
        if (!kept && world->m_nGameState == GAME_STATE_PLAYING && Said(messages, PANEL_KEPT_TEXT) &&
            view.param == static_cast<int32_t>(FULL_PARAM))
            kept = view;
    }

    std::string m_szPicture;
    int m_nPictureDelay = 0;
    bool m_bPicturing = false;
};

// Objects of the workshop found one at a time by a click at their place until the run is done.
bool FindUntil(CPlaythroughRun& run, const std::function<bool(const PanelView&)>& done)
{
    CGameDriver& driver = run.Driver();
    for (int i = 0; i < 80; ++i)
    {
        if (done(ViewPanel(driver)))
            return true;
        ScreenPoint place{-1, -1};
        driver.Do(
            [&place](CHiddenObjectsWorld* world)
            {
                const std::vector<ScreenPoint> parts = FindableParts(world);
                if (!parts.empty())
                    place = parts.front();
            });
        if (place.x >= 0)
            driver.Click(place.x, place.y);
        if (!run.Frames(15) || !run.ToPlay(300))
            return false;
    }
    return done(ViewPanel(driver));
}

bool PanelFull(const PanelView& view)
{
    return view.done != 0;
}

// The panel opened by its tab and pictured.
void OpenPanel(CPlaythroughRun& run, const std::string& picture)
{
    EXPECT_TRUE(ClickTabWithSound(run, CLOSED_TAB_X));
    ASSERT_TRUE(run.Frames(15));
    EXPECT_EQ(ViewPanel(run.Driver()).state, TOOLTIP_OPEN);
    run.Picture(picture);
}
// A new game started from the title, its pictures in the folder.
class WorkshopPanelRun : public testing::Test
{
protected:
    void Begin(const std::string& folder, bool timed)
    {
        ASSERT_TRUE(m_driver.Start());
        m_run.emplace(m_driver, TestOutputFolder(folder), "");
        ASSERT_NO_FATAL_FAILURE(StartNewGame(*m_run, timed));
    }
    CPlaythroughRun& Run() { return *m_run; }

private:
    CGameDriver m_driver;
    std::optional<CPlaythroughRun> m_run;
};
} // namespace

TEST_F(WorkshopPanelRun, FullItUnlocksTheWatchsPlaceAndTheRiddlesAnswerPutsTheWatchIn)
{
    ASSERT_NO_FATAL_FAILURE(Begin("workshop_panel", false));
    CPlaythroughRun& run = Run();
    CGameDriver& driver = run.Driver();

    // At the start the watch's place is locked, the watch counts as in, the lever does not move.
    const PanelView start = ViewPanel(driver);
    EXPECT_EQ(start.param, 0);
    EXPECT_TRUE(Shown(start.flags[LOCK]));
    EXPECT_FALSE(Shown(start.flags[WATCH_PLACE]));
    EXPECT_FALSE(Shown(start.flags[WATCH]));
    EXPECT_TRUE(In(start.flags[WATCH]));
    EXPECT_EQ(start.lever & PART_ACTIVE, 0u);

    // The tab opens the panel and closes it again, each time with the panel's sound.
    float menuBar = 0.0f;
    driver.Do([&menuBar](CHiddenObjectsWorld* world) { menuBar = world->MenuBarWidth(); });
    ASSERT_NO_FATAL_FAILURE(OpenPanel(run, "panel_locked"));
    EXPECT_TRUE(ClickTabWithSound(run, menuBar + OPEN_TAB_X));
    EXPECT_EQ(ViewPanel(driver).state, TOOLTIP_CLOSING);

    CPanelNotes notes;
    notes.Watch(run);
    ASSERT_TRUE(FindUntil(run, [](const PanelView& view) { return view.sceneState == LEVEL_STATE_QUIZZ; }));
    ASSERT_TRUE(run.Frames(12));
    ASSERT_NO_FATAL_FAILURE(AnswerQuizz(driver, true));
    ASSERT_TRUE(run.ToPlay(300));
    run.SetFrameCheck({});
    run.SetFrameWatch({});

    // Full, the panel said so before the lever's word, opened the watch's place (the watch now awaited),
    // let the lever move and switched the search to its param that goes on from the bonus step.
    ASSERT_TRUE(notes.full);
    EXPECT_EQ(notes.full->param, static_cast<int32_t>(FULL_PARAM));
    EXPECT_EQ(notes.full->sceneState, BONUS_STEP);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(In(notes.full->flags[FIRST_ITEM + i])) << i;
    EXPECT_TRUE(Shown(notes.full->flags[WATCH_PLACE]));
    EXPECT_FALSE(Shown(notes.full->flags[LOCK]));
    EXPECT_FALSE(In(notes.full->flags[WATCH]));
    EXPECT_NE(notes.full->lever & PART_ACTIVE, 0u);
    const auto full = std::find(notes.messages.begin(), notes.messages.end(), PANEL_FULL_TEXT);
    EXPECT_NE(full, notes.messages.end());
    EXPECT_LT(full, std::find(notes.messages.begin(), notes.messages.end(), LEVER_PULLED_TEXT));

    // The riddle is asked without the panel.
    ASSERT_TRUE(notes.riddle);
    EXPECT_EQ(notes.riddle->disabled, 1);
    EXPECT_TRUE(notes.riddle->state == TOOLTIP_CLOSING || notes.riddle->state == TOOLTIP_CLOSED)
        << notes.riddle->state;

    // The right answer put the watch in its place and said so; the scene's done param brought the panel
    // back, and its tab shows the watch in it.
    EXPECT_TRUE(Said(notes.messages, PANEL_WATCH_TEXT));
    const PanelView done = ViewPanel(driver);
    EXPECT_EQ(done.param, static_cast<int32_t>(DONE_PARAM));
    EXPECT_EQ(done.disabled, 0);
    ASSERT_NO_FATAL_FAILURE(OpenPanel(run, "panel_with_the_watch"));
    const PanelView watch = ViewPanel(driver);
    EXPECT_TRUE(Shown(watch.flags[WATCH]));
    EXPECT_TRUE(In(watch.flags[WATCH]));
    EXPECT_FALSE(Shown(watch.flags[WATCH_PLACE]));
    EXPECT_EQ(driver.Quit(), 0);
}

TEST_F(WorkshopPanelRun, ATimedRestartOnceItIsFullFillsItAgain)
{
    ASSERT_NO_FATAL_FAILURE(Begin("workshop_panel_timed", true));
    CPlaythroughRun& run = Run();
    CGameDriver& driver = run.Driver();
    ASSERT_TRUE(FindUntil(run, PanelFull));
    ASSERT_EQ(ViewPanel(driver).param, static_cast<int32_t>(FULL_PARAM));

    // The stop button ends the time: the room and the panel are put back as they were when the param
    // started, then the full panel's param starts at the bonus step, fills the panel again and opens it.
    CPanelNotes notes;
    notes.Watch(run);
    ASSERT_TRUE(ClickStopButton(run));
    ASSERT_TRUE(run.Frames(2));
    run.SetFrameCheck({});
    run.SetFrameWatch({});
    EXPECT_TRUE(Said(notes.messages, PANEL_KEPT_TEXT));
    ASSERT_TRUE(notes.kept);
    EXPECT_EQ(notes.kept->sceneState, BONUS_STEP);
    EXPECT_EQ(notes.kept->disabled, 0);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(Shown(notes.kept->flags[FIRST_ITEM + i])) << i;
        EXPECT_TRUE(In(notes.kept->flags[FIRST_ITEM + i])) << i;
    }
    EXPECT_TRUE(Shown(notes.kept->flags[WATCH_PLACE]));
    EXPECT_FALSE(Shown(notes.kept->flags[LOCK]));
    EXPECT_FALSE(In(notes.kept->flags[WATCH]));
    EXPECT_NE(notes.kept->lever & PART_ACTIVE, 0u);
    ASSERT_NO_FATAL_FAILURE(OpenPanel(run, "panel_kept_full"));
    EXPECT_EQ(driver.Quit(), 0);
}

TEST_F(WorkshopPanelRun, OpeningTheOtherPanelClosesIt)
{
    ASSERT_NO_FATAL_FAILURE(Begin("workshop_panel_other", false));
    CPlaythroughRun& run = Run();
    CGameDriver& driver = run.Driver();

    // Both tabs are out in the library once its objects are to be given. The workshop's panel opens by its
    // tab; the tab of the library's panel, above it, then opens that one and closes the first.
    ASSERT_NO_FATAL_FAILURE(library_panel::EnterLibrary(driver));
    ASSERT_NO_FATAL_FAILURE(library_panel::PlaySearch(driver));
    ASSERT_TRUE(run.Frames(30));
    ASSERT_NO_FATAL_FAILURE(OpenPanel(run, "first_panel_open"));
    constexpr float OTHER_TAB_Y = 130.0f;
    driver.Click(CLOSED_TAB_X, OTHER_TAB_Y);
    ASSERT_TRUE(run.Frames(1));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            ASSERT_EQ(world->m_nTooltipCount, 2u);
            EXPECT_EQ(static_cast<CTooltip*>(world->m_ppTooltips[1])->m_nTooltipState, TOOLTIP_OPENING);
            EXPECT_EQ(static_cast<CTooltip*>(world->m_ppTooltips[0])->m_nTooltipState, TOOLTIP_CLOSING);
        });
    ASSERT_TRUE(run.Frames(15));
    EXPECT_EQ(ViewPanel(driver).state, TOOLTIP_CLOSED);
    run.Picture("other_panel_open");
    EXPECT_EQ(driver.Quit(), 0);
}
