#pragma once
// What the recording back end saw, in order.
#include "engine3d/batch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class C3DObject;
class C3DTexture;

enum class C3DRecordKind
{
    BeginFrame,
    EndFrame,
    Clear,
    SetLight, // value: the light number
    FogingInit,
    PointSpriteInit,
    Set3DProjection,
    Set2DProjection,
    SetViewport, // viewport: x, y, width, height
    SetScissor,  // viewport: x, y, width, height
    DisableScissor,
    BeginDraw,   // object
    DrawSubset,  // object, subset, the batch drawn, textures, flags, colour, matrix
    EndDraw,     // object
    DrawBatch,   // batch: an index buffer's own DrawBatch
    ShadowRender // value: the caster
};

struct C3DRecordEvent
{
    C3DRecordKind m_eKind;
    const C3DObject* m_pObject;
    uint32_t m_nSubset;
    C3DBatch m_Batch;
    const C3DTexture* m_apTextures[2];
    uint32_t m_nRenderFlags;
    uint32_t m_nColor;
    float m_mMatrix[16];
    uint32_t m_nValue;
    uint16_t m_anViewport[4];
};

class C3DRecordLog
{
public:
    // A zero-filled event of the kind, appended; the caller fills in the rest.
    C3DRecordEvent& Add(C3DRecordKind kind);
    void Clear() { m_aEvents.clear(); }

    const std::vector<C3DRecordEvent>& Events() const { return m_aEvents; }
    // The events of one kind, in order.
    std::vector<C3DRecordEvent> OfKind(C3DRecordKind kind) const;
    size_t Count(C3DRecordKind kind) const;

private:
    std::vector<C3DRecordEvent> m_aEvents;
};
