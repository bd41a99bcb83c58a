#pragma once
// Renderer-independent base of the stencil shadows: a fixed number of casters, each an object placed by
// its own matrix and bounded by a box, and the triangles of each caster's shadow volume.
#include "core/base_object.h"
#include "core/result.h"

#include <cstdint>

struct CWorldPrivate;
class C3DObject;

struct C3DShadowCaster
{
    C3DObject* m_pObject; // null: an empty record
    float* m_pMatrix;
    float m_vUpper[3];
    float m_vLower[3];
    float* m_pSidePoints; // 3 floats per point
    uint32_t m_nCapacity; // points per array
    uint32_t m_nSideCount;
    float* m_pCapPoints;
    uint32_t m_nCapCount;
};

class C3DStencilShadow : public CBaseObject
{
public:
    explicit C3DStencilShadow(CWorldPrivate* privateBlock);
    // Frees the caster records (Release frees their point arrays).
    ~C3DStencilShadow() override;

    // Allocates the caster records, reads [STENCIL_SHADOW] SHOW_CONSTRUCT, resets every record.
    virtual ResultCode Create(uint32_t casterCount, uint32_t value);
    virtual ResultCode Release();
    virtual ResultCode SetCaster(uint32_t caster, C3DObject* object, float* matrix, const float* upper,
                                 const float* lower);
    // The caster's side and cap triangles from its silhouette as seen from the first light, extruded away
    // from the light and clamped to its box; a caster without object keeps its arrays.
    virtual ResultCode BuildVolume(uint32_t caster);
    virtual ResultCode Render(uint32_t caster);

    C3DShadowCaster* GetCaster(uint32_t caster) const
    {
        return caster < m_nCasterCount ? &m_pCasters[caster] : nullptr;
    }

    CWorldPrivate* m_pPrivate;
    uint32_t m_nValue;
    float m_mMatrix[16];
    uint8_t m_bShowConstruct;
    C3DShadowCaster* m_pCasters;
    uint32_t m_nCasterCount;

private:
    static void FreePoints(C3DShadowCaster* caster);
    void TransformedPosition(C3DObject* object, uint32_t vertex, const float* matrix, float* out) const;
    // The triangle's normal (by the object's current matrix) does not point away from the light.
    bool FacesLight(C3DObject* object, uint32_t a, uint32_t b, uint32_t c, const float* light) const;
};
