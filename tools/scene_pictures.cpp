/*
 * Turns a named shape into a finished object picture, and blends, darkens, encodes or masks such
 * pictures. A shape that has an emoji is drawn from it; otherwise each texel is turned back into
 * the shape's own coordinates, measured against a stack of distance layers and painted bottom to
 * top. Pictures are held as rows of 0xAARRGGBB words from the top down, while the shared filters
 * work on RGBA bytes, so the two conversions stand on either side of each filter call. Colours are
 * blended as floats from 0 to 1 and packed only at the end.
 */
#include "tools/scene_pictures.h"

#include "tools/image_writers.h"
#include "tools/picture_sources.h"
#include "tools/scene_emoji.h"
#include "tools/toolbar_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
// The coordinates in Shape are fixed for a square of this side, about -64 to 64 each way, so other
// sizes are reached by scaling the finished picture and not by changing this.
constexpr uint32_t kObjectSize = 128;
constexpr float kPi = 3.14159265f;

// Channels run from 0 to 1 and the colour is not multiplied by its alpha; Over relies on that.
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

// The result's colour is divided by its alpha again to stay unmultiplied. Top alpha 0.5 over
// bottom alpha 0.6 gives 0.5 + 0.6 * 0.5 = 0.8, with the top colour weighing 0.5 / 0.8 = 0.625 and
// the bottom one 0.375.
Colour Over(const Colour& top, const Colour& bottom)
{
    const float a = top.a + bottom.a * (1 - top.a);
    // Two clear colours would otherwise divide by zero in mix.
    if (a <= 0)
        return {0, 0, 0, 0};
    auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

// The coverage becomes the alpha. It is clamped here, so Paint can pass the raw value for texels
// far inside or outside a shape.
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

// hw and hh are half sizes. Rounding shrinks the inner box and grows it back by the same amount,
// so only the corners change: with hw 8 and round 3, the point at x = 8 on the axis gives 3 - 3 =
// 0 and is still the edge.
float Box(float x, float y, float cx, float cy, float hw, float hh, float round = 0)
{
    const float dx = std::fabs(x - cx) - hw + round;
    const float dy = std::fabs(y - cy) - hh + round;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - round;
}

// w is half the band's width: r 18 and w 6 cover the radii from 12 to 24.
float Ring(float x, float y, float cx, float cy, float r, float w)
{
    return std::fabs(Circle(x, y, cx, cy, r)) - w;
}

// Five points, one of them towards positive x. The edge swings between r and a tenth of r, so this
// is not a true distance and the soft edge varies in width along the outline.
float Star(float x, float y, float cx, float cy, float r)
{
    const float angle = std::atan2(y - cy, x - cx);
    const float wave = 0.55f + 0.45f * std::cos(5 * angle);
    return std::hypot(x - cx, y - cy) - r * wave;
}

// Layers drawn bottom to top: distance, colour.
using Layer = std::pair<float, uint32_t>;

// The edge fades over one unit: distance -0.5 is fully covered, 0 is half and 0.5 is clear. A
// later layer covers the earlier ones, so the order within a shape's list matters.
Colour Paint(const std::vector<Layer>& layers)
{
    Colour out{0, 0, 0, 0};
    for (const Layer& layer : layers)
        out = Over(Rgb(layer.second, 0.5f - layer.first), out);
    return out;
}

// Coordinates have y downwards. The layers are listed from the bottom one up, and an unknown name
// gives a plain grey disc instead of failing.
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
    // The added term raises the distance above y = -40, so the outer disc ends 6.25 units above
    // its centre there instead of 10.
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
    // The sine moves the body's edge in and out by up to 3 units, which makes the outline uneven.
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
    // The head is a triangle: its base at x = 8 reaches 32 units up and down, and its tip is at x
    // = 40.
    if (shape == "arrow")
        return {{Box(x, y, -12, 0, 30, 12, 3), 0xF0E070},
                {std::max(std::fabs(y) + x - 40, -x + 8), 0xF0E070}};
    if (shape == "spoon")
        return {{Box(x, y, 0, 20, 5, 36, 4), 0xC8CCD4}, {Circle(x, y, 0, -30, 16), 0xC8CCD4}};
    if (shape == "ink")
        return {{Box(x, y, 0, 14, 30, 30, 8), 0x202040}, {Box(x, y, 0, -22, 14, 8, 3), 0x404060}};
    // Each needle half is a wedge with its tip at the centre, widening to 10 units on either side
    // at 30 units up or down.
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
    return {{Circle(x, y, 0, 0, 40), 0x808080}};
}

// Samples at the texel's centre, so column 0 is at -63.5. The point is turned backwards to make
// the shape appear turned forwards, clockwise on the screen: at 90 degrees the texel offset (0,
// 40) reads the shape at (40, 0), so its right side points down.
Colour ObjectTexel(const std::string& shape, float angle, uint32_t px, uint32_t py)
{
    const float c = std::cos(angle * kPi / 180), s = std::sin(angle * kPi / 180);
    const float fx = static_cast<float>(px) + 0.5f - kObjectSize / 2.0f;
    const float fy = static_cast<float>(py) + 0.5f - kObjectSize / 2.0f;
    return Paint(Shape(shape, c * fx + s * fy, -s * fx + c * fy));
}

float Channel(uint32_t argb, int shift)
{
    return static_cast<float>((argb >> shift) & 0xFF);
}

// The clamp keeps a value over 255 from spilling into the neighbouring channel once it is shifted
// into place.
uint32_t Byte(float v)
{
    return static_cast<uint32_t>(std::lround(std::min(255.0f, std::max(0.0f, v))));
}

// The picture as RGBA bytes and back, for the filters of tools/picture_sources.h.
RgbaImage ToRgba(const ScenePicture& picture)
{
    RgbaImage image{picture.width, picture.height, {}};
    image.pixels.reserve(picture.argb.size() * 4);
    // The cast to char keeps the low byte alone, so the shifted words need no mask.
    for (uint32_t c : picture.argb)
        image.pixels += {static_cast<char>(c >> 16), static_cast<char>(c >> 8), static_cast<char>(c),
                         static_cast<char>(c >> 24)};
    return image;
}

ScenePicture FromRgba(const RgbaImage& image)
{
    ScenePicture picture{image.width, image.height, {}};
    picture.argb.reserve(image.pixels.size() / 4);
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
    {
        // Going through uint8_t matters where char is signed: a byte of 0xC8 would otherwise widen
        // to 0xFFFFFFC8 and overwrite the other channels when they are joined.
        const auto byte = [&image, i](size_t k)
        { return static_cast<uint32_t>(static_cast<uint8_t>(image.pixels[i + k])); };
        picture.argb.push_back(byte(3) << 24 | byte(0) << 16 | byte(1) << 8 | byte(2));
    }
    return picture;
}
} // namespace

// An emoji is made at the wanted side and then turned. A drawn shape is turned while it is
// sampled, so whatever leaves the 128-texel square is cut off, and it is scaled last.
ScenePicture ObjectPicture(const std::string& shape, float angle, uint32_t side)
{
    const std::u32string emoji = SceneEmoji(shape);
    if (!emoji.empty())
        return FromRgba(Turned(Emoji(emoji, side), angle));
    ScenePicture picture{kObjectSize, kObjectSize, {}};
    picture.argb.reserve(kObjectSize * kObjectSize);
    for (uint32_t y = 0; y < kObjectSize; ++y)
        for (uint32_t x = 0; x < kObjectSize; ++x)
            picture.argb.push_back(Pack(ObjectTexel(shape, angle, x, y)));
    return side == kObjectSize ? picture : FromRgba(Scaled(ToRgba(picture), side, side));
}

ScenePicture TurnPicture(const ScenePicture& picture, float angle)
{
    return FromRgba(Turned(ToRgba(picture), angle));
}

// Tints the object with the room behind it. The rectangle is where the object stands, in room
// texels; share 0 keeps the object's colours and 1 takes the room's. Alpha is kept, so the outline
// and the click mask do not change. An object 64 wide placed from 100 to 228 reads column 101 for
// its first texel.
void MixGround(ScenePicture* object, const ScenePicture& room, float x0, float y0, float x1, float y1,
               float share)
{
    for (uint32_t y = 0; y < object->height; ++y)
        for (uint32_t x = 0; x < object->width; ++x)
        {
            uint32_t& texel = object->argb[static_cast<size_t>(y) * object->width + x];
            const float rx =
                x0 + (x1 - x0) * (static_cast<float>(x) + 0.5f) / static_cast<float>(object->width);
            const float ry =
                y0 + (y1 - y0) * (static_cast<float>(y) + 0.5f) / static_cast<float>(object->height);
            // Parts hanging over the room's border take its edge texels. The lower clamp must come
            // before the cast, as a negative float has no defined unsigned value. The room must
            // not be empty, or width - 1 wraps round.
            const uint32_t gx = std::min(room.width - 1, static_cast<uint32_t>(std::max(0.0f, rx)));
            const uint32_t gy = std::min(room.height - 1, static_cast<uint32_t>(std::max(0.0f, ry)));
            const uint32_t ground = room.At(gx, gy);
            uint32_t mixed = texel & 0xFF000000u;
            for (int shift : {16, 8, 0})
                mixed |= Byte(Channel(texel, shift) * (1 - share) + Channel(ground, shift) * share) << shift;
            texel = mixed;
        }
}

// Alpha is kept. A factor of 0.5 turns a channel of 200 into 100; one above 1 brightens, up to
// 255.
void Darken(ScenePicture* picture, float factor)
{
    for (uint32_t& texel : picture->argb)
    {
        uint32_t dark = texel & 0xFF000000u;
        for (int shift : {16, 8, 0})
            dark |= Byte(Channel(texel, shift) * factor) << shift;
        texel = dark;
    }
}

std::string ScenePng(const ScenePicture& picture)
{
    const RgbaImage image = ToRgba(picture);
    return EncodePicture(image);
}

// The room is copied unscaled to the top left of a black square: a room of 1024 x 768 leaves the
// last 256 rows black, and anything beyond 1024 is cut off. Alpha is dropped.
std::string RoomJpeg(const ScenePicture& room)
{
    constexpr uint32_t kSide = 1024;
    std::string pixels(static_cast<size_t>(kSide) * kSide * 3, '\0');
    for (uint32_t y = 0; y < room.height && y < kSide; ++y)
        for (uint32_t x = 0; x < room.width && x < kSide; ++x)
        {
            const uint32_t c = room.At(x, y);
            char* texel = &pixels[(static_cast<size_t>(y) * kSide + x) * 3];
            texel[0] = static_cast<char>(c >> 16);
            texel[1] = static_cast<char>(c >> 8);
            texel[2] = static_cast<char>(c);
        }
    return EncodeJpeg(kSide, kSide, 3, pixels, 88);
}

std::string ObjectSlotPicture(const ScenePicture& object)
{
    return DrawPicture(object.width, object.height,
                       [&](uint32_t x, uint32_t y)
                       {
                           // Adding 8 on the left avoids taking it from an unsigned size, which
                           // would wrap for pictures smaller than the frame.
                           const bool frame =
                               x < 8 || y < 8 || x + 8 >= object.width || y + 8 >= object.height;
                           if (frame)
                               return Pack(Rgb(0x3A2A18, 1));
                           const uint32_t c = object.At(x, y);
                           // The object is laid at 40 percent over a ground of 60 percent, so an
                           // opaque object texel ends with alpha 0.4 + 0.6 * 0.6 = 0.76 and a
                           // clear one shows just the ground.
                           Colour texel = Rgb(c & 0xFFFFFF, Channel(c, 24) / 255.0f * 0.4f);
                           return Pack(Over(texel, Rgb(0x8A7458, 0.6f)));
                       });
}

// One bit per texel, lowest bit first, with rows from the bottom up. Rows are not padded, so they
// share words unless the width is a multiple of 32. For 128 x 128 there are 512 words; bit 0 is
// the bottom left texel and word 4 begins the row above.
std::vector<uint32_t> PictureMask(const ScenePicture& picture)
{
    const uint32_t count = picture.width * picture.height;
    std::vector<uint32_t> words((count + 31) / 32, 0);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t x = i % picture.width;
        const uint32_t y = picture.height - 1 - i / picture.width;
        // A texel counts from alpha 128 up, so the faint outer part of a soft edge is left out.
        if ((picture.At(x, y) >> 24) > 127)
            words[i / 32] |= 1u << (i % 32);
    }
    return words;
}
