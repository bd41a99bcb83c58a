/*
 * XORs a buffer in place with a repeating key, so a second pass with the same key restores the
 * data.
 */
#include "core/scramble.h"

void XorBuffer(void* buffer, size_t size, const uint8_t* key, size_t keyLength)
{
    // An empty key is refused because the modulo below would divide by zero.
    if (buffer == nullptr || key == nullptr || keyLength == 0)
        return;
    auto* bytes = static_cast<uint8_t*>(buffer);
    for (size_t i = 0; i < size; ++i)
        bytes[i] ^= key[i % keyLength];
}

void XorBufferWithKey(void* buffer, size_t size, uint32_t key)
{
    // Shifts fix the order on any machine: 0x11223344 gives 44 33 22 11.
    const uint8_t bytes[4] = {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8),
                              static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 24)};
    XorBuffer(buffer, size, bytes, 4);
}
