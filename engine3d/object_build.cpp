#include "engine3d/object_build.h"

#include "engine3d/object.h"

namespace
{
constexpr uint64_t MAX_COUNT = 0xFFFFFFFFull;
} // namespace

uint32_t RenderFlagCullMode(uint32_t renderFlags, uint32_t otherwise)
{
    if (renderFlags & RENDER_CULL_MODE_0)
        return CULL_NONE;
    if (renderFlags & RENDER_CULL_MODE_2)
        return CULL_CW;
    if (renderFlags & RENDER_CULL_MODE_1)
        return CULL_CCW;
    return otherwise;
}

uint32_t LoadedCullMode(uint32_t renderFlags, uint32_t own)
{
    if (renderFlags & RENDER_CULL_MODE_0)
        return CULL_NONE;
    if (renderFlags & RENDER_CULL_MODE_1)
        return CULL_CCW;
    if (renderFlags & RENDER_CULL_MODE_2)
        return CULL_CW;
    return own;
}

uint64_t CountProduct(uint64_t a, uint64_t b)
{
    if (a != 0 && b > UINT64_MAX / a)
        return UINT64_MAX;
    return a * b;
}

ResultCode BeginMesh(C3DObject* object, uint32_t subsetCount, uint64_t vertexCount, uint64_t indexCount,
                     bool clearNormalRequests)
{
    if (vertexCount > MAX_COUNT || indexCount > MAX_COUNT)
        return RESULT_FAIL;
    if (clearNormalRequests)
        object->m_nFormat &=
            ~static_cast<uint32_t>(OBJECT_FORMAT_COMPUTE_NORMALS | OBJECT_FORMAT_COMPUTE_SMOOTH_NORMALS);
    if (Failed(object->Create(subsetCount, static_cast<uint32_t>(vertexCount),
                              static_cast<uint32_t>(indexCount))))
        return RESULT_FAIL;
    object->Lock();
    return RESULT_OK;
}

C3DVector3 AxisNormal(uint32_t axis)
{
    switch (axis)
    {
    case 0:
        return C3DVector3{0.0f, 0.0f, -1.0f};
    case 1:
        return C3DVector3{1.0f, 0.0f, 0.0f};
    default:
        return C3DVector3{0.0f, 1.0f, 0.0f};
    }
}
