#pragma once
// The program's XOR scramble of archive names and settings blocks.
#include "core/program_key.h"

#include <cstddef>
#include <cstdint>

// XORs byte i of the buffer with key byte i mod key length.
void XorBuffer(void* buffer, size_t size, const uint8_t* key, size_t keyLength);
// The same with the four bytes of a 32-bit key in little-endian order.
void XorBufferWithKey(void* buffer, size_t size, uint32_t key);
