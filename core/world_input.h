#pragma once
// Key indices of the world's input state.
#include <cstdint>

// Virtual-key code -> key index 0-100; 0 gathers every key without an index of its own.
extern const uint8_t KeyMap[256];
