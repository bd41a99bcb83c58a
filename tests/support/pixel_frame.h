#pragma once
// A square frame read back from a renderer: 0xRRGGBB per pixel, top row first.
#include <cstdint>
#include <utility>
#include <vector>

// Screen rectangle from (x0, y0) to (x1, y1) exclusive, counted from the top left.
struct PixelRect
{
    int x0, y0, x1, y1;
};

class CPixelFrame
{
public:
    CPixelFrame(std::vector<uint32_t> pixels, int size) : m_aPixels(std::move(pixels)), m_nSize(size) {}

    int Size() const { return m_nSize; }
    uint32_t At(int x, int y) const { return m_aPixels[static_cast<size_t>(y) * m_nSize + x] & 0xFFFFFFu; }

    // The mean of the three channels over the rectangle.
    double Brightness(const PixelRect& r) const
    {
        double sum = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x)
            {
                const uint32_t c = At(x, y);
                sum += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF);
            }
        return sum / (3.0 * (r.x1 - r.x0) * (r.y1 - r.y0));
    }

private:
    std::vector<uint32_t> m_aPixels;
    int m_nSize;
};
