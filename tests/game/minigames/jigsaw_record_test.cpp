// The jigsaw level's record tail as the tools write it and the level reads it.
#include "core/stream_memory.h"
#include "game/minigames/jigsaw_board.h"
#include "game/minigames/jigsaw_record.h"
#include "tools/file_writers/minigame_jigsaw_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The part count given to the reader, which makes 0 to 2 the subsets it accepts.
constexpr uint32_t kParts = 3;

// Two params that differ on purpose. The first sets nearly everything, with its hole at 5, the
// last of 3 x 2 pieces, and one mask entry for each column and row. The second sets little, so
// that defaults pass through the writer and reader too. The background subset 2 is the highest
// that kParts allows.
JigsawTailInput SampleTail()
{
    JigsawTailInput tail;
    tail.backgroundSubset = 2;
    tail.pictureSubset = 1;
    JigsawParamInput first;
    first.columns = 3;
    first.rows = 2;
    first.columnMask = {0, 1, 0};
    first.rowMask = {1, 0};
    first.hole = 5;
    first.flags = JIGSAW_TOOL_SLIDE | JIGSAW_MOVE_HORIZONTAL;
    first.selectionColor = 0xFF00FF00;
    first.shuffleCount = 12;
    first.frontImage = "front.png";
    first.backImage = "back.png";
    first.showPicture = 1;
    first.nextParam = 1;
    first.moveSound = 6;
    first.solvedSound = 7;
    first.hintReward = 3;
    JigsawParamInput second;
    second.columns = 1;
    second.rows = 4;
    second.flags = JIGSAW_TOOL_SWAP;
    second.nextLevel = 2;
    tail.params = {first, second};
    return tail;
}

struct ReadResult
{
    bool ok;
    uint32_t background = 0;
    uint32_t picture = 0;
    std::vector<JigsawParamTail> params;
};

// Reads the subsets first and then the params, in the order in which the tail holds them. The
// caller gives the number of params, as it is not taken from these bytes.
ReadResult Read(const std::string& bytes, uint32_t paramCount)
{
    ReadResult result;
    CStreamMemory stream(STREAM_READ, bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Open();
    result.ok = ReadJigsawSubsets(&stream, kParts, &result.background, &result.picture);
    result.params.resize(paramCount);
    // Once a read has failed, the && keeps the later ones from running, so ok stays false and the
    // remaining params keep their initial values.
    for (JigsawParamTail& param : result.params)
        result.ok = result.ok && ReadJigsawParamTail(&stream, &param);
    return result;
}

TEST(JigsawRecord, WriterAndReaderAgree)
{
    const ReadResult read = Read(BuildJigsawTail(SampleTail()), 2);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.background, 2u);
    EXPECT_EQ(read.picture, 1u);
    const JigsawParamTail& first = read.params[0];
    EXPECT_EQ(first.m_nColumns, 3);
    EXPECT_EQ(first.m_nRows, 2);
    EXPECT_EQ(first.m_aColumnMask, (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_EQ(first.m_aRowMask, (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(first.m_nHole, 5);
    EXPECT_EQ(first.m_nFlags, JIGSAW_TOOL_SLIDE | JIGSAW_MOVE_HORIZONTAL);
    EXPECT_EQ(first.m_nSelectionColor, 0xFF00FF00u);
    EXPECT_EQ(first.m_nShuffleCount, 12);
    EXPECT_STREQ(first.m_szFrontImage, "front.png");
    EXPECT_STREQ(first.m_szBackImage, "back.png");
    EXPECT_EQ(first.m_bShowPicture, 1);
    EXPECT_EQ(first.m_nNextParam, 1);
    // SampleTail leaves the next level of the first param unset, so -1 is the writer's default
    // come back. The second param shows the same for its hole, and its unset row mask returns with
    // 4 entries, one for each row.
    EXPECT_EQ(first.m_nNextLevel, -1);
    EXPECT_EQ(first.m_nMoveSound, 6);
    EXPECT_EQ(first.m_nSolvedSound, 7);
    EXPECT_EQ(first.m_nHintReward, 3);
    const JigsawParamTail& second = read.params[1];
    EXPECT_EQ(second.m_nRows, 4);
    EXPECT_EQ(second.m_aRowMask.size(), 4u);
    EXPECT_EQ(second.m_nHole, JIGSAW_NO_HOLE);
    EXPECT_EQ(second.m_nNextLevel, 2);
}

// Cuts at each length from 0 up to one byte short of the whole. Both params are asked for each
// time, so a cut inside the second fails even though the first reads well. A field added to the
// tail as optional would break this.
TEST(JigsawRecord, EveryCutFails)
{
    const std::string bytes = BuildJigsawTail(SampleTail());
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(Read(bytes.substr(0, size), 2).ok) << size;
}

TEST(JigsawRecord, BadSubsetsAndHolesAreRefused)
{
    struct Case
    {
        const char* what;
        void (*change)(JigsawTailInput&);
        bool ok;
    };
    // The cases stand on both sides of the limits. Subset kParts is the first one refused. Hole 6
    // is one past the pieces 0 to 5 of a 3 x 2 board, while hole 3 is the last piece of a 1 x 4
    // board and passes. A board with no columns is accepted as long as it names no hole, as here.
    const Case cases[] = {
        {"background past the parts", [](JigsawTailInput& t) { t.backgroundSubset = kParts; }, false},
        {"picture past the parts", [](JigsawTailInput& t) { t.pictureSubset = kParts; }, false},
        {"hole past the pieces", [](JigsawTailInput& t) { t.params[0].hole = 6; }, false},
        {"last piece as the hole", [](JigsawTailInput& t) { t.params[1].hole = 3; }, true},
        {"empty board", [](JigsawTailInput& t) { t.params[1].columns = 0; }, true},
    };
    for (const Case& c : cases)
    {
        // Each case changes a new sample, so just one thing differs from a tail that
        // WriterAndReaderAgree shows to be readable.
        JigsawTailInput tail = SampleTail();
        c.change(tail);
        EXPECT_EQ(Read(BuildJigsawTail(tail), 2).ok, c.ok) << c.what;
    }
}
} // namespace
