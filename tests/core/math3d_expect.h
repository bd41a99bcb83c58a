/*
 * Compares float arrays within a tolerance and reports the index of each element that differs.
 */
#pragma once
// Element-wise float comparisons for the math tests.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>

// The array must hold at least as many floats as the list; further elements are not checked.
inline void ExpectFloats(const float* actual, std::initializer_list<float> expected, float tolerance = 1e-5f)
{
    size_t i = 0;
    for (float e : expected)
    {
        EXPECT_NEAR(actual[i], e, tolerance) << "element " << i;
        ++i;
    }
}

inline void ExpectIdentity(const float* m, float tolerance = 1e-5f)
{
    ExpectFloats(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, tolerance);
}
