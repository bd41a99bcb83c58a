#pragma once
// OpenGL base of the four vertex-format object kinds: per subset a display list compiled at unlock, or
// the client arrays and the index buffer's indexed draw; face culling, texture stages and the fixed
// states of the render flags.
#include "engine3d/object_vertices.h"

struct C3DEngineOpenGL12Data;
class C3DObjectIndexOpenGL12;

class C3DObjectOpenGL12 : public C3DObjectVertices
{
public:
    // The kind's vertex array is kept in the layout, diffuse colours with red and blue exchanged (memory
    // order R, G, B, A) and texture coordinates as (u, 1 - v).
    C3DObjectOpenGL12(CWorldPrivate* privateBlock, const C3DVertexLayout& layout);

    ResultCode Draw() override;
    ResultCode DrawSubset(uint32_t subset) override;
    // The 3D transform: the camera's 3D projection, then the object's matrix on the view matrix.
    ResultCode BeginDraw() override;
    ResultCode DrawGeometry() override;
    ResultCode DrawSubsetGeometry(uint32_t subset) override;
    ResultCode PrepareSubset(uint32_t subset) override;
    ResultCode DrawPreparedSubset(uint32_t subset, uint32_t firstVertex, uint32_t primitiveCount,
                                  uint32_t primitiveType, uint32_t cullMode) override;
    ResultCode EndDraw(uint32_t value) override;
    ResultCode Create(uint32_t subsetCount, uint32_t vertexCount, uint32_t indexCount) override;
    // Compiles one display list per batch (not for dynamic objects or without commit).
    ResultCode Unlock(uint8_t recordStates) override;
    // Sets the states of the render flags at once.
    ResultCode RecordRenderStates() override;
    void ApplyRenderStates() override;

    // The operations only OpenGL objects have.
    virtual void PopMatrix();
    virtual void SetDefaultDepthState();
    // Records one batch in immediate mode (the kinds' work).
    virtual void DrawBatchImmediate(const C3DBatch* batch);
    virtual void SetVertexPointer(uint32_t firstVertex);
    virtual void SetTexCoordPointer(uint32_t firstVertex);
    virtual void Reserved110();
    virtual void SetNormalPointer(uint32_t firstVertex);
    virtual void SetColorPointer(uint32_t firstVertex);
    virtual void Reserved113();

    // Face culling of a C3DCullMode.
    void SetCulling(uint32_t cullMode) const;

protected:
    C3DEngineOpenGL12Data* Data() const;
    C3DObjectIndexOpenGL12* IndexGL() const;
    // Texturing off on the units the objects use (unit 1 stays active with multitexture).
    void DisableTexturing() const;
    // The units (bit n: unit n) that the stages of batch b switch on.
    uint32_t StageUnits(uint32_t batch) const;
    // Texturing off, then the stages of batch b as the render flags ask.
    void ApplyTextureStages(uint32_t batch) const;
    // The object colour as the current colour.
    void UseObjectColour() const;
    // The client arrays from vertex first on; the colour array stays off when the object colour is used.
    void SetArrayPointers(uint32_t first);
    // The client arrays of record r, then its indexed draw.
    void DrawArrays(const C3DBatch* record);
    // Subset s with or without states, culling and textures.
    void DrawOneSubset(uint32_t subset, bool withStates);
};
