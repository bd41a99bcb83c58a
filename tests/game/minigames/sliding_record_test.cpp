/*
 * Checks the sliding puzzle's record reader against the test tools' record writer: structs are
 * built into bytes, and an in-memory stream feeds those bytes to the reader. One small board
 * serves as the valid base. It must read back field by field, while each shorter prefix of its
 * bytes and each altered copy must be refused. The last test hand-writes its bytes, since it
 * announces far more data than it holds.
 */
#include "core/stream_memory.h"
#include "game/minigames/sliding_param.h"
#include "tools/file_writers/minigame_record_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A stream that does not open counts as a refusal too, so the empty prefix may fail at either
// step.
bool ReadTail(const std::string& bytes, SlidingParamTail* tail)
{
    CStreamMemory stream(STREAM_READ, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return stream.Open() == RESULT_OK && ReadSlidingParamTail(&stream, tail);
}

// A 3 x 2 board: a goal pair across (shape 1) and a single (shape 0) with two targets.
SlidingParamInput SmallParam()
{
    SlidingParamInput p;
    p.atlasColumns = 3;
    p.atlasRows = 2;
    p.spriteMap = {1, 1, 0, 1, 1, 1};
    // No piece uses the third shape; it is there so that a negative cell offset goes through the
    // record.
    p.shapes = {{{{0, 0}}, 0x3}, {{{0, 0}, {1, 0}}, 0x1}, {{{0, 0}, {-1, 0}}, 0x2}};
    p.columns = 3;
    p.rows = 2;
    // Tiles run row by row, so the pair covers tiles 0 and 1, the single is tile 3, and the
    // targets are tiles 3 and 4.
    p.layouts[0] = DrawSlidingLayout({"BB.", "a+.+."}, "01");
    p.layouts[1] = DrawSlidingLayout({".BB", "a+.+."}, "01");
    p.exits[0] = 3;
    p.exits[1] = 7;
    p.texture = "sliding_tiles.png";
    p.nextParam = -1;
    p.nextLevel = 5;
    p.moveSound = 4;
    p.solvedSound = 0xFFFF;
    p.hintReward = 2;
    return p;
}

TEST(SlidingRecordTest, WrittenTailsReadBackFieldByField)
{
    const std::string level = BuildSlidingLevelTail(2, 5);
    CStreamMemory levelStream(STREAM_READ, level.data(), static_cast<uint32_t>(level.size()));
    ASSERT_EQ(levelStream.Open(), RESULT_OK);
    SlidingLevelRecord record{};
    ASSERT_TRUE(ReadSlidingLevelRecord(&levelStream, &record));
    EXPECT_EQ(record.m_nFrameSubset, 2u);
    EXPECT_EQ(record.m_nBoardSubset, 5u);

    const SlidingParamInput in = SmallParam();
    const std::string bytes = BuildSlidingParamTail(in);
    SlidingParamTail t;
    ASSERT_TRUE(ReadTail(bytes, &t));
    EXPECT_EQ(t.m_nAtlasColumns, 3);
    EXPECT_EQ(t.m_nAtlasRows, 2);
    EXPECT_EQ(t.m_spriteMap, in.spriteMap);
    ASSERT_EQ(t.m_shapes.size(), 3u);
    EXPECT_EQ(t.m_shapes[1].m_nMovement, 0x1);
    ASSERT_EQ(t.m_shapes[2].m_cells.size(), 2u);
    EXPECT_EQ(t.m_shapes[2].m_cells[1].m_nColumn, -1); // the sign of the low 16 bits
    EXPECT_EQ(t.m_shapes[2].m_cells[1].m_nRow, 0);
    EXPECT_EQ(t.m_nColumns, 3);
    EXPECT_EQ(t.m_nRows, 2);
    for (int l = 0; l < 2; ++l)
    {
        ASSERT_EQ(t.m_layouts[l].m_tiles.size(), 6u);
        for (size_t i = 0; i < 6; ++i)
        {
            const SlidingTile& tile = t.m_layouts[l].m_tiles[i];
            const SlidingTileInput& want = in.layouts[l][i];
            EXPECT_EQ((SlidingTileInput{tile.m_nAnchorColumn, tile.m_nAnchorRow, tile.m_nSprite,
                                        tile.m_nShape, tile.m_nPiece, tile.m_nFlags}),
                      want)
                << l << " " << i;
        }
    }
    EXPECT_EQ(t.m_layouts[0].m_tiles[4].m_nFlags, SLIDING_TARGET);
    EXPECT_EQ(t.m_layouts[0].m_nExit, 3u);
    EXPECT_EQ(t.m_layouts[1].m_nExit, 7u);
    EXPECT_STREQ(t.m_szBoardTexture, "sliding_tiles.png");
    EXPECT_EQ(t.m_nNextParam, -1);
    EXPECT_EQ(t.m_nNextLevel, 5);
    EXPECT_EQ(t.m_nMoveSound, 4);
    EXPECT_EQ(t.m_nSolvedSound, 0xFFFF);
    EXPECT_EQ(t.m_nHintReward, 2);

    // The full length is left out of the loop, as it is the one that must succeed.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        SlidingParamTail cutTail;
        EXPECT_FALSE(ReadTail(bytes.substr(0, cut), &cutTail)) << cut;
    }
}

TEST(SlidingRecordTest, BoardsTheGameCannotPlayAreRefused)
{
    // Tile fields are indexed in the order anchor column, anchor row, sprite, shape, piece, flags.
    // So [0][3][3] = 5 gives the single a shape beyond the three that exist, and [0][3][2] = 6 is
    // one past the last sprite of the 3 x 2 atlas, 5.
    const struct
    {
        const char* what;
        void (*change)(SlidingParamInput&);
    } cases[] = {
        {"no cells", [](SlidingParamInput& p) { p.columns = 0, p.layouts[0].clear(), p.layouts[1].clear(); }},
        {"a shape past the count", [](SlidingParamInput& p) { p.layouts[0][3][3] = 5; }},
        {"a piece whose cells do not match its shape",
         [](SlidingParamInput& p) { p.layouts[1][2][2] = 0xFFFF; }},
        {"a sprite past the grid", [](SlidingParamInput& p) { p.layouts[0][3][2] = 6; }},
    };
    for (const auto& c : cases)
    {
        // A fresh copy for each case, so that a refusal comes from that case's change alone.
        SlidingParamInput in = SmallParam();
        c.change(in);
        SlidingParamTail tail;
        EXPECT_FALSE(ReadTail(BuildSlidingParamTail(in), &tail)) << c.what;
    }
}

TEST(SlidingRecordTest, AHugeCountFailsAtTheEndOfTheRecordWithoutGrowingFirst)
{
    // 65535 x 65535 sprites announced, four present.
    const std::string bytes = std::string("\xFF\xFF\xFF\xFF", 4) + std::string(8, '\1');
    SlidingParamTail tail;
    EXPECT_FALSE(ReadTail(bytes, &tail));
    // The eight bytes hold four 16-bit entries, which stay in the tail after the failure: entries
    // are added as they are read, not sized from the announced count.
    EXPECT_EQ(tail.m_spriteMap.size(), 4u);
}
} // namespace
