// A level with its models in the archive of the tooltip tests' world: shown with its stars, its arrows drawn
// and clicked through the recording 3D module, and its star count from the game settings.
#include "core/packer.h"
#include "core/param_text.h"
#include "core/program_key.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "game/widgets/stars.h"
#include "present/managed_part.h"
#include "tests/game/levels/tooltip_world.h"
#include "tests/present/element_world.h"
#include "tools/file_writers/pak_writer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr uint32_t kArrow = 6;
// Three stars per level, which the first test finds again as the size of m_aLevelStars.
const std::string kSettings = "[STARS]\r\nSTARS_COUNT_PER_LEVEL = 3\r\n";

// Part 0 the background, parts 1 and 2 arrows at x 100 to 200 and 300 to 400, y 100 to 200.
std::string LevelModel()
{
    // Three quads make three subsets, and a subset's index is its part's index, so draws and
    // clicks can be checked by part number.
    return QuadModel({{0.0f, 0.0f, 1024.0f, 768.0f, 0.5f, ""},
                      {100.0f, 100.0f, 200.0f, 200.0f, 0.0f, ""},
                      {300.0f, 100.0f, 400.0f, 200.0f, 0.0f, ""}});
}
} // namespace

// Both levels load the same record, so they differ only in their models: level 0 can be shown,
// while level 1 is there for the case where Show fails.
class LevelShowTest : public TooltipWorldTest
{
protected:
    // The checks in this body are EXPECT and not ASSERT, because ASSERT returns from the function
    // and a constructor does not allow that.
    LevelShowTest() : m_settings(kSettings.data(), static_cast<uint32_t>(kSettings.size()))
    {
        // Level 1 has a scene model but no collision model.
        const std::vector<PakInput> entries = {{"_raw.test/_level_0.obj.3dx", LevelModel()},
                                               {"_raw.test/_level_0.col.3dx", LevelModel()},
                                               {"_raw.test/_level_1.obj.3dx", LevelModel()}};
        m_data.Write("levels.pak", BuildPak(entries, PROGRAM_KEY));
        m_world.SetParameters(nullptr, &m_settings, nullptr, m_data.WideFile("levels.pak").c_str(), 0,
                              FindPackerEntry, nullptr);

        // The link joins part 1 to level 1, and part 2 stays an arrow without a link. Part 0 gets
        // object kind 2, and the arrow test expects it not to be among the arrows drawn.
        LevelRecordInput record = LevelRecord(3, kArrow);
        record.element.parts[0].objectKind = 2;
        record.arrowLinks = {{1, 1}};
        record.params[0].arrowSounds = {2};
        for (CTestLevel*& level : m_apLevels)
        {
            level = AddLevel();
            EXPECT_EQ(RESULT_OK, level->Load());
            EXPECT_EQ(RESULT_OK, LoadRecord(level, BuildLevelRecord(record)));
        }
    }
    // This body runs before m_settings is destroyed and before the base class takes down the
    // world, so the world ends with a null m_pParamPath.
    ~LevelShowTest() override { m_world.m_pPrivate->m_pParamPath = nullptr; }

    // Puts the press and the mouse on the same point, as in a click without a drag. A test that
    // needs them apart sets one of them afterwards.
    void SetClick(float x, float y)
    {
        CWorldPrivate* p = m_world.m_pPrivate;
        p->m_fPressX = p->m_fMouseX = x;
        p->m_fPressY = p->m_fMouseY = y;
    }

    // SetParameters receives the address of this member, so it lives as long as the fixture and
    // not just for the constructor.
    CParamText m_settings;
    CTestLevel* m_apLevels[2] = {};
};

// The star list has its full size before Show, since the count comes with loading. Show then turns
// each star on, provided m_bStarsDisabled is off.
TEST_F(LevelShowTest, ShowsItsModelsAndPlacesItsStars)
{
    CTestLevel* level = m_apLevels[0];
    EXPECT_EQ(3u, level->m_aLevelStars.size());
    level->m_bStarsDisabled = false;
    ASSERT_EQ(RESULT_OK, level->Show());
    EXPECT_EQ(1, level->m_bVisible);
    EXPECT_EQ(3u, level->m_pSceneObject->GetSubsetCount());
    EXPECT_EQ(3u, level->m_pCollisionObject->GetSubsetCount());
    for (const CLevelStar& star : level->m_aLevelStars)
        EXPECT_EQ(PART_SHOWN | PART_ACTIVE, star.m_nFlags);
    // The scene model of level 1 is in the archive, but the absent collision model alone must make
    // Show fail.
    EXPECT_EQ(RESULT_FAIL, m_apLevels[1]->Show());
    ASSERT_EQ(RESULT_OK, level->Hide());
    EXPECT_EQ(0, level->m_bVisible);
}

TEST_F(LevelShowTest, ArrowsAreDrawnWhileShownOrFading)
{
    CTestLevel* level = m_apLevels[0];
    ASSERT_EQ(RESULT_OK, level->Show());
    // PART_SHOWN is left out on purpose: fading in must be enough for an arrow to be drawn.
    level->m_pParts[2].m_nFlags = PART_ACTIVE | PART_FADING_IN;
    level->m_pParts[2].m_fAlpha = 0.5f;
    // Drops what was recorded so far, so that the list below holds only the draws of RenderArrows.
    m_pEngine->m_Log.Clear();
    level->RenderArrows();
    std::vector<std::pair<uint32_t, uint8_t>> drawn;
    for (const C3DRecordEvent& event : m_pEngine->m_Log.OfKind(C3DRecordKind::DrawSubset))
        if (event.m_pObject == level->m_pSceneObject)
            drawn.emplace_back(event.m_nSubset, static_cast<uint8_t>(event.m_nColor >> 24));
    // The top byte of the colour is the alpha. Part 1 is opaque at 255; part 2 has 0.5 x 255 =
    // 127.5, cut down to 127 and not rounded up.
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint8_t>>{{1, 255}, {2, 127}}), drawn);
}

TEST_F(LevelShowTest, AClickOnALinkedArrowOfADoneLevelSelectsItsLevel)
{
    CTestLevel* level = m_apLevels[0];
    ASSERT_EQ(RESULT_OK, level->Show());
    // Three sounds have the indices 0 to 2, so the arrow's sound 2 is the last of them.
    UseSounds(3);
    SetClick(150.0f, 150.0f);
    // The point is inside arrow 1, yet the click is refused because the level is not done. The
    // same click succeeds once only the state has changed.
    EXPECT_EQ(RESULT_FAIL, level->ClickArrow(0.0f, 0.0f));
    level->m_nState = LEVEL_STATE_DONE;
    ASSERT_EQ(RESULT_OK, level->ClickArrow(0.0f, 0.0f));
    EXPECT_EQ(1, m_world.m_nNextLevel);
    EXPECT_EQ(1u, Sound(2)->m_nPlays);
    EXPECT_EQ(3u, m_pSounds->m_pEntries[2].m_nState);

    // Missed, found or unlinked arrows.
    m_world.m_nNextLevel = -1;
    // x 250 lies in the gap between the arrows, which end at 200 and begin at 300.
    SetClick(250.0f, 150.0f);
    EXPECT_EQ(RESULT_FAIL, level->ClickArrow(0.0f, 0.0f));
    // Now the press is on arrow 1 while the mouse is still at 250, so a press that is dragged off
    // the arrow must not count.
    m_world.m_pPrivate->m_fPressX = 150.0f;
    EXPECT_EQ(RESULT_FAIL, level->ClickArrow(0.0f, 0.0f));
    // Arrow 2 has no link: the click is accepted but leaves m_nNextLevel at -1. Once the part is
    // found, the same click is refused.
    SetClick(350.0f, 150.0f);
    EXPECT_EQ(RESULT_OK, level->ClickArrow(0.0f, 0.0f));
    level->m_pParts[2].m_nFlags |= PART_FOUND;
    EXPECT_EQ(RESULT_FAIL, level->ClickArrow(0.0f, 0.0f));
    EXPECT_EQ(-1, m_world.m_nNextLevel);

    // An arrow to a level past the last ends the game.
    level->m_aArrowLinks[0].m_nLevel = 7;
    SetClick(150.0f, 150.0f);
    EXPECT_EQ(RESULT_OK, level->ClickArrow(0.0f, 0.0f));
    EXPECT_EQ(GAME_STATE_ENDING_LOADING, m_world.m_nPendingGameState);
}

TEST_F(LevelShowTest, TheStarInPlayIsDrawnAtItsScreenPlaceWhileItShowsOrFades)
{
    CTestLevel* level = m_apLevels[0];
    CStars stars(m_world.m_pPrivate);
    stars.m_pStar = m_pEngine->CreateObject(0x28010, 0x20C29);
    ASSERT_EQ(RESULT_OK, level->LoadObjectFromPacker(stars.m_pStar, u"_raw.test/_level_0.obj.3dx"));
    // The world borrows a star widget that lives on this test's stack, so the pointer is taken
    // back at the end, before the widget goes out of scope.
    m_world.m_pStars = &stars;
    m_world.m_fZoom = 2.0f;
    m_pData->m_mCamera[12] = 10.0f;
    m_pData->m_mCamera[13] = 20.0f;
    level->m_bStarsDisabled = false;
    level->PickNextStar();
    // PickNextStar has to run first, as it sets the m_nCurrentStar used as the index here.
    CLevelStar& star = level->m_aLevelStars[level->m_nCurrentStar];
    star.m_vPosition[0] = 100.0f;
    star.m_vPosition[1] = 50.0f;
    struct Case
    {
        uint32_t flags;
        float alpha;
        int drawnAlpha; // -1: not drawn
    };
    // Alpha is cut to a whole byte: 0.5 gives 127 and 0.25 x 255 = 63.75 gives 63. The last case
    // is active but neither shown nor fading, so nothing may be drawn.
    const Case cases[] = {{PART_ACTIVE | PART_FADING_IN, 0.5f, 127},
                          {PART_ACTIVE | PART_SHOWN, 1.0f, 255},
                          {PART_ACTIVE | PART_FADING_OUT | PART_SHOWN, 0.25f, 63},
                          {PART_ACTIVE, 0.0f, -1}};
    for (const Case& c : cases)
    {
        star.m_nFlags = c.flags;
        star.m_fAlpha = c.alpha;
        m_pEngine->m_Log.Clear();
        level->RenderStar();
        const std::vector<C3DRecordEvent> drawn = m_pEngine->m_Log.OfKind(C3DRecordKind::DrawSubset);
        if (c.drawnAlpha < 0)
        {
            EXPECT_TRUE(drawn.empty());
            continue;
        }
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(c.drawnAlpha, static_cast<int>(drawn[0].m_nColor >> 24));
        // With zoom 2 and the camera moved by 10 and 20, the star at 100, 50 lands at 100 x 2 + 10
        // = 210 and 50 x 2 + 20 = 120.
        EXPECT_FLOAT_EQ(210.0f, drawn[0].m_mMatrix[12]);
        EXPECT_FLOAT_EQ(120.0f, drawn[0].m_mMatrix[13]);
    }
    m_world.m_pStars = nullptr;
    m_pEngine->ReleaseObject(stars.m_pStar);
}
