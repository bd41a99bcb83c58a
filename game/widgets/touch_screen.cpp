/*
 * Shows fading touch marks by drawing one shared quad object once for each visible mark. AddMark
 * only records a place and full strength, Update lowers the strength until the mark hides itself,
 * and Render moves the shared object to each mark in turn and sets its alpha before drawing. Until
 * Load has made the object, marks can be placed and fade, but nothing is drawn.
 */
#include "game/widgets/touch_screen.h"

#include "core/managed_world.h"
#include "core/world_private.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "game/widgets/quad_object.h"
#include "present/auto_load.h"

namespace
{
constexpr uint32_t kFormat = OBJECT_FORMAT_DYNAMIC | OBJECT_FORMAT_INDEX16 | OBJECT_FORMAT_COLOR_TEX;
constexpr uint32_t kRenderFlags =
    RENDER_OBJECT_COLOR | RENDER_TEXTURE_STAGE0 | RENDER_STATES_PER_DRAW | RENDER_ALPHA_BLEND | RENDER_LIGHTS;
constexpr uint32_t kTextureFlags = 1;
constexpr uint32_t kTextureFormat = 0x52;
constexpr float kFadeSpeed = 0.075f;
} // namespace

CTouchScreen::CTouchScreen(CWorldPrivate* privateBlock)
    : CWorldComponent(privateBlock), m_bAnyShown(0), m_pMarkObject(nullptr), m_aMarks()
{
}

ResultCode CTouchScreen::Release()
{
    return ReleaseQuadObject(m_pPrivate, &m_pMarkObject);
}

ResultCode CTouchScreen::Load(float halfWidth, uint32_t color, const WCHAR* section, const WCHAR* key)
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    // A second load is refused while an object is held, so the pointer is not overwritten. If a
    // later step fails, the object stays in m_pMarkObject for Release to give back.
    if (engine == nullptr || m_pMarkObject != nullptr)
        return RESULT_FAIL;
    m_pMarkObject = engine->CreateObject(kFormat, kRenderFlags);
    if (m_pMarkObject == nullptr)
        return RESULT_FAIL;
    if (Failed(m_pMarkObject->Create(1, 4, 4)) || Failed(m_pMarkObject->Lock()))
        return RESULT_FAIL;
    // The square lies around the origin, so the position set in Render becomes the middle of the
    // mark.
    WriteQuadSubset(m_pMarkObject, 0, 0, -halfWidth, -halfWidth, halfWidth, halfWidth, color,
                    QUAD_UV_TRANSPOSED);
    m_pMarkObject->Unlock(0);
    if (Failed(AutoLoad3DObjectTextureFromParam(STORAGE_ARCHIVE, m_pMarkObject, kTextureFlags, kTextureFormat,
                                                0, section, key, u"touch.png", m_pPrivate->m_pParamPath,
                                                m_pPrivate)))
        return RESULT_FAIL;
    m_pMarkObject->SetColor(color);
    return RESULT_OK;
}

void CTouchScreen::AddMark(float x, float y, uint32_t index)
{
    // The array has two marks, so a higher index is held to the last one.
    TouchMark& mark = m_aMarks[index > 1 ? 1 : index];
    mark.m_vPosition[0] = x;
    mark.m_vPosition[1] = y;
    mark.m_vPosition[2] = 0.0f;
    mark.m_fAlpha = 1.0f;
    mark.m_bShown = 1;
}

void CTouchScreen::Update()
{
    const double tf = m_pPrivate->m_dTimerFactor;
    m_bAnyShown = 0;
    for (TouchMark& mark : m_aMarks)
    {
        if (mark.m_bShown == 0)
            continue;
        if (mark.m_fAlpha != 0.0f)
        {
            // At a timer factor of 1, thirteen steps leave 1 - 0.975 = 0.025; the fourteenth falls
            // below 0 and hides the mark.
            mark.m_fAlpha = static_cast<float>(mark.m_fAlpha - tf * kFadeSpeed);
            if (mark.m_fAlpha < 0.0f)
            {
                mark.m_fAlpha = 0.0f;
                mark.m_bShown = 0;
            }
        }
        // Tested after the fade, so a mark that ended in this frame no longer counts as shown.
        if (mark.m_bShown != 0)
            m_bAnyShown = 1;
    }
}

void CTouchScreen::Render()
{
    if (m_pMarkObject == nullptr)
        return;
    for (const TouchMark& mark : m_aMarks)
    {
        if (mark.m_bShown == 0 || mark.m_fAlpha == 0.0f)
            continue;
        m_pMarkObject->SetPosition(mark.m_vPosition);
        // Strength starts at 1 and is held at 0 from below, so the product fits a byte; 0.5 gives
        // 127.
        m_pMarkObject->SetAlpha(static_cast<uint8_t>(mark.m_fAlpha * 255.0f));
        m_pMarkObject->Draw();
    }
}
