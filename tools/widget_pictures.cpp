/*
 * Draws the widget pictures by formula and encodes them in memory. Each picture fills a Canvas,
 * runs a shading function over its pixels through Paint and leaves as PNG where alpha is needed or
 * as JPEG where it is not. The logos and splash screens share ScreenPicture, which lays down the
 * gradient and then lets an emblem function draw over it. No state is kept between pictures, so
 * each call draws afresh.
 */
#include "tools/widget_pictures.h"

#include "tools/image_writers.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint32_t kScreenWidth = 1024;
constexpr uint32_t kScreenHeight = 768;
// The padded side of the screen-sized pictures.
constexpr uint32_t kPaddedSide = 1024;
constexpr int kJpegQuality = 90;

struct Rgba
{
    uint8_t r, g, b, a;
};

// Pixels top row first; channels R, G, B, A.
class Canvas
{
public:
    // The product is formed in size_t, so that large sides do not overflow 32 bits.
    Canvas(uint32_t width, uint32_t height, Rgba fill)
        : m_nWidth(width), m_nHeight(height), m_aPixels(size_t{width} * height, fill)
    {
    }

    // Every pixel whose centre lies in the shape takes the colour the function gives it; the function
    // answers false to leave a pixel.
    template <class Shade> void Paint(uint32_t width, uint32_t height, Shade shade)
    {
        // The area is cut to the canvas, so a shape larger than it cannot write outside the
        // pixels.
        for (uint32_t y = 0; y < std::min(height, m_nHeight); ++y)
            for (uint32_t x = 0; x < std::min(width, m_nWidth); ++x)
            {
                // The function gets a copy holding the present colour: it may change the alpha
                // alone, and whatever it wrote is dropped when it answers false.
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
        // Three bytes a pixel: the alpha is left out, so a transparent pixel would show its plain
        // colour.
        std::string pixels;
        for (const Rgba& p : m_aPixels)
            pixels += {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b)};
        return EncodeJpeg(m_nWidth, m_nHeight, 3, pixels, kJpegQuality);
    }

private:
    uint32_t m_nWidth;
    uint32_t m_nHeight;
    std::vector<Rgba> m_aPixels;
};

// Runs from 0 at edge0 to 1 at edge1, flat at both ends, and holds those values outside. The edges
// must differ, as their difference is the divisor. Between 0.55 and 1.0 the value 0.775 gives t =
// 0.5 and the result 0.5.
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
                     // 1 on the inscribed circle and about 1.41 in the corners, where the step
                     // stays at 1 and the black is opaque. Up to 0.55 the picture is fully clear.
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
                     // The ring is brightest at 0.8 of the radius and gone 0.12 to either side,
                     // from 0.68 to 0.92. The larger of ring and glow is taken, so they do not add
                     // up where they meet.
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
    // The clear pixels already carry the dots' colour, so smoothing across a dot's edge brings in
    // no black.
    Canvas canvas(side, side, {colour.r, colour.g, colour.b, 0});
    const float centre = side / 2.0f;
    const float orbit = side * 0.34f;
    const float dot = side * 0.09f;
    canvas.Paint(side, side,
                 [&](float x, float y, Rgba* c)
                 {
                     for (int k = 0; k < 8; ++k)
                     {
                         // Steps of 45 degrees from the right-hand side, clockwise on screen as y
                         // grows downwards. Neighbouring centres are about 0.26 of the side apart
                         // and a dot is 0.18 wide, so dots never overlap and the first hit settles
                         // the pixel.
                         const float angle = static_cast<float>(k) * 3.14159265f / 4.0f;
                         const float d = std::hypot(x - centre - orbit * std::cos(angle),
                                                    y - centre - orbit * std::sin(angle));
                         if (d < dot)
                         {
                             *c = colour;
                             // The alpha climbs from 0.25 for dot 0 to 1 for dot 7 and fades out
                             // over the last 1.5 pixels of the radius. It replaces the alpha of
                             // the given colour.
                             c->a = Byte((0.25f + 0.75f * static_cast<float>(k) / 7.0f) *
                                         (1.0f - SmoothStep(dot - 1.5f, dot, d)));
                             return true;
                         }
                     }
                     return false;
                 });
    return canvas.Png();
}

// A deep blue field, lighter towards the middle, with a thin golden frame.
std::string DialogBackground()
{
    constexpr uint32_t side = 512;
    Canvas canvas(side, side, {0, 0, 0, 255});
    canvas.Paint(side, side,
                 [](float x, float y, Rgba* c)
                 {
                     // Reaches 0.7 at the middle of a side and about 0.99 in the corners, so the
                     // darkest blue is met only there.
                     const float r = std::hypot(x / side - 0.5f, y / side - 0.5f) * 1.4f;
                     *c = Mix({40, 64, 120, 255}, {10, 16, 40, 255}, std::clamp(r, 0.0f, 1.0f));
                     // The distance to the nearest side. Pixel centres at 12.5 to 15.5 pass the
                     // test, which makes the frame four pixels wide.
                     const float edge = std::min(std::min(x, side - x), std::min(y, side - y));
                     if (edge > 12.0f && edge < 16.0f)
                         *c = {200, 160, 70, 255};
                     return true;
                 });
    return canvas.Png();
}

// A screen-sized picture in the top 768 rows of a 1024 x 1024 canvas, the rest black: a background
// gradient between two colours and an emblem the function draws.
template <class Emblem> std::string ScreenPicture(Rgba top, Rgba bottom, Emblem emblem)
{
    Canvas canvas(kPaddedSide, kPaddedSide, {0, 0, 0, 255});
    canvas.Paint(kScreenWidth, kScreenHeight,
                 [&](float x, float y, Rgba* c)
                 {
                     *c = Mix(top, bottom, y / kScreenHeight);
                     // The emblem's origin is the middle of the shown part, (512, 384), not of the
                     // canvas. It runs after the gradient, so a pixel it leaves alone keeps the
                     // background.
                     emblem(x - kScreenWidth / 2.0f, y - kScreenHeight / 2.0f, c);
                     return true;
                 });
    return canvas.Jpeg();
}

std::string PublisherLogo()
{
    return ScreenPicture({90, 10, 20, 255}, {30, 0, 10, 255},
                         [](float x, float y, Rgba* c)
                         {
                             const float r = std::hypot(x, y);
                             // A ring between 120 and 180 pixels from the middle and a disc of
                             // radius 60 in it; the gap between them shows the gradient.
                             if (r < 180.0f && r > 120.0f)
                                 *c = {230, 190, 60, 255};
                             else if (r <= 60.0f)
                                 *c = {250, 230, 150, 255};
                         });
}

std::string StudioLogo()
{
    return ScreenPicture({10, 30, 80, 255}, {0, 5, 25, 255},
                         [](float x, float y, Rgba* c)
                         {
                             // The sum of both distances makes a square standing on its corner,
                             // 200 from the middle to each tip. d / 200 stays below 1, as Mix
                             // needs.
                             const float d = std::fabs(x) + std::fabs(y);
                             if (d < 200.0f)
                                 *c = Mix({120, 200, 255, 255}, {20, 90, 200, 255}, d / 200.0f);
                         });
}

std::string CollectionLogo()
{
    return ScreenPicture({10, 60, 30, 255}, {0, 20, 10, 255},
                         [](float x, float y, Rgba* c)
                         {
                             // Adding 240 makes x positive before the cast cuts it to a column of
                             // 40 pixels, 0 to 11. The even columns are painted, which gives six
                             // bars 240 high.
                             if (std::fabs(x) < 240.0f && std::fabs(y) < 120.0f &&
                                 static_cast<int>((x + 240.0f) / 40.0f) % 2 == 0)
                                 *c = {200, 230, 120, 255};
                         });
}
} // namespace

std::vector<WidgetPicture> WidgetArchivePictures()
{
    return {
        {"textures/flashlight.png", Flashlight()},
        {"textures/touch.png", TouchMark()},
        {"textures/loading_small.png", Loading(128, {255, 255, 255, 255})},
        {"textures/loading_big.png", Loading(256, {255, 220, 140, 255})},
        {"textures/background.png", DialogBackground()},
        {"textures.Desktop/logo_publisher.1024x768.jpg", PublisherLogo()},
        {"textures.Desktop/logo_studio.1024x768.jpg", StudioLogo()},
        {"textures.Desktop/logo_collection.1024x768.jpg", CollectionLogo()},
    };
}

// The bars are 50 wide, 80 apart and centred as a group: one stands at 0, two stand at -40 and 40.
// With number 0 the loop does not run, so number - 1 is never formed from 0.
WidgetPicture SplashScreenPicture(uint32_t number)
{
    const std::string name = "splashscreen_" + std::to_string(number) + "_1024x768.jpg";
    return {name, ScreenPicture({240, 240, 230, 255}, {180, 170, 150, 255},
                                [number](float x, float y, Rgba* c)
                                {
                                    // One bar per splash number.
                                    for (uint32_t k = 0; k < number; ++k)
                                        if (std::fabs(x - (k * 80.0f - (number - 1) * 40.0f)) < 25.0f &&
                                            std::fabs(y) < 150.0f)
                                            *c = {60, 40, 30, 255};
                                })};
}
