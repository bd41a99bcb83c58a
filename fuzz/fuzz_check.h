#pragma once
// Stops a fuzz target at the first broken expectation, so the fuzzer keeps the input.

inline void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}
