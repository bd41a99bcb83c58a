/*
 * Builds one quad object with two sprites, subset 0 for the pointer and subset 1 for the window
 * corner, and draws them on request. Load must run first: it keeps the flags, creates the object
 * and fills in the sprites the flags ask for. Render then picks subsets by the same flags and does
 * nothing without an object, and Release returns the object to the engine. Sizes and texture names
 * come from the settings, with built-in defaults.
 */
#include "present/mouse_cursor.h"

#include "core/managed_world.h"
#include "core/math3d.h"
#include "core/param.h"
#include "engine3d/batch.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "present/auto_load.h"

namespace
{
constexpr uint32_t QUAD_FORMAT = 0x8010;
constexpr uint32_t QUAD_RENDER_FLAGS = 0xC29;
constexpr uint32_t TEXTURE_FLAGS = 0x1;
constexpr uint32_t TEXTURE_FORMAT = 0x52;
constexpr const WCHAR* SECTION = u"EXTRA_PLATFORM";

float SettingOr(const CParam* settings, const WCHAR* key, float fallback)
{
    // Null settings are allowed and give the fallback.
    return settings != nullptr ? settings->GetFloat(SECTION, key, fallback) : fallback;
}
} // namespace

CMouseCursor::CMouseCursor(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_nFlags(0), m_pQuad(nullptr), m_mPointer()
{
}

C3DEngine* CMouseCursor::Engine() const
{
    return WorldEngine(m_pPrivate);
}

ResultCode CMouseCursor::Reserved1()
{
    return RESULT_OK;
}

void CMouseCursor::Update() {}

ResultCode CMouseCursor::BuildSprite(uint32_t subset, float x, float y, float width, float height,
                                     const WCHAR* key, const WCHAR* defaultName)
{
    // Top left, top right, bottom left, bottom right is the order a strip of two triangles needs.
    // Subset 1 writes vertices 4 to 7, and the texture coordinates span the whole picture once.
    const float corners[4][4] = {
        {x, y, 0, 0}, {x + width, y, 1, 0}, {x, y + height, 0, 1}, {x + width, y + height, 1, 1}};
    for (uint32_t c = 0; c < 4; ++c)
        m_pQuad->SetVertex(4 * subset + c, corners[c][0], corners[c][1], 0.0f, 0xFFFFFFFF, corners[c][2],
                           corners[c][3], 0.0f, 0.0f, 0.0f, 0);
    return AutoLoad3DObjectOneTextureFromParam(STORAGE_ARCHIVE, m_pQuad, TEXTURE_FLAGS, TEXTURE_FORMAT,
                                               subset, 0, SECTION, key, defaultName, m_pPrivate->m_pParamPath,
                                               m_pPrivate);
}

ResultCode CMouseCursor::Load(uint32_t flags)
{
    m_nFlags = flags;
    C3DEngine* engine = Engine();
    // The old pointer is overwritten here, so Release comes before a second Load.
    m_pQuad = engine != nullptr ? engine->CreateObject(QUAD_FORMAT, QUAD_RENDER_FLAGS) : nullptr;
    if (m_pQuad == nullptr)
        return RESULT_FAIL;
    C3DObject* quad = m_pQuad;
    if (Failed(quad->Create(2, 8, 8)) || Failed(quad->Lock()))
        return RESULT_FAIL;
    const CParam* settings = m_pPrivate->m_pParamPath;
    ResultCode result = RESULT_OK;
    if ((flags & CURSOR_POINTER) != 0)
        result = BuildSprite(0, 0.0f, 0.0f, SettingOr(settings, u"MOUSE_CURSOR_SIZE_WIDTH", 16.0f),
                             SettingOr(settings, u"MOUSE_CURSOR_SIZE_HEIGHT", 32.0f),
                             u"MOUSE_CURSOR_TEXTURE_FILE_NAME", u"mouse.png");
    // A failed pointer texture skips the corner.
    if (!Failed(result) && (flags & CURSOR_WINDOW_CORNER) != 0)
    {
        const float width = SettingOr(settings, u"WINDOW_CORNER_SIZE_WIDTH", 16.0f);
        const float height = SettingOr(settings, u"WINDOW_CORNER_SIZE_HEIGHT", 16.0f);
        // On a 1024 x 768 virtual screen a 16 x 16 corner starts at (1008, 752).
        result = BuildSprite(1, m_pPrivate->m_nVirtualWidth - width, m_pPrivate->m_nVirtualHeight - height,
                             width, height, u"WINDOW_CORNER_TEXTURE_FILE_NAME", u"corner.png");
    }
    // The batches and the unlock come whatever the textures did, so that a failed load leaves no
    // locked object behind.
    for (uint32_t k = 0; k < 2; ++k)
    {
        quad->SetBatch(k, 4 * k, 4, 4 * k, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_CCW, -1);
        quad->SetIndexRange(4 * k, 4);
    }
    quad->Unlock(1);
    return Failed(result) ? RESULT_FAIL : RESULT_OK;
}

ResultCode CMouseCursor::Release()
{
    C3DEngine* engine = Engine();
    if (engine != nullptr && m_pQuad != nullptr)
        engine->ReleaseObject(m_pQuad);
    m_pQuad = nullptr;
    return RESULT_OK;
}

ResultCode CMouseCursor::Render()
{
    if (m_pQuad == nullptr)
        return RESULT_OK;
    CWorldPrivate* p = m_pPrivate;
    // The last Render may have left the object pointing at m_mPointer; the corner's vertices
    // already hold screen positions and must not move with the pointer.
    m_pQuad->UseOwnMatrix();
    if ((m_nFlags & CURSOR_WINDOW_CORNER) != 0 && !p->m_bFullscreen)
        m_pQuad->DrawSubset(1);
    if ((m_nFlags & CURSOR_POINTER) != 0 && p->m_p3DMath != nullptr)
    {
        // The pointer's vertices start at (0, 0), so the translation alone puts the sprite's
        // top-left corner at the mouse.
        const float position[3] = {p->m_fMouseX, p->m_fMouseY, 0.0f};
        p->m_p3DMath->MatrixIdentity(m_mPointer);
        p->m_p3DMath->SetTranslation(m_mPointer, position);
        m_pQuad->SetMatrixPointer(m_mPointer);
        m_pQuad->DrawSubset(0);
    }
    return RESULT_OK;
}
