/*
 * Turns a zoom request and a wanted position into values that fit the level's picture. The zoom is
 * settled first, since the limits of the position depend on it; the rubber band then falls and may
 * widen those limits before the position is pinned or clamped. Nothing is kept between calls:
 * position, zoom and band belong to the caller and are updated in place.
 */
#include "game/world/world_camera_limits.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double HALF_PI = 1.5707963267948966;
// How far past its edge the picture can be pulled: this share of the playfield, times the zoom.
constexpr float RUBBER_BAND_MARGIN = 0.25f;
constexpr float RUBBER_BAND_FALL = 0.1f;
constexpr uint32_t ZOOM_LOCKED_AT_MAXIMUM = 2;

float PlayfieldWidth(const CameraFrame& frame)
{
    return frame.m_fScreenWidth - frame.m_fMenuBarWidth;
}

float PlayfieldHeight(const CameraFrame& frame)
{
    return frame.m_fScreenHeight - frame.m_fToolbarHeight;
}

void SetRange(float a, float b, float* low, float* high)
{
    *low = std::min(a, b);
    *high = std::max(a, b);
}

// The fit zoom is the floor: the picture always covers the playfield.
float LimitZoom(float zoom, float fit, float maximum)
{
    // The fit is applied last and so wins over a smaller maximum: fit 1.2 with maximum 1 gives
    // 1.2.
    return std::max(fit, std::min(zoom, maximum));
}

// The zoom after the request; moves the position so that the request's point keeps its picture point.
float ApplyZoomRequest(const CameraFrame& frame, const CameraRequest& request, float fit, float zoom,
                       float position[3])
{
    // A lock discards step and toggle and leaves the position to the later clamp.
    if (frame.m_nZoomLocked != 0)
        return frame.m_nZoomLocked == ZOOM_LOCKED_AT_MAXIMUM ? frame.m_fMaxZoom : fit;
    if (frame.m_bQuizz && !request.m_bCameraMove)
        return fit;
    const float old = zoom;
    float pointX = request.m_fPointX;
    float pointY = request.m_fPointY;
    if (request.m_bToggle)
    {
        zoom = zoom == frame.m_fMaxZoom ? fit : frame.m_fMaxZoom;
        pointX = frame.m_fScreenWidth * 0.5f;
        pointY = frame.m_fScreenHeight * 0.5f;
    }
    else
        zoom += request.m_fStep;
    zoom = LimitZoom(zoom, fit, frame.m_fMaxZoom);
    if (zoom != old && old != 0.0f)
    {
        // Solves for the corner that keeps the point on the same picture spot. With corner 100,
        // point 500 and zoom 1 to 2, the factor is -1 and the corner becomes -300; the spot is 400
        // before and (500 + 300) / 2 = 400 after.
        const float keep = 1.0f - zoom / old;
        position[0] += (pointX - position[0]) * keep;
        position[1] += (pointY - position[1]) * keep;
    }
    return zoom;
}
} // namespace

float CameraFitZoom(const CameraFrame& frame)
{
    const float byWidth = frame.m_fPictureWidth > 0.0f ? PlayfieldWidth(frame) / frame.m_fPictureWidth : 0.0f;
    const float byHeight =
        frame.m_fPictureHeight > 0.0f ? PlayfieldHeight(frame) / frame.m_fPictureHeight : 0.0f;
    return std::max(byWidth, byHeight);
}

CameraLimits CameraLimitsAt(const CameraFrame& frame, float zoom)
{
    // Ordering each pair keeps the range valid even when the picture is smaller than the playfield
    // and the two ends swap.
    CameraLimits limits = {};
    SetRange(frame.m_fScreenWidth - frame.m_fPictureWidth * zoom, frame.m_fMenuBarWidth, &limits.m_fMinX,
             &limits.m_fMaxX);
    SetRange(PlayfieldHeight(frame) - frame.m_fPictureHeight * zoom, 0.0f, &limits.m_fMinY, &limits.m_fMaxY);
    return limits;
}

void ClampCameraPosition(const CameraFrame& frame, const CameraRequest& request, float position[3],
                         float* zoom)
{
    const float fit = CameraFitZoom(frame);
    const float start = *zoom < 0.0f ? fit : *zoom;
    *zoom = ApplyZoomRequest(frame, request, fit, start, position);

    float* band = request.m_pRubberBand;
    if (band != nullptr && !request.m_bHeld && *band > 0.0f)
        *band = std::max(0.0f, *band - RUBBER_BAND_FALL * request.m_fTimerFactor);

    CameraLimits limits = CameraLimitsAt(frame, *zoom);
    if (!frame.m_bDragInverted && band != nullptr && *band > 0.0f && *zoom > fit)
    {
        // The cosine makes the pull start gently. At zoom 1 a band of 0.5 gives about 0.073, or 70
        // units on a 960-wide playfield; a full band gives 0.25, or 240.
        const float stretch = static_cast<float>(1.0 - std::cos(static_cast<double>(*band) * HALF_PI)) *
                              *zoom * RUBBER_BAND_MARGIN;
        const float marginX = PlayfieldWidth(frame) * stretch;
        const float marginY = PlayfieldHeight(frame) * stretch;
        limits.m_fMaxX += marginX;
        limits.m_fMinX -= marginX;
        limits.m_fMaxY += marginY;
        limits.m_fMinY -= marginY;
    }

    // Pinned cameras ignore the wanted position and take a corner of the range.
    if (frame.m_bTakesPointerInput || (frame.m_bQuizz && !request.m_bCameraMove))
    {
        position[0] = frame.m_bPinnedToMinX ? limits.m_fMinX : limits.m_fMaxX;
        position[1] = frame.m_bPinnedToMinY ? limits.m_fMinY : limits.m_fMaxY;
        return;
    }
    position[0] = std::min(std::max(position[0], limits.m_fMinX), limits.m_fMaxX);
    position[1] = std::min(std::max(position[1], limits.m_fMinY), limits.m_fMaxY);
}
