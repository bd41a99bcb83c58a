/*
 * Builds the parts, action targets and params from which the sample scenes are put together. The
 * part helpers stack: Cover starts from Clutter, which starts from Object, and each changes a few
 * fields of the finished part. PartsOfKind yields positions in the scene's list, which StartAway
 * packs with the level number through Target, so reordering a scene's parts changes what such
 * targets point at.
 */
#include "tools/sample_content/scene_layout.h"

SamplePart Room()
{
    return {SCENE_DECOR, SCENE_NO_ID, "", 0, 0, 0, 1024, 768};
}

SamplePart Object(uint32_t kind, uint32_t id, const std::string& shape, float x, float y, float size,
                  float angle, float ground)
{
    SamplePart part{kind, id, shape, angle, x - size / 2, y - size / 2, x + size / 2, y + size / 2};
    part.ground = ground;
    return part;
}

SamplePart Clutter(const std::string& shape, float x, float y, float size, float angle, float light)
{
    SamplePart part = Object(SCENE_DECOR, SCENE_NO_ID, shape, x, y, size, angle);
    part.light = light;
    return part;
}

SamplePart Cover(const std::string& shape, float x, float y, float size, float angle, uint8_t mask,
                 float light)
{
    SamplePart part = Clutter(shape, x, y, size, angle, light);
    part.kind = SCENE_BACKGROUND;
    part.mask = mask;
    return part;
}

SamplePart Arrow(float angle, float x0, float y0)
{
    return {SCENE_ARROW, SCENE_NO_ID, "arrow", angle, x0, y0, x0 + 80, y0 + 80};
}

// Level 2, part 1 gives 0x201. The part must stay below 256 or it runs into the level bits, and
// the level below 128 or it sets bit 15, which marks a tooltip target.
uint32_t Target(uint32_t level, uint32_t part)
{
    return level << 8 | part;
}

uint32_t TooltipTarget(uint32_t tooltip, uint32_t part)
{
    return 0x8000u | Target(tooltip, part);
}

namespace
{
SceneStepInput Step(uint32_t nextKind, uint8_t blink, uint8_t burst)
{
    SceneStepInput step;
    step.nextKind = nextKind;
    step.blinkIndex = blink;
    step.burstIndex = burst;
    return step;
}
} // namespace

SceneParamInput SearchParam(uint32_t parts)
{
    SceneParamInput param;
    // Every entry of the list takes part in the band's fit test.
    param.fitTestLimit = 16;
    param.listLimit = 4;
    // Each step leads to kind 6, the done state, until the scene sets another nextKind or a
    // nextParam.
    for (uint32_t k = 0; k < 4; ++k)
        param.steps[k] = Step(6, static_cast<uint8_t>(k), static_cast<uint8_t>(k));
    param.blink.assign(parts, 0);
    for (uint16_t& sound : param.foundSounds)
        sound = SCENE_FOUND_SOUND;
    for (uint16_t& sound : param.listDoneSounds)
        sound = SCENE_HINT_SOUND;
    param.ghostSound = SCENE_WRONG_SOUND;
    return param;
}

// Answers past the fourth are dropped. Each answer gets both outcomes, whether it is correct or
// not, and the wrong one's next level keeps its default.
void SetQuizz(SceneParamInput* param, int32_t question, const std::vector<int32_t>& answers, uint32_t right,
              int32_t rightParam, int32_t rightLevel, int32_t wrongParam)
{
    param->quizzQuestion = question;
    param->quizzLayout = answers.size() <= 2 ? 1 : 0;
    for (uint32_t i = 0; i < answers.size() && i < 4; ++i)
    {
        SceneAnswerInput& answer = param->answers[i];
        answer.text = answers[i];
        answer.correct = i == right ? 1 : 0;
        answer.right.message = 16;
        answer.right.nextParam = rightParam;
        answer.right.nextLevel = rightLevel;
        answer.right.sound = SCENE_HINT_SOUND;
        answer.wrong.message = 17;
        answer.wrong.nextParam = wrongParam;
        answer.wrong.sound = SCENE_WRONG_SOUND;
    }
}

std::vector<uint32_t> PartsOfKind(const SampleScene& scene, uint32_t kind)
{
    std::vector<uint32_t> parts;
    // The room is of the decor kind too; its empty shape keeps it out of the result.
    for (uint32_t i = 0; i < scene.parts.size(); ++i)
        if (scene.parts[i].kind == kind && !scene.parts[i].shape.empty())
            parts.push_back(i);
    return parts;
}

// Appends to the head's lists, so calls for several kinds add up, as for the workshop's hidden and
// collection objects.
void StartAway(LevelParamHeadInput* head, uint32_t level, const std::vector<uint32_t>& parts)
{
    for (uint32_t part : parts)
    {
        head->startHide.push_back(Target(level, part));
        head->startDeactivate.push_back(Target(level, part));
    }
}
