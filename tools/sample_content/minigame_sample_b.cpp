#include "tools/sample_content/minigame_sample_b.h"

#include "tools/file_writers/level_record_writer.h"
#include "tools/file_writers/minigame_jigsaw_writer.h"
#include "tools/file_writers/minigame_shoot_writer.h"
#include "tools/file_writers/model_3dx_writer.h"
#include "tools/sample_content/minigame_pictures.h"
#include "tools/sample_content/sample_level_texts.h"

#include <cstdint>

namespace
{
constexpr const char* kRawFolder = "_raw.full.Win32/";
constexpr uint32_t kLayout = 16;
constexpr uint32_t kKindBackground = 11;
constexpr uint32_t kKindInterface = 13;
constexpr uint32_t kShown = 0x1;
constexpr uint32_t kActive = 0x2;
// The scene's background object (the [CAMERA] background object size).
constexpr float kSceneWidth = 1024.0f;
constexpr float kSceneHeight = 1024.0f;
// Sound table entries.
constexpr uint16_t kClickSound = 0, kFoundSound = 1, kHintSound = 2, kWrongSound = 3;
// The levels that follow: the jigsaw after the shoot level, the cellar by the done jigsaw's arrow.
constexpr int32_t kJigsawLevel = 6;
constexpr int32_t kCellarLevel = 7;
// The game string of the moths' tutorial page, and the one said when too many got away.
constexpr int32_t kMothTutorialText = 96;
constexpr int32_t kEscapedText = 189;

constexpr float kTargetHalf = 40.0f;
// One target picture each.
constexpr float kHomes[SHOOT_TARGET_PICTURES][2] = {{210, 250}, {480, 190}, {770, 280},
                                                    {330, 520}, {620, 470}, {840, 640}};
// The jigsaw's picture: 5 x 4 cells of 120 units.
constexpr float kPicture[4] = {212, 232, 812, 712};
// The done jigsaw's arrow down to the cellar, where the game buttons stand during play.
constexpr float kJigsawArrow[4] = {852, 600, 932, 680};

// The photographs: the attic's planks behind the gallery, a cork board under the jigsaw and the
// portrait of two dogs that is its picture.
constexpr const char* kShootPhoto = "/usr/share/backgrounds/mate/nature/Wood.jpg";
constexpr const char* kJigsawTable = "/usr/share/mypaint/backgrounds/ramon/HR_Cork.png";
constexpr const char* kJigsawPhoto = "/usr/share/backgrounds/friends_by_Aitzol_Berasategi.jpg";

// The planks darkened to the brown of an attic's old boards.
constexpr PhotoLook kDustyPlanks = {0.6f, 0x8A5A32, 0.55f};

std::string TargetTexture(size_t i)
{
    return "textures/shoot_target_" + std::to_string(i) + ".png";
}

void AddShoot(const std::string& tag, std::vector<SampleFile>* files)
{
    LevelRecordInput record;
    record.element.parts.push_back(MiniGamePart(kKindBackground, kSceneWidth / 2, kSceneHeight / 2, 0));
    std::vector<Model3dxQuad> quads = {{0, 0, kSceneWidth, kSceneHeight, 0, "textures/shoot_background.png"}};
    ShootTailInput tail;
    for (size_t i = 0; i < SHOOT_TARGET_PICTURES; ++i)
    {
        const float* home = kHomes[i];
        const uint32_t subset = static_cast<uint32_t>(record.element.parts.size());
        record.element.parts.push_back(MiniGamePart(0, home[0], home[1], kTargetHalf * 1.25f));
        quads.push_back({home[0] - kTargetHalf, home[1] - kTargetHalf, home[0] + kTargetHalf,
                         home[1] + kTargetHalf, 0, TargetTexture(i)});
        tail.targets.push_back({subset, 1, {home[0], home[1], 0}});
    }
    tail.scoreX = kSceneWidth / 2;
    tail.scoreY = 60;
    // A pest about every three seconds, each shown for three to five, twenty escapes to lose: a first-time
    // player who shoots nothing for half a minute has not lost yet.
    ShootParamInput param;
    param.spawnMin = 2;
    param.spawnMax = 4;
    param.batch = 3;
    param.shownMin = 3;
    param.shownMax = 5;
    param.nextLevel = kJigsawLevel;
    param.goal = 60;
    param.solutionGain = 5;
    param.failScore = -20;
    param.failText = kEscapedText;
    param.buttonSound = kClickSound;
    param.missSound = kWrongSound;
    param.goalSound = kHintSound;
    ShootKindInput kind;
    kind.hitScore = 5;
    kind.escapeScore = -1;
    kind.hitSound = kFoundSound;
    kind.appearTime = 0.4f;
    kind.vanishTime = 0.4f;
    kind.tutorialText = kMothTutorialText;
    param.kinds = {kind};
    param.targetKinds.assign(tail.targets.size(), 0);
    param.hintReward = 1;
    // The second param shows the same targets in a grid of 3 x 2 slots over the picture.
    ShootParamInput grid = param;
    grid.grid = 1;
    grid.columns = 3;
    grid.rows = 2;
    grid.gridOffset = -40.0f;
    grid.goal = 40;
    grid.nextParam = -1;
    param.nextLevel = -1;
    param.nextParam = 1;
    tail.params = {param, grid};
    record.params.resize(tail.params.size());
    SetSampleLevelTexts(5, record.startParam, &record.params);
    AddMiniGameLevel(5, tag, BuildLevelRecord(record) + BuildShootTail(tail), MakeQuadsModel(quads), files);
}

void AddJigsaw(const std::string& tag, std::vector<SampleFile>* files)
{
    LevelRecordInput record;
    record.element.parts.push_back(MiniGamePart(kKindBackground, kSceneWidth / 2, kSceneHeight / 2, 0));
    record.element.parts.push_back(
        MiniGamePart(kKindInterface, (kPicture[0] + kPicture[2]) / 2, (kPicture[1] + kPicture[3]) / 2, 0));
    // Part 2: once the picture is whole the level is done, and its arrow leads on to the cellar.
    record.element.parts.push_back(MiniGameArrowPart(kJigsawArrow));
    record.arrowLinks = {{2, static_cast<uint32_t>(kCellarLevel)}};
    record.params.resize(1);
    record.params[0].arrowSounds = {kClickSound};
    SetSampleLevelTexts(static_cast<uint32_t>(kJigsawLevel), record.startParam, &record.params);
    const std::vector<Model3dxQuad> quads = {
        {0, 0, kSceneWidth, kSceneHeight, 0, "textures/jigsaw_background.png"},
        {kPicture[0], kPicture[1], kPicture[2], kPicture[3], 0, "textures/jigsaw_picture.png"},
        {kJigsawArrow[0], kJigsawArrow[1], kJigsawArrow[2], kJigsawArrow[3], 0, MINIGAME_ARROW_PICTURE}};
    JigsawTailInput tail;
    tail.backgroundSubset = 0;
    tail.pictureSubset = 1;
    JigsawParamInput param;
    param.columns = 5;
    param.rows = 4;
    param.hole = 0xFFFF;
    param.flags = 0x10 | 0x20; // swap, turn
    param.shuffleCount = 40;
    param.frontImage = "textures/jigsaw_picture.png";
    param.moveSound = kClickSound;
    param.solvedSound = kHintSound;
    param.hintReward = 1;
    tail.params = {param};
    AddMiniGameLevel(6, tag, BuildLevelRecord(record) + BuildJigsawTail(tail), MakeQuadsModel(quads), files);
}
} // namespace

ElementPartInput MiniGameArrowPart(const float* rect)
{
    return MiniGamePart(MINIGAME_KIND_ARROW, (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2);
}

ElementPartInput MiniGamePart(uint32_t kind, float x, float y, float radius)
{
    ElementPartInput part;
    part.objectKind = kind;
    part.flags = kShown | kActive;
    part.objectId = 0xFFFFFFFFu;
    part.center[0] = part.anchor[0] = x;
    part.center[1] = part.anchor[1] = y;
    part.radius = radius;
    return part;
}

void AddMiniGameLevel(int index, const std::string& tag, const std::string& record,
                      const Model3dxFixture& model, std::vector<SampleFile>* files)
{
    const std::string name = std::string(kRawFolder) + "_level_" + std::to_string(index);
    files->push_back({name + ".raw", BuildRawFileHeader(tag) + record});
    // Each subset (its part's batch) has its picture filtered and blended by its alpha.
    Model3dxFixture blended = model;
    for (Model3dxSubset& subset : blended.subsets)
        subset.textureFormat = MODEL_3DX_ALPHA_FORMAT;
    files->push_back({name + ".obj.3dx", Encode3dx(blended, kLayout)});
    for (Model3dxSubset& subset : blended.subsets)
        subset.textureName.clear();
    files->push_back({name + ".col.3dx", Encode3dx(blended, kLayout)});
}

std::vector<SampleFile> MiniGameSampleFilesB(const std::string& tag)
{
    std::vector<SampleFile> files;
    AddShoot(tag, &files);
    AddJigsaw(tag, &files);
    files.push_back({"textures/shoot_background.png",
                     BoardPhoto(kShootPhoto, kSceneWidth, kSceneHeight, 512, kDustyPlanks)});
    for (uint32_t i = 0; i < SHOOT_TARGET_PICTURES; ++i)
        files.push_back({TargetTexture(i), ShootTargetPicture(i)});
    files.push_back(
        {"textures/jigsaw_background.png", BoardPhoto(kJigsawTable, kSceneWidth, kSceneHeight, 512)});
    files.push_back({"textures/jigsaw_picture.png",
                     BoardPhoto(kJigsawPhoto, kPicture[2] - kPicture[0], kPicture[3] - kPicture[1], 512)});
    return files;
}
