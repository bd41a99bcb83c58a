#pragma once
// Where a picture of one size shows on a screen of another: scaled to fit with its aspect kept, centred,
// the rest of the screen left black. The renderers show a full-screen frame this way, and the pointer
// comes back through the same place.
#include "platform/win32/user_types.h"

struct CScreenFit
{
    int m_nX = 0;
    int m_nY = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// An empty place for an empty picture or screen.
CScreenFit FitPicture(int pictureWidth, int pictureHeight, int screenWidth, int screenHeight);
// A screen point in picture pixels, held within the picture (a point on a black bar takes the
// nearest edge).
POINT PicturePoint(const CScreenFit& fit, int pictureWidth, int pictureHeight, int x, int y);
// A picture point on the screen.
POINT ScreenPoint(const CScreenFit& fit, int pictureWidth, int pictureHeight, int x, int y);
