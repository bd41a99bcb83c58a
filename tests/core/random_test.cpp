/*
 * Checks that the random numbers drawn from a CWorldPrivate equal those of std::mt19937 for the
 * same seed. The fixture gives each test a new world state, and until SeedRandom has run on it,
 * Random yields only zeros. Seed 0 is special: the real seed then comes from the tick count, which
 * the fake clock sets.
 */
#include "core/random.h"
#include "core/world_private.h"

#include "fake_clock.h"

#include <memory>
#include <random>

namespace
{
class RandomTest : public FakeClockTest
{
protected:
    std::unique_ptr<CWorldPrivate> m_pPrivate = std::make_unique<CWorldPrivate>();
};
} // namespace

TEST_F(RandomTest, MatchesTheReferenceGenerator)
{
    SeedRandom(m_pPrivate.get(), 5489);
    EXPECT_EQ(Random(m_pPrivate.get()), 3499211612u);

    // Seed 0 is left out because it would seed from the clock. The generator works on blocks of
    // 624 words, so 5000 draws pass eight block ends (8 * 624 = 4992).
    for (uint32_t seed : {5489u, 1u, 12345u, 0x80000000u, 0xFFFFFFFFu})
    {
        SeedRandom(m_pPrivate.get(), seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 5000; ++i) // several regenerations of the state
            ASSERT_EQ(Random(m_pPrivate.get()), reference()) << "seed " << seed << " value " << i;
    }
}

TEST_F(RandomTest, SeedingAgainRestartsTheSequence)
{
    SeedRandom(m_pPrivate.get(), 777);
    std::vector<uint32_t> first;
    // 700 draws end inside the second block of 624, so seeding again must reset the read position
    // as well as the words.
    for (int i = 0; i < 700; ++i)
        first.push_back(Random(m_pPrivate.get()));
    SeedRandom(m_pPrivate.get(), 777);
    for (int i = 0; i < 700; ++i)
        ASSERT_EQ(Random(m_pPrivate.get()), first[i]) << i;
}

TEST_F(RandomTest, UnseededGivesZero)
{
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(Random(m_pPrivate.get()), 0u) << i;
}

TEST_F(RandomTest, SeedZeroTakesTheSeedFromTheTickCount)
{
    for (uint32_t tick : {0u, 1u, 16u, 123456789u, 0xFFFFFFFFu})
    {
        FakeClock::tickCount = tick;
        const uint32_t seed = RandomSeedFromClock();
        EXPECT_LE(seed, 32767u);
        EXPECT_EQ(RandomSeedFromClock(), seed); // the same tick gives the same seed

        SeedRandom(m_pPrivate.get(), 0);
        std::mt19937 reference(seed);
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ(Random(m_pPrivate.get()), reference()) << "tick " << tick;
    }
    FakeClock::tickCount = 1;
    const uint32_t one = RandomSeedFromClock();
    FakeClock::tickCount = 2;
    EXPECT_NE(RandomSeedFromClock(), one);
}
