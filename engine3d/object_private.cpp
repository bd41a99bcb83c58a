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

// Normals, merging and the procedural shapes are not part of the core yet.
ResultCode C3DObjectPrivate::ComputeNormals()
{
    return RESULT_FAIL;
}

ResultCode C3DObjectPrivate::ComputeSmoothNormals()
{
    return RESULT_FAIL;
}

ResultCode C3DObjectPrivate::CreatePrimitive(uint32_t, const void*)
{
    return RESULT_FAIL;
}

ResultCode C3DObjectPrivate::CreateFromObjects(C3DObject**, uint32_t, const WCHAR*)
{
    return RESULT_FAIL;
}

ResultCode C3DObjectPrivate::CreateNormalsFromObjects(C3DObject**, uint32_t, float, uint32_t)
{
    return RESULT_FAIL;
}
