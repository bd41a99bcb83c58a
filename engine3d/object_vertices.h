#pragma once
// The object core with its vertices in a vertex store: every vertex accessor of the interface, once for
// all renderers. The renderer feeds the store its memory (its own array, or a device buffer while it is
// locked); without memory the setters do nothing and the getters answer zero.
#include "engine3d/object_private.h"
#include "engine3d/vertex_store.h"

class C3DObjectVertices : public C3DObjectPrivate
{
public:
    C3DObjectVertices(CWorldPrivate* privateBlock, const C3DVertexLayout& layout, uint32_t coding)
        : C3DObjectPrivate(privateBlock), m_Vertices(layout, coding)
    {
    }

    // The store's memory (null without) and the layout's stride.
    void* GetVertices(uint8_t* stride) override;
    void SetVertex(uint32_t index, float x, float y, float z, uint32_t diffuse, float u, float v, float nx,
                   float ny, float nz, uint32_t specular) override;
    void SetVertexPosition(uint32_t index, float x, float y, float z) override;
    void SetVertexUV(uint32_t index, float u, float v) override;
    void SetVertexUV2(uint32_t index, float u, float v) override;
    void SetVertexNormal(uint32_t index, float x, float y, float z) override;
    void SetVertexColor(uint32_t index, uint32_t color) override;
    void SetVertexSpecular(uint32_t index, uint32_t color) override;
    void GetVertex(uint32_t index, float* position, uint32_t* diffuse, float* uv, float* normal,
                   uint32_t* specular) override;
    C3DVector3 GetVertexPosition(uint32_t index) override;
    C3DVector2 GetVertexUV(uint32_t index) override;
    C3DVector2 GetVertexUV2(uint32_t index) override;
    C3DVector3 GetVertexNormal(uint32_t index) override;
    uint32_t GetVertexColor(uint32_t index) override;
    uint32_t GetVertexSpecular(uint32_t index) override;

    const C3DVertexLayout& GetLayout() const { return m_Vertices.Layout(); }

protected:
    C3DVertexStore m_Vertices;
};
