#pragma once
// Writers of the image files that the engine reads, for the data tools and test fixtures. Pixels are
// given top row first, tightly packed, channels R, G, B (A) or grey (alpha).
#include <cstdint>
#include <string>
#include <vector>

// TGA true colour, 24 or 32 bits; uncompressed (type 2) or run-length (type 10, packets may cross rows).
// By default the rows are stored bottom row first (origin at the bottom left); with topOrigin they are
// stored top row first and the image descriptor says so.
std::string EncodeTga(uint16_t width, uint16_t height, uint8_t bits, const std::string& pixels,
                      bool runLength, bool topOrigin = false);

// Headerless RAW: 256 x 256 RGB pixels (196,608 bytes), stored bottom row first.
constexpr uint32_t RAW_IMAGE_SIDE = 256;
std::string EncodeRaw(const std::string& pixels);

// A PNG written through libpng exactly as described.
struct PngFixture
{
    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = 2; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int bitDepth = 8;  // 1, 2, 4, 8 or 16 as the colour type allows
    bool interlaced = false;
    std::vector<std::string> rows; // top row first, samples packed as stored (16-bit ones big-endian)
    std::string palette;           // RGB triples for colour type 3
    std::string transparency;      // tRNS as stored: palette alphas, or the 2- or 6-byte colour key
};
// Empty when libpng refuses the description.
std::string EncodePng(const PngFixture& fixture);
// An 8-bit RGBA PNG of tightly packed pixels, top row first; empty when the size does not match.
std::string EncodeRgbaPng(uint32_t width, uint32_t height, const std::string& pixels);

// A baseline (or progressive) JPEG of 1 (grey) or 3 (RGB) components, colour without subsampling;
// empty on failure.
std::string EncodeJpeg(uint32_t width, uint32_t height, int components, const std::string& pixels,
                       int quality, bool progressive = false);
