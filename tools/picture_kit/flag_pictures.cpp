/*
 * Paints twelve flags into the cells of one canvas and returns it as a PNG. For each cell
 * LanguageFlagsPicture lays down a shadow and a dark edge, then DrawFlag picks the design by the
 * cell's number. The designs work in fractions of the cloth, which Flag turns into canvas pixels,
 * while stroke widths and disc radii stay in pixels. Everything is painted back to front, so the
 * order of calls within a design decides what remains visible.
 */
#include "tools/picture_kit/flag_pictures.h"

#include "tools/picture_kit/canvas.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
// Splits 0xRRGGBB into an opaque colour: 0xFF8000 gives 1, about 0.5 and 0.
CanvasColour Hex(uint32_t rgb)
{
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

// A flag's rectangle on the canvas; shapes are given in fractions of its width (u) and height (v).
struct Flag
{
    // Held by reference, so the const methods below can still draw on the canvas, which must
    // outlive the flag.
    Canvas& c;
    float left, top, width, height;

    float X(float u) const { return left + u * width; }
    float Y(float v) const { return top + v * height; }
    // Signed distance to the cloth's border, negative inside; Stroke uses it to clip.
    float Outside(float x, float y) const
    {
        return std::max({left - x, x - left - width, top - y, y - top - height});
    }
    void Band(float u0, float v0, float u1, float v1, uint32_t rgb) const
    {
        c.Box(X(u0), Y(v0), X(u1), Y(v1), Hex(rgb));
    }
    // A band of the width in pixels along the line through two points, cut at the flag's edges.
    void Stroke(float u0, float v0, float u1, float v1, float widthPixels, uint32_t rgb) const
    {
        // The direction is measured in pixels because u and v have different scales. The two
        // points must differ, as the length divides below.
        const float x0 = X(u0), y0 = Y(v0), dx = X(u1) - x0, dy = Y(v1) - y0;
        const float length = std::hypot(dx, dy);
        c.Fill(Hex(rgb),
               [=](float x, float y)
               {
                   // The cross product over the length is the distance to the endless line, so the
                   // band runs on past both points until the maximum with Outside cuts it.
                   const float across = std::fabs((x - x0) * dy - (y - y0) * dx) / length;
                   return std::max(across - widthPixels / 2.0f, Outside(x, y));
               });
    }
    // The radius is in pixels to keep the disc round on an oblong cloth; unlike Stroke it is not
    // cut at the edges.
    void Disc(float u, float v, float radiusPixels, uint32_t rgb) const
    {
        c.Disc(X(u), Y(v), radiusPixels, Hex(rgb));
    }
};

void Vertical(const Flag& f, uint32_t a, uint32_t b, uint32_t c)
{
    // On a cloth 54 wide each third is 18 pixels, so the borders fall between pixels and stay
    // sharp.
    f.Band(0, 0, 1.0f / 3, 1, a);
    f.Band(1.0f / 3, 0, 2.0f / 3, 1, b);
    f.Band(2.0f / 3, 0, 1, 1, c);
}

void Horizontal(const Flag& f, uint32_t a, uint32_t b, uint32_t c)
{
    f.Band(0, 0, 1, 1.0f / 3, a);
    f.Band(0, 1.0f / 3, 1, 2.0f / 3, b);
    f.Band(0, 2.0f / 3, 1, 1, c);
}

void UnitedKingdom(const Flag& f)
{
    const float h = f.height;
    f.Band(0, 0, 1, 1, 0x012169);
    // White goes under red to leave a white border: at height 36 the diagonals are 7.2 wide in
    // white and about 2.5 in red. The upright cross comes after both diagonals, as it has to cover
    // their crossing.
    f.Stroke(0, 0, 1, 1, h * 0.2f, 0xFFFFFF);
    f.Stroke(0, 1, 1, 0, h * 0.2f, 0xFFFFFF);
    f.Stroke(0, 0, 1, 1, h * 0.07f, 0xC8102E);
    f.Stroke(0, 1, 1, 0, h * 0.07f, 0xC8102E);
    f.Stroke(0, 0.5f, 1, 0.5f, h / 3, 0xFFFFFF);
    f.Stroke(0.5f, 0, 0.5f, 1, h / 3, 0xFFFFFF);
    f.Stroke(0, 0.5f, 1, 0.5f, h / 5, 0xC8102E);
    f.Stroke(0.5f, 0, 0.5f, 1, h / 5, 0xC8102E);
}

void China(const Flag& f)
{
    f.Band(0, 0, 1, 1, 0xDE2910);
    const CanvasColour yellow = Hex(0xFFDE00);
    // Star radii follow the height: at 36 the large one is about 6 pixels and the small ones about
    // 2.
    f.c.Star(f.X(0.17f), f.Y(0.28f), f.height * 0.17f, yellow);
    const float small[4][2] = {{0.34f, 0.1f}, {0.4f, 0.22f}, {0.4f, 0.38f}, {0.34f, 0.5f}};
    for (const float* s : small)
        f.c.Star(f.X(s[0]), f.Y(s[1]), f.height * 0.06f, yellow);
}

void Korea(const Flag& f)
{
    f.Band(0, 0, 1, 1, 0xFFFFFF);
    const float r = f.height * 0.25f, cx = f.X(0.5f), cy = f.Y(0.5f);
    // Each half is the disc cut by the horizontal line through its centre, red above and blue
    // below. That line falls between two pixel rows here, so no white shows between the halves.
    f.c.Fill(Hex(0xCD2E3A),
             [=](float x, float y) { return std::max(std::hypot(x - cx, y - cy) - r, y - cy); });
    f.c.Fill(Hex(0x0047A0),
             [=](float x, float y) { return std::max(std::hypot(x - cx, y - cy) - r, cy - y); });
    // The four trigrams, three short bars across each diagonal.
    for (int corner = 0; corner < 4; ++corner)
    {
        // The low bit of the corner picks left or right, the high bit top or bottom: 0 is top
        // left, 3 bottom right.
        const float su = corner % 2 == 0 ? -1.0f : 1.0f, sv = corner / 2 == 0 ? -1.0f : 1.0f;
        const float dx = su * 0.83f, dy = sv * 0.55f; // along the diagonal, unit-ish
        const float px = -dy, py = dx;                // across it
        for (int bar = 0; bar < 3; ++bar)
        {
            // At height 36 the bars sit about 13, 15 and 17 pixels from the centre, clear of the
            // disc's radius of 9.
            const float d = f.height * (0.36f + 0.06f * static_cast<float>(bar));
            const float x = cx + dx * d, y = cy + dy * d, half = f.height * 0.1f;
            f.c.Line(x - px * half, y - py * half, x + px * half, y + py * half, 1.6f, Hex(0x000000));
        }
    }
}

void Portugal(const Flag& f)
{
    f.Band(0, 0, 0.4f, 1, 0x046A38);
    f.Band(0.4f, 0, 1, 1, 0xDA291C);
    // Largest first, so that each smaller disc leaves a ring of the one before.
    f.Disc(0.4f, 0.5f, f.height * 0.22f, 0xFFE900);
    f.Disc(0.4f, 0.5f, f.height * 0.14f, 0xDA291C);
    f.Disc(0.4f, 0.5f, f.height * 0.1f, 0xFFFFFF);
}

void Sweden(const Flag& f)
{
    f.Band(0, 0, 1, 1, 0x006AA7);
    f.Band(5.0f / 16, 0, 7.0f / 16, 1, 0xFECC00);
    f.Band(0, 0.4f, 1, 0.6f, 0xFECC00);
}

void DrawFlag(int language, const Flag& f)
{
    switch (language)
    {
    case 0:
        return UnitedKingdom(f);
    case 1:
        return Vertical(f, 0x0055A4, 0xFFFFFF, 0xEF4135);
    case 2:
        f.Band(0, 0, 1, 1, 0xAA151B);
        return f.Band(0, 0.25f, 1, 0.75f, 0xF1BF00);
    case 3:
        return Horizontal(f, 0x000000, 0xDD0000, 0xFFCE00);
    case 4:
        return Vertical(f, 0x009246, 0xFFFFFF, 0xCE2B37);
    case 5:
        f.Band(0, 0, 1, 1, 0xFFFFFF);
        return f.Disc(0.5f, 0.5f, f.height * 0.3f, 0xBC002D);
    case 6:
        return China(f);
    case 7:
        return Korea(f);
    case 8:
        return Horizontal(f, 0xFFFFFF, 0x0039A6, 0xD52B1E);
    case 9:
        return Horizontal(f, 0xAE1C28, 0xFFFFFF, 0x21468B);
    case 10:
        return Portugal(f);
    // Takes 11, the last cell, and any number without a case of its own.
    default:
        return Sweden(f);
    }
}
} // namespace

std::string LanguageFlagsPicture()
{
    // The canvas starts fully transparent. Twelve flags fill three rows of four, so the bottom row
    // stays empty.
    Canvas c(256, 256);
    for (int k = 0; k < 12; ++k)
    {
        // Cell 6 is column 2 of row 1, which puts its cloth at 133, 77. The margins of 5 at each
        // side and 15 below leave room for the edge and the shadow within the cell.
        const float left = 64.0f * static_cast<float>(k % 4) + 5,
                    top = 64.0f * static_cast<float>(k / 4) + 13;
        const float width = 54, height = 36;
        // A soft shadow and a dark edge round the cloth.
        c.Box(left + 1, top + 2, left + width + 2, top + height + 3, {0.0f, 0.0f, 0.0f, 0.35f});
        // Covers the shadow except for one pixel at the right and two at the bottom; the flag then
        // covers all but a one-pixel border of this.
        c.Box(left - 1, top - 1, left + width + 1, top + height + 1, {0.15f, 0.12f, 0.10f, 1.0f});
        DrawFlag(k, Flag{c, left, top, width, height});
    }
    return c.Png();
}
