/*
 * Makes a single strip of coloured vertices around the scene picture and keeps it in step with the
 * camera. Load writes the strip around the origin from the picture's size, and Update gives it the
 * camera matrix and shifts it onto the picture, so Update has to run before Render for the frame
 * to sit right.
 */
#include "game/widgets/borders.h"

#include "core/param.h"
#include "core/world_private.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "game/widgets/quad_object.h"
#include "present/element_game_data.h"

namespace
{
constexpr uint32_t kFormat = OBJECT_FORMAT_INDEX16 | OBJECT_FORMAT_COLOR_TEX;
constexpr uint32_t kRenderFlags = RENDER_STATES_PER_DRAW | RENDER_COLOR_MATERIAL | RENDER_LIGHTS;
constexpr float kOuterScale = 1.5f;

// Only the low byte counts, so a value out of range cannot spill into the next channel. A missing
// setting gives 255, so the default frame is white.
uint32_t ReadColorByte(const CParam* game, const WCHAR* key)
{
    return static_cast<uint32_t>(game != nullptr ? game->GetInt(u"BORDER", key, 255) : 255) & 0xFF;
}
} // namespace

CBorders::CBorders(CWorldPrivate* privateBlock) : CWorldComponent(privateBlock), m_pBorderObject(nullptr) {}

ResultCode CBorders::Load()
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (engine == nullptr || m_pBorderObject != nullptr)
        return RESULT_FAIL;
    m_pBorderObject = engine->CreateObject(kFormat, kRenderFlags);
    if (m_pBorderObject == nullptr)
        return RESULT_FAIL;
    if (Failed(m_pBorderObject->Create(1, FRAME_STRIP_VERTICES, FRAME_STRIP_VERTICES)) ||
        Failed(m_pBorderObject->Lock()))
        return RESULT_FAIL;
    const CParam* game = m_pPrivate->m_pParamPath;
    const uint32_t color = 0xFF000000 | ReadColorByte(game, u"BORDER_COLOR_R") << 16 |
                           ReadColorByte(game, u"BORDER_COLOR_G") << 8 |
                           ReadColorByte(game, u"BORDER_COLOR_B");
    const ElementGameData* data = GetElementGameData(m_pPrivate);
    const float x = (data != nullptr ? data->m_fBackgroundTextureWidth : ELEMENT_DEFAULT_REF_WIDTH) / 2.0f;
    const float y = (data != nullptr ? data->m_fBackgroundTextureHeight : ELEMENT_DEFAULT_REF_HEIGHT) / 2.0f;
    // For a 1024x768 picture the inner edge lies 512 and 384 from the centre and the outer one 768
    // and 576, which leaves a border 256 wide at the sides and 192 high above and below.
    WriteFrameStrip(m_pBorderObject, 0, 0, x, y, kOuterScale * x, kOuterScale * y, color);
    m_pBorderObject->Unlock(0);
    return RESULT_OK;
}

ResultCode CBorders::Release()
{
    return ReleaseQuadObject(m_pPrivate, &m_pBorderObject);
}

void CBorders::Update()
{
    const ElementGameData* data = GetElementGameData(m_pPrivate);
    if (m_pBorderObject == nullptr || data == nullptr)
        return;
    // The strip is centred on the origin, while the camera puts the picture's top-left corner there.
    const float centre[3] = {data->m_fBackgroundTextureWidth / 2.0f, data->m_fBackgroundTextureHeight / 2.0f,
                             0.0f};
    // Setting the matrix replaces the previous one, so the shift that follows does not add up from
    // update to update.
    m_pBorderObject->SetMatrix(data->m_mCamera);
    m_pBorderObject->Translate(centre);
}

void CBorders::Render()
{
    if (m_pBorderObject != nullptr)
        m_pBorderObject->Draw();
}
