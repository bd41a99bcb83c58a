/*
 * Carries out the normal requests left in the format flags at unlock, smooth ones taking
 * precedence, then clears them so the next unlock does not compute again, and last records render
 * states if asked.
 */
#include "engine3d/object_private.h"

C3DObjectPrivate::C3DObjectPrivate(CWorldPrivate* privateBlock) : C3DObject(privateBlock) {}

ResultCode C3DObjectPrivate::Unlock(uint8_t recordStates)
{
    if (!(m_nFormat & (OBJECT_FORMAT_POINT | OBJECT_FORMAT_COLOR_TEX)))
    {
        if (m_nFormat & OBJECT_FORMAT_COMPUTE_SMOOTH_NORMALS)
            ComputeSmoothNormals();
        else if (m_nFormat & OBJECT_FORMAT_COMPUTE_NORMALS)
            ComputeNormals();
        m_nFormat &=
            ~static_cast<uint32_t>(OBJECT_FORMAT_COMPUTE_NORMALS | OBJECT_FORMAT_COMPUTE_SMOOTH_NORMALS);
    }
    if (recordStates)
        RecordRenderStates();
    return RESULT_OK;
}
