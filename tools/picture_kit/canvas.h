#pragma once
// An RGBA picture drawn with soft-edged shapes, each blended over what is there: the menus' and the
// mini-games' buttons and signs.
#include <cstdint>
#include <string>
#include <vector>

// Channels from 0 to 1.
struct CanvasColour
{
    float r, g, b, a;
};

// A point of the canvas, in pixels from its top-left corner.
struct CanvasPoint
{
    float x, y;
};

class Canvas
{
public:
    Canvas(uint32_t width, uint32_t height) : m_nWidth(width), m_nHeight(height), m_aPixels(width * height) {}

    // Every pixel whose coverage the shape gives (0 to 1, from the distance to its edge at the pixel's
    // centre, negative inside) takes the colour.
    template <typename Distance> void Fill(const CanvasColour& colour, Distance distance)
    {
        for (uint32_t y = 0; y < m_nHeight; ++y)
            for (uint32_t x = 0; x < m_nWidth; ++x)
                Blend(x, y, colour, distance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    }
    void Disc(float cx, float cy, float r, const CanvasColour& c);
    void Ring(float cx, float cy, float r, float width, const CanvasColour& c);
    void Box(float left, float top, float right, float bottom, const CanvasColour& c);
    // A segment of the given width, its ends rounded.
    void Line(float x0, float y0, float x1, float y1, float width, const CanvasColour& c);
    // A triangle pointing right (direction 1) or left (-1) around the centre.
    void Arrow(float cx, float cy, float size, float direction, const CanvasColour& c);
    // A convex polygon, its corners in either turning order.
    void Polygon(const std::vector<CanvasPoint>& corners, const CanvasColour& c);
    // A part of a ring from angle `from` to angle `to` (radians, growing clockwise on screen from the
    // right), its ends rounded.
    void Arc(float cx, float cy, float r, float width, float from, float to, const CanvasColour& c);
    // A star of five points, one pointing up.
    void Star(float cx, float cy, float r, const CanvasColour& c);
    std::string Png() const;

private:
    void Blend(uint32_t x, uint32_t y, const CanvasColour& colour, float distance);

    uint32_t m_nWidth, m_nHeight;
    std::vector<CanvasColour> m_aPixels;
};
