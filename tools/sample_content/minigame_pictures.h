#pragma once
// The mini-games' pictures from the installed picture sources: the match-three pieces (emoji of things
// on discs of their own colour), the gallery's targets (emoji) and photographs cut to a board.
#include "tools/picture_kit/picture_sources.h"

#include <cstdint>
#include <string>
#include <vector>

// Columns x rows cells of 64 texels, cell k showing piece kind k; as many kinds as the sheet has cells,
// at most six.
std::string Match3PiecesPicture(uint32_t columns, uint32_t rows);
// The same sheet as an image.
RgbaImage Match3PiecesImage(uint32_t columns, uint32_t rows);

// The gallery's target pictures: creatures of an attic.
constexpr uint32_t SHOOT_TARGET_PICTURES = 6;
// Target picture i (below SHOOT_TARGET_PICTURES) as a PNG of 128 x 128 texels on a transparent ground.
std::string ShootTargetPicture(uint32_t i);

// How a photograph is shown: its colours moved towards the tint (0xRRGGBB) by the amount, then scaled by
// the brightness.
struct PhotoLook
{
    float brightness = 1.0f;
    uint32_t tint = 0;
    float tintAmount = 0.0f;
};

// The photograph (a path that the picture credits list) cut around its middle to the proportions of
// width x height and stored on texels x texels: a board of those proportions shows it undistorted.
std::string BoardPhoto(const std::string& path, float width, float height, uint32_t texels,
                       const PhotoLook& look = PhotoLook());

// A rectangle of the scene in its units (1024 x 768 over the picture).
struct SceneCell
{
    float x0, y0, x1, y1;
};

// The photograph as a board's scene, 512 x 512 texels over the 1024 x 768 scene, its colours scaled by the
// brightness and dimmed towards its edges; each marked cell gets a gold ring and a lighter gold ground.
std::string MarkedScenePhoto(const std::string& path, float brightness, const std::vector<SceneCell>& marks);

// A wooden frame round a board of width x height scene units, border units wide on every side (so the
// picture spans width + 2 border x height + 2 border), its middle open to show the board; made from the
// photograph and stored on texels x texels.
std::string BoardFramePicture(const std::string& wood, float width, float height, float border,
                              uint32_t texels);

// The arrow that leads on from a mini-game once it is done: a white arrow pointing right on a gold disc,
// 128 x 128 texels on a transparent ground; the match-three level's files hold it, and the jigsaw's scene
// shows it too.
std::string MiniGameArrowPicture();
constexpr const char* MINIGAME_ARROW_PICTURE = "textures/minigame_arrow.png";
