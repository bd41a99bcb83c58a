#pragma once
// Stops a fuzz target at the first broken expectation, so the fuzzer keeps the input.
#include <cstdint>
#include <cstring>

inline void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The float's bits, so that a target reads any value it holds without converting it to an integer.
inline uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
