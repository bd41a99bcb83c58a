// What the world asks of its levels while it selects, starts and plays them.
#include "tests/game/levels/level_world.h"

#include <gtest/gtest.h>

// Two loaded levels with three params each, so level index 2 and param index 3 are the first ones
// out of range.
class LevelWorldFlowTest : public LevelWorldTest
{
protected:
    LevelWorldFlowTest()
    {
        LevelRecordInput record = LevelRecord(1);
        record.params.resize(3);
        for (int i = 0; i < 2; ++i)
        {
            m_apLevels[i] = AddLoadedLevel(record);
            // Shown already: no models are loaded.
            m_apLevels[i]->m_bVisible = 1;
        }
        // Makes profile 0 the current one, whose tutorial flags the starting test sets and reads.
        m_pData->m_nProfileSlot = 0;
        m_pData->m_bDeveloper = 1;
    }

    CTestLevel* m_apLevels[2];
};

TEST_F(LevelWorldFlowTest, SelectingAnotherLevelOrParamLeavesTheCurrentOne)
{
    m_world.StartLevel(0);
    ASSERT_EQ(0, m_world.m_nCurrentLevel);
    // Selecting the level that is already current succeeds without a Leave call.
    EXPECT_EQ(RESULT_OK, m_world.SelectLevel(0));
    EXPECT_EQ(0u, m_apLevels[0]->m_nLeaves);
    EXPECT_EQ(RESULT_OK, m_world.SelectParam(2));
    EXPECT_EQ(1u, m_apLevels[0]->m_nLeaves);
    EXPECT_EQ(RESULT_OK, m_world.SelectLevel(1));
    EXPECT_EQ(2u, m_apLevels[0]->m_nLeaves);
    // With two levels, index 2 is refused, and the refusal must not call Leave on level 0 again.
    EXPECT_EQ(RESULT_FAIL, m_world.SelectLevel(2));
    EXPECT_EQ(2u, m_apLevels[0]->m_nLeaves);
}

TEST_F(LevelWorldFlowTest, StartingTakesThePendingParamAndClearsARepeatedTutorial)
{
    m_world.m_nNextParam = 2;
    m_apLevels[1]->m_bTutorialRepeated = true;
    // Index of the tutorial flag set below; since the tutorial is repeated, starting the level has
    // to clear that flag.
    m_apLevels[1]->m_nTutorialIndex = 2;
    m_pData->m_aProfiles[0].m_abTutorial[2] = 1;
    m_world.StartLevel(1);
    EXPECT_EQ(2u, m_apLevels[1]->m_nCurrentParam);
    EXPECT_EQ(-1, m_world.m_nNextParam);
    EXPECT_EQ(0, m_pData->m_aProfiles[0].m_abTutorial[2]);

    // A param past the level's stays unapplied.
    m_world.m_nNextParam = 3;
    // Param 2 is still current from the first start, so an unchanged 2 shows that 3 was not taken.
    m_world.StartLevel(1);
    EXPECT_EQ(2u, m_apLevels[1]->m_nCurrentParam);
}
