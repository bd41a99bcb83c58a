/*
 * Passes a text to a drawing callback with a position, colour and scale, then continues with the
 * visible children. Without a callback nothing is drawn for the container itself. The text is
 * either borrowed or an owned copy, and m_bOwned decides whether AttachText frees it.
 */
#include "engine3d/container_text.h"

#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/resource_name.h"

C3DContainerText::C3DContainerText(CWorldPrivate* privateBlock, uint32_t flags, uint8_t root)
    : C3DContainer(privateBlock, flags, root), m_pfnDrawCallback(nullptr), m_pDrawContext(nullptr),
      m_fScaleX(0.0f), m_fScaleY(0.0f), m_nTextFlags(0), m_nTag(0), m_bOwned(0), m_szText(nullptr)
{
}

C3DContainerText::~C3DContainerText()
{
    AttachText(nullptr);
}

ResultCode C3DContainerText::CallDraw(const float* position)
{
    float scale[3];
    m_pPrivate->m_p3DMath->MatrixGetScale(scale, m_mWorld);
    // The text scale multiplies the world matrix's scale: 2 in the matrix and 0.5 from SetScale
    // give 1. Until SetScale is called both factors are zero. DrawAlpha also takes its scale from
    // m_mWorld.
    const float scaled[2] = {scale[0] * m_fScaleX, scale[1] * m_fScaleY};
    if (m_pfnDrawCallback != nullptr)
        m_pfnDrawCallback(position, m_nColor, scaled, m_nTextFlags, m_szText, m_pDrawContext);
    return RESULT_OK;
}

ResultCode C3DContainerText::Draw(float* matrix)
{
    CallDraw(m_vWorldPosition);
    return C3DContainer::Draw(matrix);
}

ResultCode C3DContainerText::DrawAlpha(float* matrix)
{
    // A null matrix places the text at the origin.
    float position[3] = {0.0f, 0.0f, 0.0f};
    if (matrix != nullptr)
        m_pPrivate->m_p3DMath->GetTranslation(position, matrix);
    CallDraw(position);
    return C3DContainer::DrawAlpha(matrix);
}

void C3DContainerText::SetDrawCallback(C3DContainerTextCallback callback)
{
    m_pfnDrawCallback = callback;
}

void C3DContainerText::SetDrawContext(void* context)
{
    m_pDrawContext = context;
}

void C3DContainerText::SetScale(float x, float y)
{
    m_fScaleX = x;
    m_fScaleY = y;
}

void C3DContainerText::SetTextFlags(uint16_t flags)
{
    m_nTextFlags = flags;
}

void C3DContainerText::SetTag(uint16_t tag)
{
    m_nTag = tag;
}

void C3DContainerText::AttachText(const WCHAR* text)
{
    if (m_bOwned)
        delete[] m_szText;
    m_szText = const_cast<WCHAR*>(text);
    m_bOwned = 0;
}

ResultCode C3DContainerText::SetText(const WCHAR* text)
{
    // The copy is made before AttachText frees the old text, so the argument may be the text held
    // now. AttachText clears m_bOwned, so ownership is set after it. If copying fails, the old
    // text is gone all the same.
    WCHAR* copy = DuplicateName(text);
    AttachText(copy);
    m_bOwned = copy != nullptr ? 1 : 0;
    return text == nullptr || copy != nullptr ? RESULT_OK : RESULT_FAIL;
}

uint16_t C3DContainerText::GetTag()
{
    return m_nTag;
}

const WCHAR* C3DContainerText::GetText()
{
    return m_szText;
}
