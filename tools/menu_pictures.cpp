#include "tools/menu_pictures.h"

#include "tools/image_writers.h"
#include "tools/logo_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
struct Colour
{
    float r, g, b, a;
};
constexpr Colour kWhite = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr Colour kGold = {0.83f, 0.67f, 0.33f, 1.0f};
constexpr Colour kDark = {0.18f, 0.12f, 0.08f, 1.0f};
constexpr Colour kRed = {0.78f, 0.16f, 0.14f, 1.0f};
constexpr Colour kGreen = {0.20f, 0.62f, 0.28f, 1.0f};
constexpr Colour kBlue = {0.20f, 0.40f, 0.80f, 1.0f};
constexpr Colour kGrey = {0.45f, 0.45f, 0.45f, 1.0f};

// An RGBA picture drawn with soft-edged shapes, each blended over what is there.
class Canvas
{
public:
    Canvas(uint32_t width, uint32_t height) : m_nWidth(width), m_nHeight(height), m_aPixels(width * height) {}

    // Every pixel whose coverage the shape gives (0 to 1, from the distance to its edge, negative
    // inside) takes the colour.
    template <typename Distance> void Fill(const Colour& colour, Distance distance)
    {
        for (uint32_t y = 0; y < m_nHeight; ++y)
            for (uint32_t x = 0; x < m_nWidth; ++x)
            {
                const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f) * colour.a;
                if (cover <= 0.0f)
                    continue;
                Colour& p = m_aPixels[y * m_nWidth + x];
                const float a = cover + p.a * (1.0f - cover);
                const auto mix = [&](float c, float under)
                { return (c * cover + under * p.a * (1.0f - cover)) / a; };
                p = Colour{mix(colour.r, p.r), mix(colour.g, p.g), mix(colour.b, p.b), a};
            }
    }
    void Disc(float cx, float cy, float r, const Colour& c)
    {
        Fill(c, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
    }
    void Ring(float cx, float cy, float r, float width, const Colour& c)
    {
        Fill(c, [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width / 2.0f; });
    }
    void Box(float left, float top, float right, float bottom, const Colour& c)
    {
        Fill(c, [=](float x, float y) { return std::max({left - x, x - right, top - y, y - bottom}); });
    }
    // A segment of the given width.
    void Line(float x0, float y0, float x1, float y1, float width, const Colour& c)
    {
        Fill(c,
             [=](float x, float y)
             {
                 const float dx = x1 - x0, dy = y1 - y0;
                 const float t =
                     std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
                 return std::hypot(x - x0 - t * dx, y - y0 - t * dy) - width / 2.0f;
             });
    }
    // A triangle pointing right (direction 1) or left (-1) around the centre.
    void Arrow(float cx, float cy, float size, float direction, const Colour& c)
    {
        Fill(c,
             [=](float x, float y)
             {
                 const float u = (x - cx) * direction, v = std::fabs(y - cy);
                 return std::max({-size / 2.0f - u, u + 2.0f * v - size / 2.0f});
             });
    }
    std::string Png() const
    {
        std::string bytes;
        bytes.reserve(m_aPixels.size() * 4);
        for (const Colour& p : m_aPixels)
            for (float channel : {p.r, p.g, p.b, p.a})
                bytes += static_cast<char>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
        return EncodeRgbaPng(m_nWidth, m_nHeight, bytes);
    }

private:
    uint32_t m_nWidth, m_nHeight;
    std::vector<Colour> m_aPixels;
};

Colour Hue(float h)
{
    const auto channel = [h](float offset) { return 0.5f + 0.4f * std::cos(6.2831853f * (h + offset)); };
    return Colour{channel(0.0f), channel(2.0f / 3.0f), channel(1.0f / 3.0f), 1.0f};
}

// A round button of a cell: a dark disc with a gold rim.
void ButtonBase(Canvas& c, float cx, float cy, float r, const Colour& face)
{
    c.Disc(cx, cy, r, kDark);
    c.Disc(cx, cy, r * 0.86f, face);
    c.Ring(cx, cy, r * 0.93f, r * 0.1f, kGold);
}

void Cross(Canvas& c, float cx, float cy, float s, float width)
{
    c.Line(cx - s, cy - s, cx + s, cy + s, width, kWhite);
    c.Line(cx - s, cy + s, cx + s, cy - s, width, kWhite);
}

// The navigation buttons on a 2 x 2 grid (close, next, previous; the last quarter holds the replay and
// erase marks on its own 2 x 2 grid).
std::string NavButtons()
{
    Canvas c(128, 128);
    ButtonBase(c, 32, 32, 28, kRed);
    Cross(c, 32, 32, 10, 6);
    ButtonBase(c, 96, 32, 28, kGreen);
    c.Arrow(96, 32, 26, 1.0f, kWhite);
    ButtonBase(c, 32, 96, 28, kGreen);
    c.Arrow(32, 96, 26, -1.0f, kWhite);
    ButtonBase(c, 80, 80, 14, kBlue);
    c.Ring(80, 80, 6, 3, kWhite);
    ButtonBase(c, 112, 112, 14, kRed);
    Cross(c, 112, 112, 5, 3);
    return c.Png();
}

std::string Slider()
{
    Canvas c(16, 32);
    c.Box(3, 2, 13, 30, kWhite);
    return c.Png();
}

// Three player faces and the rename pencil on a 2 x 2 grid.
std::string Profiles()
{
    Canvas c(128, 128);
    const Colour faces[3] = {kBlue, kGreen, Hue(0.1f)};
    for (int k = 0; k < 3; ++k)
    {
        const float cx = 32.0f + 64.0f * (k % 2), cy = 32.0f + 64.0f * (k / 2);
        ButtonBase(c, cx, cy, 28, faces[k]);
        c.Disc(cx, cy - 6, 8, kWhite);
        c.Box(cx - 12, cy + 6, cx + 12, cy + 16, kWhite);
    }
    ButtonBase(c, 96, 96, 28, kGold);
    c.Line(84, 108, 106, 86, 8, kDark);
    return c.Png();
}

// Twelve flags of three stripes on a 4 x 4 grid of 64-pixel cells.
std::string Languages()
{
    Canvas c(256, 256);
    for (int k = 0; k < 12; ++k)
    {
        const float left = 64.0f * (k % 4) + 6, top = 64.0f * (k / 4) + 14;
        for (int s = 0; s < 3; ++s)
            c.Box(left + 52.0f * s / 3.0f, top, left + 52.0f * (s + 1) / 3.0f, top + 36,
                  Hue(0.083f * k + 0.33f * s));
        c.Box(left, top, left + 52, top + 2, kDark);
        c.Box(left, top + 34, left + 52, top + 36, kDark);
    }
    return c.Png();
}

std::string PlatformLogo()
{
    Canvas c(128, 128);
    c.Box(8, 24, 120, 104, kGrey);
    for (int k = 0; k < 4; ++k)
        c.Box(20.0f + 52.0f * (k % 2), 36.0f + 30.0f * (k / 2), 56.0f + 52.0f * (k % 2),
              60.0f + 30.0f * (k / 2), Hue(0.25f * k));
    return c.Png();
}

// The more-games atlas' cells: the other games, each by its emoji (a castle, a map, a ship...).
const std::vector<std::u32string> kOtherGames = {U"\U0001F3F0", U"\U0001F5FA\uFE0F", U"\u26F5",
                                                 U"\U0001F682", U"\U0001F409",       U"\U0001F30B",
                                                 U"\U0001F3A9", U"\U0001F52E"};
// The more-bonus atlas' cells: the mini-game levels in their order (the gear box, the clock face, the
// attic's pests, the torn picture, the wall clock, the mountains, the sunset), then the rooms' keepsakes.
const std::vector<std::u32string> kBonusLevels = {U"\u2699\uFE0F", U"\U0001F570\uFE0F", U"\U0001F98B",
                                                  U"\U0001F9E9",   U"\U0001F559",       U"\U0001F3D4\uFE0F",
                                                  U"\U0001F305",   U"\U0001F56F\uFE0F", U"\U0001F514"};

// The mini-games' tool buttons on a 4 x 4 grid of big cells: the third and fourth rows hold the reset,
// solve and skip buttons ready and charging, the first two the tool choices.
std::string GamesButtons()
{
    Canvas c(512, 512);
    for (int k = 0; k < 16; ++k)
    {
        const float cx = 64.0f + 128.0f * (k % 4), cy = 64.0f + 128.0f * (k / 4);
        const bool charging = k / 4 == 1 || k / 4 == 3;
        ButtonBase(c, cx, cy, 58, charging ? kGrey : Hue(0.2f * (k % 4)));
        if (k % 4 == 0)
            c.Ring(cx, cy, 24, 8, kWhite);
        else if (k % 4 == 1)
            c.Disc(cx, cy, 20, kWhite);
        else
            c.Arrow(cx, cy, 48, 1.0f, kWhite);
    }
    return c.Png();
}

// Piece (column, row) of the dialogs' 3 x 3 frame: a gold rim along the outer edges it touches, rounded
// at the corners, around a dark blue body.
std::string FramePiece(int column, int row)
{
    constexpr float side = 32.0f;
    Canvas c(32, 32);
    const Colour body = {0.10f, 0.14f, 0.30f, 0.92f};
    const auto edge = [=](float x, float y)
    {
        const float dx = column == 0 ? side - x : column == 2 ? x : -1e3f;
        const float dy = row == 0 ? side - y : row == 2 ? y : -1e3f;
        // The distance into the frame from its outer edge (the corner's arc).
        if (dx > -1e3f && dy > -1e3f)
            return side - std::hypot(dx, dy);
        return std::min(dx > -1e3f ? side - dx : 1e3f, dy > -1e3f ? side - dy : 1e3f);
    };
    c.Fill(body, [=](float x, float y) { return -edge(x, y); });
    c.Fill(kGold, [=](float x, float y) { return std::fabs(edge(x, y) - 6.0f) - 2.5f; });
    return c.Png();
}

std::string Social()
{
    Canvas c(128, 128);
    ButtonBase(c, 32, 32, 28, kBlue);
    ButtonBase(c, 96, 32, 28, Hue(0.55f));
    ButtonBase(c, 32, 96, 28, kGrey);
    ButtonBase(c, 96, 96, 28, kGrey);
    return c.Png();
}
} // namespace

std::vector<MenuPicture> MenuPictures()
{
    std::vector<MenuPicture> pictures = {
        {"textures/buttons.nav.png", NavButtons()},
        {"textures/buttons.slider.png", Slider()},
        // The collection's magnifier; the edition's gem, purple in English and green in French.
        {"textures/buttons.Kiv.png", MedallionPicture(U"\U0001F50D", 128, 0x1E3C82)},
        {"textures/extended.edition.png", MedallionPicture(U"\U0001F48E", 256, 0x5A1E78)},
        {"textures/extended.edition.fr.png", MedallionPicture(U"\U0001F48E", 256, 0x1E643C)},
        {"textures/buttons.profiles.png", Profiles()},
        {"textures/buttons.langs.png", Languages()},
        {"textures/logo_platform.128x128.png", PlatformLogo()},
        {"textures/logo_editor.png", CreditsLogo(0)},
        {"textures/logo_graph.png", CreditsLogo(1)},
        {"textures/logo_dev.png", CreditsLogo(2)},
        {"textures.Desktop/more_games.png", EmojiAtlas(4, 8, 128, kOtherGames, 0.0f)},
        {"textures.Desktop/more_bonus.png", EmojiAtlas(4, 4, 128, kBonusLevels, 0.5f)},
        {"textures/buttons.games.png", GamesButtons()},
        {"textures/buttons.social.png", Social()},
    };
    const char* const pieces[9] = {"up_left", "up",          "up_right", "left",        "body",
                                   "right",   "bottom_left", "bottom",   "bottom_right"};
    for (int k = 0; k < 9; ++k)
        pictures.push_back({std::string("textures/dlg_") + pieces[k] + ".png", FramePiece(k % 3, k / 3)});
    return pictures;
}
