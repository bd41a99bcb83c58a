/*
 * Works out where a scaled picture lies on a screen and converts points both ways. FitPicture
 * makes the CScreenFit that PicturePoint and ScreenPoint take, and they need the same picture size
 * that it was made with. The products are formed in 64 bits, and points are measured at pixel
 * middles.
 */
#include "platform/win32/screen_fit.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Rounds to nearest, halves up, for values that are not negative: 5 scaled by 1/2 gives (5 + 1) /
// 2 = 3.
int Scaled(int64_t value, int64_t to, int64_t from)
{
    return static_cast<int>((value * to + from / 2) / from);
}

// Floor of a / b for a positive b.
int64_t FloorDivide(int64_t a, int64_t b)
{
    // Plain division cuts towards zero, so -1 / 4 would be 0; this gives -((1 + 3) / 4) = -1.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
} // namespace

CScreenFit FitPicture(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight)
{
    CScreenFit fit;
    if (pictureWidth <= 0 || pictureHeight <= 0 || screenWidth <= 0 || screenHeight <= 0)
        return fit;
    // The side that runs out first sets the scale.
    if (static_cast<int64_t>(screenWidth) * pictureHeight >=
        static_cast<int64_t>(screenHeight) * pictureWidth)
    {
        // For 640x480 on 1920x1080, 921600 >= 691200 leads here: height 1080, width 1440, and a
        // bar of 240 on either side.
        fit.m_nHeight = screenHeight;
        fit.m_nWidth = std::min(screenWidth, Scaled(pictureWidth, screenHeight, pictureHeight));
    }
    else
    {
        fit.m_nWidth = screenWidth;
        fit.m_nHeight = std::min(screenHeight, Scaled(pictureHeight, screenWidth, pictureWidth));
    }
    // An odd pixel left over goes to the right or bottom bar.
    fit.m_nX = (screenWidth - fit.m_nWidth) / 2;
    fit.m_nY = (screenHeight - fit.m_nHeight) / 2;
    return fit;
}

POINT PicturePoint(const CScreenFit& fit, int pictureWidth, int pictureHeight, int x, int y)
{
    if (fit.m_nWidth <= 0 || fit.m_nHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return POINT{0, 0};
    // The picture pixel under the screen pixel's middle.
    const int64_t px = FloorDivide((2 * (static_cast<int64_t>(x) - fit.m_nX) + 1) * pictureWidth,
                                   2 * static_cast<int64_t>(fit.m_nWidth));
    const int64_t py = FloorDivide((2 * (static_cast<int64_t>(y) - fit.m_nY) + 1) * pictureHeight,
                                   2 * static_cast<int64_t>(fit.m_nHeight));
    // Points on the bars fall outside before this: with the picture at 240, x = 100 gives a
    // negative px and is held at 0.
    return POINT{static_cast<LONG>(std::clamp<int64_t>(px, 0, pictureWidth - 1)),
                 static_cast<LONG>(std::clamp<int64_t>(py, 0, pictureHeight - 1))};
}

POINT ScreenPoint(const CScreenFit& fit, int pictureWidth, int pictureHeight, int x, int y)
{
    // Unlike PicturePoint, this does not clamp: a point outside the picture lands outside its
    // place on the screen.
    if (pictureWidth <= 0 || pictureHeight <= 0)
        return POINT{fit.m_nX, fit.m_nY};
    // The middle of the screen pixels that show the picture pixel.
    const int64_t sx =
        fit.m_nX + FloorDivide((2 * static_cast<int64_t>(x) + 1) * fit.m_nWidth, 2 * pictureWidth);
    const int64_t sy =
        fit.m_nY + FloorDivide((2 * static_cast<int64_t>(y) + 1) * fit.m_nHeight, 2 * pictureHeight);
    return POINT{static_cast<LONG>(sx), static_cast<LONG>(sy)};
}
