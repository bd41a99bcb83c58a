/*
 * Runs MT19937 on the state array and index in the world's private block, so each block has its
 * own sequence. Seeding fills the array and puts the index at its end, which makes the next Random
 * call regenerate all words first. Each call then tempers and returns one word until the index
 * runs out again.
 */
#include "core/random.h"

#include "core/clock_source.h"
#include "core/world_private.h"

namespace
{
constexpr uint32_t STATE_WORDS = RANDOM_STATE_WORDS;
constexpr uint32_t SHIFT_OFFSET = 397;
constexpr uint32_t MATRIX_A = 0x9908B0DFu;
constexpr uint32_t UPPER_MASK = 0x80000000u;
constexpr uint32_t LOWER_MASK = 0x7FFFFFFFu;

uint32_t TwistWord(uint32_t current, uint32_t next, uint32_t far)
{
    const uint32_t y = (current & UPPER_MASK) | (next & LOWER_MASK);
    return far ^ (y >> 1) ^ ((y & 1u) != 0 ? MATRIX_A : 0u);
}

// Works in place and in rising order: later words mix in ones already renewed, so the order
// affects the sequence.
void Regenerate(uint32_t* state)
{
    for (uint32_t i = 0; i < STATE_WORDS; ++i)
        state[i] = TwistWord(state[i], state[(i + 1) % STATE_WORDS], state[(i + SHIFT_OFFSET) % STATE_WORDS]);
}

// A small linear congruential generator giving 15 bits per call.
uint32_t SimpleRandom(uint32_t seed)
{
    // Seed 1 gives 1103527590, whose upper half is 16838.
    const uint32_t next = seed * 1103515245u + 12345u;
    return (next >> 16) & 0x7FFFu;
}
} // namespace

uint32_t RandomSeedFromClock()
{
    return SimpleRandom(ReadTickCount());
}

void SeedRandom(CWorldPrivate* pPrivate, uint32_t seed)
{
    // The clock seed can itself be 0; the added i still makes the following words nonzero.
    if (seed == 0)
        seed = RandomSeedFromClock();
    uint32_t* state = pPrivate->m_aRandomState;
    state[0] = seed;
    for (uint32_t i = 1; i < STATE_WORDS; ++i)
        state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + i;
    pPrivate->m_nRandomIndex = static_cast<uint16_t>(STATE_WORDS);
}

uint32_t Random(CWorldPrivate* pPrivate)
{
    if (pPrivate->m_nRandomIndex >= STATE_WORDS)
    {
        Regenerate(pPrivate->m_aRandomState);
        pPrivate->m_nRandomIndex = 0;
    }
    uint32_t y = pPrivate->m_aRandomState[pPrivate->m_nRandomIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}
