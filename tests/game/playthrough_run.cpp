/*
 * Steps the game one frame at a time and keeps a record of the run. Frames is the base of the
 * class's waits: after each frame it lets NoteState picture new states, then runs the check on the
 * program's thread and the watch on the test's. The other waits loop over it and give false when
 * the program ends, so the hooks see their frames too. Automatic and requested pictures share one
 * counter, which numbers them in a single order.
 */
#include "tests/game/playthrough_run.h"

#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/user_types.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/world_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

CPlaythroughRun::CPlaythroughRun(CGameDriver& driver, std::string folder, std::string prefix)
    : m_driver(driver), m_szFolder(std::move(folder)), m_szPrefix(std::move(prefix))
{
}

void CPlaythroughRun::NoteState()
{
    const std::pair<int32_t, int> seen{m_driver.Level(), static_cast<int>(m_driver.State())};
    // The first frame of a state still shows the screen before it: the picture waits a few frames, or
    // is taken as the state is left.
    if (m_nPending > 0 && (--m_nPending == 0 || seen != m_pending))
    {
        m_nPending = 0;
        Picture("level" + std::to_string(m_pending.first) + "_state" + std::to_string(m_pending.second));
    }
    // The key is level and state together, so a state is pictured again on another level. A
    // different pair still waiting was pictured just above, so overwriting it loses nothing. With
    // a delay of 6, a state first seen at frame 10 is pictured at frame 16, or at frame 13 if it
    // is left there.
    if (m_seen.insert(seen).second)
    {
        m_pending = seen;
        m_nPending = PICTURE_DELAY;
    }
}

bool CPlaythroughRun::Frames(int n)
{
    for (int i = 0; i < n; ++i)
    {
        if (!m_driver.RunFrames(1))
            return false;
        NoteState();
        // The check runs first so that the watch can act on what it noted in this frame. The watch
        // may call Frames itself, which runs both hooks again inside this call.
        if (m_frameCheck)
            m_driver.Do(m_frameCheck);
        if (m_frameWatch)
            m_frameWatch();
    }
    return true;
}

bool CPlaythroughRun::Until(GameState state, int limit)
{
    // No frame runs when the state already shows; the comparison after the loop accepts a state
    // reached on the last allowed frame.
    for (int i = 0; i < limit && m_driver.State() != state; ++i)
        if (!Frames(1))
            return false;
    return m_driver.State() == state;
}

bool CPlaythroughRun::ToPlay(int limit)
{
    // The limit counts rounds, not frames: one round can spend two frames, a whole fade and one
    // more.
    for (int i = 0; i < limit; ++i)
    {
        const GameState state = m_driver.State();
        if (state == GAME_STATE_PLAYING)
        {
            // A message that the level queued at its start shows once the cross-fade is over and the
            // level's parts have faded in.
            if (!Frames(2) || !Faded())
                return false;
            if (m_driver.State() == GAME_STATE_PLAYING && !m_driver.LevelMessageQueued())
                return true;
        }
        // Intros, messages and tutorial pages are read to their end.
        m_driver.ReadOn();
        if (!Frames(1))
            return false;
    }
    return false;
}

bool CPlaythroughRun::Faded(int limit)
{
    for (int i = 0; i < limit; ++i)
    {
        bool fading = false;
        m_driver.Do([&fading](CHiddenObjectsWorld* world) { fading = world->GetFadeRatio() > 0.0f; });
        if (!fading)
            return true;
        if (!Frames(1))
            return false;
    }
    return false;
}

bool CPlaythroughRun::Picture(const std::string& name)
{
    char number[8];
    // Counter 7 with prefix a_ and name main_menu gives a_007_main_menu.png; a failed save uses up
    // its number too.
    std::snprintf(number, sizeof number, "%03d_", m_nPictures++);
    const std::string path = m_szFolder + m_szPrefix + number + name + ".png";
    const bool saved = m_driver.SaveFrame(path);
    EXPECT_TRUE(saved) << path;
    return saved;
}

MenuPage CPlaythroughRun::Page()
{
    return CurrentMenuPage(m_driver);
}

bool CPlaythroughRun::Find(uint32_t id, float* x, float* y)
{
    return MenuContainerPlace(m_driver, id, x, y);
}

bool CPlaythroughRun::ClickOn(uint32_t id, int frames)
{
    float x = 0.0f, y = 0.0f;
    if (!Find(id, &x, &y))
        return false;
    m_driver.Click(x, y);
    return Frames(frames) && Faded();
}

void CPlaythroughRun::Enter(const std::u16string& text)
{
    for (char16_t c : text)
    {
        PostMessageW(m_driver.Window(), WM_CHAR, c, 1);
        Frames(1);
    }
    m_driver.Key(VK_RETURN);
    Frames(1);
}

void CPlaythroughRun::Fault(const std::string& what)
{
    m_faults.push_back(what);
    ADD_FAILURE() << what << " (state " << static_cast<int>(m_driver.State()) << ", level "
                  << m_driver.Level() << ")";
}

// A failed assertion returns from this function only, so a caller needs ASSERT_NO_FATAL_FAILURE to
// stop as well.
void StartNewGame(CPlaythroughRun& run, bool timed, bool french)
{
    constexpr uint32_t MENU_ID_NEW_TIMED_GAME = 0x0E;
    constexpr uint32_t LANGUAGE_FRENCH = 1;
    CGameDriver& driver = run.Driver();
    ASSERT_TRUE(driver.RunToMainMenu());
    if (french)
    {
        ASSERT_NO_FATAL_FAILURE(SwitchLanguage(driver, LANGUAGE_FRENCH));
    }
    if (timed)
        driver.Do(
            [](CHiddenObjectsWorld* world)
            {
                world->GameData()->m_bTimedMode = 1;
                world->SetMenuPage(MENU_PAGE_MAIN);
            });
    ASSERT_TRUE(run.Faded());
    ASSERT_TRUE(run.ClickOn(MENU_ID_PLAY));
    ASSERT_TRUE(run.ClickOn(timed ? MENU_ID_NEW_TIMED_GAME : MENU_ID_NEW_GAME));
    ASSERT_TRUE(run.ToPlay(300)) << "state " << driver.State();
}
