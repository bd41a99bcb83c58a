/*
 * Provides the opening and closing steps of a mesh rebuild and picks batch cull modes from render
 * flags. A builder computes its counts in 64 bits, passes them to BeginMesh, writes vertices and
 * triangles while the object is locked, and for a single-batch shape finishes with EndShape, which
 * unlocks it. CountProduct saturates instead of wrapping, so BeginMesh refuses an overflowed
 * count. The cull mode comes from an ordered rule table, where the first matching flag decides.
 */
#include "engine3d/object_build.h"

#include "engine3d/object.h"

namespace
{
// Create takes 32-bit counts. Without this limit the cast would turn 0x100000001 vertices into 1.
constexpr uint64_t MAX_COUNT = 0xFFFFFFFFull;

struct CullRule
{
    uint32_t m_nRenderFlag;
    uint32_t m_nCullMode;
};

// Generated and merged meshes let 0x100 win over 0x80; loaded ones the other way round.
constexpr CullRule GENERATED_CULL_RULES[] = {
    {RENDER_CULL_MODE_0, CULL_NONE}, {RENDER_CULL_MODE_2, CULL_CW}, {RENDER_CULL_MODE_1, CULL_CCW}};
// With both 0x80 and 0x100 set, this order gives CULL_CCW where the generated order gives CULL_CW.
// The order of the rows is therefore part of the rule.
constexpr CullRule LOADED_CULL_RULES[] = {
    {RENDER_CULL_MODE_0, CULL_NONE}, {RENDER_CULL_MODE_1, CULL_CCW}, {RENDER_CULL_MODE_2, CULL_CW}};

// The cull mode of the first rule whose render flag is set, else `otherwise`.
uint32_t FirstCullMode(const CullRule (&rules)[3], uint32_t renderFlags, uint32_t otherwise)
{
    for (const CullRule& rule : rules)
        if (renderFlags & rule.m_nRenderFlag)
            return rule.m_nCullMode;
    return otherwise;
}
} // namespace

uint32_t RenderFlagCullMode(uint32_t renderFlags, uint32_t otherwise)
{
    return FirstCullMode(GENERATED_CULL_RULES, renderFlags, otherwise);
}

uint32_t LoadedCullMode(uint32_t renderFlags, uint32_t own)
{
    return FirstCullMode(LOADED_CULL_RULES, renderFlags, own);
}

uint64_t CountProduct(uint64_t a, uint64_t b)
{
    // Dividing tests for overflow without causing it, and the zero check guards the division. For
    // a = b = 0x100000000 the quotient is 0xFFFFFFFF, b is larger, and the result saturates.
    if (a != 0 && b > UINT64_MAX / a)
        return UINT64_MAX;
    return a * b;
}

ResultCode BeginMesh(C3DObject* object, uint32_t subsetCount, uint64_t vertexCount, uint64_t indexCount,
                     bool clearNormalRequests)
{
    if (vertexCount > MAX_COUNT || indexCount > MAX_COUNT)
        return RESULT_FAIL;
    // Done after the count check, so a refused count leaves the format as it was. If Create then
    // fails, the bits stay cleared.
    if (clearNormalRequests)
        object->m_nFormat &=
            ~static_cast<uint32_t>(OBJECT_FORMAT_COMPUTE_NORMALS | OBJECT_FORMAT_COMPUTE_SMOOTH_NORMALS);
    if (Failed(object->Create(subsetCount, static_cast<uint32_t>(vertexCount),
                              static_cast<uint32_t>(indexCount))))
        return RESULT_FAIL;
    object->Lock();
    return RESULT_OK;
}

ResultCode EndShape(C3DObject* object, uint32_t vertexCount, uint32_t indexCount, uint32_t primitiveCount,
                    uint32_t primitiveType)
{
    // Both ranges start at 0, so the index values of a generated shape are its vertex numbers. The
    // batch is stored before Unlock ends the rebuild.
    object->SetBatch(0, 0, vertexCount, 0, indexCount, primitiveCount, primitiveType,
                     RenderFlagCullMode(object->GetRenderFlags(), CULL_NONE), -1);
    object->Unlock(1);
    return RESULT_OK;
}

void CTriangleIndices::operator()(uint32_t a, uint32_t b, uint32_t c)
{
    // The position runs on across calls: the first triangle fills 0 to 2, the second 3 to 5. It is
    // not checked against the index count and cannot be reset, so each mesh needs its own writer.
    m_pObject->SetIndex(m_nPosition++, a);
    m_pObject->SetIndex(m_nPosition++, b);
    m_pObject->SetIndex(m_nPosition++, c);
}

C3DVector3 AxisNormal(uint32_t axis)
{
    switch (axis)
    {
    case 0:
        return C3DVector3{0.0f, 0.0f, -1.0f};
    case 1:
        return C3DVector3{1.0f, 0.0f, 0.0f};
    // Axis 2 and any number above it share this answer.
    default:
        return C3DVector3{0.0f, 1.0f, 0.0f};
    }
}
