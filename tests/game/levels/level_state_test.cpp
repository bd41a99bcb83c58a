// The level's state and snapshot blocks of a profile, and what must survive a save and a load: the
// message queue and the once-only messages.
#include "present/managed_part.h"
#include "tests/game/levels/level_world.h"
#include "tools/file_writers/little_endian_bytes.h"

#include <gtest/gtest.h>

namespace
{
// The first number of a message is its id and the second makes it repeat: message 20 comes once,
// message 21 at each start of its param.
LevelRecordInput TwoParams()
{
    LevelRecordInput record = LevelRecord(2);
    record.params.resize(2);
    record.params[0].startMessage = {20, 0, 0, 0};
    record.params[1].startMessage = {21, 1, 0, 0};
    return record;
}

// The smallest state that fits a level. Both counts must equal those of the level's record, or the
// load is refused.
LevelStateInput StateOf(uint32_t parts, uint32_t params)
{
    LevelStateInput state;
    state.parts.assign(parts, {PART_SHOWN, 0.5f});
    state.params.resize(params);
    return state;
}
} // namespace

class LevelStateTest : public LevelWorldTest
{
};

// Loads bytes made by the test's writer, then saves them again, so that reader and writer are held
// to one layout.
TEST_F(LevelStateTest, StateBlockMatchesTheWriterBothWays)
{
    LevelStateInput state = StateOf(2, 2);
    state.state = 3;
    state.currentParam = 1;
    state.currentMessage = 77;
    // The -1 in the middle is an ordinary entry here: it must count towards the three and come
    // back in the saved bytes.
    state.queue = {5, -1, 9};
    state.timeOver = 1;
    state.timeOverPending = 1;
    // The second index picks the message within the param: 0 is the intro, 2 the start objective
    // and 4 the leave objective, as the checks below show.
    state.params[0][0] = {10, 1, 2, 1};
    state.params[1][2] = {11, 0, 0, 1};
    state.params[1][4] = {12, 1, 0, 0};
    const std::string bytes = BuildLevelState(state);

    CTestLevel* level = AddLoadedLevel(TwoParams());
    ASSERT_EQ(RESULT_OK, LoadState(level, bytes));
    EXPECT_EQ(3u, level->m_nState);
    EXPECT_EQ(1u, level->m_nCurrentParam);
    EXPECT_EQ(77, level->m_nCurrentMessage);
    EXPECT_EQ(3u, level->m_queueMessages.Count());
    EXPECT_EQ(5, level->PeekMessageId());
    EXPECT_EQ(1, level->m_bTimeOverPending);
    EXPECT_EQ(10, level->GetParam(0)->m_IntroMessage.m_nId);
    EXPECT_EQ(11, level->GetParam(1)->m_StartObjective.m_nId);
    EXPECT_EQ(12, level->GetParam(1)->m_LeaveObjective.m_nId);
    // The byte comparison also covers what has no check of its own, such as timeOver and the order
    // of the queue.
    EXPECT_EQ(bytes, SaveState(level));
}

TEST_F(LevelStateTest, RefusesAStateThatDoesNotFitTheLevel)
{
    CTestLevel* level = AddLoadedLevel(TwoParams());
    LevelStateInput wrongCount = StateOf(2, 3);
    LevelStateInput wrongParam = StateOf(2, 2);
    // Two params have the indices 0 and 1, so 2 is the first one out of range.
    wrongParam.currentParam = 2;
    LevelStateInput hugeQueue = StateOf(2, 2);
    // Despite its name, hugeQueue is still a valid state here. Only the copy made next gets the
    // huge count, and the intact bytes serve for the cuts below.
    const std::string good = BuildLevelState(hugeQueue);
    std::string queue = good;
    // The queue count after the element state (4 + 2 x 8) and three u32.
    queue.replace(32, 4, LittleEndian32(0x7FFFFFFF));
    // The cases are a param count that differs from the record, a current param out of range, and
    // a queue count of 2147483647 with far fewer bytes behind it.
    for (const std::string& bytes : {BuildLevelState(wrongCount), BuildLevelState(wrongParam), queue})
        EXPECT_EQ(RESULT_FAIL, LoadState(level, bytes));
    // Tries each shorter length from nothing up to one byte less than the whole, so the block may
    // not end early at any field.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_EQ(RESULT_FAIL, LoadState(level, good.substr(0, size))) << "cut at " << size;
    EXPECT_EQ(LEVEL_STATE_NOT_STARTED, level->m_nState);
    // The id 20 comes from the record, so a refused load must not have replaced the messages on
    // its way to failing.
    EXPECT_EQ(20, level->GetParam(0)->m_StartMessage.m_nId);
}

TEST_F(LevelStateTest, SnapshotRoundTripWithStarsAndAmbientTimers)
{
    CTestLevel* level = AddLoadedLevel(TwoParams());
    LevelSnapshotInput snapshot;
    snapshot.ambient[0] = {12.5f, 40.0f, 1};
    snapshot.ambient[1] = {3.0f, 9.0f, 0};
    // Index 2 is the last of the three stars, the highest value that must be accepted. The later 3
    // equals the count and must be refused.
    snapshot.currentStar = 2;
    snapshot.stars.resize(3);
    snapshot.stars[2] = {{100.0f, 200.0f, 0.0f}, PART_ACTIVE | PART_FADING_IN, 0.25f};
    const std::string bytes = BuildLevelSnapshot(snapshot);
    ASSERT_EQ(RESULT_OK, LoadSnapshot(level, bytes));
    EXPECT_EQ(3u, level->m_nStarCount);
    EXPECT_EQ(2, level->m_nCurrentStar);
    EXPECT_EQ(0.25f, level->m_aLevelStars[2].m_fAlpha);
    EXPECT_EQ(12.5f, level->m_aAmbient[0].m_fElapsed);
    // One ambient entry is spread over two owners: the timer goes to the level, the done mark to
    // the current param.
    EXPECT_EQ(1, level->CurrentParam()->m_aAmbient[0].m_bDone);
    EXPECT_EQ(bytes, SaveSnapshot(level));

    snapshot.currentStar = 3;
    EXPECT_EQ(RESULT_FAIL, LoadSnapshot(level, BuildLevelSnapshot(snapshot)));
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_EQ(RESULT_FAIL, LoadSnapshot(level, bytes.substr(0, size))) << "cut at " << size;
    // Still the star of the good snapshot, so none of the refused loads changed it.
    EXPECT_EQ(2, level->m_nCurrentStar);
}

TEST_F(LevelStateTest, OnceOnlyStartMessagesStayShownAcrossASaveAndALoad)
{
    CTestLevel* level = AddLoadedLevel(TwoParams());
    // One start under each param queues 20 and then 21. The save has to carry both the waiting
    // queue and the fact that 20 has been used.
    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_NOT_STARTED));
    level->m_nCurrentParam = 1;
    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_NOT_STARTED));
    const std::string saved = SaveState(level);

    // A new run of the game: the same record, then the saved state.
    CTestLevel* again = AddLoadedLevel(TwoParams());
    ASSERT_EQ(RESULT_OK, LoadState(again, saved));
    // The restored queue is emptied first, down to the -1 that stands for no message, so that the
    // count at the end covers only the new starts.
    EXPECT_EQ(20, again->PeekMessageId());
    again->PopMessageId();
    EXPECT_EQ(21, again->PeekMessageId());
    again->PopMessageId();
    EXPECT_EQ(-1, again->PeekMessageId());
    // Each param is started twice more. Message 20 adds nothing and 21 is queued both times, which
    // makes the two entries expected below.
    for (uint32_t param : {0u, 1u, 0u, 1u})
    {
        again->m_nCurrentParam = param;
        ASSERT_EQ(RESULT_OK, again->Activate(LEVEL_STATE_NOT_STARTED));
    }
    // Only the repeating message of the second param comes again, once per start.
    EXPECT_EQ(2u, again->m_queueMessages.Count());
    EXPECT_EQ(21, again->m_queueMessages.At(0));
    EXPECT_EQ(21, again->m_queueMessages.At(1));
}
