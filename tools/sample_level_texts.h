#pragma once
// The game strings of the sample levels: three per level from 28, the level's intro first.
#include <cstdint>

constexpr int32_t SAMPLE_LEVEL_TEXTS = 28;
constexpr uint32_t SAMPLE_TEXTS_PER_LEVEL = 3;

// The picture behind the levels' opening messages.
constexpr const char* SAMPLE_INTRO_BACKGROUND = "textures/intro_background.png";

constexpr int32_t SampleLevelIntro(uint32_t level)
{
    return SAMPLE_LEVEL_TEXTS + static_cast<int32_t>(SAMPLE_TEXTS_PER_LEVEL * level);
}
