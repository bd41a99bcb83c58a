// The camera of the level being played: its eased moves, the clamp inside the
// picture's limits and the view matrices of each frame.
#include "game/world/hidden_objects_world.h"

#include "core/math3d.h"
#include "game/widgets/toolbar.h"
#include "game/world/input_targets.h"
#include "game/world/world_camera_limits.h"
#include "present/managed_object3d.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double HALF_PI = 1.5707963267948966;
// Far past every edge: the clamp brings such a position to the picture's edge.
constexpr float FAR_EDGE = 65535.0f;
// A negative zoom can be stored before the fit is known; the next clamp replaces it with the real
// number.
constexpr float FIT_ZOOM = -1.0f;

// The scale at which a picture covers an area on both axes. A side of zero or less contributes 0
// and leaves the choice to the other: 1024 x 768 over 2048 x 1024 gives 0.5 and 0.75, so 0.75.
float LargerRatio(float width, float height, float byWidth, float byHeight)
{
    const float x = byWidth > 0.0f ? width / byWidth : 0.0f;
    const float y = byHeight > 0.0f ? height / byHeight : 0.0f;
    return std::max(x, y);
}
} // namespace

float CHiddenObjectsWorld::MenuBarWidth() const
{
    return ToolbarInput() != nullptr ? ToolbarInput()->GetMenuBarWidth() : 0.0f;
}

float CHiddenObjectsWorld::ToolbarHeight() const
{
    return ToolbarInput() != nullptr ? ToolbarInput()->GetBandHeight() : 0.0f;
}

// Gathers the screen, the bands and the level's answers into one snapshot for the camera rules.
// The picture size and maximum zoom start from the game data, and the level's own values then
// replace them.
CameraFrame CHiddenObjectsWorld::CurrentCameraFrame() const
{
    const HiddenObjectsGameData* data = GameData();
    CManagedObject3D* level = CurrentLevel();
    CameraFrame frame = {};
    frame.m_fScreenWidth = m_pPrivate->m_nVirtualWidth;
    frame.m_fScreenHeight = m_pPrivate->m_nVirtualHeight;
    frame.m_fMaxZoom = data != nullptr ? data->m_fMaxZoomRatio : 1.0f;
    if (data != nullptr)
    {
        frame.m_fPictureWidth = data->m_fBackgroundTextureWidth;
        frame.m_fPictureHeight = data->m_fBackgroundTextureHeight;
    }
    // Without a level both bands count as shown, and the zeroed frame leaves the zoom unlocked and
    // the camera unpinned.
    if (level == nullptr)
    {
        frame.m_fMenuBarWidth = MenuBarWidth();
        frame.m_fToolbarHeight = ToolbarHeight();
        return frame;
    }
    frame.m_fMenuBarWidth = level->IsMenuBarHidden() ? 0.0f : MenuBarWidth();
    frame.m_fToolbarHeight = level->IsToolbarHidden() ? 0.0f : ToolbarHeight();
    frame.m_fPictureWidth = level->m_fRefWidth;
    frame.m_fPictureHeight = level->m_fRefHeight;
    const float levelMaximum = level->GetMaxZoomRatio();
    // A level maximum of 0 means that it has none of its own, so the game data's value, or 1
    // without game data, stays.
    if (levelMaximum != 0.0f)
        frame.m_fMaxZoom = levelMaximum;
    frame.m_nZoomLocked = level->IsZoomLocked();
    frame.m_bQuizz = level->IsQuizzState();
    frame.m_bDragInverted = level->IsDragInverted();
    frame.m_bTakesPointerInput = level->TakesPointerInput();
    frame.m_bPinnedToMinX = level->IsPinnedToMinX();
    frame.m_bPinnedToMinY = level->IsPinnedToMinY();
    return frame;
}

float CHiddenObjectsWorld::FitZoom() const
{
    return CameraFitZoom(CurrentCameraFrame());
}

// Adds the pointer position, the running-move flag and the timer factor to the request. Position,
// zoom and rubber band are changed in place, so the same call serves both the camera and its
// target.
void CHiddenObjectsWorld::ClampCamera(const CameraFrame& frame, float* position, float* zoom, float step,
                                      uint8_t toggle, float* rubberBand, uint8_t held)
{
    CameraRequest request = {};
    request.m_fStep = step;
    request.m_bToggle = toggle != 0;
    request.m_fPointX = m_pPrivate->m_fMouseX;
    request.m_fPointY = m_pPrivate->m_fMouseY;
    request.m_pRubberBand = rubberBand;
    request.m_bHeld = held != 0;
    request.m_bCameraMove = m_bCameraMove != 0;
    request.m_fTimerFactor = static_cast<float>(m_pPrivate->m_dTimerFactor);
    ClampCameraPosition(frame, request, position, zoom);
}

void CHiddenObjectsWorld::SetCameraTarget(const float* position, float zoom)
{
    m_fTargetZoom = zoom;
    m_vCameraTarget[0] = position[0];
    // Callers give y with the opposite sign to the camera's: the -65535 of MoveCameraToTop becomes
    // +65535 here, which the clamp lowers to the greatest y allowed, where the picture's top edge
    // meets the screen's.
    m_vCameraTarget[1] = -position[1];
    m_vCameraTarget[2] = position[2];
    // Clamping the target first keeps the move from easing towards a place that the clamp of each
    // frame would refuse. It also turns a negative target zoom into a number, which the comparison
    // and the easing need.
    ClampCamera(CurrentCameraFrame(), m_vCameraTarget, &m_fTargetZoom, 0.0f, 0, nullptr, m_bPointerDown);
    CManagedObject3D* level = CurrentLevel();
    const bool locked = level != nullptr && level->IsZoomLocked() != 0;
    const bool differs = m_vCameraTarget[0] != m_vCamera[0] || m_vCameraTarget[1] != m_vCamera[1] ||
                         m_vCameraTarget[2] != m_vCamera[2] || m_fTargetZoom != m_fZoom;
    // A locked zoom or a target equal to the camera starts no move. A move already running is not
    // stopped; with its progress back at 0 it eases on from where the camera is.
    if (!locked && differs)
        m_bCameraMove = 1;
    m_fCameraMoveProgress = 0.0f;
}

void CHiddenObjectsWorld::MoveCameraToTop()
{
    const float top[3] = {FAR_EDGE, -FAR_EDGE, 0.0f};
    SetCameraTarget(top, FIT_ZOOM);
}

void CHiddenObjectsWorld::MoveCameraToBottom()
{
    const float bottom[3] = {FAR_EDGE, FAR_EDGE, 0.0f};
    SetCameraTarget(bottom, FIT_ZOOM);
}

void CHiddenObjectsWorld::StopCameraMove()
{
    m_bCameraMove = 0;
}

// Writes the camera itself, not m_vCameraTarget. The far values are no usable position until a
// clamp has run, as UpdateCamera does straight afterwards; +65535 in y ends at the picture's top,
// -65535 at its bottom.
void CHiddenObjectsWorld::ResetCameraTarget()
{
    CManagedObject3D* level = CurrentLevel();
    m_vCamera[0] = FAR_EDGE;
    m_vCamera[1] = level != nullptr && level->StartsAtTop() ? FAR_EDGE : -FAR_EDGE;
    m_vCamera[2] = 0.0f;
    m_fZoom = FIT_ZOOM;
    m_fZoomStep = 0.0f;
}

// Puts the camera at the level's starting corner at once, unless an eased move is under way, which
// would lose its place. The reset has already dropped a pending zoom step, but a pending toggle
// still takes effect.
void CHiddenObjectsWorld::UpdateCamera()
{
    if (m_bCameraMove)
        return;
    ResetCameraTarget();
    const CameraFrame frame = CurrentCameraFrame();
    ClampCamera(frame, m_vCamera, &m_fZoom, m_fZoomStep, m_bZoomToggle, &m_fRubberBand, m_bPointerDown);
    // Step and toggle are requests for a single clamp; left set, they would change the zoom again
    // on the next frame.
    m_fZoomStep = 0.0f;
    m_bZoomToggle = 0;
    ApplyCamera(&frame);
}

// One step of the camera: ease, clamp, then build the matrices. Outside the playing state only the
// matrices are rebuilt.
void CHiddenObjectsWorld::UpdateCameraFrame(bool fading)
{
    if (m_nGameState != GAME_STATE_PLAYING)
    {
        ApplyCamera();
        return;
    }
    // The frame does not change within the step: one build serves the move, the clamp and the views.
    const CameraFrame frame = CurrentCameraFrame();
    const float tf = static_cast<float>(m_pPrivate->m_dTimerFactor);
    // A finished level, a busy tooltip or a fade pauses the move without ending it: progress is
    // kept and easing resumes later. The clamp below runs regardless.
    if (m_nLevelDone == 0 && m_nTooltipBusy == 0 && !fading && m_bCameraMove)
    {
        m_fCameraMoveProgress += tf * m_fAutoCenterSpeed;
        if (m_fCameraMoveProgress > 1.0f)
        {
            m_fCameraMoveProgress = 1.0f;
            // Cleared before the clamp below, so a quiz level returns to its fit zoom and pinned
            // corner in this same frame.
            m_bCameraMove = 0;
        }
        // The sine is applied to the distance still left, not to the whole way, so the camera
        // arrives faster than a plain sine curve. At progress 0.5 it covers about 71% of the rest;
        // at 1 the factor is 1 and it lands on the target.
        const float s = static_cast<float>(std::sin(static_cast<double>(m_fCameraMoveProgress) * HALF_PI));
        for (int k = 0; k < 3; ++k)
            m_vCamera[k] += (m_vCameraTarget[k] - m_vCamera[k]) * s;
        // The fit marker must become a real zoom before easing. With fit 0.5, target 1 and factor
        // 0.5 the result is 0.75; easing from -1 would give 0.
        const float zoom = m_fZoom < 0.0f ? CameraFitZoom(frame) : m_fZoom;
        m_fZoom = zoom + (m_fTargetZoom - zoom) * s;
    }
    ClampCamera(frame, m_vCamera, &m_fZoom, m_fZoomStep, m_bZoomToggle, &m_fRubberBand, m_bPointerDown);
    m_fZoomStep = 0.0f;
    m_bZoomToggle = 0;
    ApplyCamera(&frame);
}

// Fills the camera, clock and fit view matrices from the current position and zoom. A caller that
// already has the frame passes it to save building it again.
void CHiddenObjectsWorld::ApplyCamera(const CameraFrame* known)
{
    HiddenObjectsGameData* data = GameData();
    C3DMath* math = m_pPrivate->m_p3DMath;
    if (data == nullptr || math == nullptr)
        return;
    const float width = m_pPrivate->m_nVirtualWidth;
    const float height = m_pPrivate->m_nVirtualHeight;
    // Up to the level start there is no camera to follow: all three matrices get one scale that
    // covers the whole screen, bands included.
    if (m_nGameState <= GAME_STATE_LEVEL_START)
    {
        const float scale =
            LargerRatio(width, height, data->m_fBackgroundTextureWidth, data->m_fBackgroundTextureHeight);
        for (float* matrix : {data->m_mCamera, data->m_mFitClock, data->m_mFitView})
            math->MatrixScaleUniform(math->MatrixIdentity(matrix), scale);
        return;
    }
    const CameraFrame frame = known != nullptr ? *known : CurrentCameraFrame();
    const float fit = CameraFitZoom(frame);
    math->MatrixIdentity(data->m_mCamera);
    math->SetTranslationXYZ(data->m_mCamera, m_vCamera[0], m_vCamera[1], 0.0f);
    math->MatrixScaleUniform(data->m_mCamera, m_fZoom < 0.0f ? fit : m_fZoom);

    // The clock keeps the left edge when the toolbar is hidden and the screen
    // matches the pictures.
    CManagedObject3D* level = CurrentLevel();
    // A match on one axis is enough, whatever the other one measures.
    const bool screenSized =
        width == data->m_fBackgroundTextureWidth || height == data->m_fBackgroundTextureHeight;
    const bool clockAtEdge = level != nullptr && level->IsToolbarHidden() && screenSized;
    math->MatrixIdentity(data->m_mFitClock);
    if (!clockAtEdge)
        math->SetTranslationXYZ(data->m_mFitClock, frame.m_fMenuBarWidth, 0.0f, 0.0f);
    math->MatrixScaleUniform(data->m_mFitClock, fit);

    // The fit view ignores the camera's position and zoom, so it stays still beside the menu bar
    // while the picture moves.
    math->MatrixIdentity(data->m_mFitView);
    math->SetTranslationXYZ(data->m_mFitView, frame.m_fMenuBarWidth, 0.0f, 0.0f);
    math->MatrixScaleUniform(data->m_mFitView, fit);
}

// A maximum of exactly 1 counts as no zoom, whether it comes from the level or the game data.
bool CHiddenObjectsWorld::IsZoomDisabled() const
{
    CManagedObject3D* level = CurrentLevel();
    return level == nullptr || level->IsZoomLocked() != 0 || CurrentCameraFrame().m_fMaxZoom == 1.0f;
}

// The larger scale covers the free area on both axes. With 960 x 700 free, a 1920 x 1000 picture
// gives 0.5 and 0.7, so 0.7; a zero size gives 0 and leaves the other axis to decide.
float CHiddenObjectsWorld::GetFitScale(float width, float height, uint8_t noToolbar, uint8_t noMenuBar) const
{
    return std::max(GetWidthScale(width, height, noMenuBar), GetHeightScale(width, height, noToolbar));
}

float CHiddenObjectsWorld::GetWidthScale(float width, float, uint8_t noMenuBar) const
{
    const float band = noMenuBar ? 0.0f : MenuBarWidth();
    return width != 0.0f ? (m_pPrivate->m_nVirtualWidth - band) / width : 0.0f;
}

float CHiddenObjectsWorld::GetHeightScale(float, float height, uint8_t noToolbar) const
{
    const float band = noToolbar ? 0.0f : ToolbarHeight();
    return height != 0.0f ? (m_pPrivate->m_nVirtualHeight - band) / height : 0.0f;
}
