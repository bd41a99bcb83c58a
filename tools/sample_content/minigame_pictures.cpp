/*
 * Makes the mini-games' pictures in memory and returns them encoded, or as a plain image for the
 * match-three sheet. Photographs are cut at the proportions of the board or scene and squeezed
 * onto a square texture, which the quad in the level's model stretches back. Tints, shading, marks
 * and frames are worked out per texel or by the picture kit before the encoding. The functions
 * here share only the constant tables of pieces and targets.
 */
#include "tools/sample_content/minigame_pictures.h"

#include "tools/picture_kit/canvas.h"
#include "tools/picture_kit/picture_effects.h"
#include "tools/picture_kit/picture_sources.h"

#include <algorithm>
#include <cmath>

namespace
{
struct PieceLook
{
    // A string, not one character: the gear is two code points, the second asking for its coloured
    // form.
    std::u32string emoji;
    uint32_t colour; // 0xRRGGBB of the disc
};

// Six things of a gear box on six colours, so that kinds tell apart by colour and by picture.
const PieceLook kPieces[] = {
    {U"\u2699\uFE0F", 0x3060D0}, // gear on blue
    {U"\U0001F529", 0x30A040},   // nut and bolt on green
    {U"\U0001F527", 0xD03030},   // wrench on red
    {U"\U0001F528", 0xE0B020},   // hammer on yellow
    {U"\U0001F511", 0xA040C0},   // key on purple
    {U"\u23F0", 0xE07020},       // alarm clock on orange
};

// Single code points; the header's count sets the array's size, so it must grow together with this
// list.
const char32_t kTargets[SHOOT_TARGET_PICTURES] = {0x1F98B, 0x1F987, 0x1FAB0, 0x1F99F, 0x1F41E, 0x1F577};

// A disc of the colour with a soft rim and a highlight at the top left, on a transparent ground.
RgbaImage Disc(uint32_t size, uint32_t colour)
{
    RgbaImage disc = Plain(size, size, Colour{0, 0, 0, 0});
    const float half = static_cast<float>(size) / 2.0f;
    const float radius = half - 2.0f;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
        {
            const float px = static_cast<float>(x) + 0.5f - half;
            const float py = static_cast<float>(y) + 0.5f - half;
            const float r = std::hypot(px, py);
            // Full up to half a texel inside the radius and zero half a texel outside it: for size
            // 64 the radius is 30 and the rim fades from 29.5 to 30.5.
            const float coverage = std::clamp(radius - r + 0.5f, 0.0f, 1.0f);
            const float light =
                std::clamp(1.0f - std::hypot(px + radius * 0.35f, py + radius * 0.4f) / radius, 0.0f, 1.0f);
            // Darker towards the rim, lighter where the light falls.
            const float shade = 0.75f + 0.25f * (1.0f - r / radius) + 0.45f * light;
            char* p = &disc.pixels[(static_cast<size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c)
            {
                // Channel c is taken from the top byte down: shifts of 16, 8 and 0 give red, green
                // and blue. The shade can pass 1 near the highlight, hence the cap at 255 before
                // the narrowing.
                const float v = static_cast<float>((colour >> (16 - 8 * c)) & 0xFF) * shade;
                p[c] = static_cast<char>(static_cast<uint8_t>(std::min(255.0f, v)));
            }
            p[3] = static_cast<char>(static_cast<uint8_t>(coverage * 255.0f));
        }
    return disc;
}
} // namespace

std::string Match3PiecesPicture(uint32_t columns, uint32_t rows)
{
    return EncodePicture(Match3PiecesImage(columns, rows));
}

RgbaImage Match3PiecesImage(uint32_t columns, uint32_t rows)
{
    constexpr uint32_t cell = 64;
    RgbaImage sheet = Plain(columns * cell, rows * cell, Colour{0, 0, 0, 0});
    // Cells past the sixth stay transparent: an 8 x 1 sheet leaves its last two empty.
    const uint32_t count = std::min<uint32_t>(columns * rows, static_cast<uint32_t>(std::size(kPieces)));
    for (uint32_t k = 0; k < count; ++k)
    {
        // Cells fill row by row: with 4 columns, kind 5 lands at (64, 64).
        const int x = static_cast<int>((k % columns) * cell);
        const int y = static_cast<int>((k / columns) * cell);
        DrawOver(sheet, Disc(cell, kPieces[k].colour), x, y);
        // An emoji of 44 texels with 10 on each side fills the cell's 64, so it sits in the disc's
        // middle; it must be drawn after the disc.
        DrawOver(sheet, Emoji(kPieces[k].emoji, 44), x + 10, y + 10);
    }
    return sheet;
}

std::string ShootTargetPicture(uint32_t i)
{
    // An index past the end wraps round to the first pictures.
    return EncodePicture(Emoji(kTargets[i % SHOOT_TARGET_PICTURES], 128));
}

std::string BoardPhoto(const std::string& path, float width, float height, uint32_t texels,
                       const PhotoLook& look)
{
    // Cut at the board's proportions, then stretched onto the square texture the board's quad spans.
    const uint32_t w = static_cast<uint32_t>(std::lround(width));
    const uint32_t h = static_cast<uint32_t>(std::lround(height));
    RgbaImage photo = Scaled(Photo(path, w, h), texels, texels);
    // The narrowing casts keep one byte each, so 0xB08850 gives 0xB0, 0x88 and 0x50. The tint
    // comes before the brightness, which therefore scales the tint as well.
    if (look.tintAmount > 0.0f)
        photo = Tinted(photo, static_cast<uint8_t>(look.tint >> 16), static_cast<uint8_t>(look.tint >> 8),
                       static_cast<uint8_t>(look.tint), look.tintAmount);
    Darken(photo, look.brightness);
    return EncodePicture(photo);
}

std::string MarkedScenePhoto(const std::string& path, float brightness, const std::vector<SceneCell>& marks)
{
    constexpr uint32_t texels = 512;
    RgbaImage scene = Scaled(Photo(path, 1024, 768), texels, texels);
    for (uint32_t y = 0; y < texels; ++y)
        for (uint32_t x = 0; x < texels; ++x)
        {
            const float dx = (static_cast<float>(x) - 256.0f) / 256.0f;
            const float dy = (static_cast<float>(y) - 256.0f) / 256.0f;
            // The full brightness holds in the middle and falls with the squared distance to 0.6
            // of it; the cap keeps the corners from getting darker than that.
            const float shade = brightness * (1.0f - 0.4f * std::fmin(1.0f, dx * dx + dy * dy));
            // The texel's centre in scene units, where the marks are given: a texel is 2 units
            // wide but 1.5 high, so the ring keeps its width in the scene.
            const float sx = (static_cast<float>(x) + 0.5f) * 1024.0f / texels;
            const float sy = (static_cast<float>(y) + 0.5f) * 768.0f / texels;
            float mix = 0.0f;
            for (const SceneCell& m : marks)
            {
                // Distance to the cell's nearest edge, negative outside the cell. Where marks
                // overlap, the last one that covers the texel wins.
                const float inset =
                    std::fmin(std::fmin(sx - m.x0, m.x1 - sx), std::fmin(sy - m.y0, m.y1 - sy));
                // A ring 6 units wide, 4 units in from the cell's edge, and a lighter ground inside it.
                if (inset >= 4.0f)
                    mix = inset < 10.0f ? 1.0f : 0.45f;
            }
            const float gold[3] = {240.0f, 200.0f, 60.0f};
            char* p = &scene.pixels[(static_cast<size_t>(y) * texels + x) * 4];
            for (int c = 0; c < 3; ++c)
            {
                // Read as unsigned first, since a plain char may be signed and bright values would
                // turn negative. The gold is mixed in after the shading, so the ring keeps its
                // full colour near the dim edges.
                const float v = static_cast<float>(static_cast<uint8_t>(p[c])) * shade;
                p[c] = static_cast<char>(static_cast<uint8_t>(std::fmin(255.0f, v + (gold[c] - v) * mix)));
            }
            p[3] = static_cast<char>(0xFF);
        }
    return EncodePicture(scene);
}

std::string BoardFramePicture(const std::string& wood, float width, float height, float border,
                              uint32_t texels)
{
    // A board of 600 x 450 with a border of 24 gives 648 x 498.
    const uint32_t w = static_cast<uint32_t>(width + 2.0f * border);
    const uint32_t h = static_cast<uint32_t>(height + 2.0f * border);
    const float cx = static_cast<float>(w) / 2.0f, cy = static_cast<float>(h) / 2.0f;
    // Inside the outer box with rounded corners and outside the board's square-cornered opening.
    const RgbaImage shape =
        Shape(w, h,
              [=](float x, float y)
              {
                  // Distances are negative inside a box, so the larger of the outer one and the
                  // negated inner one is negative only on the wood between them. The centre
                  // doubles as the outer box's half-size.
                  return std::fmax(RoundedBox(x, y, cx, cy, cx, cy, border / 2.0f),
                                   -RoundedBox(x, y, cx, cy, width / 2.0f, height / 2.0f, 0.0f));
              });
    RgbaImage grain = Tinted(Photo(wood, w, h, Crop{0.5f, 0.5f, 1.5f}), 120, 70, 35, 0.6f);
    Darken(grain, 0.6f);
    // The relief is made at the frame's true proportions and squeezed last, so that it looks
    // equally wide on all sides once the quad stretches it back.
    return EncodePicture(Scaled(Embossed(Textured(shape, grain), border / 4.0f, 0.6f), texels, texels));
}

std::string MiniGameArrowPicture()
{
    Canvas c(128, 128);
    // The shadow goes first, shifted right and down and slightly larger, so that its edge shows
    // below the gold disc; it reaches 126 at the bottom and still fits the 128 texels.
    c.Disc(66, 68, 58, {0.0f, 0.0f, 0.0f, 0.4f});
    c.Disc(64, 64, 56, {0.94f, 0.72f, 0.2f, 1.0f});
    c.Ring(64, 64, 53, 6, {0.6f, 0.4f, 0.1f, 1.0f});
    c.Arrow(70, 64, 46, 1.0f, {1.0f, 1.0f, 1.0f, 1.0f});
    return c.Png();
}
