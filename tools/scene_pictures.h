#pragma once
// The pictures of the sample game's hidden-object scenes: the rooms and the objects hidden in them,
// drawn from simple shapes.
#include <cstdint>
#include <string>
#include <vector>

// A room of 1024 x 768 texels stored in a 1024 x 1024 picture (the bottom quarter unused); style 0 to 2.
std::string RoomPicture(uint32_t style);
// An object on a transparent 128 x 128 picture, turned by the angle (degrees). The shapes: "key",
// "watch", "candle", "quill", "lens", "cup", "map", "box", "ring", "flame", "wisp", "plant", "lever",
// "drawer", "arrow", "spoon", "ink", "compass", "glass", "lantern".
std::string ObjectPicture(const std::string& shape, float angle);
// The place of that object in a panel: a dark frame round a hollow that shows the object faintly.
std::string ObjectSlotPicture(const std::string& shape, float angle);
// Words of a click mask of a picture: bit i mod 32 of word i div 32 set where the texel at
// (i mod width, height - 1 - i div width) is mostly opaque (row 0 at the bottom).
std::vector<uint32_t> ObjectMask(const std::string& shape, float angle);
