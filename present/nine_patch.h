#pragma once
// A frame of any size drawn from nine pictures: four corners of the border's size, four edges repeating
// their picture along their length and a body repeating both ways. The nine quads are the nine subsets
// of one object (row by row from the top, columns from the left), drawn with one call. The frame is
// placed like an object: its first operations stand where the object interface has them.
#include "core/result.h"
#include "engine3d/node.h"

#include <cstdint>

class C3DObject;
class C3DTexture;

constexpr uint32_t NINE_PATCH_PARTS = 9;
// Subset of the upper edge, whose picture gives the repeat counts.
constexpr uint32_t NINE_PATCH_UPPER_EDGE = 1;

// The rectangle a laid-out frame covers.
struct NinePatchRect
{
    float m_fLeft;
    float m_fTop;
    float m_fRight;
    float m_fBottom;
};

class CNinePatch : public C3DNode
{
public:
    // White, no object, size 0 x 0. The object must be given back with ReleaseBuffers before deletion.
    explicit CNinePatch(CWorldPrivate* privateBlock);
    ~CNinePatch() override = default;

    virtual ResultCode Init();
    // The object goes back to the engine.
    virtual ResultCode ReleaseBuffers();
    virtual void Reserved13();
    // The object drawn with the frame's colour and current matrix.
    virtual ResultCode Draw();
    virtual void DrawSubset(uint32_t subset);
    virtual void SetTextureAll(C3DTexture* texture, uint32_t stage);
    virtual void SetTexture(C3DTexture* texture, uint32_t subset, uint32_t stage);
    virtual void SetAlpha(uint8_t alpha);
    virtual void SetColor(uint32_t color);
    // The object of nine quads with texture k on subset k; its vertices wait for SetRect. RESULT_FAIL
    // when the engine makes no object.
    virtual ResultCode Create(C3DTexture* const* textures);

    // Lays the quads out for a w x h frame centred on the origin, every coordinate snapped to a whole
    // unit. A frame shorter than two borders loses its middle row, the other two meeting at the middle.
    NinePatchRect SetRect(float width, float height, float border, uint32_t color);

    uint32_t m_nColor;
    C3DObject* m_pObject;
    float m_fWidth;
    float m_fHeight;

private:
    struct Quad
    {
        float m_fLeft, m_fTop, m_fRight, m_fBottom;
        float m_fU, m_fV;
    };
    void WriteQuad(uint32_t subset, const Quad& quad, uint32_t color);
    // Whole units along the upper edge's picture side; 1 when there is no picture to measure.
    float RepeatCount(float length, bool horizontal) const;
};
