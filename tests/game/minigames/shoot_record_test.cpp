// The shoot level's record tail as the tools write it and the level reads it.
#include "core/stream_memory.h"
#include "game/minigames/shoot_record.h"
#include "tools/file_writers/minigame_shoot_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Checks that what BuildShootTail writes comes back unchanged through the level's readers, and
// that those readers refuse damaged input. Each test builds its bytes from a ShootTailInput, some
// of them spoiling the input or the bytes on the way, and Read takes the targets and then the
// params from one memory stream. That order is fixed, since each reader starts where the one
// before it stopped. kParts is the part count the targets' subsets are checked against, so 0 to 3
// are accepted.
constexpr uint32_t kParts = 4;

// Two targets; a free param with two kinds and a grid param with one.
ShootTailInput SampleTail()
{
    ShootTailInput tail;
    // Each entry is the subset, the enabled flag and the home position. Subset 3 is the highest
    // that four parts allow.
    tail.targets = {{2, 1, {10.0f, 20.0f, 0.5f}}, {3, 0, {30.0f, 40.0f, 0.0f}}};
    tail.scoreX = 500.0f;
    tail.scoreY = 60.0f;
    ShootParamInput free;
    free.targetImage = "target.png";
    // Neighbouring fields hold different values, so reading one in place of the next shows up
    // where the test compares them.
    free.spawnMin = 1;
    free.spawnMax = 3;
    free.batch = 4;
    free.shownMin = 2;
    free.shownMax = 5;
    free.nextLevel = 6;
    free.goal = 25;
    free.solutionGain = 7;
    free.failScore = -9;
    free.solutionFlightTime = 1.5f;
    free.buttonSound = 3;
    free.missSound = 4;
    free.goalSound = 5;
    ShootKindInput bird;
    bird.escapeScore = -2;
    bird.hitScore = 5;
    bird.hitEffect = 2;
    bird.hitSound = 8;
    bird.appearTime = 0.25f;
    bird.vanishTime = 0.75f;
    bird.tutorialText = 42;
    bird.tutorialTarget = 1;
    free.kinds = {bird, ShootKindInput()};
    // One kind index for each target: target 0 takes the default kind 1, target 1 takes the bird.
    free.targetKinds = {1, 0};
    free.failText = 12;
    free.failRepeat = 1;
    free.hintReward = 2;
    ShootParamInput grid;
    grid.grid = 1;
    grid.columns = 2;
    grid.rows = 3;
    grid.gridOffset = -0.5f;
    // 0 is a real param index here; the free param leaves this field alone and must read back as
    // -1.
    grid.nextParam = 0;
    grid.kinds = {ShootKindInput()};
    grid.targetKinds = {0, 0};
    tail.params = {free, grid};
    return tail;
}

struct ReadResult
{
    bool ok;
    CShootGallery gallery;
    float anchor[2] = {};
    std::vector<ShootParamTail> params;
};

ReadResult Read(const std::string& bytes, uint32_t paramCount)
{
    ReadResult result;
    CStreamMemory stream(STREAM_READ, bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Open();
    result.ok = ReadShootTargets(&stream, kParts, &result.gallery, result.anchor);
    result.params.resize(paramCount);
    // The && below skips the remaining params after a refusal, so ok stays false and nothing more
    // is read from a stream that stopped midway. The 2 matches the sample's two targets.
    for (ShootParamTail& param : result.params)
        result.ok = result.ok && ReadShootParamTail(&stream, 2, &param);
    return result;
}

TEST(ShootRecord, WriterAndReaderAgree)
{
    const ReadResult read = Read(BuildShootTail(SampleTail()), 2);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.gallery.m_aTargets.size(), 2u);
    EXPECT_EQ(read.gallery.m_aTargets[0].m_nSubset, 2u);
    EXPECT_EQ(read.gallery.m_aTargets[1].m_bEnabled, 0);
    EXPECT_EQ(read.gallery.m_aHomes, (std::vector<float>{10.0f, 20.0f, 0.5f, 30.0f, 40.0f, 0.0f}));
    EXPECT_EQ(read.anchor[0], 500.0f);
    EXPECT_EQ(read.anchor[1], 60.0f);

    const ShootParamTail& free = read.params[0];
    EXPECT_STREQ(free.m_szTargetImage, "target.png");
    EXPECT_EQ(free.m_Rules.m_bGrid, 0);
    EXPECT_EQ(free.m_Rules.m_nSpawnMax, 3);
    EXPECT_EQ(free.m_Rules.m_nBatch, 4);
    EXPECT_EQ(free.m_Rules.m_nShownMin, 2);
    EXPECT_EQ(free.m_nNextLevel, 6);
    EXPECT_EQ(free.m_nNextParam, -1);
    EXPECT_EQ(free.m_Rules.m_nGoal, 25);
    EXPECT_EQ(free.m_nSolutionGain, 7);
    EXPECT_EQ(free.m_Rules.m_nFailScore, -9);
    EXPECT_EQ(free.m_fSolutionFlightTime, 1.5f);
    EXPECT_EQ(free.m_nMissSound, 4);
    EXPECT_EQ(free.m_nGoalSound, 5);
    ASSERT_EQ(free.m_Rules.m_aKinds.size(), 2u);
    const ShootKind& bird = free.m_Rules.m_aKinds[0];
    EXPECT_EQ(bird.m_nEscapeScore, -2);
    EXPECT_EQ(bird.m_nHitScore, 5);
    EXPECT_EQ(bird.m_nHitEffect, 2);
    EXPECT_EQ(bird.m_nHitSound, 8);
    EXPECT_EQ(bird.m_fVanishTime, 0.75f);
    EXPECT_EQ(bird.m_nTutorialText, 42);
    EXPECT_EQ(bird.m_nTutorialTarget, 1);
    EXPECT_EQ(free.m_Rules.m_aTargetKinds, (std::vector<uint8_t>{1, 0}));
    EXPECT_EQ(free.m_nFailText, 12);
    EXPECT_EQ(free.m_bFailRepeat, 1);
    EXPECT_EQ(free.m_nHintReward, 2);

    const ShootParamTail& grid = read.params[1];
    EXPECT_EQ(grid.m_Rules.m_bGrid, 1);
    // A grid has columns times rows slots, 2 x 3 = 6, not one for each of the 2 targets passed in.
    EXPECT_EQ(grid.m_Rules.SlotCount(2), 6u);
    EXPECT_EQ(grid.m_fGridOffset, -0.5f);
    EXPECT_EQ(grid.m_nNextParam, 0);
    EXPECT_STREQ(grid.m_szTargetImage, "");
}

TEST(ShootRecord, EveryCutFails)
{
    const std::string bytes = BuildShootTail(SampleTail());
    // Runs up to one byte short of the whole, which shows that the reader needs even the last
    // byte. The full length is valid and so is left out.
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(Read(bytes.substr(0, size), 2).ok) << size;
}

TEST(ShootRecord, BadCountsAndIndicesAreRefused)
{
    struct Case
    {
        const char* what;
        void (*change)(ShootTailInput&);
    };
    // Each case sits just past a limit: subset 4 with 4 parts, kind 1 where the grid param has a
    // single kind, and a param with 0 kinds.
    const Case cases[] = {
        {"subset past the parts", [](ShootTailInput& t) { t.targets[1].subset = kParts; }},
        {"target kind past the kinds", [](ShootTailInput& t) { t.params[1].targetKinds[0] = 1; }},
        {"no kinds", [](ShootTailInput& t) { t.params[0].kinds.clear(); }},
    };
    for (const Case& c : cases)
    {
        // A fresh sample for each case, so that a refusal comes from that case's change alone.
        ShootTailInput tail = SampleTail();
        c.change(tail);
        EXPECT_FALSE(Read(BuildShootTail(tail), 2).ok) << c.what;
    }
    // 256 targets do not fit a slot's byte.
    ShootTailInput many;
    many.targets.resize(256);
    EXPECT_FALSE(Read(BuildShootTail(many), 0).ok);
    // 255 must pass where 256 failed, which pins the limit from both sides. With a param count of
    // 0 only the target record is read.
    many.targets.resize(255);
    EXPECT_TRUE(Read(BuildShootTail(many), 0).ok);
}

TEST(ShootRecord, NamesEndWithinTheirField)
{
    std::string bytes = BuildShootTail(SampleTail());
    // The first param's name starts after T, 2 x 8, 2 x 12, the anchor and 7 bytes of the param.
    const size_t name = 4 + 16 + 24 + 8 + 7;
    // Proves the offset of 59 before anything is overwritten; if the layout changes, the test
    // stops here instead of spoiling another field.
    ASSERT_EQ(bytes.substr(name, 10), "target.png");
    // Fills the whole field and leaves no terminator in it. The reader must still accept the
    // record and end the name itself, at the cost of its last character.
    std::memset(&bytes[name], 'x', SHOOT_NAME_SIZE);
    const ReadResult read = Read(bytes, 2);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(std::strlen(read.params[0].m_szTargetImage), SHOOT_NAME_SIZE - 1);
}
} // namespace
