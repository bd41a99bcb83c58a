#pragma once
// Pictures for the sample's data taken from installed Debian packages: colour emoji rendered through
// FreeType from the colour emoji font, and photographs or paintings from wallpaper and artwork
// packages, crop-scaled to the size asked. Only files listed in PictureCredits() can be opened, so
// that every picture the sample uses is named in its credits with its licence.
//
// Every function throws PictureSourceError (what(): the file, and the package that brings it) when a
// font or picture file is missing, not listed, or cannot be decoded.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// 8-bit RGBA pixels, top row first, tightly packed (not premultiplied).
struct RgbaImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::string pixels; // width * height * 4 bytes

    bool Empty() const { return width == 0 || height == 0; }
};

class PictureSourceError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One picture file of an installed package that the sample may use, with what its credits need.
struct PictureCredit
{
    std::string package; // Debian package that installs the file
    std::string path;    // absolute path of the file
    std::string title;   // short name for the credits
    std::string author;  // as the package's copyright file names the holder
    std::string licence; // SPDX-like id: "CC-BY-SA-4.0", "CC0-1.0", "OFL-1.1", "GPL-2+"...
};

// Every file the sample's tools may read (tools/picture_kit/picture_credits.cpp; a row for each new file).
const std::vector<PictureCredit>& PictureCredits();
// The row of that path; throws when the path is not listed.
const PictureCredit& CreditOf(const std::string& path);

// The colour emoji font: /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf (fonts-noto-color-emoji).
extern const char* const kEmojiFont;

// The emoji of a code point, or of a short sequence (ZWJ sequences, flags, variation selectors; shaped
// with HarfBuzz), as a size x size picture on transparent ground: the glyph scaled with area
// filtering to fit the square, kept in its proportions and centred. Throws when the font has no
// colour glyph for it.
RgbaImage Emoji(const std::u32string& sequence, uint32_t size);
RgbaImage Emoji(char32_t codePoint, uint32_t size);

// Which part of a photograph a crop keeps: the centre of the kept part in fractions of the picture
// (0.5, 0.5 is the middle), and a zoom (1: the largest crop of the asked proportions; 2: half as wide).
struct Crop
{
    float centreX = 0.5f;
    float centreY = 0.5f;
    float zoom = 1.0f;
};

// A JPEG or PNG file listed in PictureCredits(), decoded to RGBA.
RgbaImage LoadPicture(const std::string& path);
// That picture cut to the proportions of width x height around the crop's centre (moved in so that the
// cut stays inside the picture) and scaled to that size.
RgbaImage Photo(const std::string& path, uint32_t width, uint32_t height, const Crop& crop = Crop());

// The image as a PNG file.
std::string EncodePicture(const RgbaImage& image);
// The side of the black square that EncodeScreenJpeg pads a screen into.
constexpr uint32_t kPaddedScreenSide = 1024;
// The screen drawn over a black kPaddedScreenSide square from its top-left corner (cut where it is
// larger), as a JPEG of the quality (1 to 100).
std::string EncodeScreenJpeg(const RgbaImage& screen, int quality);

// The image scaled to width x height (area filtering down, bilinear up; alpha-weighted, so no dark
// fringes at transparent edges).
RgbaImage Scaled(const RgbaImage& image, uint32_t width, uint32_t height);
// The part of the image in the rectangle (clipped to the image).
RgbaImage Cut(const RgbaImage& image, uint32_t left, uint32_t top, uint32_t width, uint32_t height);
// The image turned by the angle (degrees, clockwise on screen) about its centre, on a canvas of the
// same size (corners that leave it are cut; what comes in is transparent).
RgbaImage Turned(const RgbaImage& image, float degrees);
// Each pixel's colour moved towards the tint (0 to 255 a channel) by the amount (0: unchanged, 1: the
// tint with the pixel's lightness kept), alpha kept; for objects that match their ground.
RgbaImage Tinted(const RgbaImage& image, uint8_t r, uint8_t g, uint8_t b, float amount);
// The top image blended over the bottom one with its top-left corner at (x, y); opacity 0 to 1.
void DrawOver(RgbaImage& bottom, const RgbaImage& top, int x, int y, float opacity = 1.0f);
