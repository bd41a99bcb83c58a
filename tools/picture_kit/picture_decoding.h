#pragma once
// Decoding of JPEG and PNG files to RGBA, told apart by their first bytes.
#include "tools/picture_kit/picture_sources.h"

#include <string>

// False (the image left empty) when the bytes are none of those formats or do not decode.
bool DecodePicture(const std::string& bytes, RgbaImage& image);
