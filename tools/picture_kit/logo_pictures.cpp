#include "tools/picture_kit/logo_pictures.h"

#include "tools/picture_kit/picture_effects.h"
#include "tools/picture_kit/picture_sources.h"

#include <algorithm>
#include <cmath>
#include <vector>

const char* const kMainFontFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

namespace
{
constexpr Colour kGoldLight = {255, 232, 150, 255};
constexpr Colour kGoldDark = {176, 118, 36, 255};

// A paper or canvas texture of the screen's size in the colour, darker at the edges.
RgbaImage Ground(const char* texture, uint8_t r, uint8_t g, uint8_t b)
{
    RgbaImage ground = Tinted(Photo(texture, kScreenWidth, kScreenHeight), r, g, b, 1.0f);
    Darken(ground, 0.42f);
    Vignette(ground, 0.8f);
    return ground;
}

// Draws the picture centred on (cx, cy) with a soft dark shadow below it.
void Place(RgbaImage& canvas, const RgbaImage& picture, int cx, int cy, float shadow = 0.6f, int drop = 6)
{
    const uint32_t margin = 24;
    RgbaImage dark = Coloured(Padded(picture, margin), Colour{0, 0, 0, 255}, Colour{0, 0, 0, 255});
    dark = Blurred(dark, 9.0f);
    const int x = cx - static_cast<int>(picture.width) / 2, y = cy - static_cast<int>(picture.height) / 2;
    DrawOver(canvas, dark, x - static_cast<int>(margin) + drop / 2, y - static_cast<int>(margin) + drop,
             shadow);
    DrawOver(canvas, picture, x, y);
}

// A line of the name in gold, raised.
RgbaImage GoldText(const std::string& face, const std::u16string& text, uint32_t height, float bolden)
{
    const RgbaImage shape = Padded(TextLine(face, text, height, bolden), 4);
    return Embossed(Coloured(shape, kGoldLight, kGoldDark), static_cast<float>(height) / 28.0f, 0.55f);
}

RgbaImage PlainText(const std::string& face, const std::u16string& text, uint32_t height, Colour colour)
{
    return Coloured(TextLine(face, text, height, 0.02f), colour, colour);
}

// A golden ring round a dark disc, raised, with the emoji in the middle.
RgbaImage Medallion(const std::u32string& emoji, uint32_t side, Colour inside)
{
    const float c = static_cast<float>(side) / 2.0f;
    const RgbaImage ring =
        Shape(side, side,
              [c](float x, float y) { return std::fabs(std::hypot(x - c, y - c) - c * 0.86f) - c * 0.1f; });
    RgbaImage disc = Coloured(
        Shape(side, side, [c](float x, float y) { return std::hypot(x - c, y - c) - c * 0.8f; }), inside,
        Colour{static_cast<uint8_t>(inside.r / 3), static_cast<uint8_t>(inside.g / 3),
               static_cast<uint8_t>(inside.b / 3), 255});
    disc = Embossed(disc, c * 0.08f, -0.5f);
    DrawOver(disc, Embossed(Coloured(ring, kGoldLight, kGoldDark), c * 0.06f, 0.7f), 0, 0);
    const uint32_t glyph = side * 56 / 100;
    RgbaImage symbol = Emoji(emoji, glyph);
    RgbaImage glow =
        Blurred(Coloured(Padded(symbol, 16), Colour{255, 240, 190, 255}, Colour{255, 240, 190, 255}), 10.0f);
    const int at = static_cast<int>(side - glyph) / 2;
    DrawOver(disc, glow, at - 16, at - 16, 0.5f);
    DrawOver(disc, symbol, at, at);
    return disc;
}

// A logo screen: the medallion above the name and the line under it.
std::string LogoScreen(const std::string& face, RgbaImage ground, const std::u32string& emoji, Colour inside,
                       const std::u16string& name, const std::u16string& line)
{
    Place(ground, Medallion(emoji, 300, inside), kScreenWidth / 2, 300, 0.7f, 10);
    Place(ground, GoldText(face, name, 72, 0.03f), kScreenWidth / 2, 520);
    Place(ground, PlainText(face, line, 30, Colour{240, 226, 200, 255}), kScreenWidth / 2, 600, 0.8f, 3);
    return EncodeScreenJpeg(ground, kScreenJpegQuality);
}

// The photographs of the title and ending screens, and where the hills layer's ground begins: its edge
// is found column by column as the top of the ground's colour run up from the bottom row.
struct ScreenPhoto
{
    const char* path;
    float centreY; // of the cut, in fractions of the picture's height
    bool (*ground)(const unsigned char* rgb);
};

bool Meadow(const unsigned char* p)
{
    return p[1] > p[0] + 8 && p[1] > p[2] + 20;
}

bool DarkLand(const unsigned char* p)
{
    return p[0] >= p[2] && p[0] + p[1] + p[2] < 360;
}

const ScreenPhoto kScreenPhotos[] = {
    {"/usr/share/backgrounds/aitzgorri_by_Aitzol_Berasategi.jpg", 0.5f, Meadow},
    {"/usr/share/backgrounds/sunset_by_Aitzol_Berasategi.jpg", 0.5f, DarkLand},
};
constexpr uint32_t kLayerSide = 512;

// The quadratic nearest (least squares) to the values kept, at each index.
std::vector<float> FitQuadratic(const std::vector<float>& values, const std::vector<bool>& keep)
{
    double m[3][4] = {};
    const double n = static_cast<double>(values.size());
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (!keep[i])
            continue;
        const double x = static_cast<double>(i) / n, powers[3] = {1.0, x, x * x};
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 3; ++c)
                m[r][c] += powers[r] * powers[c];
            m[r][3] += powers[r] * values[i];
        }
    }
    // Gauss-Jordan on the normal equations; too few points leave a flat line at the mean.
    for (int c = 0; c < 3; ++c)
    {
        if (std::fabs(m[c][c]) < 1e-9)
            return std::vector<float>(values.size(), values.empty() ? 0.0f : values[values.size() / 2]);
        for (int r = 0; r < 3; ++r)
            if (r != c)
            {
                const double f = m[r][c] / m[c][c];
                for (int k = 0; k < 4; ++k)
                    m[r][k] -= f * m[c][k];
            }
    }
    std::vector<float> fitted(values.size());
    for (size_t i = 0; i < values.size(); ++i)
    {
        const double x = static_cast<double>(i) / n;
        fitted[i] = static_cast<float>(m[0][3] / m[0][0] + m[1][3] / m[1][1] * x + m[2][3] / m[2][2] * x * x);
    }
    return fitted;
}

// The part of the photograph that a layer's quad of that size shows: the hills quad takes the largest
// cut of its proportions, the sky the same middle at its smaller size.
RgbaImage LayerCut(const RgbaImage& picture, const ScreenPhoto& photo, float quadWidth, float quadHeight)
{
    constexpr float hillsWidth = 1200.0f, hillsHeight = 880.0f;
    const float scale = std::min(static_cast<float>(picture.width) / hillsWidth,
                                 static_cast<float>(picture.height) / hillsHeight);
    const float width = quadWidth * scale, height = quadHeight * scale;
    const float left = (static_cast<float>(picture.width) - width) / 2.0f;
    const float top = std::clamp(photo.centreY * static_cast<float>(picture.height) - height / 2.0f, 0.0f,
                                 static_cast<float>(picture.height) - height);
    return Scaled(Cut(picture, static_cast<uint32_t>(left), static_cast<uint32_t>(top),
                      static_cast<uint32_t>(width), static_cast<uint32_t>(height)),
                  kLayerSide, kLayerSide);
}

// The hills layer: the ground of the largest cut, clear above its edge.
RgbaImage HillsLayer(const RgbaImage& picture, const ScreenPhoto& photo)
{
    RgbaImage hills = LayerCut(picture, photo, 1200.0f, 880.0f);
    // The edge: per column of a small copy (where grass is one colour), the top of the ground's run up
    // from the bottom row.
    const uint32_t side = hills.width;
    constexpr uint32_t coarse = 64;
    const RgbaImage small = Scaled(hills, coarse, coarse);
    std::vector<float> edge(side);
    for (uint32_t x = 0; x < side; ++x)
    {
        const uint32_t column = x * coarse / side;
        // Two rows off the ground's colour in a row may still be ground (a stone, a shadow).
        uint32_t y = coarse, misses = 0;
        while (y > 0 && misses < 3)
        {
            --y;
            const bool ground = photo.ground(
                reinterpret_cast<const unsigned char*>(&small.pixels[(size_t{y} * coarse + column) * 4]));
            misses = ground ? 0 : misses + 1;
        }
        y += misses;
        edge[x] = static_cast<float>(y * side / coarse);
    }
    // A gentle curve through the edges (a quadratic by least squares, fitted again without the
    // columns far from it: trees and stones that stand out of the ground).
    std::vector<float> smooth = FitQuadratic(edge, std::vector<bool>(side, true));
    for (const float within : {60.0f, 30.0f, 16.0f})
    {
        std::vector<bool> keep(side);
        for (uint32_t x = 0; x < side; ++x)
            keep[x] = std::fabs(edge[x] - smooth[x]) < within;
        smooth = FitQuadratic(edge, keep);
    }
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
        {
            const float t = std::clamp((static_cast<float>(y) - smooth[x] + 3.0f) / 6.0f, 0.0f, 1.0f);
            auto& alpha = reinterpret_cast<unsigned char&>(hills.pixels[(size_t{y} * side + x) * 4 + 3]);
            alpha = static_cast<unsigned char>(std::lround(alpha * t));
        }
    return hills;
}
} // namespace

ScreenLayers ScreenLayerPictures(uint32_t screen)
{
    const ScreenPhoto& photo = kScreenPhotos[screen % 2];
    const RgbaImage picture = LoadPicture(photo.path);
    const RgbaImage sky = LayerCut(picture, photo, 1120.0f, 840.0f);
    const RgbaImage hills = HillsLayer(picture, photo);
    return {EncodePicture(sky), EncodePicture(hills)};
}

std::string CreditsLogo(uint32_t which)
{
    struct Look
    {
        std::u32string emoji;
        Colour inside;
    };
    const Look looks[3] = {{U"\U0001F5DD\uFE0F", Colour{110, 20, 30, 255}},
                           {U"\U0001F3A8", Colour{30, 60, 130, 255}},
                           {U"\u2699\uFE0F", Colour{30, 90, 40, 255}}};
    const Look& look = looks[which % 3];
    // The credits' lines start at the logo's centre: the medallion stands in the left half, clear of them.
    RgbaImage picture = Plain(256, 256, Colour{0, 0, 0, 0});
    Place(picture, Medallion(look.emoji, 112, look.inside), 60, 124, 0.6f, 4);
    return EncodePicture(picture);
}

std::string EndingEmblem(const std::string& face, const std::u16string& words)
{
    RgbaImage picture = Plain(kLayerSide, kLayerSide, Colour{0, 0, 0, 0});
    Place(picture, Medallion(U"\U0001F570\uFE0F", 180, Colour{90, 50, 30, 255}), kLayerSide / 2, 150, 0.6f,
          8);
    Place(picture, GoldText(face, words, 72, 0.04f), kLayerSide / 2, 310, 0.85f, 5);
    return EncodePicture(picture);
}

std::string SplashLogo(const std::string& face)
{
    // The clock face photograph, dimmed, under the game's name.
    RgbaImage screen = Photo("/usr/share/backgrounds/greentock_by_Peter_Nerlich.jpg", kScreenWidth,
                             kScreenHeight, Crop{0.45f, 0.5f, 1.15f});
    screen = Tinted(screen, 120, 90, 60, 0.55f);
    Vignette(screen, 0.9f);
    const float cx = kScreenWidth / 2.0f, cy = 560.0f;
    RgbaImage band =
        Shape(kScreenWidth, kScreenHeight,
              [cx, cy](float x, float y) { return RoundedBox(x, y, cx, cy, 380.0f, 85.0f, 30.0f); });
    DrawOver(screen, Coloured(Blurred(band, 14.0f), Colour{10, 6, 4, 255}, Colour{10, 6, 4, 255}), 0, 0,
             0.65f);
    Place(screen, GoldText(face, u"Vantermoorlock", 100, 0.035f), kScreenWidth / 2, 560, 0.8f, 8);
    Place(screen, Emoji(U"\U0001F570\uFE0F", 150), kScreenWidth / 2, 330, 0.7f, 10);
    return EncodeScreenJpeg(screen, kScreenJpegQuality);
}

std::string PublisherLogo(const std::string& face)
{
    return LogoScreen(face, Ground("/usr/share/mypaint/backgrounds/ramon/HR_Canvas 01.png", 150, 24, 30),
                      U"\U0001F5DD\uFE0F", Colour{110, 20, 30, 255}, u"Moorlock Games", u"presents");
}

std::string KitLogo(const std::string& face)
{
    return LogoScreen(face, Ground("/usr/share/mypaint/backgrounds/ramon/HR_Cork.png", 120, 80, 30),
                      U"\U0001F9F0", Colour{120, 80, 20, 255}, u"Made with Kiv",
                      u"the game kit of this sample");
}

std::string StudioLogo(const std::string& face)
{
    return LogoScreen(face, Ground("/usr/share/mypaint/backgrounds/ramon/HR_RoughPaper.png", 30, 60, 140),
                      U"\u2699\uFE0F", Colour{30, 60, 130, 255}, u"The Vantermoorlock team", u"a game by");
}

std::string CollectionLogo(const std::string& face)
{
    return LogoScreen(face, Ground("/usr/share/mypaint/backgrounds/ramon/HR_WaterColor.png", 40, 110, 50),
                      U"\U0001F50D", Colour{30, 90, 40, 255}, u"Hidden Object Tales", u"collection");
}

std::string TitlePlate(const std::string& face)
{
    constexpr uint32_t side = 512;
    const float cx = side / 2.0f, cy = 160.0f, halfWidth = 236.0f, halfHeight = 66.0f;
    const RgbaImage plate = Shape(
        side, side, [=](float x, float y) { return RoundedBox(x, y, cx, cy, halfWidth, halfHeight, 22.0f); });
    const RgbaImage frame = Shape(
        side, side,
        [=](float x, float y)
        { return std::fabs(RoundedBox(x, y, cx, cy, halfWidth - 6.0f, halfHeight - 6.0f, 18.0f)) - 5.0f; });
    RgbaImage wood =
        Tinted(Photo("/usr/share/backgrounds/mate/nature/Wood.jpg", side, side, Crop{0.5f, 0.5f, 2.0f}), 120,
               70, 35, 0.8f);
    Darken(wood, 0.5f);
    RgbaImage picture = Plain(side, side, Colour{0, 0, 0, 0});
    DrawOver(picture, Coloured(Blurred(plate, 10.0f), Colour{0, 0, 0, 255}, Colour{0, 0, 0, 255}), 4, 10,
             0.7f);
    DrawOver(picture, Embossed(Textured(plate, wood), 8.0f, 0.45f), 0, 0);
    DrawOver(picture, Embossed(Coloured(frame, kGoldLight, kGoldDark), 3.0f, 0.8f), 0, 0);
    const RgbaImage name = GoldText(face, u"Vantermoorlock", 50, 0.04f);
    Place(picture, name, static_cast<int>(cx), static_cast<int>(cy) + 6, 0.85f, 5);
    // The mantel clock above the plate, and gears at its ends.
    Place(picture, Emoji(U"\U0001F570\uFE0F", 84), static_cast<int>(cx),
          static_cast<int>(cy - halfHeight) - 12, 0.6f, 6);
    for (const float side_x : {cx - halfWidth + 10.0f, cx + halfWidth - 10.0f})
        Place(picture, Turned(Emoji(U"\u2699\uFE0F", 56), side_x < cx ? -15.0f : 15.0f),
              static_cast<int>(side_x), static_cast<int>(cy + halfHeight) - 4, 0.6f, 4);
    return EncodePicture(picture);
}

std::string MedallionPicture(const std::u32string& emoji, uint32_t side, uint32_t rgb)
{
    const Colour inside{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                        static_cast<uint8_t>(rgb), 255};
    const RgbaImage medallion = Medallion(emoji, side, inside);
    return EncodePicture(medallion);
}

namespace
{
// The caption's lines ("|" starts one) in white with a dark drop, centred on the cell, from the top given
// down; a line wider than the tile is narrowed to it.
void DrawCaption(RgbaImage& atlas, const std::string& face, const std::u16string& caption, uint32_t cell,
                 int left, int top)
{
    constexpr uint32_t kLineHeight = 17;
    const uint32_t room = cell - 20;
    int y = top;
    for (size_t start = 0;;)
    {
        const size_t end = caption.find(u'|', start);
        RgbaImage line = TextLine(face, caption.substr(start, end - start), kLineHeight, 0.04f);
        if (line.width > room)
            line = Scaled(line, room, line.height);
        const int x = left + static_cast<int>(cell - line.width) / 2;
        DrawOver(atlas, Coloured(line, Colour{20, 12, 8, 255}, Colour{20, 12, 8, 255}), x + 1, y + 1, 0.8f);
        DrawOver(atlas, Coloured(line, Colour{255, 250, 236, 255}, Colour{255, 236, 200, 255}), x, y);
        y += static_cast<int>(line.height) - 2;
        if (end == std::u16string::npos)
            return;
        start = end + 1;
    }
}
} // namespace

std::string EmojiAtlas(uint32_t columns, uint32_t rows, uint32_t cell,
                       const std::vector<std::u32string>& emoji, float hueShift,
                       const AtlasCaptions& captions)
{
    constexpr uint32_t kMargin = 4;
    RgbaImage atlas = Plain(columns * cell, rows * cell, Colour{0, 0, 0, 0});
    const float half = static_cast<float>(cell - 2 * kMargin) / 2.0f;
    const RgbaImage tileShape =
        Shape(cell - 2 * kMargin, cell - 2 * kMargin,
              [half](float x, float y) { return RoundedBox(x, y, half, half, half, half, half * 0.2f); });
    // Every tile has the shape's alpha (its colours are opaque), so its blur serves them all.
    constexpr float kBevel = 5.0f;
    const std::string softTile = BlurredAlpha(tileShape, kBevel);
    const uint32_t glyph = cell * 64 / 100;
    for (uint32_t k = 0; k < columns * rows; ++k)
    {
        // A hue on the colour wheel, light at the top of the tile and dark at its foot.
        const float hue = std::fmod(hueShift + 0.13f * static_cast<float>(k), 1.0f) * 6.0f;
        const float f = hue - std::floor(hue);
        const float rgb[6][3] = {{1, f, 0},     {1 - f, 1, 0}, {0, 1, f},
                                 {0, 1 - f, 1}, {f, 0, 1},     {1, 0, 1 - f}};
        const float* c = rgb[static_cast<int>(hue) % 6];
        auto channel = [](float v, float light)
        { return static_cast<uint8_t>(std::lround(40.0f + v * light)); };
        const Colour top{channel(c[0], 170.0f), channel(c[1], 170.0f), channel(c[2], 170.0f), 255};
        const Colour foot{channel(c[0], 60.0f), channel(c[1], 60.0f), channel(c[2], 60.0f), 255};
        const int left = static_cast<int>(cell * (k % columns)),
                  top0 = static_cast<int>(cell * (k / columns));
        DrawOver(atlas, Embossed(Coloured(tileShape, top, foot), softTile, kBevel, 0.6f), left + kMargin,
                 top0 + kMargin);
        const bool captioned = k < captions.titles.size() && !captions.titles[k].empty();
        if (!emoji.empty())
        {
            // Over a caption the emoji is smaller and higher.
            const uint32_t size = captioned ? cell * 46 / 100 : glyph;
            const int y = captioned ? static_cast<int>(cell * 11 / 100) : static_cast<int>(cell - glyph) / 2;
            DrawOver(atlas, Emoji(emoji[k % emoji.size()], size), left + static_cast<int>(cell - size) / 2,
                     top0 + y);
        }
        if (captioned)
            DrawCaption(atlas, captions.face, captions.titles[k], cell, left,
                        top0 + static_cast<int>(cell * 57 / 100));
    }
    return EncodePicture(atlas);
}
