#pragma once
// Little-endian byte strings of values and UTF-16 text, for the file writers.
#include <cstdint>
#include <string>

std::string LittleEndian16(uint16_t value);
std::string LittleEndian32(uint32_t value);
// Each unit of the text as two bytes, low byte first.
std::string Utf16LeBytes(const std::u16string& text);
// The float's 32 bits, low byte first.
std::string LittleEndianFloat(float value);
