#include "tools/sample_content/minigame_bonus.h"

#include "tools/file_writers/element_record_writer.h"
#include "tools/file_writers/level_record_writer.h"
#include "tools/file_writers/minigame_jigsaw_writer.h"
#include "tools/file_writers/minigame_record_writer.h"
#include "tools/sample_content/minigame_pictures.h"
#include "tools/sample_content/minigame_sample_b.h"
#include "tools/sample_content/sample_level_texts.h"

namespace
{
constexpr uint32_t kKindBackground = 11;
constexpr uint32_t kKindForeground = 12;
constexpr uint32_t kKindInterface = 13;
// The jigsaws' scenes span the background object; the match-three scene the reference picture.
constexpr float kSceneSide = 1024.0f;
constexpr float kSceneHeight = 768.0f;
// Sound table entries.
constexpr uint16_t kClickSound = 0, kFoundSound = 1, kHintSound = 2;
// A bonus game is played in a game of its own that is never kept: it wins no hint, and its tutorial
// promises none.
constexpr uint16_t kBonusHintReward = 0;
// The jigsaws' pictures: 4 x 3 cells of 150 units.
constexpr float kPicture[4] = {212, 262, 812, 712};
constexpr uint8_t kColumns = 4, kRows = 3;

// A wall clock whose pieces slide round a free cell, brown paper on their backs; a sunset whose rows and
// columns shift; a mountain range behind the match-three board, seen between and behind its pieces.
constexpr const char* kClockPhoto = "/usr/share/backgrounds/greentock_by_Peter_Nerlich.jpg";
constexpr const char* kPaper = "/usr/share/mypaint/backgrounds/ramon/HR_RoughPaper.png";
constexpr const char* kSunsetPhoto = "/usr/share/backgrounds/sunset_by_Aitzol_Berasategi.jpg";
constexpr const char* kMountainPhoto = "/usr/share/backgrounds/picosdeeuropa_by_Aitzol_Berasategi.jpg";
constexpr const char* kWall = "/usr/share/backgrounds/mate/nature/Wood.jpg";

// Old brown paper.
constexpr PhotoLook kBrownPaper = {0.9f, 0xB08850, 0.55f};
// The picture's shadow under the sliding jigsaw's pieces, faint on a dark blue.
constexpr PhotoLook kShadow = {0.3f, 0x1A2A50, 0.8f};
constexpr const char* kClockShadow = "textures/bonus_clock_shadow.png";

// The wooden frames round the boards, drawn over their edges.
constexpr float kFrameBorder = 24.0f;
constexpr const char* kJigsawFrame = "textures/bonus_jigsaw_frame.png";
constexpr const char* kMatch3Frame = "textures/bonus_match3_frame.png";
constexpr const char* kMountains = "textures/bonus_match3_mountains.png";

// The frame's part (kind interface, drawn over the pieces) and its quad round the board.
void AddFrame(const float* board, const std::string& texture, LevelRecordInput* record,
              std::vector<Model3dxQuad>* quads)
{
    record->element.parts.push_back(
        MiniGamePart(kKindInterface, (board[0] + board[2]) / 2, (board[1] + board[3]) / 2));
    quads->push_back({board[0] - kFrameBorder, board[1] - kFrameBorder, board[2] + kFrameBorder,
                      board[3] + kFrameBorder, 0, texture});
}

std::string FramePicture(const float* board)
{
    return BoardFramePicture(kWall, board[2] - board[0], board[3] - board[1], kFrameBorder, 512);
}

// A jigsaw on the main jigsaw's cork table: part 0 the table, part 1 the picture's rectangle, part 2 its
// frame.
void AddJigsaw(uint32_t level, const std::string& tag, JigsawParamInput param, std::vector<SampleFile>* files,
               const std::string& picture = std::string())
{
    LevelRecordInput record;
    record.element.parts.push_back(MiniGamePart(kKindBackground, kSceneSide / 2, kSceneSide / 2));
    record.element.parts.push_back(
        MiniGamePart(kKindInterface, (kPicture[0] + kPicture[2]) / 2, (kPicture[1] + kPicture[3]) / 2));
    record.params.resize(1);
    SetSampleLevelTexts(level, record.startParam, &record.params);
    std::vector<Model3dxQuad> quads = {{0, 0, kSceneSide, kSceneSide, 0, "textures/jigsaw_background.png"},
                                       {kPicture[0], kPicture[1], kPicture[2], kPicture[3], 0,
                                        picture.empty() ? param.frontImage : picture}};
    AddFrame(kPicture, kJigsawFrame, &record, &quads);
    param.columns = kColumns;
    param.rows = kRows;
    param.moveSound = kClickSound;
    param.solvedSound = kHintSound;
    param.hintReward = kBonusHintReward;
    JigsawTailInput tail;
    tail.params = {param};
    AddMiniGameLevel(static_cast<int>(level), tag, BuildLevelRecord(record) + BuildJigsawTail(tail),
                     MakeQuadsModel(quads), files);
}

std::string PicturePhoto(const std::string& path, const PhotoLook& look = PhotoLook())
{
    return BoardPhoto(path, kPicture[2] - kPicture[0], kPicture[3] - kPicture[1], 512, look);
}

// The free cell in the bottom right corner; pieces slide into it by a click or a drag along their line,
// and some lie face down until turned over. A dark shadow of the picture lies under the pieces: the free
// cell shows its part, plainly empty beside the pieces.
void AddSlidingJigsaw(const std::string& tag, std::vector<SampleFile>* files)
{
    JigsawParamInput param;
    param.hole = kColumns * kRows - 1;
    param.flags = 0x1 | 0x2 | 0x4 | 0x40; // slide along rows and columns, turn over
    param.shuffleCount = 24;
    param.showPicture = 1;
    param.frontImage = "textures/bonus_clock.png";
    param.backImage = "textures/bonus_paper.png";
    AddJigsaw(BONUS_SLIDING_JIGSAW_LEVEL, tag, param, files, kClockShadow);
    files->push_back({param.frontImage, PicturePhoto(kClockPhoto)});
    files->push_back({kClockShadow, PicturePhoto(kClockPhoto, kShadow)});
    files->push_back({param.backImage, PicturePhoto(kPaper, kBrownPaper)});
}

// Rows and columns dragged round, the pieces leaving one side coming back on the other.
void AddShiftingJigsaw(const std::string& tag, std::vector<SampleFile>* files)
{
    JigsawParamInput param;
    param.flags = 0x1 | 0x2 | 0x4 | 0x8;
    param.shuffleCount = 4;
    param.frontImage = "textures/bonus_sunset.png";
    AddJigsaw(BONUS_SHIFTING_JIGSAW_LEVEL, tag, param, files);
    files->push_back({param.frontImage, PicturePhoto(kSunsetPhoto)});
}

void AddMatch3(const std::string& tag, std::vector<SampleFile>* files)
{
    LevelRecordInput record;
    record.element.parts.push_back(MiniGamePart(kKindBackground, kSceneSide / 2, kSceneHeight / 2));
    const float* board = BONUS_MATCH3_BOARD;
    record.element.parts.push_back(
        MiniGamePart(kKindForeground, (board[0] + board[2]) / 2, (board[1] + board[3]) / 2));
    record.params.resize(1);
    record.params[0].takesPointerInput = 1;
    record.params[0].zoomLocked = 1;
    record.params[0].toolbarHidden = 1;
    SetSampleLevelTexts(BONUS_MATCH3_LEVEL, record.startParam, &record.params);
    Match3ParamInput param;
    param.atlasColumns = 8;
    param.atlasRows = 1;
    param.width = 6;
    param.height = 5;
    param.kinds = 6;
    param.firstKind = 0;
    param.modes = 0x1 | 0x2; // the shift tool alone, one cell at a time
    param.selectionColor = 0xFFFFE080u;
    param.texture = "textures/bonus_match3.png";
    param.hintSprite = 1;
    param.idleDelay = 240.0f;
    param.pointsPerPiece = 10;
    param.goal = 240;
    param.gainSeconds = 0.5f;
    param.actionSound = kClickSound;
    param.goalSound = kHintSound;
    param.matchSound = kFoundSound;
    param.hintReward = kBonusHintReward;
    std::vector<Model3dxQuad> quads = {{0, 0, kSceneSide, kSceneHeight, 0, "textures/bonus_match3_scene.png"},
                                       {board[0], board[1], board[2], board[3], 0, param.texture}};
    AddFrame(board, kMatch3Frame, &record, &quads);
    // Part 3, a background part too: the mountains over the board's rectangle, under the pieces.
    record.element.parts.push_back(
        MiniGamePart(kKindBackground, (board[0] + board[2]) / 2, (board[1] + board[3]) / 2));
    quads.push_back({board[0], board[1], board[2], board[3], 0, kMountains});
    const std::string body =
        BuildLevelRecord(record) + BuildMatch3LevelTail(0, 1, 512.0f, 136.0f) + BuildMatch3ParamTail(param);
    AddMiniGameLevel(static_cast<int>(BONUS_MATCH3_LEVEL), tag, body, MakeQuadsModel(quads), files);
    files->push_back({"textures/bonus_match3_scene.png", MarkedScenePhoto(kWall, 0.5f, {})});
    files->push_back({param.texture, Match3PiecesPicture(param.atlasColumns, param.atlasRows)});
    files->push_back({kMountains, BoardPhoto(kMountainPhoto, board[2] - board[0], board[3] - board[1], 512)});
    files->push_back({kMatch3Frame, FramePicture(board)});
}
} // namespace

std::vector<SampleFile> MiniGameBonusFiles(const std::string& tag)
{
    std::vector<SampleFile> files;
    AddSlidingJigsaw(tag, &files);
    AddMatch3(tag, &files);
    AddShiftingJigsaw(tag, &files);
    files.push_back({kJigsawFrame, FramePicture(kPicture)});
    return files;
}
