#pragma once
// The 8-bit file names of the mini-game records: zero-padded to their field, cut to leave the terminator.
#include <cstddef>
#include <string>

constexpr size_t MINIGAME_NAME_SIZE = 260;

std::string MiniGameNameBytes(const std::string& name);
