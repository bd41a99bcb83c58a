#pragma once
// The nine pictures of a frame, read from a settings section under the frame keys
// ("DLG_UPPER_LEFT_TEXTURE_FILE_NAME" ... "DLG_LOWER_RIGHT_TEXTURE_FILE_NAME"), row by row as the frame's
// subsets. Each defaults to the prefix and the part's name: "bubble" gives "bubble_up_left.png" ...
// "bubble_bottom_right.png".
#include "core/result.h"
#include "platform/win32/win32_types.h"

#include <cstdint>

class C3DTexture;
class CParam;
struct CWorldPrivate;

// Loads into textures[0..8] in order and stops at the first failure (RESULT_FAIL), leaving the textures
// loaded before it in place.
ResultCode LoadNinePatchTextures(uint8_t source, uint32_t textureFlags, uint32_t textureFormat,
                                 const WCHAR* section, const WCHAR* prefix, const CParam* param,
                                 CWorldPrivate* world, C3DTexture** textures);
