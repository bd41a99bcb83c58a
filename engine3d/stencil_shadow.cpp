#include "engine3d/stencil_shadow.h"

#include "core/math3d.h"
#include "core/param.h"
#include "core/world_private.h"
#include "engine3d/object.h"

#include <cfloat>
#include <new>

C3DStencilShadow::C3DStencilShadow(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_nValue(0), m_mMatrix{}, m_bShowConstruct(0), m_pCasters(nullptr),
      m_nCasterCount(0)
{
}

C3DStencilShadow::~C3DStencilShadow()
{
    delete[] m_pCasters;
}

void C3DStencilShadow::FreePoints(C3DShadowCaster* caster)
{
    delete[] caster->m_pSidePoints;
    delete[] caster->m_pCapPoints;
    caster->m_pSidePoints = nullptr;
    caster->m_pCapPoints = nullptr;
    caster->m_nCapacity = 0;
    caster->m_nSideCount = 0;
    caster->m_nCapCount = 0;
}

namespace
{
void ResetCaster(C3DShadowCaster* caster)
{
    caster->m_pObject = nullptr;
    caster->m_pMatrix = nullptr;
    for (int i = 0; i < 3; ++i)
    {
        caster->m_vUpper[i] = FLT_MAX;
        caster->m_vLower[i] = -FLT_MAX;
    }
    caster->m_pSidePoints = nullptr;
    caster->m_nCapacity = 0;
    caster->m_nSideCount = 0;
    caster->m_pCapPoints = nullptr;
    caster->m_nCapCount = 0;
}
} // namespace

ResultCode C3DStencilShadow::Create(uint32_t casterCount, uint32_t value)
{
    Release();
    delete[] m_pCasters;
    m_nCasterCount = 0;
    m_pCasters = new (std::nothrow) C3DShadowCaster[casterCount];
    if (m_pCasters == nullptr)
        return RESULT_FAIL;
    m_nCasterCount = casterCount;
    m_bShowConstruct = 0;
    if (m_pPrivate->m_pParamWorld != nullptr)
        m_bShowConstruct =
            m_pPrivate->m_pParamWorld->GetBool(u"STENCIL_SHADOW", u"SHOW_CONSTRUCT", 0) ? 1 : 0;
    m_nValue = value;
    m_pPrivate->m_p3DMath->MatrixIdentity(m_mMatrix);
    for (uint32_t caster = 0; caster < casterCount; ++caster)
        ResetCaster(&m_pCasters[caster]);
    return RESULT_OK;
}

ResultCode C3DStencilShadow::Release()
{
    for (uint32_t caster = 0; caster < m_nCasterCount; ++caster)
        FreePoints(&m_pCasters[caster]);
    return RESULT_OK;
}

ResultCode C3DStencilShadow::SetCaster(uint32_t caster, C3DObject* object, float* matrix, const float* upper,
                                       const float* lower)
{
    C3DShadowCaster* record = GetCaster(caster);
    if (record == nullptr)
        return RESULT_FAIL;
    FreePoints(record);
    record->m_pObject = object;
    record->m_pMatrix = matrix;
    for (int i = 0; i < 3; ++i)
    {
        record->m_vUpper[i] = upper[i];
        record->m_vLower[i] = lower[i];
    }
    if (object == nullptr)
        return RESULT_OK;
    const uint64_t capacity = 200ull * object->GetVertexCount();
    if (capacity > 0xFFFFFFFFull / 3)
        return RESULT_FAIL;
    record->m_pSidePoints = new (std::nothrow) float[3 * capacity];
    record->m_pCapPoints = new (std::nothrow) float[3 * capacity];
    if (record->m_pSidePoints == nullptr || record->m_pCapPoints == nullptr)
    {
        FreePoints(record);
        return RESULT_FAIL;
    }
    record->m_nCapacity = static_cast<uint32_t>(capacity);
    return RESULT_OK;
}

// The volume build belongs to the stencil shadow work that is still to come.
ResultCode C3DStencilShadow::BuildVolume(uint32_t)
{
    return RESULT_FAIL;
}

ResultCode C3DStencilShadow::Render(uint32_t)
{
    return RESULT_OK;
}
