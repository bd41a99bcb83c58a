#include "tools/scene_sample.h"

#include "tools/model_3dx_writer.h"
#include "tools/sample_level_texts.h"
#include "tools/scene_pictures.h"
#include "tools/scene_record_writer.h"

#include <map>

namespace
{
constexpr const char* kRawFolder = "_raw.full.Win32/";
constexpr uint32_t kNoId = 0xFFFFFFFFu;
constexpr uint32_t kShown = 0x1, kActive = 0x2, kUnlisted = 0x20;
// Sounds of the sample's table.
constexpr uint16_t kFoundSound = 1, kHintSound = 2, kWrongSound = 3;

// One part of a scene: its kind, name, picture and place.
struct SamplePart
{
    uint32_t kind;
    uint32_t id;
    std::string shape; // "" the room
    float angle;
    float x0, y0, x1, y1;
    uint32_t flags = kShown | kActive;
    uint16_t tooltip = 0;
    uint8_t mask = 0xFF; // click mask index of a background part
};

struct SampleScene
{
    std::vector<SamplePart> parts;
    SceneLevelInput level;
};

std::string PictureName(uint32_t level, const SamplePart& part)
{
    if (part.shape.empty())
        return "textures/scenes/room_" + std::to_string(level) + ".png";
    return "textures/scenes/" + part.shape + "_" + std::to_string(static_cast<int>(part.angle)) + ".png";
}

SceneStepInput Step(uint32_t nextKind, uint8_t blink, uint8_t burst)
{
    SceneStepInput step;
    step.nextKind = nextKind;
    step.blinkIndex = blink;
    step.burstIndex = burst;
    return step;
}

SceneParamInput SearchParam(uint32_t parts)
{
    SceneParamInput param;
    // Every entry of the list takes part in the band's fit test.
    param.fitTestLimit = 16;
    param.listLimit = 4;
    for (uint32_t k = 0; k < 4; ++k)
        param.steps[k] = Step(6, static_cast<uint8_t>(k), static_cast<uint8_t>(k));
    param.blink.assign(parts, 0);
    for (uint16_t& sound : param.foundSounds)
        sound = kFoundSound;
    for (uint16_t& sound : param.listDoneSounds)
        sound = kHintSound;
    param.ghostSound = kWrongSound;
    return param;
}

// A part of level `level` as a scene-action target: level in bits 8 to 14, part in bits 0 to 7.
uint32_t Target(uint32_t level, uint32_t part)
{
    return level << 8 | part;
}

// The quiz: the answer at `right` is the right one and leads to the param `rightParam` (or level);
// the others lead to `wrongParam`.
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
        answer.right.sound = kHintSound;
        answer.wrong.message = 17;
        answer.wrong.nextParam = wrongParam;
        answer.wrong.sound = kWrongSound;
    }
}

// Level 0, the workshop: every object kind, a link, a dependent of two objects, a trigger, a ghost, a
// partly covering plant with a click mask and a quiz of three answers. Parts 1 to 3 are the collection
// objects that tooltip 0 collects. Param 0 searches, param 1 is done (ghosts and the arrow to level 1),
// param 2 asks the quiz again after a wrong answer.
SampleScene Workshop()
{
    SampleScene s;
    s.parts = {
        {9, kNoId, "", 0, 0, 0, 1024, 768},
        {2, 7, "cup", 0, 200, 470, 260, 530, kShown | kActive, 1},
        {2, 9, "box", 0, 760, 600, 830, 670, kShown | kActive, 1},
        {2, 11, "ring", 10, 420, 470, 452, 502, kShown | kActive, 1},
        {0, 8, "map", 20, 110, 560, 200, 640},
        {1, 2, "key", -30, 290, 600, 346, 656},
        {1, 3, "watch", 15, 704, 452, 748, 496},
        {1, 4, "candle", 0, 880, 200, 940, 260},
        {1, 5, "quill", 45, 470, 220, 530, 280},
        {1, 6, "lens", -10, 600, 640, 652, 692},
        {3, 18, "spoon", 30, 600, 330, 640, 370},
        {9, kNoId, "flame", 0, 880, 200, 940, 260},
        {8, kNoId, "wisp", 0, 380, 100, 440, 160},
        {11, kNoId, "plant", 0, 262, 560, 322, 660, kShown | kActive, 0, 0},
        {3, kNoId, "lever", 0, 950, 420, 1010, 480, kShown | kActive | kUnlisted},
        {9, kNoId, "drawer", 0, 540, 540, 640, 600, kActive},
        {6, kNoId, "arrow", 0, 940, 680, 1020, 760},
    };
    const uint32_t n = static_cast<uint32_t>(s.parts.size());
    SceneLevelInput& level = s.level;
    level.arrowLinks = {{16, 1}};
    level.heads.resize(3);
    for (LevelParamHeadInput& head : level.heads)
        head.arrowSounds = {kHintSound};
    level.heads[0].introMessage = {SampleLevelIntro(0), 0, 0, 0};
    level.heads[0].background = SAMPLE_INTRO_BACKGROUND;
    level.heads[1].ghostsAfterDone = 1;
    // The found objects stay away in the params that follow the search (a restart brings hidden
    // objects back).
    for (uint32_t p : {1u, 2u})
        for (uint32_t part = 5; part <= 9; ++part)
        {
            level.heads[p].startHide.push_back(Target(0, part));
            level.heads[p].startDeactivate.push_back(Target(0, part));
        }

    SceneParamInput search = SearchParam(n);
    search.firstKind = 0;
    search.steps[0].nextKind = 1;
    search.steps[1].nextKind = 2;
    search.steps[1].ghosts = 1;
    search.steps[2].nextKind = 3;
    search.steps[3].nextKind = 7;
    search.exitState = 7;
    for (uint32_t part = 1; part <= 10; ++part)
        search.blink[part] = 1;
    search.links.assign(n, {});
    search.links[7] = {11};
    search.dependents.assign(n, {});
    search.dependents[5] = {15};
    search.dependents[9] = {15};
    SetQuizz(&search, 12, {13, 14, 15}, 0, 1, -1, 2);

    SceneParamInput done = SearchParam(n);
    done.firstKind = 6;
    done.blink[12] = 1;
    SceneParamInput again = search;
    again.firstKind = 7;
    level.params = {search, done, again};
    level.tail.masks = {ObjectMask("plant", 0)};
    return s;
}

// Level 1, the study: a random choice of three of five hidden objects, then in param 1 the two objects
// that tooltip 1 takes (parts 1 and 2; together they show part 3) and the done state with arrows back
// to level 0 and on to level 2.
SampleScene Study()
{
    SampleScene s;
    s.parts = {
        {9, kNoId, "", 0, 0, 0, 1024, 768},
        // Clear of tooltip 1's panel, which opens over the left of the room when the cup is picked.
        {2, 7, "cup", 25, 600, 300, 650, 350, kShown | kActive, 2},
        {2, 9, "box", -15, 700, 600, 770, 670, kShown | kActive, 2},
        {9, kNoId, "drawer", 0, 440, 540, 540, 600, kActive},
        {1, 18, "spoon", 30, 150, 480, 200, 530},
        {1, 19, "ink", 0, 620, 470, 670, 520},
        {1, 20, "compass", -20, 820, 230, 880, 290},
        {1, 21, "glass", 10, 380, 210, 430, 270},
        {1, 22, "lantern", 0, 520, 600, 580, 670},
        {6, kNoId, "arrow", 180, 4, 680, 84, 760},
        {6, kNoId, "arrow", 0, 940, 680, 1020, 760},
    };
    const uint32_t n = static_cast<uint32_t>(s.parts.size());
    SceneLevelInput& level = s.level;
    level.arrowLinks = {{9, 0}, {10, 2}};
    level.heads.resize(2);
    level.heads[0].introMessage = {SampleLevelIntro(1), 0, 0, 0};
    level.heads[0].background = SAMPLE_INTRO_BACKGROUND;
    for (LevelParamHeadInput& head : level.heads)
        head.arrowSounds = {kHintSound, kHintSound};
    SceneParamInput first = SearchParam(n);
    first.firstKind = 1;
    first.listLimit = 3;
    first.steps[1].randomSubset = 1;
    first.steps[1].nextParam = 1;
    SceneParamInput second = SearchParam(n);
    second.firstKind = 2;
    for (uint32_t part = 4; part <= 8; ++part)
    {
        level.heads[1].startHide.push_back(Target(1, part));
        level.heads[1].startDeactivate.push_back(Target(1, part));
    }
    level.params = {first, second};
    return s;
}

// Level 2, the attic: an opening sway, extra and hidden objects, then a quiz of four answers whose right
// answer leads on to level 3.
SampleScene Attic()
{
    SampleScene s;
    s.parts = {
        {9, kNoId, "", 0, 0, 0, 1024, 768},         {0, 8, "map", -25, 600, 250, 680, 310},
        {1, 20, "compass", 10, 300, 560, 350, 610}, {1, 21, "glass", -15, 820, 470, 860, 520},
        {1, 4, "candle", 20, 150, 230, 200, 280},   {6, kNoId, "arrow", 180, 4, 680, 84, 760},
    };
    const uint32_t n = static_cast<uint32_t>(s.parts.size());
    SceneLevelInput& level = s.level;
    level.arrowLinks = {{5, 1}};
    level.heads.resize(2);
    level.heads[0].introMessage = {SampleLevelIntro(2), 0, 0, 0};
    level.heads[0].background = SAMPLE_INTRO_BACKGROUND;
    for (LevelParamHeadInput& head : level.heads)
        head.arrowSounds = {kHintSound};
    SceneParamInput first = SearchParam(n);
    first.firstKind = 0;
    first.steps[0].nextKind = 1;
    first.steps[1].nextParam = 1;
    // The hidden objects' step names its list: the band shows their pictures.
    first.steps[1].list = {2, 3, 4};
    SceneParamInput quiz = SearchParam(n);
    quiz.firstKind = 7;
    SetQuizz(&quiz, 23, {24, 25, 26, 27}, 0, -1, 3, 1);
    level.params = {first, quiz};
    // The attic opens with a sway of the view the first time.
    level.tail.swayIntro = 1;
    return s;
}

SampleScene SceneOfLevel(uint32_t level)
{
    return level == 0 ? Workshop() : level == 1 ? Study() : Attic();
}
} // namespace

std::vector<SampleFile> SceneSampleFiles(uint32_t index, const std::string& tag)
{
    SampleScene scene = SceneOfLevel(index);
    SetSampleSceneTexts(index, &scene.level);
    std::vector<SampleFile> files;
    std::vector<Model3dxQuad> quads;
    std::vector<Model3dxQuad> plain;
    std::map<std::string, std::string> pictures;
    for (const SamplePart& part : scene.parts)
    {
        ElementPartInput input;
        input.objectKind = part.kind;
        input.objectId = part.id;
        input.flags = part.flags;
        input.center[0] = (part.x0 + part.x1) / 2;
        input.center[1] = (part.y0 + part.y1) / 2;
        input.anchor[0] = input.center[0];
        input.anchor[1] = input.center[1];
        input.radius = 1.0f;
        input.tooltip = part.tooltip;
        input.mask = part.mask == 0xFF ? 0 : part.mask;
        scene.level.element.parts.push_back(input);
        const std::string name = PictureName(index, part);
        quads.push_back({part.x0, part.y0, part.x1, part.y1, 0.0f, name});
        plain.push_back({part.x0, part.y0, part.x1, part.y1, 0.0f, ""});
        if (pictures.count(name) == 0)
            pictures[name] = part.shape.empty() ? RoomPicture(index) : ObjectPicture(part.shape, part.angle);
        scene.level.tail.pictureSizes.push_back(part.x1 - part.x0);
        scene.level.tail.pictureSizes.push_back(part.y1 - part.y0);
    }
    // Each subset is its part's batch, filtered linearly and blended by the pictures' alpha.
    auto blended = [](const std::vector<Model3dxQuad>& list)
    {
        Model3dxFixture model = MakeQuadsModel(list);
        for (Model3dxSubset& subset : model.subsets)
            subset.textureFormat = 0x52;
        return model;
    };
    const Model3dxFixture silhouette = blended(quads);
    Model3dxFixture model = silhouette;
    // The room's picture holds 768 of its 1024 rows.
    for (uint32_t v = 0; v < 4; ++v)
        model.vertices[v].uv[1] *= 0.75f;
    const std::string prefix = std::string(kRawFolder) + "_level_" + std::to_string(index);
    const std::string header = BuildRawFileHeader(tag);
    files.push_back({prefix + ".raw", header + BuildSceneLevelRecord(scene.level)});
    files.push_back({prefix + ".obj.3dx", Encode3dx(model, 16)});
    files.push_back({prefix + ".col.3dx", Encode3dx(blended(plain), 16)});
    files.push_back({prefix + ".sil.3dx", Encode3dx(silhouette, 16)});
    for (const auto& picture : pictures)
        files.push_back({picture.first, picture.second});
    return files;
}
