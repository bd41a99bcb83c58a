#pragma once
// The ".3ds" image that the import hands to lib3ds: rebuilt from the chunks the import reads (material
// names, diffuse and specular colours, first texture maps; object meshes with their points, texture
// coordinates, faces and face materials; object nodes with their ids and headers), each checked against
// its chunk. lib3ds itself does not check chunk sizes (a chunk of size 0 makes it loop for ever) and keeps
// process-wide state that every failed read leaves behind, so it only ever sees a well-formed image.
#include "core/result.h"

#include <cstddef>
#include <cstdint>

// RESULT_OK with a malloc'd image (the caller frees it), RESULT_FAIL for a malformed file (chunks that
// do not fit their parent, names without an end or longer than lib3ds holds, counts beyond their chunk,
// face indices beyond the face list), RESULT_OUT_OF_MEMORY.
ResultCode Clean3dsImage(const uint8_t* data, size_t size, uint8_t** image, size_t* imageSize);
