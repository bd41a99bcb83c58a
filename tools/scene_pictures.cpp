#include "tools/scene_pictures.h"

#include "tools/toolbar_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
constexpr uint32_t kObjectSize = 128;
constexpr float kPi = 3.14159265f;

struct Colour
{
    float r, g, b, a;
};

uint32_t Pack(const Colour& c)
{
    auto byte = [](float v)
    { return static_cast<uint32_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255)); };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

Colour Over(const Colour& top, const Colour& bottom)
{
    const float a = top.a + bottom.a * (1 - top.a);
    if (a <= 0)
        return {0, 0, 0, 0};
    auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

Colour Rgb(uint32_t rgb, float coverage)
{
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
            std::min(1.0f, std::max(0.0f, coverage))};
}

// Signed distances (negative inside) in picture units of a 128-texel square centred on the origin.
float Circle(float x, float y, float cx, float cy, float r)
{
    return std::hypot(x - cx, y - cy) - r;
}

float Box(float x, float y, float cx, float cy, float hw, float hh, float round = 0)
{
    const float dx = std::fabs(x - cx) - hw + round;
    const float dy = std::fabs(y - cy) - hh + round;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - round;
}

float Ring(float x, float y, float cx, float cy, float r, float w)
{
    return std::fabs(Circle(x, y, cx, cy, r)) - w;
}

float Star(float x, float y, float cx, float cy, float r)
{
    const float angle = std::atan2(y - cy, x - cx);
    const float wave = 0.55f + 0.45f * std::cos(5 * angle);
    return std::hypot(x - cx, y - cy) - r * wave;
}

// Layers drawn bottom to top: distance, colour.
using Layer = std::pair<float, uint32_t>;

Colour Paint(const std::vector<Layer>& layers)
{
    Colour out{0, 0, 0, 0};
    for (const Layer& layer : layers)
        out = Over(Rgb(layer.second, 0.5f - layer.first), out);
    return out;
}

std::vector<Layer> Shape(const std::string& shape, float x, float y)
{
    if (shape == "key")
        return {{Ring(x, y, -30, 0, 18, 6), 0xC89B3C},
                {Box(x, y, 15, 0, 38, 5), 0xC89B3C},
                {Box(x, y, 42, 12, 5, 10), 0xC89B3C},
                {Box(x, y, 26, 10, 4, 8), 0xC89B3C}};
    if (shape == "watch")
        return {{Circle(x, y, 0, 8, 44), 0xB08A2E},
                {Circle(x, y, 0, 8, 36), 0xF2EEDC},
                {Box(x, y, 0, -44, 8, 8, 3), 0xB08A2E},
                {Box(x, y, 0, -6, 2, 14), 0x202020},
                {Box(x, y, 10, 8, 12, 2), 0x202020}};
    if (shape == "candle")
        return {{Box(x, y, 0, 20, 16, 40, 3), 0xF4EBD0},
                {Box(x, y, 0, 58, 28, 6, 3), 0x8A6A3A},
                {Box(x, y, 0, -24, 2, 6), 0x303030}};
    if (shape == "flame")
        return {{Circle(x, y, 0, -40, 10) + std::max(0.0f, -(y + 40)) * 0.6f, 0xFFB030},
                {Circle(x, y, 0, -38, 5), 0xFFF0A0}};
    if (shape == "quill")
        return {{Box(x, y, 0, 0, 10, 50, 9), 0xE8E8F0}, {Box(x, y, 0, 10, 2, 52), 0x707080}};
    if (shape == "lens")
        return {{Ring(x, y, -10, -10, 30, 6), 0x505A64},
                {Circle(x, y, -10, -10, 24), 0x9FD0F0},
                {Box(x, y, 34, 34, 8, 22, 6) + 0.0f, 0x6A4022}};
    if (shape == "cup")
        return {{Box(x, y, -6, 6, 34, 30, 12), 0xF0F4FA},
                {Ring(x, y, 34, 4, 14, 5), 0xF0F4FA},
                {Box(x, y, -6, -2, 30, 3), 0x3070B0},
                {Box(x, y, -6, 42, 44, 5, 3), 0xE0E4EA}};
    if (shape == "map")
        return {{Box(x, y, 0, 0, 50, 36, 4), 0xD8C08A},
                {Box(x, y, -10, 0, 2, 30), 0x8A6A3A},
                {Circle(x, y, 20, -10, 6), 0xB03020}};
    if (shape == "box")
        return {{Box(x, y, 0, 10, 46, 30, 4), 0x7A3E1E},
                {Box(x, y, 0, -24, 48, 8, 3), 0x9A5A2A},
                {Circle(x, y, 0, 10, 7), 0xE0C060}};
    if (shape == "ring")
        return {{Ring(x, y, 0, 10, 30, 6), 0xE8C040}, {Star(x, y, 0, -26, 16), 0x60E0F0}};
    if (shape == "wisp")
        return {{Circle(x, y, 0, 0, 30) + 10 * std::sin(x * 0.2f) * 0.3f, 0xC8E0FF},
                {Circle(x, y, -10, -6, 5), 0x304060},
                {Circle(x, y, 10, -6, 5), 0x304060}};
    if (shape == "plant")
        return {{Box(x, y, 0, 44, 26, 20, 4), 0xA0502A},
                {Circle(x, y, -24, -10, 26), 0x2E7A34},
                {Circle(x, y, 20, -20, 28), 0x3A8E3E},
                {Circle(x, y, 0, 10, 22), 0x28702E}};
    if (shape == "lever")
        return {{Box(x, y, 0, 40, 30, 10, 3), 0x505050},
                {Box(x, y, 0, 0, 5, 40), 0x808890},
                {Circle(x, y, 0, -42, 12), 0xC02020}};
    if (shape == "drawer")
        return {{Box(x, y, 0, 0, 56, 40, 3), 0x5A3A1E},
                {Box(x, y, 0, 6, 48, 28, 2), 0x2A1A0A},
                {Star(x, y, 0, 6, 18), 0xF0D040}};
    if (shape == "arrow")
        return {{Box(x, y, -12, 0, 30, 12, 3), 0xF0E070},
                {std::max(std::fabs(y) + x - 40, -x + 8), 0xF0E070}};
    if (shape == "spoon")
        return {{Box(x, y, 0, 20, 5, 36, 4), 0xC8CCD4}, {Circle(x, y, 0, -30, 16), 0xC8CCD4}};
    if (shape == "ink")
        return {{Box(x, y, 0, 14, 30, 30, 8), 0x202040}, {Box(x, y, 0, -22, 14, 8, 3), 0x404060}};
    if (shape == "compass")
        return {{Circle(x, y, 0, 0, 42), 0x8A6A3A},
                {Circle(x, y, 0, 0, 34), 0xF0ECE0},
                {std::max(std::fabs(x) * 3 + y, -y - 30), 0xC02020},
                {std::max(std::fabs(x) * 3 - y, y - 30), 0x303030}};
    if (shape == "glass")
        return {{Box(x, y, 0, -50, 34, 6, 2), 0x7A4A22},
                {Box(x, y, 0, 50, 34, 6, 2), 0x7A4A22},
                {std::fabs(x) - std::fabs(y) * 0.6f - 4, 0xE8D8A0}};
    if (shape == "lantern")
        return {{Box(x, y, 0, 6, 30, 40, 6), 0x303030},
                {Box(x, y, 0, 6, 22, 32, 4), 0xFFD870},
                {Ring(x, y, 0, -44, 12, 3), 0x303030}};
    return {{Circle(x, y, 0, 0, 40), 0xFF00FF}};
}

Colour ObjectTexel(const std::string& shape, float angle, uint32_t px, uint32_t py)
{
    const float c = std::cos(angle * kPi / 180), s = std::sin(angle * kPi / 180);
    const float fx = static_cast<float>(px) + 0.5f - kObjectSize / 2.0f;
    const float fy = static_cast<float>(py) + 0.5f - kObjectSize / 2.0f;
    return Paint(Shape(shape, c * fx + s * fy, -s * fx + c * fy));
}

uint32_t Hash(uint32_t x, uint32_t y)
{
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
} // namespace

std::string RoomPicture(uint32_t style)
{
    static const uint32_t wall[] = {0x6E5A48, 0x3E5A6A, 0x5A4A6E};
    static const uint32_t floorColour[] = {0x4A3420, 0x2E3A2A, 0x3A2A20};
    const uint32_t w = wall[style % 3];
    const uint32_t f = floorColour[style % 3];
    return DrawPicture(1024, 1024,
                       [w, f, style](uint32_t x, uint32_t y)
                       {
                           const float fx = static_cast<float>(x), fy = static_cast<float>(y);
                           const float noise = static_cast<float>(Hash(x / 4, y / 4) % 32) / 255.0f;
                           Colour c = Rgb(fy < 500 ? w : f, 1);
                           const float shade =
                               fy < 500 ? 0.75f + 0.25f * std::sin(fx / 60.0f + style) : 1.0f - fy / 2000.0f;
                           c = {c.r * shade + noise, c.g * shade + noise, c.b * shade + noise, 1};
                           // A shelf, a table and a window.
                           std::vector<Layer> furniture = {
                               {Box(fx, fy, 512, 280, 420, 12, 2), 0x5A3A1E},
                               {Box(fx, fy, 560, 520, 300, 14, 3), 0x6A4424},
                               {Box(fx, fy, 320, 640, 16, 110), 0x5A3A1E},
                               {Box(fx, fy, 800, 640, 16, 110), 0x5A3A1E},
                               {Box(fx, fy, 160, 140, 90, 110, 4), 0x2A1A0A},
                               {Box(fx, fy, 160, 140, 80, 100, 2), style == 1 ? 0x90B8E0 : 0xE0C890},
                           };
                           return Pack(Over(Paint(furniture), c));
                       });
}

std::string ObjectPicture(const std::string& shape, float angle)
{
    return DrawPicture(kObjectSize, kObjectSize,
                       [&](uint32_t x, uint32_t y) { return Pack(ObjectTexel(shape, angle, x, y)); });
}

std::string ObjectSlotPicture(const std::string& shape, float angle)
{
    return DrawPicture(kObjectSize, kObjectSize,
                       [&](uint32_t x, uint32_t y)
                       {
                           const bool frame = x < 8 || y < 8 || x >= kObjectSize - 8 || y >= kObjectSize - 8;
                           if (frame)
                               return Pack(Rgb(0x3A2A18, 1));
                           Colour object = ObjectTexel(shape, angle, x, y);
                           object.a *= 0.4f;
                           return Pack(Over(object, Rgb(0x8A7458, 0.6f)));
                       });
}

std::vector<uint32_t> ObjectMask(const std::string& shape, float angle)
{
    std::vector<uint32_t> words(kObjectSize * kObjectSize / 32, 0);
    for (uint32_t i = 0; i < kObjectSize * kObjectSize; ++i)
    {
        const uint32_t x = i % kObjectSize;
        const uint32_t y = kObjectSize - 1 - i / kObjectSize;
        if (ObjectTexel(shape, angle, x, y).a > 0.5f)
            words[i / 32] |= 1u << (i % 32);
    }
    return words;
}
