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

// True when the first character of every string can be named in offsetWidth bytes.
bool OffsetsFit(const std::vector<std::u16string>& strings, uint8_t offsetWidth);

// The 8-bit text widened character by character (ASCII names).
std::u16string WidenAscii(const std::string& text);

// The strings of a UTF-8 source text: one string per line in index order (LF or CR LF), an empty line
// an empty string, a line beginning with '#' a comment that takes no index. Escapes: "\n" a line
// feed, "\\" a backslash, "\#" a '#'. False, with the reason in error, for text that is not UTF-8, a
// character outside the 16-bit range or an unknown escape.
bool ParseStringSource(const std::string& utf8, std::vector<std::u16string>* strings, std::string* error);

// The symbol table of indexed tables, one symbol per character code: codes 0 to 255 are their own
// symbols (page 0 of the charset font is Latin-1); every other character used gets 256 plus its rank
// among them in code order (pages 1 and up); the codes in between that nothing uses get the symbol
// of '?'. The table ends after the highest code used, 256 entries at least.
std::vector<uint16_t> BuildSymbolMap(const std::vector<std::u16string>& used);

// Each unit below the map's size replaced by its symbol.
std::u16string ToSymbols(const std::u16string& text, const std::vector<uint16_t>& symbols);

// The symbol file: the string-table header (character count = the map's size, offset width 2, one
// string at offset 0), the symbols, the offset.
std::string BuildSymbolTable(const std::vector<uint16_t>& symbols);
