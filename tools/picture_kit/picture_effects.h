#pragma once
// Drawing on RGBA pictures for the sample's logos and plates: lines of text in a TrueType face, soft
// shadows, gradients, embossed shading and vignettes.
#include "tools/picture_kit/picture_sources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

struct Colour
{
    uint8_t r, g, b, a;
};

// The text on one line in the face (shaped with HarfBuzz, so kerned), white with its coverage as alpha,
// as tall as the face's ascent and descent at the pixel height; emboldened by the given fraction of
// the height (0: as drawn). Throws PictureSourceError when the face cannot be read.
RgbaImage TextLine(const std::string& face, const std::u16string& text, uint32_t pixelHeight,
                   float bolden = 0.0f);

// The picture blurred (three box passes, about a Gaussian of the radius).
RgbaImage Blurred(const RgbaImage& image, float radius);
// The shape's alpha with a colour from top to bottom of the picture.
RgbaImage Coloured(const RgbaImage& shape, Colour top, Colour bottom);
// The shape's alpha with the ground's colours at the same place (both the same size).
RgbaImage Textured(const RgbaImage& shape, const RgbaImage& ground);
// The shape shaded as a raised surface lit from the top left: edges facing the light lighter, the
// others darker, by the depth (0 to 1), its edge rounded over the radius in pixels.
RgbaImage Embossed(const RgbaImage& shape, float radius, float depth);
// The same, with the shape's alpha already blurred over the radius (BlurredAlpha), for shapes drawn
// again and again.
RgbaImage Embossed(const RgbaImage& shape, const std::string& softAlpha, float radius, float depth);
// The picture's alpha blurred as Blurred blurs it, one byte a pixel.
std::string BlurredAlpha(const RgbaImage& image, float radius);
// The picture with room added round it (transparent).
RgbaImage Padded(const RgbaImage& image, uint32_t margin);
// The picture darkened towards its edges by the strength (0 to 1).
void Vignette(RgbaImage& image, float strength);
// The picture's colours multiplied by the factor (below 1: darker).
void Darken(RgbaImage& image, float factor);
// An empty picture of the size, all one colour.
RgbaImage Plain(uint32_t width, uint32_t height, Colour colour);
// The signed distance (negative inside) of a box centred on (cx, cy), its corners rounded by the radius.
inline float RoundedBox(float x, float y, float cx, float cy, float halfWidth, float halfHeight, float radius)
{
    const float dx = std::fabs(x - cx) - (halfWidth - radius), dy = std::fabs(y - cy) - (halfHeight - radius);
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - radius;
}
// A shape by its signed distance (negative inside) at each pixel centre, antialiased, in white.
template <class Distance> RgbaImage Shape(uint32_t width, uint32_t height, Distance distance)
{
    RgbaImage image = Plain(width, height, Colour{255, 255, 255, 0});
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const float d = distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            const float cover = d < -0.5f ? 1.0f : d > 0.5f ? 0.0f : 0.5f - d;
            image.pixels[(size_t{y} * width + x) * 4 + 3] =
                static_cast<char>(static_cast<int>(cover * 255.0f + 0.5f));
        }
    return image;
}
