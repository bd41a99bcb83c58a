#include "tools/picture_kit/clock_face_picture.h"

#include "tools/picture_kit/toolbar_pictures.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.14159265f;

struct Colour
{
    float r, g, b;
};

Colour Blend(Colour a, Colour b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Scale(Colour c, float s)
{
    return {c.r * s, c.g * s, c.b * s};
}

// Coverage of a soft edge: 1 inside (d < 0), 0 outside, over a texel.
float Inside(float d, float texel)
{
    return std::clamp(0.5f - d / texel, 0.0f, 1.0f);
}

// Distance from p to the segment a-b.
float Segment(float px, float py, float ax, float ay, float bx, float by)
{
    const float vx = bx - ax, vy = by - ay;
    const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(px - ax - vx * t, py - ay - vy * t);
}

// Roman numeral strokes would need a font; the hours are shown as tapered bars, the quarters doubled.
float HourMarks(float angle, float r, float inner, float outer, float texel)
{
    float best = 1e9f;
    for (int h = 0; h < 12; ++h)
    {
        const float a = static_cast<float>(h) * kPi / 6.0f;
        float da = std::remainder(angle - a, 2.0f * kPi);
        const float half = h % 3 == 0 ? 0.045f : 0.022f;
        // Across the bar in scene units, tapering towards the centre.
        const float across = std::fabs(da) * r - half * r * (0.6f + 0.4f * (r - inner) / (outer - inner));
        const float along = std::max(inner - r, r - outer);
        best = std::min(best, std::max(across, along));
    }
    return Inside(best, texel);
}

// The piece round the point, or null.
const ClockPiece* PieceAt(const std::vector<ClockPiece>& pieces, float x, float y)
{
    for (const ClockPiece& piece : pieces)
        if (x >= piece.x0 && x < piece.x1 && y >= piece.y0 && y < piece.y1)
            return &piece;
    return nullptr;
}

Colour ClockAt(float x, float y, float width, float height, float texel,
               const std::vector<ClockPiece>& pieces)
{
    // Walnut case behind the dial: grain along y, darker towards the edges.
    const float grain = 0.5f + 0.5f * std::sin(x * 0.09f + 2.5f * std::sin(y * 0.013f) + std::sin(y * 0.05f));
    const float edge = std::min(std::min(x, width - x), std::min(y, height - y)) / (0.5f * width);
    Colour c = Blend({0.30f, 0.17f, 0.08f}, {0.46f, 0.28f, 0.14f}, grain * 0.7f);
    c = Scale(c, 0.65f + 0.35f * std::min(1.0f, edge * 2.0f));

    // The dial fills the piece that carries it, the whole picture without one.
    const ClockPiece whole = {0.0f, 0.0f, width, height, true};
    const ClockPiece* face = &whole;
    for (const ClockPiece& piece : pieces)
        if (piece.dial)
            face = &piece;
    const float cx = (face->x0 + face->x1) * 0.5f, cy = (face->y0 + face->y1) * 0.5f;
    const float radius = std::min(face->x1 - face->x0, face->y1 - face->y0) * 0.46f;
    const float dx = x - cx, dy = y - cy;
    const float r = std::hypot(dx, dy);
    // Brass bezel: a ring lit from the top left.
    const float light = (-dx - dy) / (r + 1e-3f) * 0.5f + 0.5f;
    const Colour brass = Blend({0.45f, 0.30f, 0.08f}, {1.0f, 0.88f, 0.52f}, light);
    c = Blend(c, Scale(brass, 0.85f + 0.15f * std::cos((r - radius) * 0.6f)), Inside(r - radius, texel));
    // Enamel dial, warm ivory with a soft shade near the bezel and a sheen at the top left.
    const float dial = radius * 0.86f;
    Colour ivory = Blend({0.98f, 0.95f, 0.86f}, {0.80f, 0.74f, 0.62f}, std::pow(r / dial, 3.0f));
    ivory = Blend(ivory, {1.0f, 1.0f, 0.98f},
                  0.35f * std::max(0.0f, 1.0f - std::hypot(dx + dial * 0.35f, dy + dial * 0.4f) / dial));
    c = Blend(c, ivory, Inside(r - dial, texel));
    // Chapter ring and minute track.
    const Colour ink = {0.12f, 0.10f, 0.09f};
    c = Blend(c, ink, Inside(std::fabs(r - dial * 0.93f) - 0.8f, texel) * 0.8f);
    c = Blend(c, ink, Inside(std::fabs(r - dial * 0.86f) - 0.6f, texel) * 0.8f);
    const float angle = std::atan2(dx, -dy);
    const float minute = std::fabs(std::remainder(angle, kPi / 30.0f)) * r;
    if (r > dial * 0.86f && r < dial * 0.93f)
        c = Blend(c, ink, Inside(minute - 0.7f, texel));
    c = Blend(c, ink, HourMarks(angle, r, dial * 0.62f, dial * 0.84f, texel));
    // Both hands at midnight, the hour hand short and broad over the long minute hand, with a shadow down
    // and to the right.
    const auto hands = [&](float ox, float oy)
    {
        const float hour = Segment(x - ox, y - oy, cx, cy, cx, cy - dial * 0.5f) - dial * 0.05f;
        const float min = Segment(x - ox, y - oy, cx, cy, cx, cy - dial * 0.78f) - dial * 0.03f;
        return std::min(hour, min);
    };
    c = Blend(c, Scale(c, 0.6f), Inside(hands(3.0f, 4.0f), texel * 3.0f) * Inside(r - dial, texel));
    c = Blend(c, {0.10f, 0.08f, 0.20f}, Inside(hands(0.0f, 0.0f), texel));
    // Centre cap.
    c = Blend(c, Blend({0.95f, 0.80f, 0.40f}, {0.45f, 0.30f, 0.08f}, (dx + dy) / 14.0f + 0.5f),
              Inside(r - dial * 0.08f, texel));

    // Each piece's edge: a dark groove round it, a light rim inside lit from the top left.
    if (const ClockPiece* piece = PieceAt(pieces, x, y))
    {
        const float left = x - piece->x0, top = y - piece->y0, right = piece->x1 - x, bottom = piece->y1 - y;
        const float inset = std::min(std::min(left, top), std::min(right, bottom));
        const bool lit = std::min(left, top) <= std::min(right, bottom);
        c = Blend(c, lit ? Blend(c, {1.0f, 0.95f, 0.80f}, 0.55f) : Scale(c, 0.55f),
                  Inside(inset - 5.0f, texel));
        c = Blend(c, {0.08f, 0.05f, 0.03f}, Inside(inset - 2.0f, texel));
    }
    return c;
}

uint32_t Argb(const Colour& c)
{
    const auto byte = [](float f)
    { return static_cast<uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return 0xFF000000u | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}
} // namespace

std::string ClockFacePicture(uint32_t texels, float width, float height,
                             const std::vector<ClockPiece>& pieces)
{
    const float sx = width / static_cast<float>(texels);
    const float sy = height / static_cast<float>(texels);
    const float texel = std::max(sx, sy);
    return DrawPicture(texels, texels,
                       [=](uint32_t u, uint32_t v)
                       {
                           return Argb(ClockAt((static_cast<float>(u) + 0.5f) * sx,
                                               (static_cast<float>(v) + 0.5f) * sy, width, height, texel,
                                               pieces));
                       });
}
