#pragma once
// The world's MT19937 generator; its state lives in the private block.
#include <cstdint>

struct CWorldPrivate;

// Seeds the generator; a seed of 0 takes RandomSeedFromClock.
void SeedRandom(CWorldPrivate* pPrivate, uint32_t seed);
// The next 32-bit number (0 for ever while never seeded).
uint32_t Random(CWorldPrivate* pPrivate);
// A seed from the tick count: 0 to 32767.
uint32_t RandomSeedFromClock();
