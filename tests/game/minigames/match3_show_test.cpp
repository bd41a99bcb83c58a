// The mini-games shown from their scene models in an archive through the recording 3D module: the board
// geometry from the board subset, the sprite mesh of the sprite grid and a picture that cannot be loaded.
#include "engine3d/object.h"
#include "game/minigames/match3.h"
#include "game/minigames/sliding.h"
#include "tests/game/minigames/minigame_show_world.h"
#include "tools/file_writers/minigame_record_writer.h"
#include "tools/sample_content/minigame_sample_a.h"

#include <gtest/gtest.h>

namespace
{
// A 400 x 400 board at (200, 100).
constexpr float BOARD[4] = {200.0f, 100.0f, 600.0f, 500.0f};

// Shows levels on a model whose board subset has known corners, so the cell sizes expected below
// can be worked out from them.
class MiniGameShowTest : public MiniGameShowWorldTest
{
protected:
    MiniGameShowTest() { UseModel(MiniGameBoardModel(BOARD, "", "")); }

    template <typename Level> Level* Add(const std::string& tail)
    {
        // Puts the common level record in front of the tail, so each test supplies only the bytes
        // of its own mini-game.
        return MiniGameShowWorldTest::Add<Level>(BuildLevelRecord(LevelRecord(2, 11)) + tail);
    }
};

TEST_F(MiniGameShowTest, TheBoardDividesTheBoardSubsetAndTheSpriteGridItsTexture)
{
    Match3ParamInput param;
    param.width = 4;
    param.height = 5;
    param.atlasColumns = 3;
    param.atlasRows = 2;
    CMatch3* level = Add<CMatch3>(BuildMatch3LevelTail(0, 1, 0, 0) + BuildMatch3ParamTail(param));
    ASSERT_EQ(RESULT_OK, level->Show());
    // The model's coordinates are scaled to fit the screen, so each expected length is multiplied
    // by this factor. The 400 wide board gives 400 / 4 = 100 per column and 400 / 5 = 80 per row.
    const float s = m_world.GetFitScale(1024.0f, 768.0f, 1, 0);
    EXPECT_FLOAT_EQ(level->m_geometry.m_fCellWidth, 100.0f * s);
    EXPECT_FLOAT_EQ(level->m_geometry.m_fCellHeight, 80.0f * s);
    EXPECT_FLOAT_EQ(level->m_geometry.m_fOriginX, 200.0f * s);
    EXPECT_FLOAT_EQ(level->m_geometry.m_fOriginY, 100.0f * s);
    // One subset per sprite of the grid, 3 x 2 = 6, whatever the number of cells on the board.
    EXPECT_EQ(level->m_pSpriteMesh->GetSubsetCount(), 6u);
    EXPECT_EQ(level->m_pFrameMesh->GetVertexCount(), 10u);
    EXPECT_EQ(level->m_pBoardQuad->GetVertexCount(), 4u);

    // Cells are hit strictly inside: a border line hits none.
    int32_t column = -1, row = -1;
    // 150 into the board is column 1.5 and 90 is row 1.125, so the point lies inside column 1, row
    // 1.
    EXPECT_TRUE(level->CellAt(200.0f * s + 150.0f * s, 100.0f * s + 90.0f * s, &column, &row));
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 1);
    // x = 300 is the line between columns 0 and 1; x = 199 is just left of the board.
    EXPECT_FALSE(level->CellAt(300.0f * s, 150.0f * s, &column, &row));
    EXPECT_FALSE(level->CellAt(199.0f * s, 150.0f * s, &column, &row));
    level->Render();
    level->Hide();
}

TEST_F(MiniGameShowTest, KindsPastTheSpriteGridPlayWithoutASprite)
{
    Match3ParamInput param;
    // The grid has two sprites for four kinds, so some pieces have no picture.
    param.atlasColumns = 2;
    param.atlasRows = 1;
    param.kinds = 4;
    CMatch3* level = Add<CMatch3>(BuildMatch3LevelTail(0, 1, 0, 0) + BuildMatch3ParamTail(param));
    ASSERT_EQ(RESULT_OK, level->Show());
    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_NOT_STARTED));
    EXPECT_EQ(level->m_pSpriteMesh->GetSubsetCount(), 2u);
    bool past = false;
    // At least one such piece must have been dealt, or the draw count below would prove nothing.
    for (uint32_t i = 0; i < level->m_board.CellCount(); ++i)
        past = past || level->m_board.Cell(i).m_nKind >= 2;
    EXPECT_TRUE(past);
    for (int frame = 0; frame < 30; ++frame)
    {
        level->Update();
        // Clearing before each render leaves only the draws of the last frame in the log.
        m_pEngine->m_Log.Clear();
        level->Render();
    }
    // Their cells draw nothing; the others draw their sprite.
    uint32_t drawn = 0;
    // Only draws of the sprite mesh count, as the log is shared with the other meshes.
    for (const C3DRecordEvent& event : m_pEngine->m_Log.OfKind(C3DRecordKind::DrawSubset))
        if (event.m_pObject == level->m_pSpriteMesh)
        {
            EXPECT_LT(event.m_nSubset, 2u);
            ++drawn;
        }
    uint32_t sprites = 0;
    for (uint32_t i = 0; i < level->m_board.CellCount(); ++i)
        sprites += level->m_board.Cell(i).m_nKind < 2;
    // One draw for each cell whose kind has a sprite, none for the rest.
    EXPECT_EQ(drawn, sprites);
    // Nothing is compared here; the solved picture only has to cope with the same kinds.
    level->RenderSolved();
    level->Hide();
}

TEST_F(MiniGameShowTest, ASpritePictureThatCannotBeLoadedFailsTheShow)
{
    Match3ParamInput param;
    param.texture = "textures/not_there.png";
    EXPECT_EQ(RESULT_FAIL,
              Add<CMatch3>(BuildMatch3LevelTail(0, 1, 0, 0) + BuildMatch3ParamTail(param))->Show());

    SlidingParamInput sliding;
    sliding.atlasColumns = 2;
    sliding.spriteMap = {1, 0};
    sliding.shapes = {{{{0, 0}}, 0x3}};
    sliding.columns = 2;
    sliding.rows = 2;
    sliding.layouts[0] = sliding.layouts[1] = DrawSlidingLayout({"a.", ".."}, "0");
    CSliding* puzzle = Add<CSliding>(BuildSlidingLevelTail(0, 1) + BuildSlidingParamTail(sliding));
    // The same record with a picture that loads must show first, so the failure at the end comes
    // from the changed texture name alone.
    ASSERT_EQ(RESULT_OK, puzzle->Show());
    EXPECT_FLOAT_EQ(puzzle->m_geometry.m_fCellWidth, 200.0f * m_world.GetFitScale(1024.0f, 768.0f, 1, 0));
    EXPECT_EQ(puzzle->m_pSpriteMesh->GetSubsetCount(), 2u);
    puzzle->Render();
    puzzle->Hide();
    sliding.texture = "textures/not_there.png";
    EXPECT_EQ(RESULT_FAIL,
              Add<CSliding>(BuildSlidingLevelTail(0, 1) + BuildSlidingParamTail(sliding))->Show());
}
} // namespace
