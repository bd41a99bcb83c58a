// The sounds a scene marks to keep through the scene change that its reset, time-out or quiz outcome starts.
#include "tests/game/levels/scene_world.h"

#include <gtest/gtest.h>

TEST(SceneSounds, ResetAndTimeOverKeepTheirLoadedSoundsThroughTheScenePass)
{
    CSceneWorld world;
    FakeSoundTable* table = world.UseSounds(12);
    CSoundsManager* sounds = table->Manager();
    SceneLevelInput level = OneParamLevel();
    level.arrowLinks = {{0, 1}, {0, 3}};
    level.heads[0].arrowSounds = {8, 9};
    level.heads[0].timeOverSound = 7;
    SceneParamInput& p = level.params[0];
    p.firstKind = 7;
    p.quizzQuestion = 0;
    p.answers[0].text = 1;
    p.answers[0].correct = 1;
    p.answers[0].right.nextLevel = 3;
    for (uint16_t k = 0; k < 4; ++k)
        p.foundSounds[k] = k;
    p.listDoneSounds[0] = 4;
    p.listDoneSounds[1] = 5;
    p.listDoneSounds[2] = 6;
    CHiddenObjectsScene* scene = world.MakeScene(level, {{1, 100, 0, 0, 10, 10}});
    ASSERT_NE(scene, nullptr);
    world.Start(scene);
    ASSERT_EQ(scene->m_nState, 7u);
    for (uint16_t i = 0; i < 12; ++i)
        sounds->m_pEntries[i].m_nState = SOUND_ENTRY_USED;
    sounds->m_pEntries[3].m_nState = SOUND_ENTRY_UNLOADED; // a found sound that never loaded

    uint32_t place = 0;
    while (scene->m_abAnswerOrder[place] != 0)
        ++place;
    ASSERT_FALSE(Failed(scene->ChooseQuizzAnswer(place)));
    scene->Reset();
    scene->OnTimeOver();

    // The arrow link to the answer's level (the second) played; the time-over sound too.
    EXPECT_EQ(table->Sound(8)->m_nPlays, 0u);
    EXPECT_EQ(table->Sound(9)->m_nPlays, 1u);
    EXPECT_EQ(table->Sound(7)->m_nPlays, 1u);
    // Kept: the loaded found and list-done sounds, the time-over sound and the played arrow sound; the
    // sound that never loaded stays unloaded (a later request loads it).
    const uint32_t expected[12] = {SOUND_ENTRY_KEPT, SOUND_ENTRY_KEPT, SOUND_ENTRY_KEPT, SOUND_ENTRY_UNLOADED,
                                   SOUND_ENTRY_KEPT, SOUND_ENTRY_KEPT, SOUND_ENTRY_KEPT, SOUND_ENTRY_KEPT,
                                   SOUND_ENTRY_USED, SOUND_ENTRY_KEPT, SOUND_ENTRY_USED, SOUND_ENTRY_USED};
    for (uint16_t i = 0; i < 12; ++i)
        EXPECT_EQ(sounds->m_pEntries[i].m_nState, expected[i]) << "entry " << i;
}
