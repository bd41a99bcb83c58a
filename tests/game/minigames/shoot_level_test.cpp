// The shoot level around its rules: the record, activation, buttons and charges, the goal and the
// failure, the tutorial pages and the snapshot.
#include "game/minigames/shoot_level.h"
#include "tests/game/minigames/shoot_jigsaw_world.h"
#include "tools/file_writers/minigame_shoot_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Sound numbers start at 1, so SetUp asks for four sounds to make index 3 valid.
constexpr uint16_t kButtonSound = 1, kMissSound = 2, kGoalSound = 3;

// A background part and three targets of radius 40; one free param: goal 10, fail -4, hint reward 2,
// solution gain 4, fail message 12.
std::string ShootBody(int32_t nextParam = -1)
{
    LevelRecordInput record = LevelRecord(4, 11);
    // Part 0 is the background, so targets use parts 1 to 3, with centres at x 100, 200 and 300.
    for (uint32_t t = 1; t < 4; ++t)
    {
        record.element.parts[t].objectKind = 13;
        record.element.parts[t].center[0] = 100.0f * t;
        record.element.parts[t].radius = 40.0f;
    }
    ShootTailInput tail;
    for (uint32_t t = 1; t < 4; ++t)
        tail.targets.push_back({t, 1, {100.0f * t, 100.0f, 0.0f}});
    ShootParamInput param;
    param.goal = 10;
    param.failScore = -4;
    param.solutionGain = 4;
    param.solutionFlightTime = 0.1f;
    param.buttonSound = kButtonSound;
    param.missSound = kMissSound;
    param.goalSound = kGoalSound;
    param.nextParam = nextParam;
    ShootKindInput kind;
    // With these scores two hits make 5 + 5 = 10, the goal, and two escapes make -2 - 2 = -4, the
    // fail score.
    kind.hitScore = 5;
    kind.escapeScore = -2;
    kind.tutorialText = 40;
    // The second kind keeps its defaults and so has no tutorial text set here; the tutorial test
    // counts on just one kind having a page.
    param.kinds = {kind, ShootKindInput()};
    // One entry per target: the first two are of kind 0, the third of kind 1.
    param.targetKinds = {0, 0, 1};
    param.failText = 12;
    param.hintReward = 2;
    tail.params = {param};
    return BuildLevelRecord(record) + BuildShootTail(tail);
}

// Holds one activated shoot level in the mini-game world. The tests put scores and flying figures
// straight into its gallery instead of waiting for targets to appear, then step frames by hand.
class ShootLevelTest : public MiniGameWorldTest
{
protected:
    void SetUp() override
    {
        UseSounds(4);
        // Set before Activate, which copies these times into the running charges. They differ so
        // that the solve button (3) comes up while the skip button (5) is still charging.
        m_pData->m_fSolveChargeTicks = 3.0f;
        m_pData->m_fSkipChargeTicks = 5.0f;
        m_pShoot = AddMiniGame<CShoot>(ShootBody());
        ASSERT_EQ(m_pShoot->Activate(LEVEL_STATE_NOT_STARTED), RESULT_OK);
    }

    // Frames of the world's order: the completion check, then the update.
    void Frames(int count)
    {
        // A figure that lands in an update can be followed by a completion check only in the next
        // pass, so tests of an ending need to mind how many frames they run.
        for (int i = 0; i < count; ++i)
        {
            m_pShoot->CheckCompletion();
            m_pShoot->Update();
        }
    }

    // The six button flags as a string built from a range, because zeros are valid flags and would
    // end a C string early. Flags 2 and 3 are solve ready and solve charging, 4 and 5 the same
    // pair for skip; one of each pair is set.
    std::string Buttons() const { return std::string(m_pShoot->m_abButtons, m_pShoot->m_abButtons + 6); }

    // Not owned: the fixture's element list holds the level that AddMiniGame made.
    CShoot* m_pShoot = nullptr;
};

const float kOrigin[3] = {0.0f, 0.0f, 0.0f};

TEST_F(ShootLevelTest, RecordTailFollowsTheHeads)
{
    EXPECT_EQ(m_pShoot->m_nKind, 0x4003u);
    ASSERT_EQ(m_pShoot->m_Gallery.m_aTargets.size(), 3u);
    EXPECT_EQ(m_pShoot->m_Gallery.m_aTargets[2].m_nSubset, 3u);
    const CShootParam* param = m_pShoot->CurrentKindParam();
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->m_Tail.m_Rules.m_nGoal, 10);
    EXPECT_EQ(param->m_Tail.m_nFailText, 12);

    // Any cut in the tail fails the record.
    const std::string body = ShootBody();
    const size_t head = BuildLevelRecord(LevelRecord(4, 11)).size();
    // The first cut leaves no tail at all, and the full size is left out because it loads. Each
    // cut body is read into a level that has already loaded the whole one.
    for (size_t size = head; size < body.size(); size += 7)
        EXPECT_EQ(LoadRecord(AddMiniGame<CShoot>(ShootBody()), body.substr(0, size)), RESULT_FAIL) << size;
}

TEST_F(ShootLevelTest, ActivationStartsAFreshBoardWithBothCharges)
{
    EXPECT_EQ(Buttons(), std::string({1, 0, 0, 1, 0, 1}));
    EXPECT_EQ(m_pData->m_fSolveCharge, 3.0f);
    EXPECT_EQ(m_pData->m_fSkipCharge, 5.0f);
    EXPECT_EQ(m_pShoot->m_Gallery.m_aSlots.size(), 3u);
    EXPECT_EQ(m_pShoot->m_Gallery.m_fSpawnTimer, 30.0f);
    // No zoom, the pointer for the level, no hint, the toolbar hidden.
    EXPECT_FALSE(m_pShoot->CanZoom());
    EXPECT_TRUE(m_pShoot->TakesPointerInput());
    EXPECT_TRUE(m_pShoot->IsHintDisabled());
    EXPECT_TRUE(m_pShoot->IsToolbarHidden());
    EXPECT_TRUE(m_pShoot->IsTutorialRepeated());
}

TEST_F(ShootLevelTest, ChargesShowTheirButtonsOnceRunOut)
{
    // Four frames outlast the solve charge of 3 but not the skip charge of 5; two more bring up
    // the skip button as well.
    Frames(4);
    EXPECT_EQ(Buttons(), std::string({1, 0, 1, 0, 0, 1}));
    Frames(2);
    EXPECT_EQ(Buttons(), std::string({1, 0, 1, 0, 1, 0}));
    // A charge time of 0 never shows its button.
    m_pData->m_fSolveChargeTicks = 0.0f;
    m_pData->m_fSkipChargeTicks = 0.0f;
    // Activating again puts both buttons back to charging, so the ten frames that follow start
    // from hidden buttons and not from the two shown above.
    m_pShoot->Activate(LEVEL_STATE_NOT_STARTED);
    Frames(10);
    EXPECT_EQ(Buttons(), std::string({1, 0, 0, 1, 0, 1}));
}

TEST_F(ShootLevelTest, FailureResetsTheBoardButKeepsTheCharges)
{
    Frames(3);
    m_pShoot->m_Gallery.m_nScore = -3;
    // The short flight lands within the one frame: -3 - 2 = -5, past the fail score of -4.
    m_pShoot->m_Gallery.AddFigure(-2, 0.01f, kOrigin);
    // This one is still flying when the board resets. The reset has to drop it, or its 7 points
    // would land in the new game.
    m_pShoot->m_Gallery.AddFigure(7, 5.0f, kOrigin);
    Frames(1);
    EXPECT_EQ(m_pShoot->m_Gallery.m_nScore, 0);
    EXPECT_TRUE(m_pShoot->m_Gallery.m_listGains.empty());
    EXPECT_EQ(m_pShoot->PeekMessageId(), 12);
    EXPECT_EQ(Buttons(), std::string({1, 0, 1, 0, 0, 1}));
    // Four frames in all have passed, so 5 - 4 = 1 is left: the failure did not refill the charge.
    EXPECT_EQ(m_pData->m_fSkipCharge, 1.0f);
    // The reset button does the same.
    m_pShoot->m_Gallery.m_nScore = 6;
    m_pShoot->OnGameButton(MINIGAME_BUTTON_RESET);
    EXPECT_EQ(m_pShoot->m_Gallery.m_nScore, 0);
    EXPECT_EQ(Buttons(), std::string({1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(Sound(kButtonSound)->m_nPlays, 1u);
}

TEST_F(ShootLevelTest, GoalByPlayRewardsOnceAndEndsTheParam)
{
    // The activation gave the first hint.
    ASSERT_EQ(m_hint.m_nCount, 1);
    m_pShoot->m_Gallery.m_nScore = 8;
    // Lands at 8 + 5 = 13, yet the score is expected to stop at the goal, 10.
    m_pShoot->m_Gallery.AddFigure(5, 0.01f, kOrigin);
    // The world is busy for a few frames: the goal is rewarded once, the param waits.
    m_world.m_nLevelDone = 1;
    Frames(3);
    EXPECT_EQ(m_pShoot->m_Gallery.m_nScore, 10);
    // One hint from the activation plus the reward of 2. Three frames with the goal reached must
    // not pay it again.
    EXPECT_EQ(m_hint.m_nCount, 3);
    EXPECT_EQ(Sound(kGoalSound)->m_nPlays, 1u);
    EXPECT_EQ(m_pShoot->m_nState, LEVEL_STATE_NOT_STARTED);
    // Once the goal is reached a click is refused without the miss sound, unlike an ordinary miss,
    // which also returns RESULT_FAIL but is heard.
    EXPECT_EQ(m_pShoot->OnClick(100.0f, 100.0f), RESULT_FAIL);
    EXPECT_EQ(Sound(kMissSound)->m_nPlays, 0u);
    m_world.m_nLevelDone = 0;
    Frames(1);
    EXPECT_EQ(m_pShoot->m_nState, LEVEL_STATE_DONE);
    EXPECT_EQ(m_hint.m_nCount, 3);
}

TEST_F(ShootLevelTest, SkipEndsTheParamWithoutReward)
{
    // Enough for the skip charge of 5 to run out, so that the button is ready when pressed.
    Frames(6);
    EXPECT_EQ(m_pShoot->OnClick(900.0f, 700.0f), RESULT_FAIL);
    EXPECT_EQ(Sound(kMissSound)->m_nPlays, 1u);
    m_pShoot->OnGameButton(MINIGAME_BUTTON_SKIP);
    EXPECT_EQ(Sound(kButtonSound)->m_nPlays, 1u);
    // The press itself does not finish the test's work: a frame is run for the level to reach its
    // done state.
    Frames(1);
    EXPECT_EQ(m_pShoot->m_nState, LEVEL_STATE_DONE);
    EXPECT_EQ(m_hint.m_nCount, 1);
    EXPECT_EQ(Sound(kGoalSound)->m_nPlays, 0u);
}

TEST_F(ShootLevelTest, SolveButtonPointsLandInTheScore)
{
    // Not charged yet: nothing.
    m_pShoot->OnGameButton(MINIGAME_BUTTON_SOLVE);
    EXPECT_TRUE(m_pShoot->m_Gallery.m_listGains.empty());
    Frames(4);
    m_pShoot->OnGameButton(MINIGAME_BUTTON_SOLVE);
    EXPECT_EQ(Buttons(), std::string({1, 0, 0, 1, 0, 1}));
    // Using the button starts its charge again from the full time. The 4 points are a figure in
    // flight at this stage and count once it lands.
    EXPECT_EQ(m_pData->m_fSolveCharge, 3.0f);
    ASSERT_EQ(m_pShoot->m_Gallery.m_listGains.size(), 1u);
    Frames(4);
    EXPECT_EQ(m_pShoot->m_Gallery.m_nScore, 4);
}

TEST_F(ShootLevelTest, TutorialSkipsTheHintAndStarPages)
{
    EXPECT_TRUE(m_pShoot->IsTutorialPageHidden(25));
    EXPECT_TRUE(m_pShoot->IsTutorialPageHidden(26));
    // One kind has a tutorial text: its page is 30, the closing page 31.
    EXPECT_EQ(m_pShoot->GetLastTutorialPage(), 31u);
    m_pData->m_nTutorialPage = 24;
    ASSERT_EQ(m_pShoot->NextTutorialPage(), RESULT_OK);
    EXPECT_EQ(m_pData->m_nTutorialPage, 27u);
    m_pData->m_nTutorialPage = 29;
    ASSERT_EQ(m_pShoot->NextTutorialPage(), RESULT_OK);
    EXPECT_EQ(m_pShoot->m_nTutorialKind, 0);
    ASSERT_EQ(m_pShoot->NextTutorialPage(), RESULT_OK);
    // Kind 1 has no text and gets no page, so the step from page 30 goes past it to 2, the number
    // of kinds, which marks the closing page.
    EXPECT_EQ(m_pShoot->m_nTutorialKind, 2);
    EXPECT_FALSE(m_pShoot->HasNextTutorialPage());
    EXPECT_EQ(m_pShoot->NextTutorialPage(), RESULT_FAIL);
}

TEST_F(ShootLevelTest, SnapshotKeepsTheBoard)
{
    Frames(4);
    // Target, progress, shown time and phase, each unlike an empty slot, so that a field lost in
    // the snapshot shows up.
    m_pShoot->m_Gallery.m_aSlots[1] = {2, 0.5f, 3, SHOOT_SLOT_ESCAPING};
    m_pShoot->m_Gallery.m_nScore = 7;
    const std::string saved = SaveSnapshot(m_pShoot);

    CShoot* restored = AddMiniGame<CShoot>(ShootBody());
    // The charges live in the shared game data, not in the level. Without these false values the
    // check for 1 below would pass even if loading left them alone.
    m_pData->m_fSolveCharge = m_pData->m_fSkipCharge = 99.0f;
    ASSERT_EQ(LoadSnapshot(restored, saved), RESULT_OK);
    EXPECT_EQ(restored->m_Gallery.m_aSlots[1].m_nTarget, 2);
    EXPECT_EQ(restored->m_Gallery.m_aSlots[1].m_fProgress, 0.5f);
    EXPECT_EQ(restored->m_Gallery.m_aSlots[1].m_nShownTime, 3);
    EXPECT_EQ(restored->m_Gallery.m_aSlots[1].m_nPhase, SHOOT_SLOT_ESCAPING);
    EXPECT_EQ(restored->m_Gallery.m_aSlots[0].m_nTarget, SHOOT_SLOT_EMPTY);
    EXPECT_EQ(restored->m_Gallery.m_nScore, 7);
    EXPECT_EQ(std::string(restored->m_abButtons, restored->m_abButtons + 6), Buttons());
    EXPECT_EQ(m_pData->m_fSkipCharge, 1.0f);
    EXPECT_EQ(SaveSnapshot(restored), saved);

    // The slots follow the level's own snapshot; a slot naming a missing target or phase is refused.
    const size_t slots = saved.size() - 3 * 16 - 4 - 1 - 10 - 6 - 8;
    // The second slot's target number, and its phase 12 bytes further on. The 9 written there is
    // out of range, as the level has three targets.
    for (size_t at : {slots + 16, slots + 16 + 12})
    {
        std::string bad = saved;
        bad[at] = 9;
        EXPECT_EQ(LoadSnapshot(AddMiniGame<CShoot>(ShootBody()), bad), RESULT_FAIL) << at;
    }
    for (size_t size = slots; size < saved.size(); size += 5)
        EXPECT_EQ(LoadSnapshot(AddMiniGame<CShoot>(ShootBody()), saved.substr(0, size)), RESULT_FAIL) << size;
}
} // namespace

namespace
{
TEST_F(ShootLevelTest, BonusPlayReturnsToTheBonusPage)
{
    // SetUp activated the level in another mode, so it is activated again for bonus play.
    m_pData->m_nPlayMode = PLAY_MODE_BONUS;
    ASSERT_EQ(m_pShoot->Activate(LEVEL_STATE_NOT_STARTED), RESULT_OK);
    m_pShoot->m_Gallery.m_bGoalReached = 1;
    Frames(1);
    EXPECT_EQ(m_world.m_nPendingGameState, GAME_STATE_MORE_BONUS_LOADING);
    // The level is not marked done, unlike in ordinary play, where the same goal ends in
    // LEVEL_STATE_DONE.
    EXPECT_EQ(m_pShoot->m_nState, LEVEL_STATE_NOT_STARTED);
}
} // namespace
