#include "tools/picture_kit/widget_pictures.h"

#include "tools/file_writers/image_writers.h"
#include "tools/picture_kit/logo_pictures.h"
#include "tools/picture_kit/picture_sources.h"

#include <algorithm>
#include <cmath>

namespace
{
struct Rgba
{
    uint8_t r, g, b, a;
};

// Pixels top row first; channels R, G, B, A.
class Canvas
{
public:
    Canvas(uint32_t width, uint32_t height, Rgba fill)
        : m_nWidth(width), m_nHeight(height), m_aPixels(size_t{width} * height, fill)
    {
    }

    // Every pixel whose centre lies in the shape takes the colour the function gives it; the function
    // answers false to leave a pixel.
    template <class Shade> void Paint(uint32_t width, uint32_t height, Shade shade)
    {
        for (uint32_t y = 0; y < std::min(height, m_nHeight); ++y)
            for (uint32_t x = 0; x < std::min(width, m_nWidth); ++x)
            {
                Rgba colour = m_aPixels[size_t{y} * m_nWidth + x];
                if (shade(x + 0.5f, y + 0.5f, &colour))
                    m_aPixels[size_t{y} * m_nWidth + x] = colour;
            }
    }

    std::string Png() const
    {
        std::string pixels;
        for (const Rgba& p : m_aPixels)
            pixels += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b),
                       static_cast<char>(p.a)};
        return EncodeRgbaPng(m_nWidth, m_nHeight, pixels);
    }

    std::string Jpeg() const
    {
        std::string pixels;
        for (const Rgba& p : m_aPixels)
            pixels += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b)};
        return EncodeJpeg(m_nWidth, m_nHeight, 3, pixels, kScreenJpegQuality);
    }

private:
    uint32_t m_nWidth;
    uint32_t m_nHeight;
    std::vector<Rgba> m_aPixels;
};

float SmoothStep(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

uint8_t Byte(float value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

Rgba Mix(Rgba a, Rgba b, float t)
{
    auto mix = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// Black whose alpha grows from nothing in the middle to opaque at the edge of the inscribed circle.
std::string Flashlight()
{
    constexpr uint32_t side = 512;
    Canvas canvas(side, side, {0, 0, 0, 255});
    canvas.Paint(side, side,
                 [](float x, float y, Rgba* c)
                 {
                     const float r = std::hypot(x - side / 2.0f, y - side / 2.0f) / (side / 2.0f);
                     c->a = Byte(SmoothStep(0.55f, 1.0f, r));
                     return true;
                 });
    return canvas.Png();
}

// A white ring with a soft glow inside.
std::string TouchMark()
{
    constexpr uint32_t side = 64;
    Canvas canvas(side, side, {255, 255, 255, 0});
    canvas.Paint(side, side,
                 [](float x, float y, Rgba* c)
                 {
                     const float r = std::hypot(x - side / 2.0f, y - side / 2.0f) / (side / 2.0f);
                     const float ring = 1.0f - SmoothStep(0.0f, 0.12f, std::fabs(r - 0.8f));
                     const float glow = 0.35f * (1.0f - SmoothStep(0.0f, 0.8f, r));
                     c->a = Byte(std::max(ring, glow));
                     return true;
                 });
    return canvas.Png();
}

// Eight dots on a circle, fading round it: the picture of a wait.
std::string Loading(uint32_t side, Rgba colour)
{
    Canvas canvas(side, side, {colour.r, colour.g, colour.b, 0});
    const float centre = side / 2.0f;
    const float orbit = side * 0.34f;
    const float dot = side * 0.09f;
    canvas.Paint(side, side,
                 [&](float x, float y, Rgba* c)
                 {
                     for (int k = 0; k < 8; ++k)
                     {
                         const float angle = static_cast<float>(k) * 3.14159265f / 4.0f;
                         const float d = std::hypot(x - centre - orbit * std::cos(angle),
                                                    y - centre - orbit * std::sin(angle));
                         if (d < dot)
                         {
                             *c = colour;
                             c->a = Byte((0.25f + 0.75f * static_cast<float>(k) / 7.0f) *
                                         (1.0f - SmoothStep(dot - 1.5f, dot, d)));
                             return true;
                         }
                     }
                     return false;
                 });
    return canvas.Png();
}

// The picture behind a level's opening messages: an opaque dusky room, darker towards the edges, so
// that neither the menu left behind nor the loading picture shows through the messages.
std::string IntroBackground()
{
    constexpr uint32_t side = 512;
    Canvas canvas(side, side, {20, 16, 24, 255});
    canvas.Paint(side, side,
                 [](float x, float y, Rgba* c)
                 {
                     const float r = std::hypot(x / side - 0.5f, y / side - 0.45f) * 1.6f;
                     *c = Mix({92, 70, 52, 255}, {22, 16, 20, 255}, std::clamp(r, 0.0f, 1.0f));
                     return true;
                 });
    return canvas.Png();
}

// A deep blue field, lighter towards the middle, with a thin golden frame. Drawn in black it is the veil
// that dims the screen behind the messages, so it lets part of that screen through.
std::string DialogBackground()
{
    constexpr uint32_t side = 512;
    constexpr uint8_t kVeilAlpha = 176;
    Canvas canvas(side, side, {0, 0, 0, kVeilAlpha});
    canvas.Paint(side, side,
                 [](float x, float y, Rgba* c)
                 {
                     const float r = std::hypot(x / side - 0.5f, y / side - 0.5f) * 1.4f;
                     *c = Mix({40, 64, 120, kVeilAlpha}, {10, 16, 40, kVeilAlpha}, std::clamp(r, 0.0f, 1.0f));
                     const float edge = std::min(std::min(x, side - x), std::min(y, side - y));
                     if (edge > 12.0f && edge < 16.0f)
                         *c = {200, 160, 70, kVeilAlpha};
                     return true;
                 });
    return canvas.Png();
}

// The hint dial: a 4 x 4 grid of 64-unit cells; cell k (0-14) fills k / 14 of a ring clockwise from the
// top, cell 15 is the greyed dial.
std::string HintTimer()
{
    constexpr uint32_t cell = 64;
    Canvas canvas(4 * cell, 4 * cell, {0, 0, 0, 0});
    canvas.Paint(4 * cell, 4 * cell,
                 [](float x, float y, Rgba* c)
                 {
                     const uint32_t k = static_cast<uint32_t>(y / cell) * 4 + static_cast<uint32_t>(x / cell);
                     const float cx = std::fmod(x, float(cell)) - cell / 2.0f;
                     const float cy = std::fmod(y, float(cell)) - cell / 2.0f;
                     const float r = std::hypot(cx, cy);
                     // Clear of the cell's sides: the dial stands 30 units from the screen's left edge.
                     if (r > 25.0f)
                         return false;
                     if (k == 15)
                     {
                         *c = r > 20.0f ? Rgba{90, 90, 90, 255} : Rgba{50, 50, 50, 220};
                         return true;
                     }
                     // Clockwise from the top: 0 at the top, 1 after a whole turn.
                     const float turn = std::fmod(std::atan2(cx, -cy) / 6.2831853f + 1.0f, 1.0f);
                     const bool filled = turn < static_cast<float>(k) / 14.0f || k == 14;
                     if (r > 20.0f)
                         *c = filled ? Rgba{250, 210, 80, 255} : Rgba{110, 80, 30, 255};
                     else
                         *c = k == 14 ? Rgba{255, 240, 170, 255} : Rgba{40, 30, 60, 230};
                     return true;
                 });
    return canvas.Png();
}

// The hint marker: a glowing ring with four rays, seen turning.
std::string HintMarker()
{
    constexpr uint32_t side = 256;
    Canvas canvas(side, side, {255, 240, 160, 0});
    canvas.Paint(side, side,
                 [](float x, float y, Rgba* c)
                 {
                     const float dx = x - side / 2.0f, dy = y - side / 2.0f;
                     const float r = std::hypot(dx, dy) / (side / 2.0f);
                     const float ring = 1.0f - SmoothStep(0.0f, 0.08f, std::fabs(r - 0.7f));
                     const float ray =
                         (std::fabs(dx) < 4.0f || std::fabs(dy) < 4.0f) && r > 0.75f && r < 0.98f ? 1.0f
                                                                                                  : 0.0f;
                     c->a = Byte(std::max(ring, ray));
                     return true;
                 });
    return canvas.Png();
}

// Piece (column, row) of the speech bubble's 3 x 3 frame: a cream body with a dark outline along the
// outer edges it touches, rounded at the corners; the body piece is plain body colour.
std::string BubblePiece(int column, int row)
{
    constexpr uint32_t side = 32;
    static constexpr Rgba body = {250, 245, 225, 240};
    static constexpr Rgba line = {60, 40, 30, 255};
    Canvas canvas(side, side, body);
    canvas.Paint(side, side,
                 [column, row](float x, float y, Rgba* c)
                 {
                     if (column == 1 && row == 1)
                         return false;
                     const float dx = column == 0 ? side - x : column == 2 ? x : 0.0f;
                     const float dy = row == 0 ? side - y : row == 2 ? y : 0.0f;
                     const float r = column != 1 && row != 1 ? std::hypot(dx, dy) : std::max(dx, dy);
                     if (r > side - 1.0f)
                         *c = {0, 0, 0, 0};
                     else if (r > side - 4.0f)
                         *c = line;
                     return true;
                 });
    return canvas.Png();
}

// The bubble's arrow: a cream triangle from the top edge down to the lower left corner.
std::string BubbleArrow()
{
    constexpr uint32_t side = 64;
    Canvas canvas(side, side, {0, 0, 0, 0});
    canvas.Paint(
        side, side,
        [](float x, float y, Rgba* c)
        {
            // Between the lines from (16, 0) and (48, 0) to (4, 60).
            const float t = y / 60.0f;
            const float left = 16.0f - 12.0f * t, right = 48.0f - 44.0f * t;
            if (y > 60.0f || x < left || x > right)
                return false;
            *c = x < left + 3.0f || x > right - 3.0f ? Rgba{60, 40, 30, 255} : Rgba{250, 245, 225, 240};
            return true;
        });
    return canvas.Png();
}

// The gilt frame round the title and ending screens, a square picture stretched over the whole screen
// (1024 x 768): a dark rim, a gold band with a bright line in it, and nothing inside.
std::string ScreenFrame()
{
    constexpr uint32_t side = 512;
    Canvas canvas(side, side, {0, 0, 0, 0});
    canvas.Paint(side, side,
                 [](float x, float y, Rgba* c)
                 {
                     // The distance to the nearest edge, in screen pixels.
                     const float sx = x * 2.0f, sy = y * 1.5f;
                     const float edge = std::min(std::min(sx, 1024.0f - sx), std::min(sy, 768.0f - sy));
                     if (edge > 12.0f)
                         return false;
                     *c = edge < 2.0f || edge > 10.0f  ? Rgba{70, 45, 15, 255}
                          : edge > 5.0f && edge < 7.0f ? Rgba{250, 225, 140, 255}
                                                       : Rgba{200, 155, 60, 255};
                     return true;
                 });
    return canvas.Png();
}

// A particle picture: the whole texture one shape, and each of its 2 x 2 quarters the shape again in
// another colour, for the sprites that take one cell.
template <class Shape> std::string ParticlePicture(Shape shape)
{
    constexpr uint32_t side = 64;
    constexpr Rgba colours[4] = {
        {255, 240, 140, 255}, {140, 220, 255, 255}, {255, 150, 200, 255}, {170, 255, 160, 255}};
    Canvas canvas(side, side, {255, 255, 255, 0});
    canvas.Paint(side, side,
                 [&](float x, float y, Rgba* c)
                 {
                     const uint32_t quarter = (y < side / 2.0f ? 0 : 2) + (x < side / 2.0f ? 0 : 1);
                     const float u = std::fmod(x, side / 2.0f) / (side / 4.0f) - 1.0f;
                     const float v = std::fmod(y, side / 2.0f) / (side / 4.0f) - 1.0f;
                     *c = colours[quarter];
                     c->a = Byte(shape(u, v));
                     return true;
                 });
    return canvas.Png();
}

float StarShape(float u, float v)
{
    const float r = std::hypot(u, v);
    const float arms = std::fabs(std::cos(2.5f * std::atan2(v, u)));
    return 1.0f - SmoothStep(0.35f + 0.6f * arms - 0.1f, 0.35f + 0.6f * arms, r);
}

float PulseShape(float u, float v)
{
    const float r = std::hypot(u, v);
    return (1.0f - SmoothStep(0.0f, 0.15f, std::fabs(r - 0.6f))) + 0.5f * (1.0f - SmoothStep(0.0f, 0.4f, r));
}

} // namespace

std::vector<WidgetPicture> WidgetArchivePictures(const std::string& face)
{
    const ScreenLayers title = ScreenLayerPictures(0), ending = ScreenLayerPictures(1);
    // One frame for both screens.
    const std::string frame = ScreenFrame();
    return {
        {"textures/flashlight.png", Flashlight()},
        {"textures/touch.png", TouchMark()},
        {"textures/loading_small.png", Loading(128, {255, 255, 255, 255})},
        {"textures/loading_big.png", Loading(256, {255, 220, 140, 255})},
        {"textures/background.png", DialogBackground()},
        {"textures/intro_background.png", IntroBackground()},
        {"textures.Desktop/logo_publisher.1024x768.jpg", PublisherLogo(face)},
        {"textures.Desktop/logo_studio.1024x768.jpg", StudioLogo(face)},
        {"textures.Desktop/logo_collection.1024x768.jpg", CollectionLogo(face)},
        {"textures/timer.png", HintTimer()},
        {"textures/hint.png", HintMarker()},
        {"textures/bubble_up_left.png", BubblePiece(0, 0)},
        {"textures/bubble_up.png", BubblePiece(1, 0)},
        {"textures/bubble_up_right.png", BubblePiece(2, 0)},
        {"textures/bubble_left.png", BubblePiece(0, 1)},
        {"textures/bubble_body.png", BubblePiece(1, 1)},
        {"textures/bubble_right.png", BubblePiece(2, 1)},
        {"textures/bubble_bottom_left.png", BubblePiece(0, 2)},
        {"textures/bubble_bottom.png", BubblePiece(1, 2)},
        {"textures/bubble_bottom_right.png", BubblePiece(2, 2)},
        {"textures/bubble_arrow.png", BubbleArrow()},
        {"textures/particule.4x4.png", ParticlePicture(StarShape)},
        {"textures/pulse.4x4.png", ParticlePicture(PulseShape)},
        {"textures/title_0_sky.png", title.sky},
        {"textures/title_0_hills.png", title.hills},
        {"textures/title_0_front.png", TitlePlate(face)},
        {"textures/title_1_sky.png", ending.sky},
        {"textures/title_1_hills.png", ending.hills},
        {"textures/title_1_front.png", EndingEmblem(face, u"The End")},
        {"textures/title_1_front.fr.png", EndingEmblem(face, u"Fin")},
        {"textures/title_0_frame.png", frame},
        {"textures/title_1_frame.png", frame},
    };
}

WidgetPicture SplashScreenPicture(uint32_t number, const std::string& face)
{
    const std::string name = "splashscreen_" + std::to_string(number) + "_1024x768.jpg";
    return {name, number == 1 ? SplashLogo(face) : KitLogo(face)};
}
