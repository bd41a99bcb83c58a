// The camera's zoom and limits for one picture, without a world.
#include "game/world/world_camera_limits.h"

#include <gtest/gtest.h>

namespace
{
// A 1024 x 768 screen without bands showing a 1024 x 768 picture: fit zoom 1.0, maximum 1.3.
CameraFrame PlainFrame()
{
    // The empty braces leave the bands, the zoom lock, the quiz state, the pinning and the
    // inverted drag off, so each test sets only the fields it is about.
    CameraFrame frame = {};
    frame.m_fScreenWidth = 1024.0f;
    frame.m_fScreenHeight = 768.0f;
    frame.m_fPictureWidth = 1024.0f;
    frame.m_fPictureHeight = 768.0f;
    frame.m_fMaxZoom = 1.3f;
    return frame;
}

CameraRequest Request(float step, bool toggle, float pointX, float pointY)
{
    // The rubber band pointer and the held and camera move flags stay unset here. With a timer
    // factor of 1 the step reaches the zoom unscaled: 0.3 on a zoom of 1.0 asks for 1.3.
    CameraRequest request = {};
    request.m_fStep = step;
    request.m_bToggle = toggle;
    request.m_fPointX = pointX;
    request.m_fPointY = pointY;
    request.m_fTimerFactor = 1.0f;
    return request;
}

// The picture point under a screen point.
float PicturePoint(float screen, float position, float zoom)
{
    // The inverse of screen = position + picture * zoom, so the zoom must not be zero. With
    // position -153.6 and zoom 1.3, screen 512 gives 665.6 / 1.3 = 512.
    return (screen - position) / zoom;
}
} // namespace

TEST(CameraLimits, FitZoomCoversThePlayfieldLessItsBands)
{
    struct Case
    {
        float menuBar, toolbar, width, height, fit;
    };
    // The fit is the larger of the two ratios of free playfield to picture, so no gap shows. In
    // the second case the width gives 924 / 1024 = 0.902 and the height 648 / 768 = 0.844, so the
    // width decides; at 2048 wide the width gives only 0.451 and the height decides.
    const Case cases[] = {
        {0, 0, 1024, 768, 1.0f},
        {100, 120, 1024, 768, 924.0f / 1024.0f},
        // A wide picture fits by its height.
        {100, 120, 2048, 768, 648.0f / 768.0f},
        {0, 0, 800, 600, 1024.0f / 800.0f},
    };
    for (const Case& c : cases)
    {
        CameraFrame frame = PlainFrame();
        frame.m_fMenuBarWidth = c.menuBar;
        frame.m_fToolbarHeight = c.toolbar;
        frame.m_fPictureWidth = c.width;
        frame.m_fPictureHeight = c.height;
        EXPECT_FLOAT_EQ(CameraFitZoom(frame), c.fit) << c.width << " x " << c.height;
    }
}

TEST(CameraLimits, ZoomAboutThePointerKeepsItsPicturePoint)
{
    const CameraFrame frame = PlainFrame();
    struct Case
    {
        float pointX, pointY;
    };
    for (const Case& c : {Case{512, 384}, Case{100, 50}, Case{1000, 700}})
    {
        float position[3] = {0, 0, 0};
        // A negative zoom counts as not chosen yet. The step of 0.3 can only end at 1.3 when it
        // starts from the fit zoom 1.0, which is why the points before are taken at 1.0.
        float zoom = -1.0f;
        const float beforeX = PicturePoint(c.pointX, position[0], 1.0f);
        const float beforeY = PicturePoint(c.pointY, position[1], 1.0f);
        // For the pointer at 100, 50 the position becomes 100 - 130 = -30 and 50 - 65 = -15. All
        // three pointers give positions inside the limits, x from -307.2 and y from -230.4 up to
        // 0, so the clamp does not move the held point.
        ClampCameraPosition(frame, Request(0.3f, false, c.pointX, c.pointY), position, &zoom);
        EXPECT_FLOAT_EQ(zoom, 1.3f);
        EXPECT_NEAR(PicturePoint(c.pointX, position[0], zoom), beforeX, 1e-3) << c.pointX;
        EXPECT_NEAR(PicturePoint(c.pointY, position[1], zoom), beforeY, 1e-3) << c.pointY;
    }
}

TEST(CameraLimits, ToggleSwitchesBetweenFitAndMaximumAboutTheScreenCentre)
{
    const CameraFrame frame = PlainFrame();
    float position[3] = {0, 0, 0};
    float zoom = -1.0f;
    // The pointer is ignored by a toggle: the centre stays.
    ClampCameraPosition(frame, Request(0, true, 10, 10), position, &zoom);
    EXPECT_FLOAT_EQ(zoom, 1.3f);
    // Zooming about the centre gives 512 - 512 * 1.3 = -153.6 for x; about the pointer at 10 it
    // would be -3, and this check would fail.
    EXPECT_NEAR(PicturePoint(512, position[0], zoom), 512.0f, 1e-3);
    EXPECT_NEAR(PicturePoint(384, position[1], zoom), 384.0f, 1e-3);

    // The zoom and position of the first toggle are handed in again. At the fit zoom the picture
    // fills the screen exactly, which leaves 0, 0 as the one position.
    ClampCameraPosition(frame, Request(0, true, 10, 10), position, &zoom);
    EXPECT_FLOAT_EQ(zoom, 1.0f);
    EXPECT_NEAR(position[0], 0.0f, 1e-3);
    EXPECT_NEAR(position[1], 0.0f, 1e-3);
}

TEST(CameraLimits, StepsStayBetweenFitAndMaximum)
{
    const CameraFrame frame = PlainFrame();
    float position[3] = {0, 0, 0};
    // 1.25 + 0.5 = 1.75 is cut to the maximum 1.3; from there 1.3 - 5 = -3.7 is raised to the fit
    // zoom 1.0.
    float zoom = 1.25f;
    ClampCameraPosition(frame, Request(0.5f, false, 512, 384), position, &zoom);
    EXPECT_FLOAT_EQ(zoom, 1.3f);
    ClampCameraPosition(frame, Request(-5.0f, false, 512, 384), position, &zoom);
    EXPECT_FLOAT_EQ(zoom, 1.0f);
}

TEST(CameraLimits, LockedZoomAndQuizzIgnoreTheRequest)
{
    struct Case
    {
        uint32_t locked;
        bool quizz, moving;
        float zoom;
    };
    // Lock 2 holds the maximum and the other nonzero locks hold the fit zoom. Each case starts at
    // 1.1 and asks for 0.1 more, so only 1.2 means that the request was followed.
    const Case cases[] = {
        {2, false, false, 1.3f},
        {1, false, false, 1.0f},
        {7, false, false, 1.0f},
        {0, true, false, 1.0f},
        // A camera move in the quiz state keeps its zoom request.
        {0, true, true, 1.2f},
    };
    for (const Case& c : cases)
    {
        CameraFrame frame = PlainFrame();
        frame.m_nZoomLocked = c.locked;
        frame.m_bQuizz = c.quizz;
        float position[3] = {0, 0, 0};
        float zoom = 1.1f;
        CameraRequest request = Request(0.1f, false, 512, 384);
        request.m_bCameraMove = c.moving;
        ClampCameraPosition(frame, request, position, &zoom);
        EXPECT_FLOAT_EQ(zoom, c.zoom) << c.locked << " " << c.quizz;
    }
}

TEST(CameraLimits, NarrowPictureIsHeldBetweenItsSwappedLimits)
{
    // Locked at a maximum below the fit zoom, the picture is half the screen's size.
    CameraFrame frame = PlainFrame();
    frame.m_fMaxZoom = 0.5f;
    frame.m_nZoomLocked = 2;
    // The free space 1024 - 1024 * 0.5 = 512 is positive here, while a picture larger than the
    // screen has a negative one. The limits trade places so that the minimum stays below the
    // maximum: 0 to 512, and 0 to 384 down the screen.
    const CameraLimits limits = CameraLimitsAt(frame, 0.5f);
    EXPECT_FLOAT_EQ(limits.m_fMinX, 0.0f);
    EXPECT_FLOAT_EQ(limits.m_fMaxX, 512.0f);
    EXPECT_FLOAT_EQ(limits.m_fMinY, 0.0f);
    EXPECT_FLOAT_EQ(limits.m_fMaxY, 384.0f);

    struct Case
    {
        float x, y, clampedX, clampedY;
    };
    // The first two cases leave the limits on both axes, in opposite directions; the third lies
    // inside and must come back unchanged.
    for (const Case& c : {Case{-50, 900, 0, 384}, Case{700, -10, 512, 0}, Case{200, 100, 200, 100}})
    {
        float position[3] = {c.x, c.y, 0};
        float zoom = 0.5f;
        ClampCameraPosition(frame, Request(0, false, 0, 0), position, &zoom);
        EXPECT_FLOAT_EQ(position[0], c.clampedX);
        EXPECT_FLOAT_EQ(position[1], c.clampedY);
    }
}

TEST(CameraLimits, RubberBandLetsAZoomedPictureOverhangWhileHeld)
{
    CameraFrame frame = PlainFrame();
    float band = 1.0f;
    CameraRequest request = Request(0, false, 0, 0);
    request.m_pRubberBand = &band;
    request.m_bHeld = true;

    // A quarter of the playfield times the zoom past each edge.
    float position[3] = {400, -2000, 0};
    float zoom = 1.3f;
    ClampCameraPosition(frame, request, position, &zoom);
    EXPECT_FLOAT_EQ(band, 1.0f);
    // x is cut from 400 to 332.8, and y is raised from -2000 to 768 - 998.4 - 249.6 = -480.
    EXPECT_NEAR(position[0], 1024 * 0.25f * 1.3f, 1e-3);
    EXPECT_NEAR(position[1], 768 - 768 * 1.3f - 768 * 0.25f * 1.3f, 1e-3);

    // At the fit zoom there is no overhang; nor with an inverted drag.
    float fitPosition[3] = {400, 0, 0};
    float fit = 1.0f;
    ClampCameraPosition(frame, request, fitPosition, &fit);
    EXPECT_FLOAT_EQ(fitPosition[0], 0.0f);
    frame.m_bDragInverted = true;
    // The position still holds the 332.8 of the first call, so coming back to 0 shows that the
    // overhang is gone.
    ClampCameraPosition(frame, request, position, &zoom);
    EXPECT_FLOAT_EQ(position[0], 0.0f);
}

TEST(CameraLimits, PointerInputPinsTheCameraToOneCorner)
{
    struct Case
    {
        bool minX, minY;
        float x, y;
    };
    // The picture at the fit zoom of a 1024 x 1536 picture on 1024 x 768: y from -768 to 0.
    for (const Case& c : {Case{false, false, 0, 0}, Case{false, true, 0, -768}, Case{true, true, 0, -768}})
    {
        CameraFrame frame = PlainFrame();
        frame.m_fPictureHeight = 1536.0f;
        frame.m_bTakesPointerInput = true;
        frame.m_bPinnedToMinX = c.minX;
        frame.m_bPinnedToMinY = c.minY;
        // The start at y -300 lies inside the limits, so only the pin can move it. The width fits
        // exactly and both x limits are 0, which is why the x pin changes nothing here.
        float position[3] = {-30, -300, 0};
        float zoom = -1.0f;
        ClampCameraPosition(frame, Request(0, false, 512, 384), position, &zoom);
        EXPECT_FLOAT_EQ(position[0], c.x);
        EXPECT_FLOAT_EQ(position[1], c.y);
    }
}
