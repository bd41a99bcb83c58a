#pragma once
// The two flag words given to CSoundEngine::CreateSound and kept by every sound.
#include <cstdint>

// SoundKindFlags.
constexpr uint32_t SOUND_KIND_LISTED = 0x1; // marks the sound's node in the engine's list
constexpr uint32_t SOUND_KIND_MUSIC = 0x2;
constexpr uint32_t SOUND_KIND_3D = 0x4;

// SoundStateFlags.
constexpr uint32_t SOUND_STATE_LOOPING = 0x1;
