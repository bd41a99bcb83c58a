/*
 * Builds two playable levels in memory, a shooting gallery and a jigsaw, and returns them as named
 * files. Each level is put together as a record with its own tail and a list of textured quads,
 * which one shared step turns into a record file, a scene model and a collision model. Parts and
 * quads are appended in the same order, because the tails refer to both by one subset number. The
 * pictures are computed pixel by pixel, and their file names must equal the texture names given to
 * the quads.
 */
#include "tools/minigame_sample_b.h"

#include "tools/level_record_writer.h"
#include "tools/minigame_jigsaw_writer.h"
#include "tools/minigame_shoot_writer.h"
#include "tools/model_3dx_writer.h"
#include "tools/sample_level_texts.h"
#include "tools/toolbar_pictures.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr const char* kRawFolder = "_raw.full.Win32/";
constexpr uint32_t kLayout = 16;
constexpr uint32_t kTextureFormat = 0x52;
constexpr uint32_t kKindBackground = 11;
constexpr uint32_t kKindInterface = 13;
constexpr uint32_t kShown = 0x1;
constexpr uint32_t kActive = 0x2;
// The scene's background object (the [CAMERA] background object size).
constexpr float kSceneWidth = 1024.0f;
constexpr float kSceneHeight = 1024.0f;
// Sound table entries.
constexpr uint16_t kClickSound = 0, kFoundSound = 1, kHintSound = 2, kWrongSound = 3;
// The levels that follow: the jigsaw after the shoot level, the end of the adventure after the jigsaw.
constexpr int32_t kJigsawLevel = 6;
// The jigsaw's next level; no files are made here for this number.
constexpr int32_t kAdventureEnd = 7;
// The game string of the moths' tutorial page.
constexpr int32_t kMothTutorialText = 96;

// Half the side of a target's square: each quad is 80 units wide and high around its home.
constexpr float kTargetHalf = 40.0f;
// Each entry yields one part, one quad and one target, so adding a home here is enough to add a
// target to both params of the shoot level.
constexpr float kHomes[][2] = {{230, 260}, {480, 190}, {740, 310}, {360, 500}};
// The jigsaw's picture: 5 x 4 cells of 120 units.
constexpr float kPicture[4] = {212, 232, 812, 712};

// Blends two colours channel by channel, t = 0 giving a and t = 1 giving b. Only the three low
// bytes are mixed; the top byte is set to 0xFF, so the result is opaque whatever the inputs'
// alpha. Halfway between 0xFF203060 and 0xFFC07850 the low bytes 96 and 80 give 88, and the whole
// is 0xFF705458.
uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
    {
        // A t far outside 0 to 1 could push x below 0 or above 255 and spill into the neighbouring
        // channels, as nothing clamps it.
        const float x =
            static_cast<float>((a >> shift) & 0xFF) * (1 - t) + static_cast<float>((b >> shift) & 0xFF) * t;
        out |= static_cast<uint32_t>(std::lround(x)) << shift;
    }
    return out;
}

// A dusky sky over a field, the gallery's backdrop.
std::string ShootBackground()
{
    return DrawPicture(256, 256,
                       [](uint32_t, uint32_t y)
                       {
                           // Rows 0 to 255 become 0 to 1. The horizon lies at 0.6, about row 153,
                           // and each side is rescaled to its own full 0 to 1 blend.
                           const float t = static_cast<float>(y) / 255.0f;
                           return t < 0.6f ? Mix(0xFF203060u, 0xFFC07850u, t / 0.6f)
                                           : Mix(0xFF406030u, 0xFF203018u, (t - 0.6f) / 0.4f);
                       });
}

// A red and white target with a soft edge on a transparent ground.
std::string TargetPicture()
{
    return DrawPicture(128, 128,
                       [](uint32_t x, uint32_t y)
                       {
                           // The distance from 63.5, the middle of columns and rows 0 to 127,
                           // which keeps the target symmetrical.
                           const float r =
                               std::hypot(static_cast<float>(x) - 63.5f, static_cast<float>(y) - 63.5f);
                           if (r > 63.0f)
                               return 0x00000000u;
                           // Rings are 13 pixels wide. The largest r, 63, gives 63 / 13 = 4.8 and
                           // so ring 4: five rings, red at the centre and at the rim.
                           const int ring = static_cast<int>(r / 13.0f);
                           return ring % 2 == 0 ? 0xFFD02020u : 0xFFF4F0E8u;
                       });
}

// Wooden boards behind the puzzle.
std::string JigsawBackground()
{
    return DrawPicture(256, 256,
                       [](uint32_t x, uint32_t y)
                       {
                           // The inner sine shifts the phase along x, which bends the horizontal
                           // grain lines into waves; the result stays within 0 to 1.
                           const float grain =
                               0.5f + 0.5f * std::sin(static_cast<float>(y) * 0.35f +
                                                      std::sin(static_cast<float>(x) * 0.05f) * 3.0f);
                           // Boards are 64 pixels wide, so the 256 columns show four in
                           // alternating shades.
                           const uint32_t base = (x / 64) % 2 == 0 ? 0xFF6A4428u : 0xFF5C3A22u;
                           return Mix(base, 0xFF8A6040u, grain * 0.5f);
                       });
}

// A picture whose pieces tell apart: a sun and hills in bands of colour, and a grid of dots.
std::string JigsawPicture()
{
    return DrawPicture(256, 256,
                       [](uint32_t x, uint32_t y)
                       {
                           const float fx = static_cast<float>(x);
                           const float fy = static_cast<float>(y);
                           // Returns before the dots are drawn, so the sun stays plain.
                           if (std::hypot(fx - 180.0f, fy - 70.0f) < 36.0f)
                               return 0xFFF8D040u;
                           // The hills' outline swings between rows 140 and 200; below it the
                           // field darkens downwards, above it the sky does.
                           const float hill = 170.0f + 30.0f * std::sin(fx * 0.03f);
                           uint32_t colour = fy > hill ? Mix(0xFF40A040u, 0xFF205020u, (fy - hill) / 86.0f)
                                                       : Mix(0xFF80C0F0u, 0xFF3060B0u, fy / 256.0f);
                           // fmod repeats a 32-pixel tile with a dot of radius 3 at its middle,
                           // giving 8 x 8 dots. The blend leaves 40 percent of the band's colour
                           // visible in them.
                           if (std::hypot(std::fmod(fx, 32.0f) - 16.0f, std::fmod(fy, 32.0f) - 16.0f) < 3.0f)
                               colour = Mix(colour, 0xFFFFFFFFu, 0.6f);
                           return colour;
                       });
}

// Makes a part that is shown and active, with its anchor on its centre. The third coordinate keeps
// the default of ElementPartInput.
ElementPartInput Part(uint32_t kind, float x, float y, float radius)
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

// Appends a level's three files: the record behind its tagged header, the .obj.3dx scene model and
// the .col.3dx collision model. The model is copied first because its subsets are changed on the
// way.
void AddLevel(int index, const std::string& tag, const std::string& record, const Model3dxFixture& model,
              std::vector<SampleFile>* files)
{
    const std::string name = std::string(kRawFolder) + "_level_" + std::to_string(index);
    files->push_back({name + ".raw", BuildRawFileHeader(tag) + record});
    // Each subset (its part's batch) has its picture filtered and blended by its alpha.
    Model3dxFixture blended = model;
    for (Model3dxSubset& subset : blended.subsets)
        subset.textureFormat = kTextureFormat;
    files->push_back({name + ".obj.3dx", Encode3dx(blended, kLayout)});
    // The collision model is the same geometry without texture names. Clearing them must wait
    // until the scene model is encoded, or that one would lose its pictures.
    for (Model3dxSubset& subset : blended.subsets)
        subset.textureName.clear();
    files->push_back({name + ".col.3dx", Encode3dx(blended, kLayout)});
}

void AddShoot(const std::string& tag, std::vector<SampleFile>* files)
{
    LevelRecordInput record;
    // The background is part 0 and quad 0; the targets follow in both lists from 1.
    record.element.parts.push_back(Part(kKindBackground, kSceneWidth / 2, kSceneHeight / 2, 0));
    std::vector<Model3dxQuad> quads = {{0, 0, kSceneWidth, kSceneHeight, 0, "textures/shoot_background.png"}};
    ShootTailInput tail;
    for (const auto& home : kHomes)
    {
        // Read before the push, the list's size is the index the new part will get: 1 for the
        // first home, 4 for the last.
        const uint32_t subset = static_cast<uint32_t>(record.element.parts.size());
        // The radius is 40 * 1.25 = 50, past the middle of the square's sides but short of its
        // corners, which lie about 56.6 away.
        record.element.parts.push_back(Part(0, home[0], home[1], kTargetHalf * 1.25f));
        quads.push_back({home[0] - kTargetHalf, home[1] - kTargetHalf, home[0] + kTargetHalf,
                         home[1] + kTargetHalf, 0, "textures/shoot_target.png"});
        tail.targets.push_back({subset, 1, {home[0], home[1], 0}});
    }
    record.params.resize(1);
    record.params[0].introMessage.id = SampleLevelIntro(5);
    record.params[0].background = SAMPLE_INTRO_BACKGROUND;
    tail.scoreX = kSceneWidth / 2;
    tail.scoreY = 60;
    ShootParamInput param;
    param.spawnMin = 1;
    param.spawnMax = 2;
    param.batch = 3;
    param.shownMin = 2;
    param.shownMax = 4;
    param.nextLevel = kJigsawLevel;
    param.goal = 15;
    param.solutionGain = 5;
    param.failScore = -10;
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
    // One entry per target, each choosing index 0, the only kind in the list.
    param.targetKinds.assign(tail.targets.size(), 0);
    param.hintReward = 1;
    // The second param shows the same targets in a grid of 3 x 2 slots over the picture.
    ShootParamInput grid = param;
    // Copied while param still leads to the jigsaw, so the grid param keeps that next level. Only
    // afterwards is param itself redirected: it goes on to param 1, the grid, and the grid ends
    // the level.
    grid.grid = 1;
    grid.columns = 3;
    grid.rows = 2;
    grid.gridOffset = -40.0f;
    grid.goal = 10;
    grid.nextParam = -1;
    param.nextLevel = -1;
    param.nextParam = 1;
    tail.params = {param, grid};
    // Gives the record as many params as the tail, two. The added one has default values, so the
    // intro message and background belong to the first alone.
    record.params.resize(tail.params.size());
    AddLevel(5, tag, BuildLevelRecord(record) + BuildShootTail(tail), MakeQuadsModel(quads), files);
}

void AddJigsaw(const std::string& tag, std::vector<SampleFile>* files)
{
    LevelRecordInput record;
    record.element.parts.push_back(Part(kKindBackground, kSceneWidth / 2, kSceneHeight / 2, 0));
    // The picture's part sits at the middle of its rectangle, (512, 472).
    record.element.parts.push_back(
        Part(kKindInterface, (kPicture[0] + kPicture[2]) / 2, (kPicture[1] + kPicture[3]) / 2, 0));
    record.params.resize(1);
    record.params[0].introMessage.id = SampleLevelIntro(kJigsawLevel);
    record.params[0].background = SAMPLE_INTRO_BACKGROUND;
    const std::vector<Model3dxQuad> quads = {
        {0, 0, kSceneWidth, kSceneHeight, 0, "textures/jigsaw_background.png"},
        {kPicture[0], kPicture[1], kPicture[2], kPicture[3], 0, "textures/jigsaw_picture.png"}};
    JigsawTailInput tail;
    // These follow the order in which the parts and quads were listed above; reordering either
    // list means changing them too.
    tail.backgroundSubset = 0;
    tail.pictureSubset = 1;
    JigsawParamInput param;
    // The picture is 600 x 480 units, so 5 columns and 4 rows give square cells; change the counts
    // together with kPicture.
    param.columns = 5;
    param.rows = 4;
    param.hole = 0xFFFF;
    param.flags = 0x10 | 0x20; // swap, turn
    param.shuffleCount = 40;
    // The same name as the quad's texture and as the file added by MiniGameSampleFilesB; the three
    // must stay equal.
    param.frontImage = "textures/jigsaw_picture.png";
    param.nextLevel = kAdventureEnd;
    param.moveSound = kClickSound;
    param.solvedSound = kHintSound;
    param.hintReward = 1;
    tail.params = {param};
    AddLevel(6, tag, BuildLevelRecord(record) + BuildJigsawTail(tail), MakeQuadsModel(quads), files);
}
} // namespace

std::vector<SampleFile> MiniGameSampleFilesB(const std::string& tag)
{
    std::vector<SampleFile> files;
    AddShoot(tag, &files);
    AddJigsaw(tag, &files);
    files.push_back({"textures/shoot_background.png", ShootBackground()});
    files.push_back({"textures/shoot_target.png", TargetPicture()});
    files.push_back({"textures/jigsaw_background.png", JigsawBackground()});
    files.push_back({"textures/jigsaw_picture.png", JigsawPicture()});
    return files;
}
