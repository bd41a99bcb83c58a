#pragma once
// The pictures of the sample game's hidden-object scenes: the objects hidden in the rooms (drawn from
// simple shapes), turned, mixed with the colours of the ground they lie on, and the files they are
// stored in.
#include <cstdint>
#include <string>
#include <vector>

// Texels as 0xAARRGGBB, top row first.
struct ScenePicture
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> argb;

    uint32_t At(uint32_t x, uint32_t y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

constexpr uint32_t SCENE_OBJECT_SIDE = 128;

// An object on a transparent square picture of the side, turned by the angle (degrees, clockwise): its
// colour emoji (tools/scene_emoji.h), else drawn: "drawer", "arrow" and, drawn too, "key", "watch",
// "candle", "quill", "lens", "cup", "map", "box", "ring", "flame", "wisp", "plant", "lever", "spoon",
// "ink", "compass", "glass", "lantern"; any other name is a grey disc. Throws PictureSourceError when the
// emoji font cannot give the picture.
ScenePicture ObjectPicture(const std::string& shape, float angle, uint32_t side = SCENE_OBJECT_SIDE);

// The picture turned about its centre by the angle (degrees, clockwise), sampled bilinearly.
ScenePicture TurnPicture(const ScenePicture& picture, float angle);

// Mixes the share (0 to 1) of the room's colour under each texel into the object's colour, the object
// covering the room's rectangle (x0, y0) to (x1, y1); its alpha stays.
void MixGround(ScenePicture* object, const ScenePicture& room, float x0, float y0, float x1, float y1,
               float share);

// Every colour channel multiplied by the factor (0 to 1).
void Darken(ScenePicture* picture, float factor);

// An RGBA PNG of the picture.
std::string ScenePng(const ScenePicture& picture);

// A room of 1024 x 768 texels as a JPEG of 1024 x 1024 texels, the bottom quarter black.
std::string RoomJpeg(const ScenePicture& room);

// The place of that object in a panel: a dark frame round a hollow that shows the object faintly.
std::string ObjectSlotPicture(const ScenePicture& object);

// Words of a click mask of a picture: bit i mod 32 of word i div 32 set where the texel at
// (i mod width, height - 1 - i div width) is mostly opaque (row 0 at the bottom).
std::vector<uint32_t> PictureMask(const ScenePicture& picture);
