#pragma once
// Scene container handing its text, colour, position and scale to its owner's drawing callback.
#include "engine3d/container.h"
#include "platform/win32/win32_types.h"

// Position 3 floats, colour ARGB, scale 2 floats, the text flags, the text and the owner's context.
typedef ResultCode (*C3DContainerTextCallback)(const float* position, uint32_t color, const float* scale,
                                               uint32_t textFlags, const WCHAR* text, void* context);

class C3DContainerText : public C3DContainer
{
public:
    C3DContainerText(CWorldPrivate* privateBlock, uint32_t flags, uint8_t root);
    // Frees an owned text.
    ~C3DContainerText() override;

    ResultCode Draw(float* matrix) override;
    // As Draw, at the translation of the given matrix.
    ResultCode DrawAlpha(float* matrix) override;

    virtual void SetDrawCallback(C3DContainerTextCallback callback);
    virtual void SetDrawContext(void* context);
    virtual void SetScale(float x, float y);
    virtual void SetTextFlags(uint16_t flags);
    virtual void SetTag(uint16_t tag);
    // Stores the pointer, not owned; an owned old text is freed.
    virtual void AttachText(const WCHAR* text);
    // Copies the text and owns the copy; an owned old text is freed.
    virtual ResultCode SetText(const WCHAR* text);
    virtual uint16_t GetTag();
    virtual const WCHAR* GetText();

    C3DContainerTextCallback m_pfnDrawCallback;
    void* m_pDrawContext;
    float m_fScaleX, m_fScaleY;
    uint16_t m_nTextFlags;
    uint16_t m_nTag;
    uint32_t m_bOwned;
    WCHAR* m_szText;

private:
    ResultCode CallDraw(const float* position);
};
