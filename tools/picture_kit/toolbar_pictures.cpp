#include "tools/picture_kit/toolbar_pictures.h"

#include "tools/file_writers/image_writers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace
{
struct Rgba
{
    uint8_t r, g, b, a;
};
constexpr Rgba kClear = {0, 0, 0, 0};
constexpr Rgba kGold = {212, 170, 84, 255};
constexpr Rgba kDarkGold = {120, 86, 30, 255};
// The band shows through the frame's body: the entries are drawn between the band and the frame.
constexpr Rgba kBody = {58, 40, 24, 0};

// A PNG of RGBA pixels from a colour per pixel (x, y).
std::string Draw(uint32_t width, uint32_t height, const std::function<Rgba(uint32_t, uint32_t)>& pixel)
{
    return DrawPicture(width, height,
                       [&](uint32_t x, uint32_t y)
                       {
                           const Rgba c = pixel(x, y);
                           return uint32_t{c.a} << 24 | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
                       });
}

// The frame's border seen across its width: dark rim, gold line, dark rim, then the body.
Rgba Border(float depth)
{
    if (depth < 4.0f)
        return kDarkGold;
    if (depth < 10.0f)
        return kGold;
    if (depth < 14.0f)
        return kDarkGold;
    return kBody;
}

constexpr uint32_t kPiece = 32;

// Piece (column, row) of the 3 x 3 frame: the depth of a pixel is its distance from the outer edges it
// touches; corners are rounded.
std::string FramePiece(int column, int row)
{
    return Draw(kPiece, kPiece,
                [column, row](uint32_t x, uint32_t y)
                {
                    const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                    const float side = static_cast<float>(kPiece);
                    const float dx = column == 0 ? fx : column == 2 ? side - fx : 1e3f;
                    const float dy = row == 0 ? fy : row == 2 ? side - fy : 1e3f;
                    if (dx < 1e3f && dy < 1e3f)
                    {
                        const float r = std::hypot(side - dx, side - dy);
                        if (r > side)
                            return kClear;
                        return Border(side - r);
                    }
                    return Border(std::min(dx, dy));
                });
}

// The menu bar: a dark wooden strip with a gold rim on its right, in the shown part of a padded picture.
std::string MenuBar(uint32_t shownWidth, uint32_t shownHeight, uint32_t width, uint32_t height)
{
    return Draw(
        width, height,
        [=](uint32_t x, uint32_t y)
        {
            if (x >= shownWidth || y >= shownHeight)
                return kClear;
            const uint32_t fromRight = shownWidth - 1 - x;
            if (fromRight < 3)
                return kDarkGold;
            if (fromRight < 6)
                return kGold;
            const uint8_t grain = static_cast<uint8_t>(
                48 + 10 * std::sin(static_cast<float>(y) * 0.07f + static_cast<float>(x) * 0.4f));
            return Rgba{grain, static_cast<uint8_t>(grain * 2 / 3), static_cast<uint8_t>(grain / 3), 255};
        });
}

// One button picture in a 64 x 64 cell: a round plate and a sign in it, clear of the cell's sides (the
// menu bar's buttons stand 30 units from the screen's left edge).
using Sign = std::function<bool(float x, float y)>; // x, y in -1..1
Rgba Button(float x, float y, bool active, const Sign& sign)
{
    const float r = std::hypot(x, y);
    if (r > 0.95f)
        return kClear;
    const Rgba plate = active ? Rgba{70, 110, 170, 255} : Rgba{90, 90, 90, 255};
    const Rgba rim = active ? kGold : Rgba{150, 150, 150, 255};
    const Rgba mark = active ? Rgba{250, 245, 225, 255} : Rgba{170, 170, 170, 255};
    if (r > 0.82f)
        return rim;
    return sign(x, y) ? mark : plate;
}

// The plate's share of the cell.
constexpr float kPlateScale = 0.8f;

std::string ButtonGrid(const Sign signs[4], const bool active[4])
{
    return Draw(128, 128,
                [&](uint32_t px, uint32_t py)
                {
                    const uint32_t cell = (py / 64) * 2 + px / 64;
                    const float x = ((static_cast<float>(px % 64) + 0.5f) / 32.0f - 1.0f) / kPlateScale;
                    const float y = ((static_cast<float>(py % 64) + 0.5f) / 32.0f - 1.0f) / kPlateScale;
                    return Button(x, y, active[cell], signs[cell]);
                });
}

// Signs: an exclamation mark (objective), a magnifier (zoom), a clock, a play mark, a star, a pause.
bool Exclamation(float x, float y)
{
    return std::fabs(x) < 0.12f && ((y > -0.55f && y < 0.2f) || (y > 0.35f && y < 0.55f));
}
bool Magnifier(float x, float y)
{
    const float r = std::hypot(x + 0.12f, y + 0.12f);
    const bool ring = r > 0.25f && r < 0.4f;
    const bool handle = x > 0.1f && y > 0.1f && x < 0.55f && y < 0.55f && std::fabs(x - y) < 0.12f;
    return ring || handle;
}
bool Clock(float x, float y)
{
    const float r = std::hypot(x, y);
    return (r > 0.5f && r < 0.62f) || (std::fabs(x) < 0.07f && y < 0.05f && y > -0.42f) ||
           (std::fabs(y) < 0.07f && x > -0.05f && x < 0.3f);
}
bool Play(float x, float y)
{
    return x > -0.3f && x < 0.45f && std::fabs(y) < (0.45f - x) * 0.6f;
}
bool Star(float x, float y)
{
    const float angle = std::atan2(y, x), r = std::hypot(x, y);
    const float spike = 0.3f + 0.25f * std::cos(5.0f * (angle + 1.5708f));
    return r < spike;
}
bool Pause(float x, float y)
{
    return std::fabs(y) < 0.42f && ((x > -0.35f && x < -0.1f) || (x > 0.1f && x < 0.35f));
}
} // namespace

std::string DrawPicture(uint32_t width, uint32_t height,
                        const std::function<uint32_t(uint32_t, uint32_t)>& argb)
{
    std::string pixels;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint32_t c = argb(x, y);
            pixels += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c),
                       static_cast<char>(c >> 24)};
        }
    return EncodeRgbaPng(width, height, pixels);
}

std::vector<ToolbarPicture> ToolbarPictures()
{
    static const char* kPieces[9] = {"up_left", "up",          "up_right", "left",        "body",
                                     "right",   "bottom_left", "bottom",   "bottom_right"};
    std::vector<ToolbarPicture> pictures;
    for (int k = 0; k < 9; ++k)
        pictures.push_back(
            {std::string("textures.Desktop/toolbar_") + kPieces[k] + ".png", FramePiece(k % 3, k / 3)});
    pictures.push_back({"textures.Desktop/menubar.60x768.png", MenuBar(60, 768, 64, 1024)});
    const Sign ingame[4] = {Exclamation, Magnifier, Exclamation, Magnifier};
    const bool ingameActive[4] = {true, true, false, false};
    pictures.push_back({"textures/buttons.ingame.png", ButtonGrid(ingame, ingameActive)});
    const Sign modes[4] = {Clock, Play, Star, Pause};
    const bool modesActive[4] = {true, true, true, true};
    pictures.push_back({"textures/buttons.modes.png", ButtonGrid(modes, modesActive)});
    return pictures;
}
