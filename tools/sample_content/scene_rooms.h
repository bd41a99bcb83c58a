#pragma once
// The rooms of the sample game's hidden-object scenes, drawn: a back wall and a floor in perspective
// with their own stuff (planks, shelves of books, glass panes, stone, bricks), the furniture of each
// room, lit by its window or lamp with soft shadows.
#include "tools/sample_content/scene_pictures.h"

#include <cstdint>

// The room of a scene, 1024 x 768 texels: 0 the workshop, 1 the library, 2 the winter garden, 7 the
// cellar, 8 the clock tower; any other level the workshop.
RgbaImage RoomPicture(uint32_t level);
