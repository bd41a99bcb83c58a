/*
 * Writes match-three level and param records with the builder functions and reads them back, to
 * hold writer and reader to one byte layout. Bytes go from an input struct through the builder
 * into a string, then through a memory stream into the record struct. The tests cover a full round
 * trip, input cut short at every length, boards that the reader refuses, and a texture name that
 * fills its whole field.
 */
#include "core/stream_memory.h"
#include "game/minigames/match3_param.h"
#include "tools/file_writers/minigame_record_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Gives false both when the stream does not open and when the reader refuses the bytes, so a
// failed expectation does not tell which of the two happened.
bool ReadTail(const std::string& bytes, Match3ParamTail* tail)
{
    CStreamMemory stream(STREAM_READ, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return stream.Open() == RESULT_OK && ReadMatch3ParamTail(&stream, tail);
}

TEST(Match3RecordTest, WrittenTailsReadBackFieldByField)
{
    // Both floats are exact in binary, so they can be compared with plain equality after the round
    // trip.
    const std::string level = BuildMatch3LevelTail(3, 7, 512.5f, -20.0f);
    CStreamMemory levelStream(STREAM_READ, level.data(), static_cast<uint32_t>(level.size()));
    ASSERT_EQ(levelStream.Open(), RESULT_OK);
    Match3LevelRecord record{};
    ASSERT_TRUE(ReadMatch3LevelRecord(&levelStream, &record));
    EXPECT_EQ(record.m_nFrameSubset, 3u);
    EXPECT_EQ(record.m_nBoardSubset, 7u);
    EXPECT_EQ(record.m_afScoreAnchor[0], 512.5f);
    EXPECT_EQ(record.m_afScoreAnchor[1], -20.0f);

    Match3ParamInput in;
    // Neighbouring fields get different values, so two fields read in the wrong order show up as a
    // mismatch.
    in.atlasColumns = 3;
    in.atlasRows = 2;
    in.width = 7;
    in.height = 5;
    in.kinds = 4;
    in.firstKind = 2;
    in.modes = 0x3;
    in.selectionColor = 0x80FF2040u;
    in.texture = "match3_pieces.png";
    in.showBoard = 1;
    in.hintSprite = 2;
    in.idleDelay = 90.0f;
    in.nextParam = 1;
    in.nextLevel = 4;
    // A negative value shows that the sign survives the round trip.
    in.pointsPerPiece = -5;
    in.goal = 250;
    in.tutorialNumber = 12;
    in.gainSeconds = 0.5f;
    in.actionSound = 1;
    in.goalSound = 2;
    in.matchSound = 0xFFFF;
    in.hintReward = 3;
    const std::string bytes = BuildMatch3ParamTail(in);
    // Pins the size of the whole tail; a field added, dropped or widened in the writer changes it.
    EXPECT_EQ(bytes.size(), 317u);
    Match3ParamTail t{};
    ASSERT_TRUE(ReadTail(bytes, &t));
    EXPECT_EQ(t.m_nAtlasColumns, 3);
    EXPECT_EQ(t.m_nAtlasRows, 2);
    EXPECT_EQ(t.m_nWidth, 7);
    EXPECT_EQ(t.m_nHeight, 5);
    EXPECT_EQ(t.m_nKindCount, 4);
    EXPECT_EQ(t.m_nFirstKind, 2);
    EXPECT_EQ(t.m_nModes, 0x3);
    EXPECT_EQ(t.m_nSelectionColor, 0x80FF2040u);
    EXPECT_STREQ(t.m_szBoardTexture, "match3_pieces.png");
    EXPECT_EQ(t.m_bShowBoardSubset, 1);
    EXPECT_EQ(t.m_nHintSprite, 2);
    EXPECT_EQ(t.m_fIdleDelay, 90.0f);
    EXPECT_EQ(t.m_nNextParam, 1);
    EXPECT_EQ(t.m_nNextLevel, 4);
    EXPECT_EQ(t.m_nPointsPerPiece, -5);
    EXPECT_EQ(t.m_nGoal, 250);
    EXPECT_EQ(t.m_nTutorialNumber, 12u);
    EXPECT_EQ(t.m_fGainSeconds, 0.5f);
    EXPECT_EQ(t.m_nActionSound, 1);
    EXPECT_EQ(t.m_nGoalSound, 2);
    EXPECT_EQ(t.m_nMatchSound, 0xFFFF);
    EXPECT_EQ(t.m_nHintReward, 3);

    // Each proper prefix must be refused, from 0 bytes up to 316, so the reader has to notice a
    // missing last byte as well as a missing field.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(ReadTail(bytes.substr(0, cut), &t)) << cut;
}

TEST(Match3RecordTest, BoardsTheGameCannotPlayAreRefused)
{
    const struct
    {
        const char* what;
        void (*change)(Match3ParamInput&);
    } cases[] = {
        {"no kinds", [](Match3ParamInput& p) { p.kinds = 0; }},
        {"no columns", [](Match3ParamInput& p) { p.width = 0; }},
        {"no rows", [](Match3ParamInput& p) { p.height = 0; }},
        {"an empty sprite grid", [](Match3ParamInput& p) { p.atlasRows = 0; }},
        {"no sprite columns", [](Match3ParamInput& p) { p.atlasColumns = 0; }},
    };
    Match3ParamTail tail{};
    // The unchanged input has to be read first; only then does a refusal below come from the one
    // field that the case changes.
    ASSERT_TRUE(ReadTail(BuildMatch3ParamTail(Match3ParamInput{}), &tail));
    for (const auto& c : cases)
    {
        Match3ParamInput in;
        c.change(in);
        EXPECT_FALSE(ReadTail(BuildMatch3ParamTail(in), &tail)) << c.what;
    }
    // Kinds past the sprite grid are read.
    Match3ParamInput past;
    past.firstKind = 12;
    EXPECT_TRUE(ReadTail(BuildMatch3ParamTail(past), &tail));
    // A name without its terminator is cut inside the field.
    std::string bytes = BuildMatch3ParamTail(Match3ParamInput{});
    // Fills bytes 11 to 270, the whole name field, with no zero byte left. The length of 259 below
    // shows that the last of the 260 bytes becomes the terminator.
    std::memset(&bytes[11], 'x', 260);
    ASSERT_TRUE(ReadTail(bytes, &tail));
    EXPECT_EQ(std::strlen(tail.m_szBoardTexture), 259u);
}
} // namespace
