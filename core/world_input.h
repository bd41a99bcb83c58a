#pragma once
// Key indices of the world's input state.
#include <cstdint>

struct CWorldPrivate;

// Virtual-key code -> key index 0-100; 0 gathers every key without an index of its own.
extern const uint8_t KeyMap[256];

// A typed character: the frame's last one, and kept after those typed before it this frame.
void TypeCharacter(CWorldPrivate* p, uint16_t c);
