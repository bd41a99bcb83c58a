#pragma once
// Benchmarks stop at once when their set-up fails.
#include <cstdlib>

inline void Require(bool condition)
{
    if (!condition)
        std::abort();
}
