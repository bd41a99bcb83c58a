#pragma once
// The speech bubble of the pop-up texts that a character says: a nine-part frame sized to the text,
// with an arrow hanging from its lower edge towards the speaker.
#include "present/nine_patch.h"
#include "present/world_component.h"

#include <cstdint>

class C3DObject;
class C3DTexture;

class CBubbleText : public CWorldComponent
{
public:
    explicit CBubbleText(CWorldPrivate* privateBlock);
    ~CBubbleText() override;

    // The [BUBBLE_TEXT] sizes, the nine frame pictures and the arrow; RESULT_FAIL at the first picture
    // or object that cannot be had.
    ResultCode Load() override;
    ResultCode Release() override;
    // Point relative to the centre of the virtual screen; the arrow follows the frame.
    virtual void SetPosition(float x, float y, float z);
    // The arrow, then the frame, both at that alpha.
    virtual void RenderWithAlpha(uint8_t alpha);
    // A frame around a text of that size (at least the minimum size); the arrow reaches to the left when
    // arrowLeft is set, else to the right.
    void SetRect(float textWidth, float textHeight, bool arrowLeft);

    float m_fBorder;
    CNinePatch* m_pFrame;
    float m_fArrowWidth;
    float m_fArrowHeight;
    float m_fMinWidth;
    float m_fMinHeight;
    C3DObject* m_pArrow;
    // The frame's pictures, held until the frame is released.
    C3DTexture* m_apTextures[NINE_PATCH_PARTS];
    // The frame laid out last.
    NinePatchRect m_Rect;

private:
    void LayoutFrame(float textWidth, float textHeight, bool arrowLeft);
};
