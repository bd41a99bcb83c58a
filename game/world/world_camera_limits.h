#pragma once
// The camera's rules for one level's picture: the fit and maximum zoom, the limits of the picture's
// top-left corner on the screen, and the clamp that applies a zoom request and keeps a position and zoom
// inside those limits. Positions are virtual screen units; the picture at zoom z covers W x z by H x z.
#include <cstdint>

// The screen and the level as the clamp sees them.
struct CameraFrame
{
    float m_fScreenWidth;
    float m_fScreenHeight;
    // The bands around the playfield: 0 where the level hides them.
    float m_fMenuBarWidth;
    float m_fToolbarHeight;
    float m_fPictureWidth;
    float m_fPictureHeight;
    float m_fMaxZoom;
    // The level's answers: zoom lock (2 holds the maximum zoom, any other non-zero the fit zoom), quiz
    // state, inverted drag, pointer input of its own (the camera is then pinned) and the pinned corner.
    uint32_t m_nZoomLocked;
    bool m_bQuizz;
    bool m_bDragInverted;
    bool m_bTakesPointerInput;
    bool m_bPinnedToMinX;
    bool m_bPinnedToMinY;
};

// The range of the picture's top-left corner; min is never above max.
struct CameraLimits
{
    float m_fMinX;
    float m_fMaxX;
    float m_fMinY;
    float m_fMaxY;
};

// One clamp's zoom request and rubber band.
struct CameraRequest
{
    float m_fStep;
    bool m_bToggle;
    // The screen point that stays in place when the zoom changes (a toggle keeps the screen centre).
    float m_fPointX;
    float m_fPointY;
    // Null: no rubber band. Lowered by 0.1 x tf while the pointer is not held.
    float* m_pRubberBand;
    bool m_bHeld;
    bool m_bCameraMove;
    float m_fTimerFactor;
};

// The smallest zoom at which the picture covers the playfield.
float CameraFitZoom(const CameraFrame& frame);
// x between screen width - W x zoom and the menu-bar width; y between the playfield's bottom - H x zoom
// and 0.
CameraLimits CameraLimitsAt(const CameraFrame& frame, float zoom);
// A zoom of -1 (or any negative) stands for the fit zoom.
void ClampCameraPosition(const CameraFrame& frame, const CameraRequest& request, float position[3],
                         float* zoom);
