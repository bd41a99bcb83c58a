#pragma once
// The game strings of the sample levels, three per level: the intro, the message that opens the level
// and the level's last words, said as it is left (the clock tower's are the story's end). Levels 0 to 6
// have theirs from 28, the cellar and the clock tower from 154, the bonus mini-games from 162.
#include <cstdint>
#include <vector>

struct LevelParamHeadInput;
struct SceneLevelInput;

constexpr int32_t SAMPLE_LEVEL_TEXTS = 28;
constexpr uint32_t SAMPLE_FIRST_LEVELS = 7;
constexpr int32_t SAMPLE_LATER_LEVEL_TEXTS = 154;
constexpr uint32_t SAMPLE_TEXTS_PER_LEVEL = 3;
constexpr uint32_t SAMPLE_FIRST_BONUS_LEVEL = 9;
constexpr int32_t SAMPLE_BONUS_LEVEL_TEXTS = 162;
// Said when the clock of a timed scene runs out.
constexpr int32_t SAMPLE_TIME_OVER_TEXT = 161;

// The picture behind the levels' opening messages.
constexpr const char* SAMPLE_INTRO_BACKGROUND = "textures/intro_background.png";

constexpr int32_t SampleLevelIntro(uint32_t level)
{
    if (level < SAMPLE_FIRST_LEVELS)
        return SAMPLE_LEVEL_TEXTS + static_cast<int32_t>(SAMPLE_TEXTS_PER_LEVEL * level);
    if (level < SAMPLE_FIRST_BONUS_LEVEL)
        return SAMPLE_LATER_LEVEL_TEXTS +
               static_cast<int32_t>(SAMPLE_TEXTS_PER_LEVEL * (level - SAMPLE_FIRST_LEVELS));
    return SAMPLE_BONUS_LEVEL_TEXTS +
           static_cast<int32_t>(SAMPLE_TEXTS_PER_LEVEL * (level - SAMPLE_FIRST_BONUS_LEVEL));
}

constexpr int32_t SampleLevelOpening(uint32_t level)
{
    return SampleLevelIntro(level) + 1;
}

constexpr int32_t SampleLevelLastWords(uint32_t level)
{
    return SampleLevelIntro(level) + 2;
}

// The level's texts on its params: the intro (over the intro background) and the opening message on the
// start param, the last words as the leave message of the last param, the one that leaves the level.
void SetSampleLevelTexts(uint32_t level, uint32_t startParam, std::vector<LevelParamHeadInput>* heads);

// The same for a hidden-object scene, whose params that lead to no other param leave it. A scene in its
// quiz leaves without its leave message, so a right answer that leads to another level says the last
// words in place of its own message (one that says nothing keeps its silence). Every param says the time-over
// text with its sound when the clock of timed play runs out.
void SetSampleSceneTexts(uint32_t level, SceneLevelInput* scene);
