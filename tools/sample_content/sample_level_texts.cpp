/*
 * Writes the numbers of a level's intro, opening and last words into its param heads. SetOpening
 * serves both entry points, which differ in where the last words go: a plain level puts them on
 * its last head, while a scene looks at where its params and answers lead. The heads must have
 * their final size before either call, as none are added here.
 */
#include "tools/sample_content/sample_level_texts.h"

#include "tools/file_writers/level_record_writer.h"
#include "tools/file_writers/scene_record_writer.h"
#include "tools/sample_content/scene_layout.h"

namespace
{
void SetOpening(uint32_t level, uint32_t startParam, std::vector<LevelParamHeadInput>* heads)
{
    if (startParam >= heads->size())
        return;
    LevelParamHeadInput& start = (*heads)[startParam];
    start.introMessage = {SampleLevelIntro(level), 0, 0, 0};
    start.background = SAMPLE_INTRO_BACKGROUND;
    start.startMessage = {SampleLevelOpening(level), 0, 0, 0};
}

// -1 is no destination, and self is a stay, as when a wrong answer repeats its question. Without
// the first test the cast would turn -1 into a huge index that counts as another.
bool Other(int32_t param, size_t self)
{
    return param != -1 && static_cast<size_t>(param) != self;
}

// A param that leads on to another param of the scene does not leave it.
bool LeadsToAnotherParam(const SceneParamInput& param, size_t self)
{
    if (Other(param.exitParam, self))
        return true;
    for (const SceneStepInput& step : param.steps)
        if (Other(step.nextParam, self))
            return true;
    for (const SceneAnswerInput& answer : param.answers)
        if (Other(answer.right.nextParam, self) || Other(answer.wrong.nextParam, self))
            return true;
    return false;
}
} // namespace

void SetSampleLevelTexts(uint32_t level, uint32_t startParam, std::vector<LevelParamHeadInput>* heads)
{
    SetOpening(level, startParam, heads);
    if (!heads->empty())
        heads->back().leaveMessage = {SampleLevelLastWords(level), 0, 0, 0};
}

void SetSampleSceneTexts(uint32_t level, SceneLevelInput* scene)
{
    SetOpening(level, scene->startParam, &scene->heads);
    for (LevelParamHeadInput& head : scene->heads)
    {
        head.timeOverMessage = {SAMPLE_TIME_OVER_TEXT, 1, 0, 0};
        head.timeOverSound = SCENE_TIME_OVER_SOUND;
    }
    for (size_t p = 0; p < scene->params.size() && p < scene->heads.size(); ++p)
    {
        SceneParamInput& param = scene->params[p];
        if (!LeadsToAnotherParam(param, p))
            scene->heads[p].leaveMessage = {SampleLevelLastWords(level), 0, 0, 0};
        // With level 2 and a right answer to level 3, message 16 becomes 28 + 3 * 2 + 2 = 36.
        for (SceneAnswerInput& answer : param.answers)
            if (answer.correct != 0 && answer.right.message != -1 && Other(answer.right.nextLevel, level))
                answer.right.message = SampleLevelLastWords(level);
    }
}
