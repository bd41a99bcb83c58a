#pragma once
// Writer of string tables: u8 character width 2, u32 character count, u8 offset
// width, u32 string count, the UCS-2 characters of every string with its
// terminating 0, then one offset per string (its first character's index).
#include <cstdint>
#include <string>
#include <vector>

// offsetWidth 1, 2 or 4; offsets that do not fit the width are cut. An empty
// list gives the header alone.
std::string BuildStringTable(const std::vector<std::u16string>& strings, uint8_t offsetWidth = 2);

// The 8-bit text widened character by character (ASCII names).
std::u16string WidenAscii(const std::string& text);
