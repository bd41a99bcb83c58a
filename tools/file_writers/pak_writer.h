#pragma once
// Writer of packed archives and scrambled settings blocks, for the data tools and test fixtures.
#include <cstdint>
#include <string>
#include <vector>

struct PakInput
{
    std::string name; // relative path with '/' separators
    std::string data;
};

// XORs byte i with byte i mod 4 of the key (little-endian order).
std::string ScrambleBytes(const std::string& bytes, uint32_t key);
// The bytes of an archive: entries in the order given, names scrambled.
std::string BuildPak(const std::vector<PakInput>& entries, uint32_t key);
// A settings block that readers unscramble: a throwaway first line whose first
// four bytes give the block's length once scrambled, then the text.
std::string ScrambleSettings(const std::string& text, uint32_t key);

bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool ReadFileBytes(const std::string& path, std::string& bytes);
