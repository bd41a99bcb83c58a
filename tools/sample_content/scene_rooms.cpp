/*
 * Paints rooms texel by texel, straight into an RGBA picture. A room function fills a RoomLook
 * with wall, floor and furniture functions and a light; Render calls them at each texel centre,
 * lays the furniture over the background and applies the light last. The patterns come from hashed
 * integer coordinates and fixed seeds, so the same photographs give the same picture on each run.
 * Furniture functions return at the first piece they hit, so the order of their tests is the order
 * of depth. RoomPicture chooses the room by level.
 */
#include "tools/sample_content/scene_rooms.h"

#include "tools/picture_kit/picture_sources.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace
{
// The rooms below are laid out in literal texel positions for this size, so changing it does not
// rescale them.
constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;

struct Rgb
{
    float r, g, b;
};

// Splits 0xRRGGBB into channels of 0 to 1: 0x8A5E3A gives 138, 94 and 58 over 255, about 0.54,
// 0.37 and 0.23.
Rgb Hex(uint32_t rgb)
{
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f};
}

Rgb Mix(const Rgb& a, const Rgb& b, float t)
{
    // Clamping t keeps the result between the two colours even if a caller's weight leaves 0 to 1.
    t = std::min(1.0f, std::max(0.0f, t));
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The result is not clamped: factors above 1 serve as highlights, and Render cuts the channels at
// 1 after lighting.
Rgb Scale(const Rgb& c, float f)
{
    return {c.r * f, c.g * f, c.b * f};
}

// The arithmetic is unsigned, so overflow simply wraps and negative cells are valid input.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float Random(int32_t x, int32_t y, uint32_t seed)
{
    // Dividing the low 16 bits by 65535, not 65536, lets both 0 and 1 occur.
    return static_cast<float>(Hash(x, y, seed) & 0xFFFF) / 65535.0f;
}

// Smooth value noise, 0 to 1, of cells of the size.
float Noise(float x, float y, float cell, uint32_t seed)
{
    const float fx = x / cell, fy = y / cell;
    // Floor rather than a plain cast keeps the cells left of 0 apart: -0.5 falls in cell -1 with
    // tx 0.5, where a cast would give cell 0 and a negative tx.
    const int32_t ix = static_cast<int32_t>(std::floor(fx)), iy = static_cast<int32_t>(std::floor(fy));
    const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
    // These weights are flat at both ends, so neighbouring cells join without a crease. For x = 30
    // and a cell of 24, ix is 1, tx is 0.25 and sx about 0.16.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float top = Random(ix, iy, seed) + (Random(ix + 1, iy, seed) - Random(ix, iy, seed)) * sx;
    const float bottom =
        Random(ix, iy + 1, seed) + (Random(ix + 1, iy + 1, seed) - Random(ix, iy + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

// Noise of four octaves from the cell size down.
float Grain(float x, float y, float cell, uint32_t seed)
{
    // The amplitudes 1, 0.5, 0.25 and 0.125 add up to 1.875, and dividing by that sum brings the
    // result back to 0 to 1. The octaves use the seeds from seed to seed + 3.
    float sum = 0, weight = 0, amplitude = 1;
    for (int octave = 0; octave < 4; ++octave)
    {
        sum += amplitude * Noise(x, y, cell, seed + static_cast<uint32_t>(octave));
        weight += amplitude;
        amplitude *= 0.5f;
        cell *= 0.5f;
    }
    return sum / weight;
}

// The edges must differ, or the division is by zero. They may be given in reverse for a falling
// ramp: Smooth(22, 0, v) is 1 at v = 0, 0.5 at 11 and 0 from 22 on.
float Smooth(float edge0, float edge1, float v)
{
    const float t = std::min(1.0f, std::max(0.0f, (v - edge0) / (edge1 - edge0)));
    return t * t * (3 - 2 * t);
}

// Inside a rectangle, with a soft edge of one texel: 0 outside, 1 inside.
float Rect(float x, float y, float x0, float y0, float x1, float y1)
{
    // The distance to the nearest side, negative outside. With whole-number sides and samples at
    // texel centres the coverage is exactly 0 or 1; a left side at 70.25 gives the sample at 70.5
    // a coverage of 0.75.
    const float d = std::min(std::min(x - x0, x1 - x), std::min(y - y0, y1 - y));
    return std::min(1.0f, std::max(0.0f, d + 0.5f));
}

// The same ramp as in Rect, taken on the distance to the circle. A caller that scales y along with
// cy gets an ellipse.
float Disc(float x, float y, float cx, float cy, float r)
{
    return std::min(1.0f, std::max(0.0f, r - std::hypot(x - cx, y - cy) + 0.5f));
}

// Wood of the base colour: streaks along x, darker knots.
Rgb Wood(float x, float y, const Rgb& base, uint32_t seed)
{
    // Shrinking x and stretching y makes the noise long: a cell of 24 spans 160 texels along x but
    // 12 along y. Callers swap x and y to get upright grain.
    const float streak = Grain(x * 0.15f, y * 2.0f, 24.0f, seed);
    // The rings repeat about every 18 rows and the noise bends them by up to 18 texels. As streak
    // and ring both stay within 0 to 1, the brightness runs from 0.72 to 1.15.
    const float ring = 0.5f + 0.5f * std::sin((y + 18 * Grain(x, y, 60, seed + 7)) * 0.35f);
    return Scale(base, 0.72f + 0.35f * streak + 0.08f * ring);
}

// A wall of blocks laid in rows, every other row shifted by half a block: each block's colour drawn
// between two, its grain over it, and the mortar between the blocks.
struct Bond
{
    float blockWidth, blockHeight;
    uint32_t dark, light, mortar;
    // A block's brightness runs from shade to shade + grain. mortarWidth is the distance from the
    // block's edge, in texels, where the mortar has fully given way to the block; it must not be
    // 1, which is where that ramp starts.
    float shade, grain, grainCell, mortarWidth;
    uint32_t seed; // the block colours'; the grain takes the next
};

// Expects coordinates of 0 or more, as std::fmod keeps the sign of a negative one. With blocks of
// 120 by 70, the point (200, 100) lies in row 1, shifted by 60, so bx is 20, by is 30, id is 2 and
// gap is 20.
Rgb Masonry(float x, float y, const Bond& bond)
{
    const float row = std::floor(y / bond.blockHeight);
    const float shift = std::fmod(row, 2.0f) * bond.blockWidth / 2;
    const float bx = std::fmod(x + shift, bond.blockWidth), by = std::fmod(y, bond.blockHeight);
    const int32_t id = static_cast<int32_t>((x + shift) / bond.blockWidth);
    const float gap = std::min(std::min(bx, bond.blockWidth - bx), std::min(by, bond.blockHeight - by));
    const Rgb block =
        Scale(Mix(Hex(bond.dark), Hex(bond.light), Random(id, static_cast<int32_t>(row), bond.seed)),
              bond.shade + bond.grain * Grain(x, y, bond.grainCell, bond.seed + 1));
    // With a mortarWidth of 5, a gap of up to 1 is pure mortar, 3 is half and half, and 5 or more
    // is pure block.
    return Mix(Hex(bond.mortar), block, Smooth(1, bond.mortarWidth, gap));
}

// A photograph crop-scaled to the size, read by texel.
class CPhoto
{
public:
    // The rooms ask for the size of the opening the photograph shows in, so that one texel of the
    // image falls on one texel of the room.
    CPhoto(const char* path, uint32_t width, uint32_t height, const Crop& crop)
        : m_image(Photo(path, width, height, crop))
    {
    }

    // The texel at (x, y) of the crop, clamped to its edges.
    Rgb At(float x, float y) const
    {
        // Negative values are raised to 0 before the cast, because converting them to an unsigned
        // integer is undefined.
        const uint32_t px = std::min(m_image.width - 1, static_cast<uint32_t>(std::max(0.0f, x)));
        const uint32_t py = std::min(m_image.height - 1, static_cast<uint32_t>(std::max(0.0f, y)));
        // Four bytes a texel, row after row; the alpha is not read. The bytes go through uint8_t
        // because char may be signed, and 200 would then read as -56.
        const char* texel = &m_image.pixels[(static_cast<size_t>(py) * m_image.width + px) * 4];
        return {static_cast<float>(static_cast<uint8_t>(texel[0])) / 255.0f,
                static_cast<float>(static_cast<uint8_t>(texel[1])) / 255.0f,
                static_cast<float>(static_cast<uint8_t>(texel[2])) / 255.0f};
    }

private:
    RgbaImage m_image;
};

// Absolute paths, so the drawing machine must have these backgrounds. Four of the rooms use one
// each; the cellar uses none.
constexpr const char* kMountainsPhoto = "/usr/share/backgrounds/picosdeeuropa_by_Aitzol_Berasategi.jpg";
constexpr const char* kAutumnPhoto = "/usr/share/backgrounds/aitzgorri_by_Aitzol_Berasategi.jpg";
constexpr const char* kSunsetPhoto = "/usr/share/backgrounds/sunset_by_Aitzol_Berasategi.jpg";
constexpr const char* kStormPhoto = "/usr/share/backgrounds/mate/nature/Storm.jpg";

// The room as a whole: a wall above the horizon, a floor below, each given by a function of the texel,
// then lit from a point with a soft falloff, the corner between wall and floor shaded.
struct RoomLook
{
    // In texels from the top. The floors drawn in perspective repeat it as a literal in their
    // depth formula, so the two must be changed together.
    float horizon;
    std::function<Rgb(float, float)> wall;
    std::function<Rgb(float, float)> floor;
    // Furniture over wall and floor: colour and coverage at a texel.
    std::function<float(float, float, Rgb*)> furniture;
    // Far from the light the brightness sinks to ambient; at lightRadius the part above ambient
    // has dropped to about 37 percent.
    float lightX, lightY, lightRadius, ambient;
    // One multiplier per channel; values above 1 are allowed and tint the light warm or cold.
    Rgb lightColour;
};

RgbaImage Render(const RoomLook& look)
{
    RgbaImage picture{kWidth, kHeight, {}};
    // Reserves the whole 3,145,728 bytes at once, as the loop below appends the texels in row
    // order.
    picture.pixels.reserve(static_cast<size_t>(kWidth) * kHeight * 4);
    for (uint32_t py = 0; py < kHeight; ++py)
        for (uint32_t px = 0; px < kWidth; ++px)
        {
            const float x = static_cast<float>(px) + 0.5f, y = static_cast<float>(py) + 0.5f;
            Rgb c = y < look.horizon ? look.wall(x, y) : look.floor(x, y);
            // Shade where the wall meets the floor, and the floor darker towards the back.
            const float corner = std::fabs(y - look.horizon);
            // The factor is 0.55 at the horizon, 0.775 at 20 texels from it and 1 from 40 on. It
            // is applied before the furniture, so pieces standing across the corner are not
            // darkened by it.
            c = Scale(c, 0.55f + 0.45f * Smooth(0.0f, 40.0f, corner));
            Rgb over{0, 0, 0};
            // A room may leave furniture unset, and calling an empty std::function throws. What
            // the function writes to over counts only as far as the coverage it returns.
            const float cover = look.furniture ? look.furniture(x, y, &over) : 0.0f;
            c = Mix(c, over, cover);
            // Stretching y by 1.2 flattens the pool of light, which reaches less far up and down
            // than sideways.
            const float d = std::hypot(x - look.lightX, (y - look.lightY) * 1.2f) / look.lightRadius;
            // With an ambient of 0.45 this is 1 at the light and about 0.65 one radius away.
            const float light = look.ambient + (1 - look.ambient) * std::exp(-d * d);
            // The middle of the picture keeps its brightness; the corners, at 0.707 from it, drop
            // to about 0.66.
            const float vignette =
                1.0f - 0.35f * std::pow(std::hypot(x / kWidth - 0.5f, y / kHeight - 0.5f) * 1.4f, 2.0f);
            const Rgb lit = {c.r * light * vignette * look.lightColour.r,
                             c.g * light * vignette * look.lightColour.g,
                             c.b * light * vignette * look.lightColour.b};
            // The clamp has to come before the cast: a highlight above 1 would not fit the byte
            // and would wrap round to a dark value.
            auto byte = [](float v)
            { return static_cast<char>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255)); };
            picture.pixels += {byte(lit.r), byte(lit.g), byte(lit.b), static_cast<char>(0xFF)};
        }
    return picture;
}

// A shelf board with the shadow it casts on the wall under it.
float Shelf(float x, float y, float x0, float x1, float top, Rgb* colour, const Rgb& wood)
{
    const float board = Rect(x, y, x0, top, x1, top + 14);
    // The board wins over its shadow, so the shadow is worked out only for texels clear of the
    // board.
    if (board > 0)
    {
        *colour = Scale(Wood(x, y, wood, 3), y < top + 4 ? 1.15f : 0.85f);
        return board;
    }
    // The shadow is moved 6 texels to the right and fades out over the 26 rows below the board.
    // Callers return on its coverage too, so pieces they test later do not show through it.
    const float shadow = Rect(x, y, x0 + 6, top + 14, x1 + 6, top + 40) * (1 - Smooth(top + 14, top + 40, y));
    *colour = {0, 0, 0};
    return shadow * 0.45f;
}

// A row of book spines standing on a shelf top at y = base.
float Books(float x, float y, float x0, float x1, float base, uint32_t seed, Rgb* colour)
{
    // The books are at most 88 high, so 90 rows above the base are enough. The last spine may run
    // past x1 and is cut off there.
    if (x < x0 || x >= x1 || y >= base || y < base - 90)
        return 0;
    static const uint32_t kSpines[] = {0x7A1E1E, 0x1E3E6A, 0x2E5A2A, 0x6A4A1A, 0x4A2A5A, 0x8A6A2A, 0x2A2A2A};
    float start = x0;
    // Walks the spines from the left until it reaches the one holding x. Sizes depend only on k
    // and the seed, so each texel of a book finds the same book; a width of at least 14 keeps the
    // walk moving.
    for (int32_t k = 0; start < x1; ++k)
    {
        const float width = 14 + 16 * Random(k, 1, seed);
        const float height = 60 + 28 * Random(k, 2, seed);
        if (x < start + width)
        {
            // Above the book, and in the last 1.5 texels of its width, nothing is drawn and the
            // caller's background shows as a gap.
            if (y < base - height || x > start + width - 1.5f)
                return 0;
            // The divisor must match the number of colours in kSpines. The second argument, 1 for
            // width, 2 for height and 3 for colour, keeps the three choices independent.
            const Rgb spine = Hex(kSpines[Hash(k, 3, seed) % 7]);
            // Rounded spine: lighter in the middle; two gold bands.
            const float t = (x - start) / width;
            float shade = 0.6f + 0.5f * std::sin(t * 3.14159f);
            // Rows counted from the book's top. On a book 60 high the gold bands lie at 10 to 14
            // and 44 to 48.
            const float band = y - (base - height);
            if ((band > 10 && band < 14) || (band > height - 16 && band < height - 12))
                *colour = Scale(Hex(0xD8B048), shade);
            else
                *colour = Scale(spine, shade * (0.85f + 0.3f * Grain(x, y, 6, seed)));
            return 1;
        }
        start += width;
    }
    return 0;
}

RgbaImage Workshop()
{
    RoomLook look;
    look.horizon = 470;
    look.wall = [](float x, float y)
    {
        // Upright planks with dark gaps.
        const float plank = std::fmod(x, 96.0f);
        // The plank's number picks its brightness and its grain, so neighbours differ. At x = 200
        // the column is 2 and plank is 8, well clear of the dark gap.
        const int32_t column = static_cast<int32_t>(x / 96.0f);
        Rgb c = Wood(y, x * 3, Scale(Hex(0x8A5E3A), 0.9f + 0.2f * Random(column, 0, 11)),
                     17 + static_cast<uint32_t>(column));
        if (plank < 3)
            c = Scale(c, 0.35f);
        return c;
    };
    look.floor = [](float x, float y)
    {
        // Planks running into the distance.
        const float depth = (y - 470) / 298.0f;
        // Dividing by the depth makes the planks converge on x = 512: one of 110 units is about 38
        // texels wide at the back and 148 at the front.
        const float u = (x - 512) / (0.35f + depth) + 512;
        // Left of the picture's middle u becomes negative, and floor keeps rows -1 and 0 apart
        // where a cast would merge them.
        const int32_t row = static_cast<int32_t>(std::floor(u / 110.0f));
        Rgb c = Wood(u * 0.3f, y * 4, Scale(Hex(0x6A4426), 0.85f + 0.3f * Random(row, 1, 5)),
                     40 + static_cast<uint32_t>(row));
        if (std::fmod(u + 4000.0f, 110.0f) < 4)
            c = Scale(c, 0.4f);
        return c;
    };
    // 202 by 232 is the window's opening inside its frame. std::function needs a copyable
    // callable, and the shared pointer lets copies share one image.
    const auto view = std::make_shared<CPhoto>(kAutumnPhoto, 202, 232, Crop{0.55f, 0.5f, 1.6f});
    look.furniture = [view](float x, float y, Rgb* c)
    {
        const Rgb oak = Hex(0x5A3A1E);
        // The window at the top left, the autumn hills outside, and its light.
        const float frame = Rect(x, y, 70, 40, 300, 300);
        if (frame > 0)
        {
            // The glass is the opening less a cross of bars, 10 texels wide, centred on x = 185
            // and y = 170. Where it is 0 inside the frame, wood is drawn.
            const float pane = Rect(x, y, 84, 54, 286, 286) * (std::fabs(x - 185) > 5 ? 1.0f : 0.0f) *
                               (std::fabs(y - 170) > 5 ? 1.0f : 0.0f);
            *c = pane > 0 ? Mix(view->At(x - 84, y - 54), Hex(0xFFF4D0), 0.25f) : Wood(x, y, oak, 2);
            return frame;
        }
        // A tool board with hooks, a workbench and a cupboard.
        if (Rect(x, y, 360, 90, 700, 300) > 0)
        {
            *c = Scale(Hex(0xB8925E), 0.8f + 0.3f * Grain(x, y, 8, 9));
            // Holes of 4 by 4 texels repeat every 24 texels from the board's corner.
            const bool hole = std::fmod(x - 360, 24.0f) < 4 && std::fmod(y - 90, 24.0f) < 4;
            if (hole)
                *c = Hex(0x3A2614);
            return Rect(x, y, 360, 90, 700, 300);
        }
        float s = Shelf(x, y, 740, 990, 180, c, oak);
        if (s > 0)
            return s;
        s = Shelf(x, y, 740, 990, 330, c, oak);
        if (s > 0)
            return s;
        const float top = Rect(x, y, 140, 500, 900, 530);
        if (top > 0)
        {
            *c = Scale(Wood(x, y, Hex(0x7A5030), 8), y < 506 ? 1.2f : 0.9f);
            return top;
        }
        for (float leg : {160.0f, 860.0f})
            if (Rect(x, y, leg, 530, leg + 26, 720) > 0)
            {
                *c = Scale(Wood(y, x, oak, 4), 0.8f);
                return 1.0f;
            }
        // The bench's shadow on the floor.
        if (y > 530 && y < 600 && x > 150 && x < 910)
        {
            *c = {0, 0, 0};
            // Tested after the bench and its legs, so the shadow never falls on them. It fades
            // from 0.35 under the bench to nothing at y = 600.
            return 0.35f * (1 - Smooth(530, 600, y));
        }
        return 0.0f;
    };
    // The light sits at the centre of the window, so moving the window means moving these too.
    look.lightX = 185;
    look.lightY = 170;
    look.lightRadius = 900;
    look.ambient = 0.45f;
    look.lightColour = {1.08f, 1.0f, 0.88f};
    return Render(look);
}

RgbaImage Library()
{
    RoomLook look;
    look.horizon = 560;
    look.wall = [](float x, float y)
    {
        // Striped green wallpaper.
        const float stripe = 0.5f + 0.5f * std::sin(x * 0.2f);
        return Scale(Mix(Hex(0x2E4A36), Hex(0x3E5E44), stripe), 0.85f + 0.2f * Grain(x, y, 40, 21));
    };
    look.floor = [](float x, float y)
    {
        // A red carpet with a border on dark boards.
        const Rgb boards = Wood(x * 0.4f, y * 3, Hex(0x4A2E1A), 23);
        const float depth = (y - 560) / 208.0f;
        // The half width grows from 300 at the horizon to 520 at the bottom, where the carpet runs
        // off both sides of the picture.
        const float half = 300 + 220 * depth;
        const float inside = std::fabs(x - 512) < half && y > 580 ? 1.0f : 0.0f;
        // A band 16 texels wide, centred 20 inside the carpet's edge. At y = 664 the depth is 0.5
        // and half is 410, so the band lies 382 to 398 texels from the middle.
        const float border = std::fabs(std::fabs(x - 512) - half + 20) < 8 ? 1.0f : 0.0f;
        Rgb carpet = Scale(Hex(0x7A1E22), 0.8f + 0.3f * Grain(x, y, 10, 24));
        if (border > 0)
            carpet = Hex(0xC89A40);
        return Mix(boards, carpet, inside);
    };
    const auto painting = std::make_shared<CPhoto>(kStormPhoto, 132, 152, Crop{0.4f, 0.45f, 1.4f});
    look.furniture = [painting](float x, float y, Rgb* c)
    {
        const Rgb walnut = Hex(0x4A2A16);
        // Two tall bookcases and a reading lamp on a desk between them.
        for (float left : {30.0f, 650.0f})
        {
            const float right = left + 340;
            if (Rect(x, y, left, 30, right, 560) <= 0)
                continue;
            // The sides and the top board come first, so the books and shelves only fill what is
            // left between them.
            const bool side = x < left + 16 || x > right - 16 || y < 46;
            if (side)
            {
                *c = Wood(y, x, walnut, 31);
                return 1.0f;
            }
            for (float base : {170.0f, 300.0f, 430.0f, 545.0f})
            {
                if (y > base && y < base + 14)
                {
                    *c = Scale(Wood(x, y, walnut, 32), 1.1f);
                    return 1.0f;
                }
                // The sum of base and left differs for each of the eight shelves, so no two hold
                // the same row of books.
                const float b =
                    Books(x, y, left + 18, right - 18, base, static_cast<uint32_t>(base + left), c);
                if (b > 0)
                    return b;
            }
            *c = Scale(walnut, 0.35f);
            // Ends the search for the whole bookcase: where no book or board was hit, its dark
            // back closes it off from the wall.
            return 1.0f;
        }
        // A painting of a storm between the bookcases, in a gilt frame.
        if (Rect(x, y, 436, 120, 596, 300) > 0)
        {
            if (Rect(x, y, 450, 134, 582, 286) > 0)
                *c = Scale(painting->At(x - 450, y - 134), 1.15f);
            else
                *c = Scale(Hex(0xC89A40), 0.7f + 0.5f * Grain(x, y, 4, 37));
            return 1.0f;
        }
        // The desk.
        if (Rect(x, y, 420, 470, 610, 490) > 0)
        {
            *c = Scale(Wood(x, y, Hex(0x6A3A1E), 35), y < 475 ? 1.25f : 1.0f);
            return 1.0f;
        }
        if (Rect(x, y, 430, 490, 600, 600) > 0)
        {
            *c = Scale(Wood(y, x, walnut, 36), 0.8f);
            return 1.0f;
        }
        // The lamp: a green shade with a glow.
        if (Rect(x, y, 496, 400, 504, 470) > 0)
        {
            *c = Hex(0xB89A50);
            return 1.0f;
        }
        // The half width grows from 30 at y = 360 to 62 at y = 400, with the sides cut at 60 by
        // Rect. Far above the shade the divisor turns negative and the first factor large, but
        // Rect is 0 there and cancels it.
        const float shade =
            std::max(0.0f, 1 - std::fabs(x - 500) / (30 + (y - 360) * 0.8f)) * Rect(x, y, 440, 360, 560, 400);
        if (shade > 0)
        {
            *c = Scale(Hex(0x1E6A3A), 0.7f + 0.5f * (y - 360) / 40);
            // The factor of 4 makes the inner three quarters solid and leaves a soft rim.
            return std::min(1.0f, shade * 4);
        }
        return 0.0f;
    };
    look.lightX = 500;
    look.lightY = 420;
    look.lightRadius = 560;
    look.ambient = 0.32f;
    look.lightColour = {1.15f, 1.0f, 0.78f};
    return Render(look);
}

RgbaImage WinterGarden()
{
    RoomLook look;
    look.horizon = 520;
    // As large as the whole wall, 1024 by 520, so the view runs on unbroken from pane to pane.
    const auto mountains = std::make_shared<CPhoto>(kMountainsPhoto, 1024, 520, Crop{0.6f, 0.32f, 1.0f});
    look.wall = [mountains](float x, float y)
    {
        // Glass panes on a white iron frame, the snowy mountains behind.
        Rgb c = Mix(mountains->At(x, y), Hex(0xDCEAF6), 0.18f);
        // Distances from the middle of a pane of 128 by 130, growing to 64 and 65 at its borders.
        // The larger one passing 58 marks a bar, half of which belongs to each neighbouring pane.
        const float bx = std::fabs(std::fmod(x, 128.0f) - 64), by = std::fabs(std::fmod(y, 130.0f) - 65);
        const float bar = std::max(bx, by);
        if (bar > 58)
        {
            // The bar lit from above, its edge darker.
            const float across = (bar - 58) / 7;
            c = Scale(Hex(0xECEFF0), 1.05f - 0.45f * std::fabs(across - 0.5f));
        }
        // Frost on the glass in the panes' corners.
        const float corner = std::min(64 - bx, 65 - by);
        const float frost = Grain(x, y, 10, 44) * Smooth(22, 0, corner);
        return Mix(c, Hex(0xF8FCFF), frost * 0.7f);
    };
    look.floor = [](float x, float y)
    {
        // Checked tiles.
        const float depth = (y - 520) / 248.0f;
        const float u = (x - 512) / (0.3f + depth) + 512;
        // The logarithm packs the rows of tiles towards the back: a tile of 60 units is about 7
        // texels high at the horizon and about 64 at the bottom.
        const float v = std::log(1 + depth * 8) * 260;
        // The sum can be negative on the left, where the remainder of an odd number is -1;
        // comparing with 0 rather than 1 keeps the pattern regular there.
        const bool dark =
            (static_cast<int32_t>(std::floor(u / 90.0f)) + static_cast<int32_t>(std::floor(v / 60.0f))) % 2 !=
            0;
        return Scale(dark ? Hex(0x4A5A66) : Hex(0xC8CCC4), 0.85f + 0.2f * Grain(x, y, 12, 45));
    };
    look.furniture = [](float x, float y, Rgb* c)
    {
        // Pots of green plants, a stone fountain in the middle and a bench.
        const float basin = Rect(x, y, 380, 470, 650, 560);
        if (basin > 0)
        {
            const float rim = y < 484 ? 1.2f : 1.0f;
            *c = Scale(Hex(0xA8A498), rim * (0.8f + 0.3f * Grain(x, y, 7, 46)));
            return basin;
        }
        if (Rect(x, y, 500, 300, 530, 470) > 0)
        {
            *c = Scale(Hex(0xB0ACA0), 0.8f + 0.3f * (x - 500) / 30);
            return 1.0f;
        }
        // Scaling y by 2.4 flattens the disc to an ellipse 70 texels wide and about 29 high on
        // each side of its centre.
        const float bowl = Disc(x, y * 2.4f, 515, 300 * 2.4f, 70);
        if (bowl > 0)
        {
            *c = Scale(Hex(0xA8A498), 0.9f);
            return bowl;
        }
        for (int32_t k = 0; k < 4; ++k)
        {
            // The pots start at x = 70, 220, 760 and 910, leaving the middle free for the
            // fountain.
            const float px = k < 2 ? 70 + 150 * static_cast<float>(k) : 760 + 150 * static_cast<float>(k - 2);
            if (Rect(x, y, px, 560, px + 90, 650) > 0)
            {
                *c = Scale(Hex(0xA0502A), 0.7f + 0.5f * (x - px) / 90);
                return 1.0f;
            }
            // A clipped box tree: leafy, lit from the top left.
            const float leaves = Grain(x, y, 6, 50 + static_cast<uint32_t>(k));
            // The radius wavers between 86 and 94 with the noise, which roughens the outline of
            // the crown.
            const float edge = 90 + 8 * (Grain(x, y, 12, 60 + static_cast<uint32_t>(k)) - 0.5f);
            const float crown = Disc(x, y, px + 45, 500, edge);
            if (crown > 0)
            {
                // Brightest at (px - 5, 440), up and to the left of the crown's centre, and darker
                // by 0.5 for each 180 texels from there.
                const float lit = 1.1f - 0.5f * std::hypot(x - px + 5, y - 440) / 180;
                *c = Scale(Mix(Hex(0x16481C), Hex(0x5A9A3A), leaves), lit);
                return crown;
            }
        }
        return 0.0f;
    };
    look.lightX = 512;
    look.lightY = 100;
    look.lightRadius = 1100;
    look.ambient = 0.7f;
    look.lightColour = {0.95f, 1.0f, 1.08f};
    return Render(look);
}

RgbaImage Cellar()
{
    RoomLook look;
    look.horizon = 500;
    look.wall = [](float x, float y)
    {
        // Rough stone blocks with mortar.
        return Masonry(x, y, Bond{120, 70, 0x6A6258, 0x8A8070, 0x2A2620, 0.7f, 0.45f, 18, 5, 61});
    };
    look.floor = [](float x, float y)
    {
        // Beaten earth with a few flagstones.
        const float g = Grain(x, y * 1.6f, 30, 63);
        return Scale(Mix(Hex(0x3A2E22), Hex(0x5A4A36), g), 0.8f + 0.2f * Grain(x, y, 5, 64));
    };
    look.furniture = [](float x, float y, Rgb* c)
    {
        // Racks of barrels on the right, a vaulted doorway at the back, shelves of jars on the left.
        for (int32_t k = 0; k < 3; ++k)
        {
            // The lower barrels stand at x = 700, 810 and 920. Their radius of 62 exceeds half the
            // spacing, so neighbours overlap and the one with the smaller k is in front.
            const float cx = 700 + 110 * static_cast<float>(k), cy = 450;
            const float d = std::hypot(x - cx, (y - cy) * 1.1f);
            if (d < 62)
            {
                // Two dark rings: a hoop from 36 to 44 texels from the centre, and the rim beyond
                // 56.
                const float hoop = std::fabs(d - 40) < 4 || d > 56 ? 1.0f : 0.0f;
                *c = hoop > 0 ? Scale(Hex(0x2A2A2A), 1.2f)
                              : Scale(Wood(x, y, Hex(0x6A4424), 65 + static_cast<uint32_t>(k)), 1 - d / 150);
                return 1.0f;
            }
            const float cy2 = 330;
            const float d2 = std::hypot(x - cx - 55, (y - cy2) * 1.1f);
            // The upper row is shifted by half a spacing and has one barrel fewer, so that each
            // lies over the gap between two lower ones.
            if (d2 < 62 && k < 2)
            {
                *c = std::fabs(d2 - 40) < 4 || d2 > 56 ? Hex(0x303030)
                                                       : Scale(Wood(x, y, Hex(0x5A3A1E), 68), 1 - d2 / 150);
                return 1.0f;
            }
        }
        // The disc's radius is half the doorway's width and its centre lies on the top side, so
        // the round arch joins the straight sides without a step.
        const float arch = std::max(Rect(x, y, 400, 200, 560, 500), Disc(x, y, 480, 200, 80));
        if (arch > 0)
        {
            *c = Scale(Hex(0x0C0A08), 1.0f + 0.6f * Smooth(500, 300, y));
            return arch;
        }
        for (float top : {180.0f, 320.0f})
        {
            const float s = Shelf(x, y, 40, 340, top, c, Hex(0x4A3420));
            if (s > 0)
                return s;
            for (int32_t k = 0; k < 6; ++k)
            {
                const float jx = 70 + 48 * static_cast<float>(k);
                // Jars are 40 to 48 high. The height depends only on k, so both shelves carry the
                // same row.
                const float jar = Rect(x, y, jx, top - 48 + 8 * Random(k, 0, 70), jx + 34, top);
                if (jar > 0)
                {
                    const Rgb glass = Hex(k % 3 == 0 ? 0x6A7A3A : k % 3 == 1 ? 0x8A4A2A : 0x7A6A4A);
                    *c = Scale(glass, 0.6f + 0.6f * std::sin((x - jx) / 34 * 3.14159f));
                    return jar;
                }
            }
        }
        return 0.0f;
    };
    look.lightX = 300;
    look.lightY = 360;
    look.lightRadius = 520;
    look.ambient = 0.22f;
    look.lightColour = {1.2f, 0.95f, 0.7f};
    return Render(look);
}

RgbaImage ClockTower()
{
    RoomLook look;
    look.horizon = 600;
    look.wall = [](float x, float y)
    {
        // Red bricks.
        return Masonry(x, y, Bond{72, 32, 0x8A3A26, 0xA8583A, 0xB0A890, 0.75f, 0.35f, 10, 3, 81});
    };
    look.floor = [](float x, float y) { return Wood(x * 0.5f, y * 3, Hex(0x5A3A22), 83); };
    const auto sunset = std::make_shared<CPhoto>(kSunsetPhoto, 464, 464, Crop{0.5f, 0.45f, 1.0f});
    look.furniture = [sunset](float x, float y, Rgb* c)
    {
        // The great clock face seen from behind: a round window of glass with its hands, big gears
        // beside it, and the beams of the roof.
        const float dial = std::hypot(x - 512, y - 300);
        if (dial < 250)
        {
            // The iron ring around the glass, darkening from 1.2 at its inner edge to 0.75 at the
            // outer one.
            if (dial > 232)
            {
                *c = Scale(Hex(0x3A3A40), 1.2f - (dial - 232) / 40);
                return 1.0f;
            }
            const float angle = std::atan2(y - 300, x - 512);
            // Two full turns make the angle positive for std::fmod; 0.5236 is a twelfth of a turn.
            // The result is 0 midway between two hour marks and 0.2618 on a mark, so tick > 0.24
            // picks a thin wedge around each.
            const float tick = std::fabs(std::fmod(angle + 6.2832f * 2, 0.5236f) - 0.2618f);
            // The evening seen through the dial's frosted glass.
            Rgb glass =
                Mix(sunset->At(x - 280, y - 68), Mix(Hex(0xF4E8C0), Hex(0xC8B480), dial / 232), 0.45f);
            if (dial > 190 && dial < 220 && tick > 0.24f)
                glass = Hex(0x2A2A30);
            // The hands seen from behind.
            const float hour = std::fabs((x - 512) * std::sin(-0.9f) - (y - 300) * std::cos(-0.9f));
            const float along = (x - 512) * std::cos(-0.9f) + (y - 300) * std::sin(-0.9f);
            if (hour < 7 && along > -20 && along < 120)
                glass = Hex(0x1A1A20);
            const float minute = std::fabs((x - 512) * std::sin(2.1f) - (y - 300) * std::cos(2.1f));
            const float along2 = (x - 512) * std::cos(2.1f) + (y - 300) * std::sin(2.1f);
            if (minute < 5 && along2 > -20 && along2 < 180)
                glass = Hex(0x1A1A20);
            *c = glass;
            return 1.0f;
        }
        for (int32_t k = 0; k < 3; ++k)
        {
            const float gx = k == 0 ? 130.0f : k == 1 ? 880.0f : 860.0f;
            const float gy = k == 0 ? 420.0f : k == 1 ? 250.0f : 500.0f;
            const float r = k == 2 ? 70.0f : 110.0f;
            const float d = std::hypot(x - gx, y - gy);
            // The sign of the sine switches 10 texels of radius on and off, giving 18 teeth, or 12
            // on the small gear. The multiplier must be a whole number, or the teeth break where
            // the angle jumps from pi to -pi.
            const float teeth =
                r + 10 * (std::sin(std::atan2(y - gy, x - gx) * (k == 2 ? 12.0f : 18.0f)) > 0 ? 1.0f : 0.0f);
            if (d < teeth)
            {
                // The hub's hole, and six openings between the spokes from 0.35 to 0.75 of the
                // radius.
                const bool hole =
                    d < r * 0.2f || (d > r * 0.35f && d < r * 0.75f &&
                                     std::fabs(std::sin(std::atan2(y - gy, x - gx) * 3)) > 0.55f);
                if (hole)
                    return 0.0f;
                *c = Scale(Hex(0xB08A3A), 0.7f + 0.5f * (1 - d / teeth) + 0.1f * Grain(x, y, 6, 84));
                return 1.0f;
            }
        }
        // The beams come last, so the dial and the gears stand in front of them.
        for (float beam : {40.0f, 560.0f})
            if (Rect(x, y, 0, beam, 1024, beam + 30) > 0)
            {
                *c = Scale(Wood(x, y, Hex(0x4A2E18), 85), y < beam + 6 ? 1.2f : 0.9f);
                return 1.0f;
            }
        return 0.0f;
    };
    look.lightX = 512;
    look.lightY = 300;
    look.lightRadius = 700;
    look.ambient = 0.4f;
    look.lightColour = {1.05f, 0.98f, 0.9f};
    return Render(look);
}
} // namespace

RgbaImage RoomPicture(uint32_t level)
{
    // The room is drawn anew on each call, so a caller needing it more than once should keep the
    // result. The cases must match those of SceneOfLevel in scene_sample.cpp, or objects are laid
    // out for another room.
    switch (level)
    {
    case 1:
        return Library();
    case 2:
        return WinterGarden();
    case 7:
        return Cellar();
    case 8:
        return ClockTower();
    default:
        return Workshop();
    }
}
