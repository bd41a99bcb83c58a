#include "platform/win32/screen_fit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
struct FitCase
{
    int m_nScreenWidth, m_nScreenHeight;
    CScreenFit m_expected;
};

// A 1024x768 picture on screens of every shape: bars where the aspect differs, 1:1 on its own size.
TEST(ScreenFitTest, KeepsTheAspectAndCentres)
{
    const FitCase cases[] = {
        {1024, 768, {0, 0, 1024, 768}},     {1280, 1024, {0, 32, 1280, 960}},
        {1920, 1080, {240, 0, 1440, 1080}}, {800, 600, {0, 0, 800, 600}},
        {2560, 1440, {320, 0, 1920, 1440}}, {1366, 768, {171, 0, 1024, 768}},
        {1024, 769, {0, 0, 1024, 768}},     {0, 768, {0, 0, 0, 0}},
    };
    for (const FitCase& c : cases)
    {
        const CScreenFit fit = FitPicture(1024, 768, c.m_nScreenWidth, c.m_nScreenHeight);
        EXPECT_EQ(fit.m_nX, c.m_expected.m_nX) << c.m_nScreenWidth << "x" << c.m_nScreenHeight;
        EXPECT_EQ(fit.m_nY, c.m_expected.m_nY) << c.m_nScreenWidth << "x" << c.m_nScreenHeight;
        EXPECT_EQ(fit.m_nWidth, c.m_expected.m_nWidth) << c.m_nScreenWidth << "x" << c.m_nScreenHeight;
        EXPECT_EQ(fit.m_nHeight, c.m_expected.m_nHeight) << c.m_nScreenWidth << "x" << c.m_nScreenHeight;
    }
    EXPECT_EQ(FitPicture(0, 768, 1280, 1024).m_nWidth, 0);
}

// Every picture pixel comes back from the screen point that shows it (scaled down, where two pixels
// share a screen pixel, one of them); points on the bars take the nearest edge.
TEST(ScreenFitTest, MapsPointsBackIntoThePicture)
{
    for (const CScreenFit& fit : {FitPicture(1024, 768, 1280, 1024), FitPicture(1024, 768, 1920, 1080),
                                  FitPicture(1024, 768, 800, 600)})
    {
        const int slack = fit.m_nWidth < 1024 ? 1 : 0;
        for (int y = 0; y < 768; y += 37)
            for (int x = 0; x < 1024; x += 41)
            {
                const POINT screen = ScreenPoint(fit, 1024, 768, x, y);
                const POINT back = PicturePoint(fit, 1024, 768, screen.x, screen.y);
                ASSERT_LE(std::abs(back.x - x), slack) << fit.m_nWidth << " " << screen.x;
                ASSERT_LE(std::abs(back.y - y), slack) << fit.m_nHeight << " " << screen.y;
            }
    }
    const CScreenFit tall = FitPicture(1024, 768, 1280, 1024);
    const POINT top = PicturePoint(tall, 1024, 768, 640, 5);
    EXPECT_EQ(top.y, 0);
    const POINT bottom = PicturePoint(tall, 1024, 768, 1279, 1020);
    EXPECT_EQ(bottom.x, 1023);
    EXPECT_EQ(bottom.y, 767);
    const CScreenFit wide = FitPicture(1024, 768, 1920, 1080);
    EXPECT_EQ(PicturePoint(wide, 1024, 768, 10, 540).x, 0);
    EXPECT_EQ(PicturePoint(wide, 1024, 768, 240, 540).x, 0);
    EXPECT_EQ(PicturePoint(wide, 1024, 768, 1680, 540).x, 1023);
}
} // namespace
