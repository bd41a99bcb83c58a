#pragma once
// The pictures of the sample game's hidden-object scenes: the objects hidden in the rooms (colour emoji, a
// few drawn from simple shapes), turned, mixed with the colours of the ground they lie on, and the files
// they are stored in.
#include "tools/picture_kit/picture_sources.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t SCENE_OBJECT_SIDE = 128;

// An object on a transparent square picture of the side, turned by the angle (degrees, clockwise): its
// colour emoji (tools/sample_content/scene_emoji.h), else drawn: "drawer" and "arrow"; any other name is a
// grey disc. Throws PictureSourceError when the emoji font cannot give the picture.
RgbaImage ObjectPicture(const std::string& shape, float angle, uint32_t side = SCENE_OBJECT_SIDE);

// Mixes the share (0 to 1) of the room's colour under each texel into the object's colour, the object
// covering the room's rectangle (x0, y0) to (x1, y1); its alpha stays.
void MixGround(RgbaImage* object, const RgbaImage& room, float x0, float y0, float x1, float y1, float share);

// Lights the object as the room is lit where it lies: its colours scaled by the brightness of the room
// under its rectangle and moved a little towards the room's colour there, darker towards its foot.
void LightAsRoom(RgbaImage* object, const RgbaImage& room, float x0, float y0, float x1, float y1);

// The object drawn a little smaller and higher in its square over a soft shadow where it rests (below
// the lowest row it covers); the shadow stays below half opacity, so masks and hit tests ignore it.
RgbaImage WithContactShadow(const RgbaImage& object);

// The place of that object in a panel: a dark frame round a hollow that shows the object faintly.
std::string ObjectSlotPicture(const RgbaImage& object);

// Words of a click mask of a picture: bit i mod 32 of word i div 32 set where the texel at
// (i mod width, height - 1 - i div width) is mostly opaque (row 0 at the bottom).
std::vector<uint32_t> PictureMask(const RgbaImage& picture);
