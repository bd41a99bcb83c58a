#pragma once
// Colours (0xRRGGBB) within a few units per channel.
#include <gtest/gtest.h>

#include <cstdint>

::testing::AssertionResult ColourNear(uint32_t actual, uint32_t expected, int tolerance = 3);
