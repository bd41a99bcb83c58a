/*
 * Splits values into bytes with shifts and masks, so the result does not depend on the host's byte
 * order. The other writers all build on the 16-bit one.
 */
#include "tools/file_writers/little_endian_bytes.h"

#include <cstring>

std::string LittleEndian16(uint16_t value)
{
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string LittleEndian32(uint32_t value)
{
    // The low half goes first: 0x11223344 becomes 44 33 22 11.
    return LittleEndian16(static_cast<uint16_t>(value & 0xFFFF)) +
           LittleEndian16(static_cast<uint16_t>(value >> 16));
}

std::string Utf16LeBytes(const std::u16string& text)
{
    std::string bytes;
    for (char16_t unit : text)
        bytes += LittleEndian16(unit);
    return bytes;
}

std::string LittleEndianFloat(float value)
{
    uint32_t bits = 0;
    // Copies the bit pattern rather than converting the number: 1.0f gives 00 00 80 3F.
    std::memcpy(&bits, &value, sizeof(bits));
    return LittleEndian32(bits);
}
