// The level's message queue and intro message, ambient sounds, bonus stars and tutorial pages.
#include "game/widgets/hint.h"
#include "game/widgets/stars.h"
#include "present/managed_part.h"
#include "tests/game/levels/level_world.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The hint button keeps its block in the profile.
using ProfileHint = CHint;
} // namespace

// Lends the world a hint button and a stars widget of the test's own, with round numbers for the
// counts, sizes and fades that the tests calculate with.
class LevelServicesTest : public LevelWorldTest
{
protected:
    // The base class is built first, so m_world already exists when the two widgets take its
    // private data.
    LevelServicesTest() : m_hint(m_world.m_pPrivate), m_stars(m_world.m_pPrivate)
    {
        m_hint.m_nMaxCount = 10;
        // Stars come into play while the hint count is at or below 2.
        m_hint.m_nMinStarCount = 2;
        m_hint.m_nCount = 0;
        m_stars.m_fHalfWidth = 16.0f;
        // Half the diagonal of a square 32 wide, about 22.63. It serves both as the click radius
        // and as the measure for the distance between stars.
        m_stars.m_fHalfDiagonal = 16.0f * std::sqrt(2.0f);
        m_world.m_pHint = &m_hint;
        m_world.m_pStars = &m_stars;
        m_world.m_fZoom = 1.0f;
        m_pData->m_fBackgroundTextureWidth = 1024.0f;
        m_pData->m_fBackgroundTextureHeight = 768.0f;
        // A star is fully in after four frames and fully out after two. Both steps are exact in
        // binary, so alphas can be compared without a tolerance.
        m_pData->m_fStarsFadeInSpeed = 0.25f;
        m_pData->m_fObjectsFadeOutSpeed = 0.5f;
    }
    // The two widgets are destroyed before the base class and its world, so the world must let go
    // of them first.
    ~LevelServicesTest() override
    {
        m_world.m_pHint = nullptr;
        m_world.m_pStars = nullptr;
    }

    // A level with stars of its own, count of them.
    CTestLevel* StarLevel(uint16_t count)
    {
        CTestLevel* level = AddLoadedLevel(LevelRecord(1));
        // Loaded test levels start with stars disabled; the count and the array have to be set
        // together to agree.
        level->m_bStarsDisabled = false;
        level->m_nStarCount = count;
        level->m_aLevelStars.assign(count, CLevelStar());
        return level;
    }

    ProfileHint m_hint;
    CStars m_stars;
};

TEST_F(LevelServicesTest, MessageQueueIsFirstInFirstOut)
{
    CTestLevel* level = AddLoadedLevel(LevelRecord(1));
    EXPECT_EQ(-1, level->PeekMessageId());
    // Popping an empty queue changes nothing.
    level->PopMessageId();
    EXPECT_EQ(-1, level->PeekMessageId());
    // 0 is an ordinary id; only -1 means that the queue is empty.
    for (int32_t id : {4, 0, 9})
        level->PushMessageId(id);
    for (int32_t id : {4, 0, 9, -1})
    {
        EXPECT_EQ(id, level->PeekMessageId());
        level->PopMessageId();
    }
}

TEST_F(LevelServicesTest, IntroMessageIsTakenOnceUnlessItRepeats)
{
    LevelRecordInput record = LevelRecord(1);
    record.params.resize(2);
    record.params[0].introMessage = {50, 0, 0, 0};
    record.params[1].introMessage = {51, 1, 0, 0};
    CTestLevel* level = AddLoadedLevel(record);
    // An index of -1 asks for the current param.
    EXPECT_EQ(50, level->TakeIntroMessageId(-1));
    // With no message current, the -1 that follows can only mean that the intro message has been
    // used up.
    level->m_nCurrentMessage = -1;
    EXPECT_EQ(-1, level->TakeIntroMessageId(0));
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(51, level->TakeIntroMessageId(1));
        level->m_nCurrentMessage = -1;
    }
    // An index past the two params answers no message.
    EXPECT_EQ(-1, level->TakeIntroMessageId(7));
}

TEST_F(LevelServicesTest, AmbientSoundsPlayByTheirIntervals)
{
    LevelRecordInput record = LevelRecord(1);
    // Sound 0 at a fixed interval of 3 frames; sound 1 loops after 2 frames.
    record.params[0].ambient[0] = {3.0f, 3.0f, 0, 0};
    record.params[0].ambient[1] = {2.0f, 2.0f, 1, 1};
    CTestLevel* level = AddLoadedLevel(record);
    UseSounds(2);
    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_NOT_STARTED));
    for (int frame = 0; frame < 3; ++frame)
        level->UpdateAmbientSounds();
    // After exactly 3 frames the sound with interval 3 is still silent: the interval has to be
    // passed, not just reached, so it starts on the fourth frame.
    EXPECT_EQ(0u, Sound(0)->m_nPlays);
    EXPECT_EQ(1u, Sound(1)->m_nPlays);
    for (int frame = 0; frame < 20; ++frame)
    {
        // The sound is marked as ended in each frame, so a second play would not be held back by
        // the first. It still plays just once for each start.
        Sound(0)->m_bPlaying = false;
        level->UpdateAmbientSounds();
    }
    EXPECT_EQ(1u, Sound(0)->m_nPlays);
    EXPECT_EQ(1u, Sound(1)->m_nPlays);

    // After a profile load the looping one starts again; the fixed one waits for the next start.
    Sound(1)->m_bPlaying = false;
    level->ResetAmbientSounds();
    // The loop is back after a single update and does not wait out its 2 frames again.
    level->UpdateAmbientSounds();
    EXPECT_EQ(2u, Sound(1)->m_nPlays);
    EXPECT_EQ(1u, Sound(0)->m_nPlays);
    // A new start clears the done mark, and four frames are enough to pass the interval of 3.
    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_NOT_STARTED));
    for (int frame = 0; frame < 4; ++frame)
        level->UpdateAmbientSounds();
    EXPECT_EQ(2u, Sound(0)->m_nPlays);

    // Silent table, bonus play: nothing.
    m_pSounds->m_fVolume = 0.0f;
    // Started anew, the sound would be due again by the fourth frame; only the zero volume keeps
    // its count at 2.
    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_NOT_STARTED));
    for (int frame = 0; frame < 4; ++frame)
        level->UpdateAmbientSounds();
    EXPECT_EQ(2u, Sound(0)->m_nPlays);
}

TEST_F(LevelServicesTest, StarsArePlacedApartAndPickedInTurn)
{
    CTestLevel* level = StarLevel(5);
    level->PlaceStars();
    for (size_t i = 0; i < 5; ++i)
    {
        const CLevelStar& star = level->m_aLevelStars[i];
        // Stars stay half a width inside the background: 16 to 1024 - 16 = 1008 across and 16 to
        // 768 - 16 = 752 down.
        EXPECT_GE(star.m_vPosition[0], 16.0f);
        EXPECT_LE(star.m_vPosition[0], 1008.0f);
        EXPECT_GE(star.m_vPosition[1], 16.0f);
        EXPECT_LE(star.m_vPosition[1], 752.0f);
        EXPECT_EQ(PART_SHOWN | PART_ACTIVE, star.m_nFlags);
        // Comparing with the earlier stars only covers each pair once.
        for (size_t j = 0; j < i; ++j)
        {
            const float dx = star.m_vPosition[0] - level->m_aLevelStars[j].m_vPosition[0];
            const float dy = star.m_vPosition[1] - level->m_aLevelStars[j].m_vPosition[1];
            // Twice the half diagonal, about 45.25, keeps the click circles of two stars from
            // overlapping.
            EXPECT_GE(std::sqrt(dx * dx + dy * dy), 2.0f * m_stars.m_fHalfDiagonal);
        }
    }
    // Repeated because one pick could differ from the last by chance.
    for (int i = 0; i < 20; ++i)
    {
        const uint16_t before = level->m_nCurrentStar;
        level->PickNextStar();
        EXPECT_NE(before, level->m_nCurrentStar);
        EXPECT_LT(level->m_nCurrentStar, 5);
        EXPECT_EQ(PART_ACTIVE | PART_FADING_IN, level->m_aLevelStars[level->m_nCurrentStar].m_nFlags);
    }

    CTestLevel* none = StarLevel(0);
    none->PlaceStars();
    none->PickNextStar();
    EXPECT_EQ(LEVEL_NO_STAR, none->m_nCurrentStar);
    CTestLevel* one = StarLevel(1);
    one->PickNextStar();
    // A lone star has no other to change to, so the second pick must settle for the same one and
    // not search on.
    one->PickNextStar();
    EXPECT_EQ(0, one->m_nCurrentStar);
}

TEST_F(LevelServicesTest, AStarFadesInAndIsClickedOnceWithinItsHalfDiagonal)
{
    CTestLevel* level = StarLevel(1);
    level->PickNextStar();
    CLevelStar& star = level->m_aLevelStars[0];
    // A known place, set after the pick, makes the click distances below exact.
    star.m_vPosition[0] = 100.0f;
    star.m_vPosition[1] = 200.0f;
    for (int frame = 0; frame < 3; ++frame)
        level->UpdateStar();
    EXPECT_EQ(0.75f, star.m_fAlpha);
    // The fourth step reaches 1, and the fading flag gives way to the shown one.
    level->UpdateStar();
    EXPECT_EQ(PART_ACTIVE | PART_SHOWN, star.m_nFlags);
    EXPECT_EQ(1.0f, star.m_fAlpha);

    // A click 12 and 16 away lies on the half diagonal of 20.
    m_stars.m_fHalfDiagonal = 20.0f;
    // 12 * 12 + 16 * 16 = 400 = 20 * 20, so the edge itself still counts, and 0.01 further is a
    // miss. The miss comes first because a hit uses the star up.
    EXPECT_EQ(RESULT_FAIL, level->ClickStar(112.0f, 216.01f));
    EXPECT_EQ(RESULT_OK, level->ClickStar(112.0f, 216.0f));
    EXPECT_EQ(1, m_hint.m_nCount);
    // Even the very centre fails now, since the star is already found.
    EXPECT_EQ(RESULT_FAIL, level->ClickStar(100.0f, 200.0f));
    EXPECT_EQ(PART_FOUND, star.m_nFlags & PART_FOUND);
    level->UpdateStar();
    level->UpdateStar();
    // Two frames of 0.5 bring the alpha to 0; the third must not push it below.
    level->UpdateStar();
    EXPECT_EQ(0.0f, star.m_fAlpha);
    EXPECT_EQ(0u, star.m_nFlags & (PART_SHOWN | PART_FADING_OUT));
}

TEST_F(LevelServicesTest, StartAndHintRulesBringStarsIntoPlay)
{
    CTestLevel* level = StarLevel(3);
    // Normal play, hints at the minimum: a star comes with the start.
    m_hint.m_nCount = 2;
    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_NOT_STARTED));
    EXPECT_NE(LEVEL_NO_STAR, level->m_nCurrentStar);
    // Taken away by hand, so that a star seen later can only come from ShowHint.
    level->m_nCurrentStar = LEVEL_NO_STAR;
    // One above the minimum of 2, so no star is due.
    m_hint.m_nCount = 3;
    level->ShowHint();
    EXPECT_EQ(LEVEL_NO_STAR, level->m_nCurrentStar);
    m_hint.m_nCount = 2;
    level->ShowHint();
    EXPECT_NE(LEVEL_NO_STAR, level->m_nCurrentStar);

    // Without stars the start gives a hint when none is left.
    level->m_bStarsDisabled = true;
    m_hint.m_nCount = 0;
    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_NOT_STARTED));
    // The start raises the count from 0 to 1.
    EXPECT_EQ(1, m_hint.m_nCount);
}

TEST_F(LevelServicesTest, TutorialPagesSkipHiddenOnes)
{
    CTestLevel* level = AddLoadedLevel(LevelRecord(1));
    level->m_nFirstPage = 1;
    level->m_nLastPage = 6;
    // Of pages 1 to 6 this leaves 1, 3 and 4 to be visited.
    level->m_hiddenPages = {2, 5, 6};
    level->OpenTutorial(0, 0);
    EXPECT_EQ(1u, m_pData->m_nTutorialPage);
    EXPECT_EQ(1u, level->m_nPageTexts);
    EXPECT_FALSE(level->HasPrevTutorialPage());
    EXPECT_TRUE(level->HasNextTutorialPage());
    EXPECT_EQ(RESULT_OK, level->NextTutorialPage());
    // Page 2 is stepped over in a single move.
    EXPECT_EQ(3u, m_pData->m_nTutorialPage);
    EXPECT_EQ(RESULT_OK, level->NextTutorialPage());
    EXPECT_EQ(4u, m_pData->m_nTutorialPage);
    // Every page after 4 is hidden.
    EXPECT_FALSE(level->HasNextTutorialPage());
    EXPECT_EQ(RESULT_FAIL, level->NextTutorialPage());
    level->OpenTutorial(0, 0);
    // Moves from page 1 to 3, so that going back has to skip page 2 as well.
    level->NextTutorialPage();
    EXPECT_TRUE(level->HasPrevTutorialPage());
    EXPECT_EQ(RESULT_OK, level->PrevTutorialPage());
    EXPECT_EQ(1u, m_pData->m_nTutorialPage);
    EXPECT_EQ(RESULT_FAIL, level->PrevTutorialPage());
    // Two openings, three moves forward and one back each set the page's text once; the two
    // refused moves set none.
    EXPECT_EQ(6u, level->m_nPageTexts);
}
