/*
 * Computes the view, perspective and 2D matrices of the world's private block from its camera
 * matrix, virtual size and view settings. SetOrientation and SetRotation both store the new
 * orientation, exchange a width and height pair if needed, and then go through SetProjection. The
 * operations that would touch a device only return RESULT_OK here; they are virtual, so a derived
 * camera can supply them and still use the shared arithmetic.
 */
#include "engine3d/camera.h"

#include "core/math3d.h"
#include "core/world_private.h"

#include <cstring>
#include <utility>

namespace
{
// Degrees to radians with pi taken as 3.141592654.
constexpr double DEGREES_TO_RADIANS = 0.017453292522222223;

bool IsPortrait(uint32_t orientation)
{
    return orientation == 3 || orientation == 4;
}

bool IsLandscape(uint32_t orientation)
{
    return orientation == 1 || orientation == 2;
}

// Portrait settings exchange a width and height pair once; landscape ones exchange it back. One flag
// serves the virtual and the real pair.
void SwapForOrientation(uint32_t orientation, uint8_t* swapped, uint16_t* width, uint16_t* height)
{
    // The flag keeps repeated calls from swapping twice: 800x600 becomes 600x800 on orientation 3,
    // stays so on 4, and returns to 800x600 on 1. Values outside 1 to 4 change nothing.
    if ((IsPortrait(orientation) && !*swapped) || (IsLandscape(orientation) && *swapped))
    {
        std::swap(*width, *height);
        *swapped = IsPortrait(orientation) ? 1 : 0;
    }
}
} // namespace

C3DCamera::C3DCamera(CWorldPrivate* privateBlock)
    : C3DModuleCamera(privateBlock), m_fRotation(0.0f), m_bSwapped(0)
{
}

ResultCode C3DCamera::Load()
{
    return RESULT_OK;
}

ResultCode C3DCamera::Release()
{
    return RESULT_OK;
}

ResultCode C3DCamera::UpdateView()
{
    // MatrixInvert works in place, so the camera matrix is copied first and itself stays
    // unchanged.
    std::memcpy(m_pPrivate->m_mView, m_pPrivate->m_mCamera, sizeof(m_pPrivate->m_mView));
    m_pPrivate->m_p3DMath->MatrixInvert(m_pPrivate->m_mView);
    return RESULT_OK;
}

ResultCode C3DCamera::Set3DProjection()
{
    return RESULT_OK;
}

ResultCode C3DCamera::Set2DProjection()
{
    return RESULT_OK;
}

ResultCode C3DCamera::SetGammaRamp()
{
    return RESULT_OK;
}

ResultCode C3DCamera::ResetView()
{
    m_pPrivate->m_p3DMath->MatrixIdentity(m_pPrivate->m_mView);
    return UpdateView();
}

ResultCode C3DCamera::SetProjection()
{
    CWorldPrivate* p = m_pPrivate;
    C3DMath* math = p->m_p3DMath;
    // Converting before the division keeps the fraction: 800 by 600 gives 1.333, where integers
    // would give 1. The height must not be 0.
    const float w = static_cast<float>(p->m_nVirtualWidth);
    const float h = static_cast<float>(p->m_nVirtualHeight);
    p->m_fViewAspect = w / h;

    math->MatrixIdentity(p->m_mPerspective);
    math->MatrixPerspectiveLH(p->m_mPerspective, static_cast<float>(p->m_fViewFieldDeg * DEGREES_TO_RADIANS),
                              p->m_fViewAspect, p->m_fViewNear, p->m_fViewFar);
    math->MatrixRotateZ(p->m_mPerspective, m_fRotation);

    const bool portrait = IsPortrait(m_nOrientation);
    math->MatrixIdentity(p->m_m2DProjection);
    math->MatrixOrtho(p->m_m2DProjection, 0.0f, portrait ? -w : w, portrait ? -h : h, 0.0f, p->m_fViewNear2D,
                      p->m_fViewFar2D);
    math->MatrixRotateZ(p->m_m2DProjection, m_fRotation);
    if (portrait)
    {
        math->MatrixTranslate(p->m_m2DProjection, -h / 2.0f, -w / 2.0f, 0.0f);
    }
    else
    {
        math->MatrixTranslate(p->m_m2DProjection, -w / 2.0f, -h / 2.0f, 0.0f);
    }
    // Called last, so that an override finds both matrices finished.
    Set3DProjection();
    return RESULT_OK;
}

ResultCode C3DCamera::SetOrientation(uint32_t orientation)
{
    m_nOrientation = orientation;
    // The swap must precede SetProjection and SetViewport, which both use the virtual size.
    SwapForOrientation(orientation, &m_bSwapped, &m_pPrivate->m_nVirtualWidth, &m_pPrivate->m_nVirtualHeight);
    SetProjection();
    return SetViewport(0, 0, m_pPrivate->m_nVirtualWidth, m_pPrivate->m_nVirtualHeight);
}

ResultCode C3DCamera::SetRotation(uint32_t rotation)
{
    static const float ANGLES[4] = {0.0f, 3.1415927f, -1.5707964f, 1.5707964f};
    m_nOrientation = rotation;
    if (IsPortrait(rotation) || IsLandscape(rotation))
    {
        // Orientations count from 1, so 3 picks -pi/2. The range test above protects this index;
        // any other value leaves the former angle in place.
        m_fRotation = ANGLES[rotation - 1];
        // Here the real size is exchanged, while the projection below still reads the virtual one.
        SwapForOrientation(rotation, &m_bSwapped, &m_pPrivate->m_nRealWidth, &m_pPrivate->m_nRealHeight);
    }
    return SetProjection();
}

ResultCode C3DCamera::SetFullViewport()
{
    SetViewport(0, 0, m_pPrivate->m_nRealWidth, m_pPrivate->m_nRealHeight);
    return RESULT_OK;
}

ResultCode C3DCamera::SetViewport(uint16_t, uint16_t, uint16_t, uint16_t)
{
    return RESULT_OK;
}

ResultCode C3DCamera::DisableScissor()
{
    return RESULT_OK;
}

ResultCode C3DCamera::SetScissor(uint16_t, uint16_t, uint16_t, uint16_t)
{
    return RESULT_OK;
}
