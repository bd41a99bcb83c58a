// Timed play through every hidden-object scene of the adventure at a newcomer's pace, in English and in
// French: each object is clicked only once the band's entry that names it has shown long enough to be
// read (3 s and 0.1 s a character of its text; a riddle wider than the band scrolled to its end as
// well). No clock runs out; the seconds each clock left are printed.
#include "game/levels/fade_state.h"
#include "game/levels/game_timer.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/widgets/toolbar.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/timed_scene.h"
#include "present/managed_part.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/playthrough_levels.h"
#include "tests/game/playthrough_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr int32_t SCENE_LEVELS[] = {0, 1, 2, 7, 8};
constexpr int FRAMES_PER_SECOND = 30;
// A newcomer's reading: 3 s for an entry, 0.1 s more a character.
constexpr int READ_FRAMES = 3 * FRAMES_PER_SECOND;
constexpr int READ_FRAMES_PER_CHARACTER = 3;
// No entry takes longer than this to be read.
constexpr int READ_LIMIT = 60 * FRAMES_PER_SECOND;
const char* const STEP_NAMES[] = {"extra", "hidden", "collection", "bonus"};

// The characters of the entry's text as the band draws it: the count and the name, or with pictures the
// count beside the picture only.
uint32_t ShownCharacters(const CToolbar& toolbar, const ToolbarItem& item)
{
    if (toolbar.m_nDisplayMode == TOOLBAR_MODE_IMAGES_AND_TEXTS && item.m_nCount <= 1)
        return 0;
    WCHAR text[260];
    toolbar.ItemText(item, text, 260);
    uint32_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

// How long each entry of the band has been read: frames of play with its text shown whole.
class CBandReading
{
public:
    // After every frame.
    void Watch(CHiddenObjectsWorld* world)
    {
        const CToolbar* toolbar = world->Toolbar();
        CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
        if (toolbar == nullptr || scene == nullptr)
        {
            m_entries.clear();
            return;
        }
        // An entry that left the band, or came in again (a param started again), is read again.
        for (auto it = m_entries.begin(); it != m_entries.end();)
        {
            bool kept = false;
            for (const ToolbarItem& item : toolbar->m_aItems)
                kept = kept || (item.m_nStringId == it->first && item.m_nState != TOOLBAR_ITEM_FADING_IN);
            it = kept ? std::next(it) : m_entries.erase(it);
        }
        if (world->m_nGameState != GAME_STATE_PLAYING || scene->IsToolbarHidden())
            return;
        for (size_t k = 0; k < toolbar->m_aItems.size(); ++k)
        {
            const ToolbarItem& item = toolbar->m_aItems[k];
            if (!item.m_bShown ||
                (item.m_nState != TOOLBAR_ITEM_SHOWN && item.m_nState != TOOLBAR_ITEM_HIGHLIGHTED))
                continue;
            Entry& entry = m_entries[item.m_nStringId];
            ++entry.frames;
            entry.characters = ShownCharacters(*toolbar, item);
            // A text wider than the band is seen whole once the ticker has scrolled it to its end.
            if (toolbar->ItemWidth(item) <= toolbar->m_fUsableWidth ||
                (k == 0 && toolbar->m_nTickerPhase == TOOLBAR_SCROLL_WAIT_END))
                entry.whole = true;
        }
    }

    bool Read(uint32_t stringId) const
    {
        const auto it = m_entries.find(stringId);
        return it != m_entries.end() && it->second.whole &&
               it->second.frames >=
                   READ_FRAMES + READ_FRAMES_PER_CHARACTER * static_cast<int>(it->second.characters);
    }

private:
    struct Entry
    {
        int frames = 0;
        uint32_t characters = 0;
        bool whole = false;
    };
    std::map<uint32_t, Entry> m_entries;
};

// The clock of timed play step by step: the seconds it left when its step ended, and any step whose time
// ran out.
class CClockLog
{
public:
    struct Step
    {
        int32_t level = -1;
        uint32_t param = 0;
        uint32_t kind = 0;
        float seconds = 0.0f;
        // The scene's last clock: no timed step of the level followed.
        bool sceneEnd = false;
    };

    // After every frame.
    void Watch(CHiddenObjectsWorld* world)
    {
        const CGameTimer* timer = world->GameTimer();
        CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
        if (timer == nullptr)
            return;
        Step now;
        now.level = world->m_nCurrentLevel;
        now.param = scene != nullptr ? scene->m_nCurrentParam : 0;
        now.kind = scene != nullptr ? scene->m_nState : LEVEL_STATE_NOT_STARTED;
        now.seconds = timer->m_fRemaining / static_cast<float>(FRAMES_PER_SECOND);
        const bool over = timer->m_nTimerState != TOOLTIP_CLOSED && timer->m_fRemaining <= 0.0f;
        if (over && !m_bOver)
            m_timeOver.push_back(m_bRunning ? m_running : now);
        m_bOver = over;
        // A done scene may leave its clock running: only a step's clock counts.
        const bool timing = scene != nullptr && now.kind < TIMED_STEP_KINDS &&
                            (timer->m_nTimerState == TOOLTIP_OPEN || timer->m_nTimerState == TOOLTIP_OPENING);
        const bool same = timing && m_bRunning && now.level == m_running.level &&
                          now.param == m_running.param && now.kind == m_running.kind;
        if (m_bRunning && !same)
        {
            // The seconds of the step's last frame.
            m_running.sceneEnd = !timing || now.level != m_running.level;
            m_ends.push_back(m_running);
            m_bSceneEnded = m_running.sceneEnd;
        }
        m_bRunning = timing;
        if (m_bRunning)
            m_running = now;
    }

    // A scene's last clock stopped on the last frame (once).
    bool TakeSceneEnd()
    {
        const bool ended = m_bSceneEnded;
        m_bSceneEnded = false;
        return ended;
    }
    const Step& Last() const { return m_ends.back(); }
    const std::vector<Step>& Ends() const { return m_ends; }
    const std::vector<Step>& TimeOver() const { return m_timeOver; }

private:
    Step m_running;
    bool m_bRunning = false;
    bool m_bSceneEnded = false;
    bool m_bOver = false;
    std::vector<Step> m_ends;
    std::vector<Step> m_timeOver;
};

uint32_t StarsFound(CHiddenObjectsWorld* world)
{
    const CLevel* level = dynamic_cast<const CLevel*>(world->CurrentLevel());
    uint32_t found = 0;
    for (uint32_t i = 0; level != nullptr && i < level->m_aLevelStars.size(); ++i)
        found += (level->m_aLevelStars[i].m_nFlags & PART_FOUND) != 0 ? 1 : 0;
    return found;
}

// A part of the scene's step still to be found: listed with its entry in the band, or unlisted.
bool Findable(CHiddenObjectsScene* scene, uint32_t i)
{
    const CManagedPart& part = scene->m_pParts[i];
    if ((part.m_nFlags & PART_ACTIVE) == 0 || (part.m_nFlags & PART_FOUND) != 0 ||
        part.m_nObjectKind != scene->m_nState)
        return false;
    return (part.m_nFlags & PART_UNLISTED) != 0 || scene->IsEntryShown(i);
}

// The player's choice: an object of the step whose entry is read (or that the band does not list),
// waited for frame by frame; a click that a star took is made again.
class CReadingPlayer
{
public:
    explicit CReadingPlayer(const CBandReading& reading) : m_reading(reading) {}

    bool Choose(CPlaythroughRun& run, ScreenPoint* place)
    {
        for (int frame = 0; frame <= READ_LIMIT; ++frame)
        {
            bool any = false, chosen = false, retaken = false;
            run.Driver().Do(
                [&](CHiddenObjectsWorld* world)
                {
                    CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
                    if (scene == nullptr || world->m_nGameState != GAME_STATE_PLAYING)
                        return;
                    const uint32_t stars = StarsFound(world);
                    retaken = world->m_nCurrentLevel == m_nLastLevel && stars > m_nLastStars &&
                              m_nLastPart < scene->m_nPartCount && Findable(scene, m_nLastPart);
                    m_nLastStars = stars;
                    m_nLastLevel = world->m_nCurrentLevel;
                    for (uint32_t i = 0; !retaken && !chosen && i < scene->m_nPartCount; ++i)
                    {
                        if (!Findable(scene, i))
                            continue;
                        any = true;
                        const CManagedPart& part = scene->m_pParts[i];
                        if ((part.m_nFlags & PART_UNLISTED) != 0 || m_reading.Read(part.m_nObjectId))
                        {
                            chosen = true;
                            m_nLastPart = i;
                        }
                    }
                    if (retaken || chosen)
                        *place = SceneToScreen(world, scene->m_pParts[m_nLastPart].m_vCenter);
                });
            m_nStarClicks += retaken ? 1 : 0;
            if (retaken || chosen)
            {
                int& longest = m_longestWaits[run.Driver().Level()];
                longest = std::max(longest, frame);
                return true;
            }
            if (!any || !run.Frames(1))
                return false;
        }
        ADD_FAILURE() << "no entry of the band was read in " << READ_LIMIT / FRAMES_PER_SECOND << " s";
        return false;
    }

    // Clicks that a star took, so far.
    int StarClicks() const { return m_nStarClicks; }
    // The longest wait for an entry to be read in each level, in frames.
    const std::map<int32_t, int>& LongestWaits() const { return m_longestWaits; }

private:
    const CBandReading& m_reading;
    int32_t m_nLastLevel = -1;
    uint32_t m_nLastPart = 0xFFFFFFFFu;
    uint32_t m_nLastStars = 0;
    int m_nStarClicks = 0;
    std::map<int32_t, int> m_longestWaits;
};

class ReadingPlaythrough : public ::testing::TestWithParam<bool>
{
};
} // namespace

TEST_P(ReadingPlaythrough, EveryClockLeavesTimeAfterTheBandIsRead)
{
    const bool french = GetParam();
    const std::string prefix = std::string("reading_") + (french ? "fr_" : "en_");
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, TestOutputFolder("playthrough"), prefix);
    ASSERT_NO_FATAL_FAILURE(StartNewGame(run, true, french));

    CBandReading reading;
    CClockLog clocks;
    CReadingPlayer player(reading);
    run.SetFrameCheck(
        [&](CHiddenObjectsWorld* world)
        {
            reading.Watch(world);
            clocks.Watch(world);
        });
    run.SetFrameWatch(
        [&]
        {
            if (clocks.TakeSceneEnd())
                run.Picture("level" + std::to_string(clocks.Last().level) + "_time_left");
        });
    const FindChoice choose = [&player](CPlaythroughRun& r, ScreenPoint* place)
    { return player.Choose(r, place); };

    for (int32_t level : SCENE_LEVELS)
    {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_NO_FATAL_FAILURE(ToLevelInPlay(run, level));
        EXPECT_TRUE(PlayScene(run, level, false, choose));
    }
    // The last scene leads to the ending.
    for (int i = 0; i < 600 && !InEnding(driver.State()); ++i)
    {
        driver.ReadOn();
        run.Frames(1);
    }
    EXPECT_TRUE(InEnding(driver.State())) << "state " << driver.State();
    run.SetFrameCheck({});
    run.SetFrameWatch({});

    for (const CClockLog::Step& step : clocks.TimeOver())
        ADD_FAILURE() << "the time ran out in level " << step.level << ", param " << step.param << ", "
                      << STEP_NAMES[step.kind] << " objects";
    std::set<int32_t> ended;
    for (const CClockLog::Step& step : clocks.Ends())
    {
        std::printf("[ SECONDS  ] %s level %d param %u %s objects: %.1f s left%s\n", french ? "fr" : "en",
                    step.level, step.param, STEP_NAMES[step.kind], step.seconds,
                    step.sceneEnd ? " (scene end)" : "");
        if (step.sceneEnd)
            ended.insert(step.level);
    }
    for (int32_t level : SCENE_LEVELS)
        EXPECT_EQ(ended.count(level), 1u) << "no clock ended level " << level;
    for (const auto& [level, frames] : player.LongestWaits())
        std::printf("[ READING  ] %s level %d: %.1f s the longest wait\n", french ? "fr" : "en", level,
                    static_cast<float>(frames) / FRAMES_PER_SECOND);
    std::printf("[ SECONDS  ] %s clicks taken by a star: %d\n", french ? "fr" : "en", player.StarClicks());
    EXPECT_TRUE(driver.SaveContactSheet(TestOutputFolder("playthrough") + prefix + "contact_sheet.png", 6));
    EXPECT_EQ(driver.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Playthrough, ReadingPlaythrough, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return std::string(info.param ? "French" : "English"); });
