#include "tools/picture_kit/game_button_pictures.h"

#include "tools/picture_kit/canvas.h"

#include <cmath>
#include <functional>

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kCell = 128.0f;

constexpr CanvasColour kWhite = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr CanvasColour kGold = {0.83f, 0.67f, 0.33f, 1.0f};
constexpr CanvasColour kDark = {0.18f, 0.12f, 0.08f, 1.0f};
constexpr CanvasColour kStarGold = {1.0f, 0.84f, 0.30f, 1.0f};

// How a button looks: its plate, its rim, its sign and the sign's sparkle; lit (a tool in hand) or
// charging (a clock over it).
struct Look
{
    CanvasColour plate, rim, mark, spark;
    bool lit, charging;
};
constexpr Look kChosen = {
    {0.90f, 0.56f, 0.10f, 1.0f}, {1.0f, 0.92f, 0.45f, 1.0f}, kWhite, kStarGold, true, false};
constexpr Look kOffered = {
    {0.22f, 0.28f, 0.40f, 1.0f}, kGold, {0.82f, 0.86f, 0.94f, 1.0f}, kStarGold, false, false};
constexpr Look kReset = {{0.78f, 0.24f, 0.20f, 1.0f}, kGold, kWhite, kStarGold, false, false};
constexpr Look kSkip = {{0.20f, 0.44f, 0.84f, 1.0f}, kGold, kWhite, kStarGold, false, false};
constexpr Look kSolve = {{0.50f, 0.28f, 0.72f, 1.0f}, kGold, kWhite, kStarGold, false, false};
constexpr CanvasColour kFaded = {0.68f, 0.68f, 0.70f, 1.0f};
constexpr Look kCharging = {
    {0.40f, 0.40f, 0.43f, 1.0f}, {0.62f, 0.62f, 0.62f, 1.0f}, kFaded, kFaded, false, true};

// A sign drawn round the centre of its cell, in the look's colours.
using Sign = std::function<void(Canvas&, float cx, float cy, const Look&)>;

void Plate(Canvas& c, float cx, float cy, const Look& look)
{
    c.Disc(cx, cy, 58, kDark);
    c.Disc(cx, cy, 50, look.plate);
    c.Ring(cx, cy, 54, look.lit ? 8.0f : 6.0f, look.rim);
    // A lit plate glows at its top.
    if (look.lit)
        c.Fill({1.0f, 1.0f, 1.0f, 0.22f},
               [=](float x, float y) { return std::hypot((x - cx) / 2.2f, y - cy + 40) - 6; });
}

// An arrowhead whose tip lies `length` ahead of (x, y) along the direction (dx, dy), a unit vector.
void Head(Canvas& c, float x, float y, float dx, float dy, float length, float half, const CanvasColour& col)
{
    c.Polygon(
        {{x + dx * length, y + dy * length}, {x - dy * half, y + dx * half}, {x + dy * half, y - dx * half}},
        col);
}

// A circular arrow turning clockwise, open at the top.
void ResetSign(Canvas& c, float cx, float cy, const Look& look)
{
    const float from = -kPi / 3.0f, to = 4.0f * kPi / 3.0f, r = 25.0f;
    c.Arc(cx, cy, r, 10, from, to, look.mark);
    Head(c, cx + r * std::cos(to), cy + r * std::sin(to), -std::sin(to), std::cos(to), 15, 13, look.mark);
}

// Two triangles pointing right and a bar: jump to the end.
void SkipSign(Canvas& c, float cx, float cy, const Look& look)
{
    c.Polygon({{cx - 31, cy - 21}, {cx - 31, cy + 21}, {cx + 1, cy}}, look.mark);
    c.Polygon({{cx - 9, cy - 21}, {cx - 9, cy + 21}, {cx + 23, cy}}, look.mark);
    c.Box(cx + 23, cy - 21, cx + 31, cy + 21, look.mark);
}

// A magic wand: a stick with a star at its tip and two sparkles.
void SolveSign(Canvas& c, float cx, float cy, const Look& look)
{
    c.Line(cx - 28, cy + 28, cx + 6, cy - 6, 10, look.mark);
    c.Line(cx - 28, cy + 28, cx - 18, cy + 18, 10, kDark);
    c.Star(cx + 13, cy - 13, 19, look.spark);
    const float sparks[2][3] = {{cx + 32, cy + 10, 6}, {cx - 10, cy - 32, 5}};
    for (const float* spark : sparks)
    {
        c.Line(spark[0] - spark[2], spark[1], spark[0] + spark[2], spark[1], 3, look.spark);
        c.Line(spark[0], spark[1] - spark[2], spark[0], spark[1] + spark[2], 3, look.spark);
    }
}

// Two arrows in opposite directions, one above the other: two pieces change places.
void SwapSign(Canvas& c, float cx, float cy, const Look& look)
{
    c.Line(cx - 28, cy - 13, cx + 12, cy - 13, 9, look.mark);
    Head(c, cx + 12, cy - 13, 1, 0, 18, 13, look.mark);
    c.Line(cx + 28, cy + 13, cx - 12, cy + 13, 9, look.mark);
    Head(c, cx - 12, cy + 13, -1, 0, 18, 13, look.mark);
}

// A row of three cells under a double arrow: a line moves along.
void ShiftSign(Canvas& c, float cx, float cy, const Look& look)
{
    for (int k = 0; k < 3; ++k)
    {
        const float left = cx - 29 + 20.0f * static_cast<float>(k);
        c.Box(left, cy + 4, left + 16, cy + 20, look.mark);
    }
    c.Line(cx - 18, cy - 15, cx + 18, cy - 15, 7, look.mark);
    Head(c, cx + 18, cy - 15, 1, 0, 14, 10, look.mark);
    Head(c, cx - 18, cy - 15, -1, 0, 14, 10, look.mark);
}

// A piece, its top-left corner marked, under an arrow that turns a quarter clockwise.
void TurnSign(Canvas& c, float cx, float cy, const Look& look)
{
    c.Box(cx - 14, cy - 6, cx + 14, cy + 22, look.mark);
    c.Box(cx - 10, cy - 2, cx - 1, cy + 7, look.plate);
    const float from = 1.05f * kPi, to = 1.85f * kPi, r = 33.0f, y = cy + 8;
    c.Arc(cx, y, r, 8, from, to, look.mark);
    Head(c, cx + r * std::cos(to), y + r * std::sin(to), -std::sin(to), std::cos(to), 13, 11, look.mark);
}

// A triangle and its mirror image, outlined, about a dashed line.
void FlipSign(Canvas& c, float cx, float cy, const Look& look)
{
    for (float y = cy - 30; y < cy + 30; y += 13)
        c.Box(cx - 3, y, cx + 3, y + 8, look.mark);
    c.Polygon({{cx - 34, cy}, {cx - 10, cy - 22}, {cx - 10, cy + 22}}, look.mark);
    c.Polygon({{cx + 34, cy}, {cx + 10, cy - 22}, {cx + 10, cy + 22}}, look.mark);
    c.Polygon({{cx + 25, cy}, {cx + 14, cy - 10}, {cx + 14, cy + 10}}, look.plate);
}

// A small clock over the lower right of a charging button.
void ClockBadge(Canvas& c, float cx, float cy)
{
    const float x = cx + 30, y = cy + 30;
    c.Disc(x, y, 16, kDark);
    c.Disc(x, y, 13, kWhite);
    c.Line(x, y, x, y - 9, 3, kDark);
    c.Line(x, y, x + 7, y, 3, kDark);
}

void Button(Canvas& c, int cell, const Sign& sign, const Look& look)
{
    const float cx = kCell * (0.5f + static_cast<float>(cell % 4));
    const float cy = kCell * (0.5f + static_cast<float>(cell / 4));
    Plate(c, cx, cy, look);
    sign(c, cx, cy, look);
    if (look.charging)
        ClockBadge(c, cx, cy);
}
} // namespace

std::string GamesButtonsPicture()
{
    Canvas c(512, 512);
    const Sign tools[4] = {SwapSign, ShiftSign, TurnSign, FlipSign};
    for (int k = 0; k < 4; ++k)
    {
        Button(c, k, tools[k], kChosen);
        Button(c, 4 + k, tools[k], kOffered);
    }
    Button(c, 8, ResetSign, kReset);
    Button(c, 9, SkipSign, kSkip);
    Button(c, 11, SolveSign, kSolve);
    Button(c, 12, ResetSign, kCharging);
    Button(c, 13, SkipSign, kCharging);
    Button(c, 15, SolveSign, kCharging);
    return c.Png();
}
