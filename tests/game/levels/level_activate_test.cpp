// Starting, restarting and ending a param: messages, objective, the start and reset actions, the ambient
// timers, the stars and hints by play mode, the reset of the parts, and the end of the game.
#include "present/managed_part.h"
#include "tests/game/levels/level_world.h"

#include <gtest/gtest.h>

namespace
{
// The object kind that gets its own treatment in Reset once it has been found.
constexpr uint32_t kHidden = 1;

// Packs the level into the high byte and the part into the low one, the form scene action entries
// take: Part(1, 2) is 0x0102 and Part(0, 4) is 0x0004.
uint16_t Part(uint8_t level, uint8_t part)
{
    return static_cast<uint16_t>(level << 8 | part);
}
} // namespace

class LevelActivateTest : public LevelWorldTest
{
protected:
    // The tests whose params hold scene actions load their level through here; the others call
    // AddLoadedLevel without the second argument.
    CTestLevel* SceneLevel(const LevelRecordInput& record) { return AddLoadedLevel(record, 0x4001); }
};

TEST_F(LevelActivateTest, StartRunsMessageObjectiveAndActionsInTheirOrder)
{
    LevelRecordInput record = LevelRecord(3);
    LevelParamHeadInput& p = record.params[0];
    p.startMessage = {30, 0, 0, 0};
    // Show then hide part 0: hidden. Deactivate then activate part 1: active. Disable, then enable
    // tooltip 0.
    p.startShow = {Part(0, 0)};
    p.startHide = {Part(0, 0)};
    p.startDeactivate = {Part(0, 1)};
    p.startActivate = {Part(0, 1)};
    p.startDisableTooltip = {0};
    p.startEnableTooltip = {0};
    // The part begins as found, so the check below also shows that the two actions take the found
    // flag away and leave the part active.
    record.element.parts[1].flags = PART_FOUND;
    AddSimpleTooltip({{0, 0, 0}});
    CTestLevel* level = SceneLevel(record);
    // Set on the loaded param, because Activate reads the objective from there and not from the
    // record.
    level->CurrentParam()->m_StartObjective = {31, 0, 0, 0};

    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_NOT_STARTED));
    EXPECT_EQ(30, level->PeekMessageId());
    EXPECT_EQ(31, m_world.m_nObjectiveMessage);
    EXPECT_EQ(0u, level->m_pParts[0].m_nFlags & PART_SHOWN);
    EXPECT_EQ(PART_ACTIVE, level->m_pParts[1].m_nFlags & (PART_ACTIVE | PART_FOUND));
    EXPECT_EQ(3u, m_world.m_nTooltipBusy);

    // A clearing objective, and a state other than 14 starts nothing.
    level->CurrentParam()->m_StartObjective = {-1, 1, 0, 0};
    // Message 30 is taken off the queue so that the later peek can tell whether a second start
    // queues it again.
    level->PopMessageId();
    // Shown again by hand: if the start actions ran for the hidden state, the hide action would
    // clear this flag.
    level->m_pParts[0].m_nFlags = PART_SHOWN;
    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_HIDDEN));
    EXPECT_EQ(31, m_world.m_nObjectiveMessage);
    EXPECT_EQ(PART_SHOWN, level->m_pParts[0].m_nFlags);
    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_NOT_STARTED));
    EXPECT_EQ(-1, m_world.m_nObjectiveMessage);
    // The start message has no repeat flag and was used by the first start, so the second start
    // queues nothing.
    EXPECT_EQ(-1, level->PeekMessageId());
}

TEST_F(LevelActivateTest, StartAndResetActionsEndWithTheTooltipsCompletion)
{
    LevelRecordInput record = LevelRecord(1);
    // An entry with its high bit set points at a tooltip's part instead of a level's: 0x8000 is
    // part 0 of tooltip 0.
    record.params[0].startActivate = {0x8000};
    record.params[0].resetDeactivate = {0x8000};
    CTestLevel* level = SceneLevel(record);
    // Tooltip 0 is done once its only part is changed; tooltip 1 maps nothing and is done at once.
    CSimpleTooltip* first = AddSimpleTooltip({{0, 0, 0}});
    CSimpleTooltip* second = AddSimpleTooltip({{TOOLTIP_NO_PART, 0, 0}});
    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_NOT_STARTED));
    EXPECT_EQ(1, first->m_bDone);
    EXPECT_EQ(1, second->m_bDone);
    // Each tooltip queues its own completion message, in its own queue.
    EXPECT_EQ(90, first->PeekMessageId());
    EXPECT_EQ(91, second->PeekMessageId());
    // Done tooltips are not asked again.
    first->m_bDone = 0;
    // The reset action takes the found flag from tooltip 0's part, so that tooltip is asked again
    // and stays undone. Tooltip 1 is still marked done and must not queue message 91 a second
    // time.
    level->Reset();
    EXPECT_EQ(0u, first->m_pParts[0].m_nFlags & PART_FOUND);
    EXPECT_EQ(0, first->m_bDone);
    EXPECT_EQ(1u, second->m_queueMessages.Count());
}

TEST_F(LevelActivateTest, BonusPlayOnlyRollsTheAmbientTimers)
{
    LevelRecordInput record = LevelRecord(1);
    // The message repeats, so its absence below cannot come from having been used before.
    record.params[0].startMessage = {30, 1, 0, 0};
    record.params[0].startHide = {Part(0, 0)};
    record.params[0].ambient[0] = {10.0f, 20.0f, 0, 0};
    CTestLevel* level = SceneLevel(record);
    level->CurrentParam()->m_StartObjective = {31, 0, 0, 0};
    // The done flag and the 5 elapsed frames are leftovers of an earlier run, which the start has
    // to clear along with rolling a new interval.
    level->CurrentParam()->m_aAmbient[0].m_bDone = 1;
    level->m_aAmbient[0] = {5.0f, 0.0f};
    m_pData->m_nPlayMode = PLAY_MODE_BONUS;

    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_NOT_STARTED));
    EXPECT_EQ(-1, level->PeekMessageId());
    EXPECT_EQ(-1, m_world.m_nObjectiveMessage);
    EXPECT_EQ(PART_SHOWN | PART_ACTIVE, level->m_pParts[0].m_nFlags);
    EXPECT_EQ(0.0f, level->m_aAmbient[0].m_fElapsed);
    // The interval is rolled from the minimum up to, but not including, the maximum.
    EXPECT_GE(level->m_aAmbient[0].m_fInterval, 10.0f);
    EXPECT_LT(level->m_aAmbient[0].m_fInterval, 20.0f);
    EXPECT_EQ(0, level->CurrentParam()->m_aAmbient[0].m_bDone);
    EXPECT_EQ(-1, level->TakeIntroMessageId(-1));
}

TEST_F(LevelActivateTest, ResetSettlesFadesAndBringsFoundHiddenObjectsBack)
{
    LevelRecordInput record = LevelRecord(5);
    record.params[0].resetShow = {Part(0, 4)};
    CTestLevel* level = SceneLevel(record);
    struct Case
    {
        uint32_t kind;
        uint32_t flags;
        float alpha;
        uint32_t expected;
    };
    // The pinned and unlisted flags of the first two cases are dropped together with the fade. The
    // hidden object's shown flag is inverted: absent before, it is set afterwards, and the other
    // way round. The place in this table is the part's index.
    const Case cases[] = {
        // Fading in, not there yet: shown. Fading out, not there yet: hidden.
        {2, PART_FADING_IN | PART_PINNED, 0.5f, PART_SHOWN},
        {2, PART_SHOWN | PART_FADING_OUT | PART_UNLISTED, 0.5f, 0},
        // A found hidden object is active again, its shown flag turned over.
        {kHidden, PART_FOUND | PART_FADING_OUT, 1.0f, PART_ACTIVE | PART_SHOWN},
        {kHidden, PART_FOUND | PART_SHOWN, 1.0f, PART_ACTIVE},
        // The reset action shows part 4, unless the time ran out.
        {2, 0, 0.0f, PART_SHOWN},
    };
    // Running out of time holds back the reset actions only; the fades and found objects of parts
    // 0 to 3 settle the same way in both passes.
    for (bool timeOver : {false, true})
    {
        for (uint32_t i = 0; i < 5; ++i)
        {
            level->m_pParts[i].m_nObjectKind = cases[i].kind;
            level->m_pParts[i].m_nFlags = cases[i].flags;
            level->m_pParts[i].m_fAlpha = cases[i].alpha;
        }
        level->m_bTimeOver = timeOver ? 1 : 0;
        // A current star is put in place so that its removal by Reset can be seen.
        level->m_nCurrentStar = 0;
        level->Reset();
        for (uint32_t i = 0; i < 5; ++i)
        {
            const uint32_t expected = timeOver && i == 4 ? 0 : cases[i].expected;
            EXPECT_EQ(expected, level->m_pParts[i].m_nFlags) << "part " << i << " time over " << timeOver;
            // Settling a fade changes flags only: a part stopped at alpha 0.5 keeps 0.5.
            EXPECT_EQ(cases[i].alpha, level->m_pParts[i].m_fAlpha);
        }
        EXPECT_EQ(LEVEL_NO_STAR, level->m_nCurrentStar);
    }
}

TEST_F(LevelActivateTest, CompleteShowsQueuedMessagesBeforeFinishingTheGame)
{
    for (bool audio : {false, true})
    {
        LevelRecordInput record = LevelRecord(1);
        record.params[0].ambient[0] = {1.0f, 1.0f, 1, 1};
        record.params[0].ambient[1] = {1.0f, 1.0f, 40, 0};
        CTestLevel* level = AddLoadedLevel(record);
        // The first pass has no sound table, so Complete must also get through without one.
        if (audio)
            UseSounds(2);
        // The world outlives the pass, and the first one leaves the ending state pending.
        m_world.m_nPendingGameState = GAME_STATE_NONE;
        level->PushMessageId(8);
        // With a message waiting, Complete answers its id, leaves it in the queue and does not end
        // the game. Only the call after the pop finds the queue empty, answers 0 and asks for the
        // ending.
        EXPECT_EQ(8, level->Complete());
        EXPECT_EQ(GAME_STATE_NONE, m_world.m_nPendingGameState);
        level->PopMessageId();
        EXPECT_EQ(0, level->Complete());
        EXPECT_EQ(GAME_STATE_ENDING_LOADING, m_world.m_nPendingGameState);
    }
    // Both ambient sounds were stopped and kept at each end; the index past the table reaches entry 0.
    EXPECT_EQ(2u, Sound(0)->m_nStops);
    EXPECT_EQ(2u, Sound(1)->m_nStops);
    // Ambient sound 1 names index 40 in a table of two, which is why the stops of entry 0 count
    // for it.
    EXPECT_EQ(3u, m_pSounds->m_pEntries[1].m_nState);
}

TEST_F(LevelActivateTest, TimeOverAndTimerRestart)
{
    CTestLevel* level = AddLoadedLevel(LevelRecord(1));
    level->OnTimeOver();
    EXPECT_EQ(1, level->m_bTimeOver);
    EXPECT_EQ(1, level->m_bTimeOverPending);
    m_pData->m_nPlayMode = PLAY_MODE_TIMED;
    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_HIDDEN));
    EXPECT_EQ(1, level->m_bTimeOver);
    // Starting again clears the pending mark only; that the time ran out stays on record, even for
    // a state that runs no start actions.
    EXPECT_EQ(0, level->m_bTimeOverPending);
}

TEST_F(LevelActivateTest, ZoomAndHintRules)
{
    CTestLevel* level = AddLoadedLevel(LevelRecord(1));
    CLevelParam* param = level->CurrentParam();
    struct Case
    {
        uint32_t locked;
        uint8_t pointer;
        float ratio;
        bool canZoom;
    };
    // The first case meets all three conditions and each later one breaks a single condition. A
    // ratio of 1 leaves nothing to zoom into.
    const Case cases[] = {{0, 0, 2.0f, true}, {1, 0, 2.0f, false}, {0, 1, 2.0f, false}, {0, 0, 1.0f, false}};
    for (const Case& c : cases)
    {
        param->m_nZoomLocked = c.locked;
        param->m_bTakesPointerInput = c.pointer;
        m_pData->m_fMaxZoomRatio = c.ratio;
        EXPECT_EQ(c.canZoom, level->CanZoom()) << c.locked << " " << int(c.pointer) << " " << c.ratio;
    }
    EXPECT_FALSE(level->IsHintDisabled());
    level->m_nState = LEVEL_STATE_DONE;
    EXPECT_TRUE(level->IsHintDisabled());
    // Leaving the done state first makes the hidden menu bar the only reason left for the hint to
    // be disabled.
    level->m_nState = LEVEL_STATE_HIDDEN;
    param->m_bMenuBarHidden = 1;
    EXPECT_TRUE(level->IsHintDisabled());
}
