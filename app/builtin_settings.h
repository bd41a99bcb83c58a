#pragma once
// The two built-in settings texts, compiled in from app/settings/.
#include <cstdint>

extern const unsigned char BUILTIN_ENGINE_SETTINGS[];
extern const uint32_t BUILTIN_ENGINE_SETTINGS_SIZE;
extern const unsigned char BUILTIN_GAME_SETTINGS[];
extern const uint32_t BUILTIN_GAME_SETTINGS_SIZE;
