// The shooting gallery's rules without a level: spawning, the life of a target, hits, the flying points
// and the goal and fail rules.
#include "game/minigames/shoot_gallery.h"
#include "present/managed_part.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace
{
// The draw that floor(R x count / 2^32) turns into value.
uint32_t Draw(uint32_t value, uint32_t count)
{
    // The + 1 makes up for the division rounding down. Draw(1, 3) is 1431655766, and three times
    // that is just over 2^32, so it turns into 1; without the + 1 the product would be 2^32 - 1
    // and turn into 0. value must be below count, and the shift needs 64 bits.
    return static_cast<uint32_t>((static_cast<uint64_t>(value) << 32) / count) + 1;
}

// Scripts the random draws and records what the gallery asks of its host, so that a test can steer
// a spawn exactly and count the calls afterwards.
class FakeHost : public CShootHost
{
public:
    uint32_t NextRandom() override
    {
        ++m_nDraws;
        // An empty queue draws 0, which makes the spawn count 0. A spawn that falls due during a
        // long Step therefore places nothing, and the board holds just what the test put there.
        if (m_queue.empty())
            return 0;
        const uint32_t value = m_queue.front();
        m_queue.pop_front();
        return value;
    }
    const CManagedPart* TargetPart(uint32_t subset) override
    {
        return subset < m_parts.size() ? &m_parts[subset] : nullptr;
    }
    bool HitTestTarget(uint32_t subset, float x, float y) override
    {
        // The answer is a hit every time, so a miss in these tests comes from the gallery's own
        // checks. The record shows whether the host was asked at all, and with which point.
        m_hitTests.push_back({static_cast<float>(subset), x, y});
        return true;
    }
    void OnTargetHit(const ShootKind&, float, float) override { ++m_nHits; }
    void OnGoalReached() override { ++m_nGoals; }
    void OnFailed() override
    {
        ++m_nFailures;
        // Resets the gallery from inside its own Step, while the landing figures are still being
        // walked. The walk must cope with its list being emptied under it.
        if (m_pGallery != nullptr)
            m_pGallery->Reset(*m_pRules);
    }

    // Raw 32-bit draws, handed out in the order the gallery asks: spawn time, target count, then
    // target, slot and shown time for each placing. A refused target or slot takes further draws.
    std::deque<uint32_t> m_queue;
    std::vector<CManagedPart> m_parts;
    std::vector<std::vector<float>> m_hitTests;
    int m_nDraws = 0;
    int m_nHits = 0;
    int m_nGoals = 0;
    int m_nFailures = 0;
    CShootGallery* m_pGallery = nullptr;
    const ShootRules* m_pRules = nullptr;
};

const float kNoCamera[3] = {0.0f, 0.0f, 0.0f};

// Three free targets at x = 100, 200 and 300 of radius 40; one kind: appear 1 s, vanish 1 s, hit +5,
// escape -2; goal 10, fail -4.
struct Gallery : testing::Test
{
    void SetUp() override
    {
        for (int t = 0; t < 3; ++t)
        {
            // The subset equals the target's index, so m_parts[t] is the part of target t.
            gallery.m_aTargets.push_back({static_cast<uint32_t>(t), 1});
            const float home[3] = {100.0f * (t + 1), 100.0f, 0.0f};
            gallery.m_aHomes.insert(gallery.m_aHomes.end(), home, home + 3);
            CManagedPart part = {};
            part.m_vCenter[0] = home[0];
            part.m_vCenter[1] = home[1];
            part.m_fRadius = 40.0f;
            host.m_parts.push_back(part);
        }
        rules.m_nBatch = 3;
        // Equal bounds leave a single shown time of 2 s, whatever is drawn.
        rules.m_nShownMin = 2;
        rules.m_nShownMax = 2;
        rules.m_nGoal = 10;
        rules.m_nFailScore = -4;
        ShootKind kind = {};
        kind.m_nEscapeScore = -2;
        kind.m_nHitScore = 5;
        kind.m_fAppearTime = 1.0f;
        kind.m_fVanishTime = 1.0f;
        rules.m_aKinds.push_back(kind);
        rules.m_aTargetKinds.assign(3, 0);
        // Reset sizes the slots from the rules, so it has to follow the lines that fill them. A
        // test that changes the grid must call it again.
        gallery.Reset(rules);
        host.m_pGallery = &gallery;
        host.m_pRules = &rules;
    }

    // Places a target in a slot as a spawn would.
    void Place(uint32_t slot, uint8_t target, uint32_t phase, float progress)
    {
        gallery.m_aSlots[slot].m_nTarget = target;
        gallery.m_aSlots[slot].m_nPhase = phase;
        gallery.m_aSlots[slot].m_fProgress = progress;
        gallery.m_aSlots[slot].m_nShownTime = 2;
    }

    void Step(float seconds, bool done = false) { gallery.Step(&host, rules, seconds, done, kNoCamera); }

    FakeHost host;
    ShootRules rules;
    CShootGallery gallery;
};

TEST_F(Gallery, ResetEmptiesTheSlotsAndWaitsOneSecond)
{
    ASSERT_EQ(gallery.m_aSlots.size(), 3u);
    for (const ShootSlot& slot : gallery.m_aSlots)
        EXPECT_EQ(slot.m_nTarget, SHOOT_SLOT_EMPTY);
    // The timer counts 30 to the second.
    EXPECT_EQ(gallery.m_fSpawnTimer, 30.0f);
    rules.m_bGrid = 1;
    rules.m_nColumns = 2;
    rules.m_nRows = 3;
    gallery.Reset(rules);
    EXPECT_EQ(gallery.m_aSlots.size(), 6u);
}

TEST_F(Gallery, SpawnCountIsBelowTheBatch)
{
    struct Case
    {
        uint8_t batch;
        uint32_t countDraw;
        int placed;
    };
    // The count is floor(R x batch / 2^32), so it stays below the batch: a batch of 1 gives 0 even
    // for the highest draw, and a batch of 200 gives 199, which the three free slots cut to 3.
    const Case cases[] = {
        {0, 0xFFFFFFFF, 0},
        {1, 0xFFFFFFFF, 0},
        {3, Draw(2, 3), 2},
        {3, Draw(0, 3), 0},
        // More than the free slots: cut to them.
        {200, 0xFFFFFFFF, 3},
    };
    for (const Case& c : cases)
    {
        gallery.Reset(rules);
        rules.m_nBatch = c.batch;
        // Assigning replaces the draws the case before left unused. The first sets the next spawn
        // time, the second the count.
        host.m_queue = {Draw(0, 1), c.countDraw};
        // Each target: target t, slot t (empty), shown time.
        for (uint32_t t = 0; t < 3; ++t)
            host.m_queue.insert(host.m_queue.end(), {Draw(t, 3), Draw(t, 3), 0});
        gallery.SpawnTargets(&host, rules);
        int placed = 0;
        for (const ShootSlot& slot : gallery.m_aSlots)
            placed += slot.m_nTarget != SHOOT_SLOT_EMPTY;
        EXPECT_EQ(placed, c.placed) << int(c.batch);
    }
}

TEST_F(Gallery, SpawnSkipsDisabledTargetsFullSlotsAndNearParts)
{
    rules.m_nSpawnMin = 2;
    rules.m_nSpawnMax = 4;
    rules.m_nShownMin = 1;
    rules.m_nShownMax = 5;
    gallery.m_aTargets[0].m_bEnabled = 0;
    Place(1, 2, SHOOT_SLOT_SHOWN, 1.0f);
    // Target 1's part lies 30 units from target 2's: too near for a radius of 40.
    host.m_parts[1].m_vCenter[0] = 270.0f;
    // The first draw picks value 1 of the 2 between the spawn bounds, 2 + 1 = 3 s. The second,
    // meant for a count of 2, meets a batch of 3 and gives floor(1.5) = 1, so a single target is
    // tried for.
    host.m_queue = {Draw(1, 2), Draw(1, 2),
                    // First try: target 0 (disabled), then 1; slot 1 (full), then 0: too near.
                    Draw(0, 3), Draw(1, 3), Draw(1, 3), Draw(0, 3),
                    // Second try: target 1 again at slot 2, still too near; third: the same.
                    Draw(1, 3), Draw(2, 3), Draw(1, 3), Draw(2, 3)};
    gallery.SpawnTargets(&host, rules);
    EXPECT_FLOAT_EQ(gallery.m_fSpawnTimer, 30.0f * 3.0f);
    EXPECT_EQ(gallery.m_aSlots[0].m_nTarget, SHOOT_SLOT_EMPTY);
    EXPECT_EQ(gallery.m_aSlots[2].m_nTarget, SHOOT_SLOT_EMPTY);

    // Far enough: placed with a shown time between the bounds, appearing from 0.
    host.m_parts[1].m_vCenter[0] = 200.0f;
    // The last draw picks value 3 of 4, giving a shown time of 1 + 3 = 4. The upper bound of 5 is
    // itself never drawn.
    host.m_queue = {0, Draw(1, 2), Draw(1, 3), Draw(0, 3), Draw(3, 4)};
    gallery.SpawnTargets(&host, rules);
    EXPECT_EQ(gallery.m_aSlots[0].m_nTarget, 1);
    EXPECT_EQ(gallery.m_aSlots[0].m_nShownTime, 4);
    EXPECT_EQ(gallery.m_aSlots[0].m_nPhase, SHOOT_SLOT_APPEARING);
}

TEST_F(Gallery, SpawnWithoutAnEnabledTargetEnds)
{
    for (ShootTarget& target : gallery.m_aTargets)
        target.m_bEnabled = 0;
    host.m_queue = {0, 0xFFFFFFFF};
    gallery.SpawnTargets(&host, rules);
    for (const ShootSlot& slot : gallery.m_aSlots)
        EXPECT_EQ(slot.m_nTarget, SHOOT_SLOT_EMPTY);
    // With every target disabled the search for one would not end by itself, so the draws are
    // capped. The 2 extra are the spawn time and the count.
    EXPECT_LE(host.m_nDraws, static_cast<int>(SHOOT_MAX_DRAWS) + 2);
}

TEST_F(Gallery, LifePhasesAndTheEscapePoints)
{
    Place(0, 0, SHOOT_SLOT_APPEARING, 0.0f);
    struct Expect
    {
        float seconds;
        uint32_t phase;
        float progress;
    };
    // Appear 1 s, shown 2 s, escape 1 s.
    const Expect steps[] = {
        {0.5f, SHOOT_SLOT_APPEARING, 0.5f}, {0.6f, SHOOT_SLOT_SHOWN, 1.0f},    {1.0f, SHOOT_SLOT_SHOWN, 0.5f},
        {1.1f, SHOOT_SLOT_ESCAPING, 1.0f},  {0.5f, SHOOT_SLOT_ESCAPING, 0.5f},
    };
    for (const Expect& step : steps)
    {
        Step(step.seconds);
        EXPECT_EQ(gallery.m_aSlots[0].m_nPhase, step.phase) << step.seconds;
        EXPECT_NEAR(gallery.m_aSlots[0].m_fProgress, step.progress, 1e-5f) << step.seconds;
    }
    EXPECT_TRUE(gallery.m_listGains.empty());
    Step(0.6f);
    EXPECT_EQ(gallery.m_aSlots[0].m_nTarget, SHOOT_SLOT_EMPTY);
    ASSERT_EQ(gallery.m_listGains.size(), 1u);
    EXPECT_EQ(gallery.m_listGains.front().m_nPoints, -2);
    EXPECT_EQ(gallery.m_listGains.front().m_vPosition[0], 100.0f);
    // The score changes only when the figure lands, after the kind's vanish time.
    EXPECT_EQ(gallery.m_nScore, 0);
    Step(1.1f);
    EXPECT_EQ(gallery.m_nScore, -2);
    EXPECT_TRUE(gallery.m_listGains.empty());
}

TEST_F(Gallery, DoneLevelLetsTargetsFadeWithoutScoring)
{
    Place(0, 0, SHOOT_SLOT_ESCAPING, 0.1f);
    // Worth 20 against a goal of 10: the figure still lands on a done level and is capped, but the
    // goal is not reported again.
    gallery.AddFigure(20, 1.0f, kNoCamera);
    Step(1.5f, true);
    EXPECT_EQ(gallery.m_aSlots[0].m_nTarget, SHOOT_SLOT_EMPTY);
    EXPECT_TRUE(gallery.m_listGains.empty());
    EXPECT_EQ(gallery.m_nScore, 10);
    EXPECT_EQ(host.m_nGoals, 0);
}

TEST_F(Gallery, HitsTakeTheFirstSlotAndEscapingTargetsCount)
{
    // Targets 0 and 1 overlap at the click (radius 150); slot 2 holds target 0 escaping.
    for (CManagedPart& part : host.m_parts)
        part.m_fRadius = 150.0f;
    Place(1, 1, SHOOT_SLOT_SHOWN, 0.3f);
    Place(2, 0, SHOOT_SLOT_ESCAPING, 0.4f);
    // The click lies 50 from both homes, so both targets are in reach. Slot 1 wins because it
    // comes before slot 2, although it holds the higher target.
    EXPECT_EQ(gallery.Shoot(&host, rules, 150.0f, 100.0f, kNoCamera), 1);
    EXPECT_EQ(gallery.m_aSlots[1].m_nPhase, SHOOT_SLOT_HIT);
    // A shown target fades from full; a hit target is never hit again.
    EXPECT_EQ(gallery.m_aSlots[1].m_fProgress, 1.0f);
    EXPECT_EQ(gallery.Shoot(&host, rules, 150.0f, 100.0f, kNoCamera), 2);
    // An escaping target fades on from where it was, so it does not flash back to full.
    EXPECT_EQ(gallery.m_aSlots[2].m_fProgress, 0.4f);
    EXPECT_EQ(gallery.Shoot(&host, rules, 150.0f, 100.0f, kNoCamera), -1);
    EXPECT_EQ(host.m_nHits, 2);
    ASSERT_EQ(gallery.m_listGains.size(), 2u);
    for (const ShootGain& gain : gallery.m_listGains)
        EXPECT_EQ(gain.m_nPoints, 5);
    // A hit fades out and leaves without further points.
    Step(1.1f);
    EXPECT_EQ(gallery.m_aSlots[1].m_nTarget, SHOOT_SLOT_EMPTY);
    EXPECT_EQ(gallery.m_aSlots[2].m_nTarget, SHOOT_SLOT_EMPTY);
    EXPECT_EQ(gallery.m_nScore, 10);
}

TEST_F(Gallery, HitTestNeedsTheRadiusAndUsesTheCamera)
{
    Place(0, 0, SHOOT_SLOT_SHOWN, 1.0f);
    const float camera[3] = {50.0f, 20.0f, 0.0f};
    // Home 100,100 plus the camera: 150,120.
    EXPECT_EQ(gallery.Shoot(&host, rules, 100.0f, 100.0f, camera), -1);
    EXPECT_TRUE(host.m_hitTests.empty());
    // Now 10 off each way, about 14 in all. Without a grid the host gets the clicked point as it
    // is.
    EXPECT_EQ(gallery.Shoot(&host, rules, 160.0f, 110.0f, camera), 0);
    ASSERT_EQ(host.m_hitTests.size(), 1u);
    EXPECT_EQ(host.m_hitTests[0], (std::vector<float>{0.0f, 160.0f, 110.0f}));
    // The figure starts at the home plus the camera.
    EXPECT_EQ(gallery.m_listGains.back().m_vPosition[0], 150.0f);
    EXPECT_EQ(gallery.m_listGains.back().m_vPosition[1], 120.0f);
}

TEST_F(Gallery, GridSlotsMoveTheTestedPointOntoTheTarget)
{
    rules.m_bGrid = 1;
    rules.m_nColumns = 2;
    rules.m_nRows = 1;
    rules.m_aGridCentres = {500.0f, 400.0f, 0.0f, 700.0f, 400.0f, 0.0f};
    gallery.Reset(rules);
    // Target 2 has its home at 300, 100 and slot 1 its centre at 700, 400, which gives the shift
    // of 400, 300.
    Place(1, 2, SHOOT_SLOT_SHOWN, 1.0f);
    const float camera[3] = {5.0f, 7.0f, 0.0f};
    EXPECT_EQ(gallery.Shoot(&host, rules, 710.0f, 390.0f, camera), 1);
    ASSERT_EQ(host.m_hitTests.size(), 1u);
    // Less the slot's shift from home (400, 300), plus the camera.
    EXPECT_EQ(host.m_hitTests[0], (std::vector<float>{2.0f, 315.0f, 97.0f}));
    EXPECT_EQ(gallery.m_listGains.back().m_vPosition[0], 700.0f);
    float offset[3];
    gallery.SlotOffset(rules, 1, offset);
    EXPECT_EQ(offset[0], 400.0f);
    EXPECT_EQ(offset[1], 300.0f);
}

TEST_F(Gallery, ZeroRadiusDuplicatesSpawnButAreNeverTested)
{
    host.m_parts[0].m_fRadius = 0.0f;
    gallery.m_aTargets[1].m_bEnabled = 0;
    gallery.m_aTargets[2].m_bEnabled = 0;
    // The count draw gives 2, and both placings pick target 0, in slots 0 and 1. With a radius of
    // 0 the nearness check lets the same part appear twice.
    host.m_queue = {0, 0xFFFFFFFF, 0, Draw(0, 3), 0, 0, Draw(1, 3), 0};
    gallery.SpawnTargets(&host, rules);
    EXPECT_EQ(gallery.m_aSlots[0].m_nTarget, 0);
    EXPECT_EQ(gallery.m_aSlots[1].m_nTarget, 0);
    EXPECT_EQ(gallery.Shoot(&host, rules, 100.0f, 100.0f, kNoCamera), -1);
    EXPECT_TRUE(host.m_hitTests.empty());
}

TEST_F(Gallery, LandingIsCappedAtTheGoalAndRewardsOnce)
{
    // 8 + 5 would be 13, past the goal of 10, and both figures are due in the same step.
    gallery.m_nScore = 8;
    gallery.AddFigure(5, 1.0f, kNoCamera);
    gallery.AddFigure(5, 1.0f, kNoCamera);
    Step(1.1f);
    EXPECT_EQ(gallery.m_nScore, 10);
    EXPECT_EQ(gallery.m_bGoalReached, 1);
    EXPECT_EQ(host.m_nGoals, 1);
    // The walk stopped at the landed figure, which stays with no points; later frames add nothing.
    ASSERT_EQ(gallery.m_listGains.size(), 2u);
    EXPECT_EQ(gallery.m_listGains.front().m_nPoints, 0);
    for (int frame = 0; frame < 3; ++frame)
        Step(1.1f);
    EXPECT_EQ(gallery.m_nScore, 10);
    EXPECT_EQ(host.m_nGoals, 1);
}

TEST_F(Gallery, FailureResetsTheBoardAndEndsTheWalk)
{
    Place(0, 1, SHOOT_SLOT_SHOWN, 1.0f);
    // -2 - 2 reaches the fail score of -4 with the first figure. The second must vanish with the
    // reset; if it still landed, the score would end at -2 instead of 0.
    gallery.m_nScore = -2;
    gallery.AddFigure(-2, 1.0f, kNoCamera);
    gallery.AddFigure(-2, 1.0f, kNoCamera);
    Step(1.1f);
    EXPECT_EQ(host.m_nFailures, 1);
    EXPECT_EQ(gallery.m_nScore, 0);
    EXPECT_TRUE(gallery.m_listGains.empty());
    EXPECT_EQ(gallery.m_aSlots[0].m_nTarget, SHOOT_SLOT_EMPTY);
    EXPECT_EQ(gallery.m_bGoalReached, 0);
}

TEST_F(Gallery, FiguresOfNoPointsAreNeverMade)
{
    rules.m_aKinds[0].m_nHitScore = 0;
    rules.m_aKinds[0].m_nEscapeScore = 0;
    Place(0, 0, SHOOT_SLOT_SHOWN, 1.0f);
    // So close to its end that the next step finishes the escape, which covers the escape score as
    // well as the hit score.
    Place(1, 1, SHOOT_SLOT_ESCAPING, 0.01f);
    EXPECT_EQ(gallery.Shoot(&host, rules, 100.0f, 100.0f, kNoCamera), 0);
    Step(0.5f);
    EXPECT_TRUE(gallery.m_listGains.empty());
    EXPECT_EQ(gallery.AddGain(rules, 0, kNoCamera), 0);
}
} // namespace
