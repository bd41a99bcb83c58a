/*
 * Puts the camera into its 2D projection before screen quads are drawn; without an engine or
 * camera the projection stays.
 */
#include "render_d3d8/object_dx81_kinds.h"

#include "engine3d/camera.h"
#include "engine3d/engine.h"

ResultCode C3DObjectColorTexDX81::BeginDraw()
{
    if (m_p3DEngine != nullptr && m_p3DEngine->GetCamera() != nullptr)
        m_p3DEngine->GetCamera()->Set2DProjection();
    return RESULT_OK;
}
