/*
 * Turns shapes into pixels through signed distance functions. Each shape method hands Fill a
 * function that says how far a pixel's centre lies from the shape's edge, and Fill passes the
 * result for each pixel to Blend, which makes it a coverage and mixes the colour in. Taking the
 * maximum of distances cuts shapes by one another, taking the minimum joins them. Later calls
 * paint over earlier ones, so the order of drawing matters, and Png reads the pixels as they
 * stand.
 */
#include "tools/picture_kit/canvas.h"

#include "tools/file_writers/image_writers.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kTurn = 6.2831853f;

// The distance from the point to the segment.
float SegmentDistance(float x, float y, float x0, float y0, float x1, float y1)
{
    const float dx = x1 - x0, dy = y1 - y0;
    const float length = dx * dx + dy * dy;
    // The length is still squared here, which is what the projection needs. A segment of no length
    // keeps t at 0 and acts as a point, so a line then becomes a dot.
    const float t = length > 0.0f ? std::clamp(((x - x0) * dx + (y - y0) * dy) / length, 0.0f, 1.0f) : 0.0f;
    return std::hypot(x - x0 - t * dx, y - y0 - t * dy);
}

// The signed distance (negative inside) to the convex polygon, taken as the farthest of its edges' lines.
float PolygonDistance(const std::vector<CanvasPoint>& corners, float x, float y)
{
    // Too few corners enclose no area; the huge distance gives no coverage anywhere.
    if (corners.size() < 3)
        return 1e9f;
    // The mean of the corners lies inside a convex polygon, so it can tell each edge's outer side
    // whichever way the corners turn.
    float mx = 0.0f, my = 0.0f;
    for (const CanvasPoint& p : corners)
        mx += p.x, my += p.y;
    mx /= static_cast<float>(corners.size());
    my /= static_cast<float>(corners.size());
    float distance = -1e9f;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const CanvasPoint& a = corners[i];
        const CanvasPoint& b = corners[(i + 1) % corners.size()];
        const float nx = b.y - a.y, ny = a.x - b.x;
        const float length = std::hypot(nx, ny);
        // A repeated corner makes an edge without a direction, and dividing by its length would
        // fail.
        if (length <= 0.0f)
            continue;
        // Outward is away from the polygon's middle.
        const float side = (mx - a.x) * nx + (my - a.y) * ny > 0.0f ? -1.0f : 1.0f;
        distance = std::max(distance, side * ((x - a.x) * nx + (y - a.y) * ny) / length);
    }
    return distance;
}
} // namespace

void Canvas::Blend(uint32_t x, uint32_t y, const CanvasColour& colour, float distance)
{
    // The edge is one pixel wide: a distance of -0.5 covers fully, 0 by half, 0.25 by a quarter.
    const float cover = std::clamp(0.5f - distance, 0.0f, 1.0f) * colour.a;
    // Leaving here also keeps the divisor a above zero.
    if (cover <= 0.0f)
        return;
    CanvasColour& p = m_aPixels[y * m_nWidth + x];
    const float a = cover + p.a * (1.0f - cover);
    // Colours are stored unmultiplied by alpha, hence the division. Over an empty pixel a cover of
    // 0.5 gives alpha 0.5 and the full colour, not a darkened one.
    const auto mix = [&](float c, float under) { return (c * cover + under * p.a * (1.0f - cover)) / a; };
    p = CanvasColour{mix(colour.r, p.r), mix(colour.g, p.g), mix(colour.b, p.b), a};
}

void Canvas::Disc(float cx, float cy, float r, const CanvasColour& c)
{
    Fill(c, [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
}

void Canvas::Ring(float cx, float cy, float r, float width, const CanvasColour& c)
{
    Fill(c, [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - width / 2.0f; });
}

void Canvas::Box(float left, float top, float right, float bottom, const CanvasColour& c)
{
    Fill(c, [=](float x, float y) { return std::max({left - x, x - right, top - y, y - bottom}); });
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, const CanvasColour& c)
{
    Fill(c, [=](float x, float y) { return SegmentDistance(x, y, x0, y0, x1, y1) - width / 2.0f; });
}

void Canvas::Arrow(float cx, float cy, float size, float direction, const CanvasColour& c)
{
    Fill(c,
         [=](float x, float y)
         {
             // The direction mirrors x. With size 20 the back edge is at u = -10, where v reaches
             // 10, and the tip at u = 10.
             const float u = (x - cx) * direction, v = std::fabs(y - cy);
             return std::max({-size / 2.0f - u, u + 2.0f * v - size / 2.0f});
         });
}

void Canvas::Polygon(const std::vector<CanvasPoint>& corners, const CanvasColour& c)
{
    Fill(c, [&](float x, float y) { return PolygonDistance(corners, x, y); });
}

void Canvas::Arc(float cx, float cy, float r, float width, float from, float to, const CanvasColour& c)
{
    const float span = to - from;
    const float x0 = cx + r * std::cos(from), y0 = cy + r * std::sin(from);
    const float x1 = cx + r * std::cos(to), y1 = cy + r * std::sin(to);
    Fill(c,
         [=](float x, float y)
         {
             float angle = std::atan2(y - cy, x - cx) - from;
             // Wraps the angle into one turn counted from the start. For an arc from -60 to 240
             // degrees, straight up (-90) becomes 330, beyond the span of 300, and falls in the
             // gap.
             angle -= kTurn * std::floor(angle / kTurn);
             if (angle <= span)
                 return std::fabs(std::hypot(x - cx, y - cy) - r) - width / 2.0f;
             // Beyond the sweep the nearer end point counts, which rounds the ends.
             return std::min(std::hypot(x - x0, y - y0), std::hypot(x - x1, y - y1)) - width / 2.0f;
         });
}

void Canvas::Star(float cx, float cy, float r, const CanvasColour& c)
{
    std::vector<CanvasPoint> points;
    for (int k = 0; k < 10; ++k)
    {
        const float angle = -kTurn / 4.0f + kTurn * static_cast<float>(k) / 10.0f;
        const float radius = k % 2 == 0 ? r : r * 0.42f;
        points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    // A star is not convex: its five points and the pentagon between them, as one shape.
    std::vector<std::vector<CanvasPoint>> pieces;
    std::vector<CanvasPoint> middle;
    for (int k = 0; k < 10; k += 2)
    {
        // Each tip joins its two inner neighbours: tip 0 takes points 1 and 9.
        pieces.push_back({points[k], points[(k + 1) % 10], points[(k + 9) % 10]});
        middle.push_back(points[k + 1]);
    }
    pieces.push_back(middle);
    // One Fill over all pieces blends each pixel once, so a translucent star does not double where
    // pieces meet.
    Fill(c,
         [&](float x, float y)
         {
             float distance = 1e9f;
             for (const std::vector<CanvasPoint>& piece : pieces)
                 distance = std::min(distance, PolygonDistance(piece, x, y));
             return distance;
         });
}

std::string Canvas::Png() const
{
    std::string bytes;
    bytes.reserve(m_aPixels.size() * 4);
    // Pixels go out row by row from the top, as red, green, blue and alpha; clamping first keeps
    // the rounded value within a byte.
    for (const CanvasColour& p : m_aPixels)
        for (float channel : {p.r, p.g, p.b, p.a})
            bytes += static_cast<char>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    return EncodeRgbaPng(m_nWidth, m_nHeight, bytes);
}
