/*
 * Compares two colours one 8-bit channel at a time from the lowest up and fails at the first that
 * differs by more than the tolerance; the top 8 bits are ignored.
 */
#include "tests/support/colour_near.h"

#include <cstdlib>

::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
    {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure()
                   << "colour 0x" << std::hex << actual << " is not near 0x" << expected << std::dec;
    }
    return ::testing::AssertionSuccess();
}
