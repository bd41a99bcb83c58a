#include "tools/sample_content/minigame_sample_a.h"

#include "tools/file_writers/element_record_writer.h"
#include "tools/file_writers/level_record_writer.h"
#include "tools/file_writers/minigame_record_writer.h"
#include "tools/file_writers/model_3dx_writer.h"
#include "tools/picture_kit/clock_face_picture.h"
#include "tools/sample_content/minigame_pictures.h"
#include "tools/sample_content/minigame_sample_b.h"
#include "tools/sample_content/sample_level_texts.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr const char* kRawFolder = "_raw.full.Win32/";
constexpr uint32_t kLayout = 16;
constexpr uint32_t kKindBackground = 11;
constexpr uint32_t kKindForeground = 12;
constexpr uint16_t kClickSound = 0;
constexpr uint16_t kFoundSound = 1;
constexpr uint16_t kHintSound = 2;
constexpr uint32_t kMatch3Level = 3;
constexpr uint32_t kSlidingLevel = 4;
// The photographs behind the boards.
constexpr const char* kMatch3Scene = "/usr/share/backgrounds/mate/nature/Wood.jpg";
constexpr const char* kSlidingScene = "/usr/share/mypaint/backgrounds/ramon/HR_WaterColor.png";
// The level after the sliding puzzle in the adventure.
constexpr int32_t kAfterSliding = 5;
// The match-three level's arrow on to the next level, where the game buttons stand during play.
constexpr float kMatch3Arrow[4] = {852.0f, 584.0f, 932.0f, 664.0f};

std::string Raw(const std::string& tag, const std::string& body)
{
    return BuildRawFileHeader(tag) + body;
}

// The scene of a board: part 0 the background, part 1 the board's rectangle (drawn by nobody but the
// level, which reads its bounds and texture area).
LevelRecordInput BoardScene(uint32_t level, const std::vector<uint16_t>& arrowSounds)
{
    LevelRecordInput record;
    for (uint32_t kind : {kKindBackground, kKindForeground})
        record.element.parts.push_back(MiniGamePart(kind, 0.0f, 0.0f));
    record.params.resize(1);
    record.params[0].takesPointerInput = 1;
    record.params[0].zoomLocked = 1;
    record.params[0].toolbarHidden = 1;
    record.params[0].arrowSounds = arrowSounds;
    SetSampleLevelTexts(level, record.startParam, &record.params);
    return record;
}

void AddModels(uint32_t level, const float* board, const std::string& background, const std::string& sprites,
               std::vector<SampleFile>* files, const std::vector<Model3dxQuad>& further = {})
{
    const std::string name = std::string(kRawFolder) + "_level_" + std::to_string(level);
    const std::string model = MiniGameBoardModel(board, background, sprites, further);
    files->push_back({name + ".obj.3dx", model});
    files->push_back({name + ".col.3dx", model});
}

void AddMatch3(const std::string& tag, std::vector<SampleFile>* files)
{
    Match3ParamInput param;
    param.atlasColumns = 4;
    param.atlasRows = 2;
    param.width = 8;
    param.height = 8;
    param.kinds = 6;
    param.firstKind = 0;
    param.modes = 0x4 | 0x1; // swap chosen, shift offered
    param.selectionColor = 0xFFFFE080u;
    param.texture = "textures/match3_pieces.png";
    param.hintSprite = 1;
    param.idleDelay = 240.0f;
    param.pointsPerPiece = 10;
    // About thirty moves of three to five pieces, a few minutes of play.
    param.goal = 1200;
    param.gainSeconds = 0.5f;
    param.actionSound = kClickSound;
    param.goalSound = kHintSound;
    param.matchSound = kFoundSound;
    param.hintReward = 1;
    // Once the goal is reached the level is done: the board stays, and part 2, the arrow in the bottom right
    // corner, leads on to the sliding puzzle.
    param.nextLevel = -1;
    LevelRecordInput scene = BoardScene(kMatch3Level, {kClickSound});
    scene.element.parts.push_back(MiniGameArrowPart(kMatch3Arrow));
    scene.arrowLinks = {{2, kSlidingLevel}};
    const std::string body =
        BuildLevelRecord(scene) + BuildMatch3LevelTail(0, 1, 512.0f, 96.0f) + BuildMatch3ParamTail(param);
    files->push_back(
        {std::string(kRawFolder) + "_level_" + std::to_string(kMatch3Level) + ".raw", Raw(tag, body)});
    AddModels(
        kMatch3Level, MATCH3_SAMPLE_BOARD, "textures/match3_scene.png", "textures/match3_pieces.png", files,
        {{kMatch3Arrow[0], kMatch3Arrow[1], kMatch3Arrow[2], kMatch3Arrow[3], 0.0f, MINIGAME_ARROW_PICTURE}});
    files->push_back({MINIGAME_ARROW_PICTURE, MiniGameArrowPicture()});
    files->push_back({"textures/match3_scene.png", MarkedScenePhoto(kMatch3Scene, 0.65f, {})});
    files->push_back(
        {"textures/match3_pieces.png", Match3PiecesPicture(param.atlasColumns, param.atlasRows)});
}

// The sprites of a layout taken from another in which the same pieces lie: each cell shows the sprite that
// the same cell of its piece shows there, so that a piece carries its part of the picture along.
std::vector<SlidingTileInput> SpritesOfPieces(std::vector<SlidingTileInput> tiles,
                                              const std::vector<SlidingTileInput>& from, uint16_t columns)
{
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        SlidingTileInput& tile = tiles[i];
        if (tile[2] == 0xFFFF)
            continue;
        const int dx = static_cast<int>(i % columns) - tile[0];
        const int dy = static_cast<int>(i / columns) - tile[1];
        for (size_t j = 0; j < from.size(); ++j)
            if (from[j][2] != 0xFFFF && from[j][4] == tile[4] &&
                static_cast<int>(j % columns) - from[j][0] == dx &&
                static_cast<int>(j / columns) - from[j][1] == dy)
                tile[2] = from[j][2];
    }
    return tiles;
}

void AddSliding(const std::string& tag, std::vector<SampleFile>* files)
{
    SlidingParamInput param;
    param.columns = 4;
    param.rows = 5;
    // The picture is cut into the board's cells: sprite k is the part of cell k in the first layout, where
    // the pieces lie as the picture shows them; its two free cells get no quad.
    param.atlasColumns = param.columns;
    param.atlasRows = param.rows;
    // 0 a single, 1 a pair across, 2 an upright pair, 3 the square; every piece moves both ways.
    param.shapes = {{{{0, 0}}, 0x3},
                    {{{0, 0}, {1, 0}}, 0x3},
                    {{{0, 0}, {0, 1}}, 0x3},
                    {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 0x3}};
    // The square (A) must reach the four targets in the middle of the two bottom rows, past four upright
    // pairs (b to e), a pair across (f) and four singles (k to n): 39 moves at the least. The second layout
    // is nine moves from the end.
    const std::string shapeOf = "32222100000000";
    param.layouts[0] = DrawSlidingLayout({"dAAl", "dAAm", "b.ff", "b.+c+e", "kn+c+e"}, shapeOf);
    param.layouts[1] =
        SpritesOfPieces(DrawSlidingLayout({"dlff", "dm.c", ".AAc", "bA+A+e", "bk+n+e"}, shapeOf),
                        param.layouts[0], param.columns);
    param.spriteMap.assign(static_cast<size_t>(param.columns) * param.rows, 1);
    for (size_t i = 0; i < param.layouts[0].size(); ++i)
        if (param.layouts[0][i][2] == 0xFFFF)
            param.spriteMap[i] = 0;
    param.exits[0] = param.exits[1] = 2; // down, out of the board
    param.texture = "textures/sliding_picture.png";
    // Once the square is out, the adventure goes on.
    param.nextLevel = kAfterSliding;
    param.moveSound = kClickSound;
    param.solvedSound = kHintSound;
    param.hintReward = 1;
    const std::string body = BuildLevelRecord(BoardScene(kSlidingLevel, {})) + BuildSlidingLevelTail(0, 1) +
                             BuildSlidingParamTail(param);
    files->push_back(
        {std::string(kRawFolder) + "_level_" + std::to_string(kSlidingLevel) + ".raw", Raw(tag, body)});
    AddModels(kSlidingLevel, SLIDING_SAMPLE_BOARD, "textures/sliding_scene.png",
              "textures/sliding_picture.png", files);
    // The target cells of the first layout are marked on the board's background.
    std::vector<SceneCell> marks;
    const float cellWidth = (SLIDING_SAMPLE_BOARD[2] - SLIDING_SAMPLE_BOARD[0]) / param.columns;
    const float cellHeight = (SLIDING_SAMPLE_BOARD[3] - SLIDING_SAMPLE_BOARD[1]) / param.rows;
    for (size_t i = 0; i < param.layouts[0].size(); ++i)
        if ((param.layouts[0][i][5] & 0x4000) != 0)
        {
            const float x = SLIDING_SAMPLE_BOARD[0] + cellWidth * static_cast<float>(i % param.columns);
            const float y = SLIDING_SAMPLE_BOARD[1] + cellHeight * static_cast<float>(i / param.columns);
            marks.push_back({x, y, x + cellWidth, y + cellHeight});
        }
    files->push_back({"textures/sliding_scene.png", MarkedScenePhoto(kSlidingScene, 0.5f, marks)});
    // The picture's pieces as they lie in the first layout, the dial on the square.
    std::vector<ClockPiece> pieces;
    for (size_t i = 0; i < param.layouts[0].size(); ++i)
    {
        const SlidingTileInput& tile = param.layouts[0][i];
        if (tile[2] == 0xFFFF)
            continue;
        const float x = cellWidth * static_cast<float>(i % param.columns);
        const float y = cellHeight * static_cast<float>(i / param.columns);
        if (tile[4] >= pieces.size())
            pieces.resize(tile[4] + 1u, {1e9f, 1e9f, -1e9f, -1e9f, false});
        ClockPiece& piece = pieces[tile[4]];
        piece = {std::min(piece.x0, x), std::min(piece.y0, y), std::max(piece.x1, x + cellWidth),
                 std::max(piece.y1, y + cellHeight), (tile[5] & 0x8000) != 0};
    }
    files->push_back({"textures/sliding_picture.png",
                      ClockFacePicture(512, SLIDING_SAMPLE_BOARD[2] - SLIDING_SAMPLE_BOARD[0],
                                       SLIDING_SAMPLE_BOARD[3] - SLIDING_SAMPLE_BOARD[1], pieces)});
}
} // namespace

std::string MiniGameBoardModel(const float* board, const std::string& background, const std::string& sprites,
                               const std::vector<Model3dxQuad>& further)
{
    std::vector<Model3dxQuad> quads = {{0.0f, 0.0f, 1024.0f, 768.0f, 0.0f, background},
                                       {board[0], board[1], board[2], board[3], 0.0f, sprites}};
    const size_t first = quads.size();
    quads.insert(quads.end(), further.begin(), further.end());
    Model3dxFixture model = MakeQuadsModel(quads);
    for (size_t i = first; i < model.subsets.size(); ++i)
        model.subsets[i].textureFormat = MODEL_3DX_ALPHA_FORMAT;
    return Encode3dx(model, kLayout);
}

std::vector<SampleFile> MiniGameSampleFilesA(const std::string& tag)
{
    std::vector<SampleFile> files;
    AddMatch3(tag, &files);
    AddSliding(tag, &files);
    return files;
}
