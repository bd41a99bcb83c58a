/*
 * Darkens the scene with two objects that share one matrix: a mask, made of a black frame around a
 * light picture, and a black cover over the light whose alpha hides or reveals it. Pointer events
 * set the light's position, the state and the display timer; Update turns these into a matrix, a
 * progress from 0 (dark) to 1 (lit) and the cover's alpha. Render then draws what Update left.
 * Load must succeed before anything is visible, and a second Load needs a Release first.
 */
#include "game/widgets/flashlight.h"

#include "core/managed_world.h"
#include "core/math3d.h"
#include "core/param.h"
#include "core/world_private.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "game/widgets/playfield.h"
#include "game/widgets/quad_object.h"
#include "present/auto_load.h"
#include "present/element_game_data.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr uint32_t kMaskFormat = OBJECT_FORMAT_INDEX16 | OBJECT_FORMAT_COLOR_TEX;
constexpr uint32_t kMaskRenderFlags = RENDER_TEXTURE_STAGE0 | RENDER_STATES_PER_DRAW | RENDER_COLOR_MATERIAL |
                                      RENDER_ALPHA_BLEND | RENDER_LIGHTS;
constexpr uint32_t kCoverFormat = OBJECT_FORMAT_DYNAMIC | kMaskFormat;
constexpr uint32_t kCoverRenderFlags =
    RENDER_OBJECT_COLOR | RENDER_STATES_PER_DRAW | RENDER_COLOR_MATERIAL | RENDER_ALPHA_BLEND | RENDER_LIGHTS;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kLightSubset = 1;
// The mask holds the frame's vertices, then the four corners of the light quad.
constexpr uint32_t kMaskVertices = FRAME_STRIP_VERTICES + 4;
// The darkness reaches 2.5 times the scene picture's half size; the cover is a tenth wider than the light.
constexpr float kDarknessScale = 2.5f;
constexpr float kCoverScale = 1.1f;
// Per unit of the timer factor: fading in from dark takes about 10 units, fading out from fully
// lit about 100.
constexpr float kFadeInSpeed = 0.1f;
constexpr float kFadeOutSpeed = 0.01f;

const ElementGameData* Data(const CWorldPrivate* p)
{
    return GetElementGameData(p);
}

// Without game data the default reference size stands in, so Load and CentreLight still have a
// picture to measure.
float PictureWidth(const CWorldPrivate* p)
{
    return Data(p) != nullptr ? Data(p)->m_fBackgroundTextureWidth : ELEMENT_DEFAULT_REF_WIDTH;
}

float PictureHeight(const CWorldPrivate* p)
{
    return Data(p) != nullptr ? Data(p)->m_fBackgroundTextureHeight : ELEMENT_DEFAULT_REF_HEIGHT;
}
} // namespace

CFlashlight::CFlashlight(CWorldPrivate* privateBlock)
    : CWorldComponent(privateBlock), m_pMaskObject(nullptr), m_pCoverObject(nullptr),
      m_fMoveTestDistance(0.0f), m_fTimerStep(0.0f), m_nState(FLASHLIGHT_OFF), m_fProgress(0.0f),
      m_fDisplayTimer(0.0f), m_vLightPosition(), m_pPlayfield(nullptr)
{
}

ResultCode CFlashlight::Load()
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    // An existing mask means the objects are already built; building again would overwrite the
    // pointers to them.
    if (engine == nullptr || m_pMaskObject != nullptr)
        return RESULT_FAIL;
    const CParam* game = m_pPrivate->m_pParamPath;
    const auto width = static_cast<uint16_t>(
        game != nullptr ? game->GetInt(u"FLASHLIGHT", u"FLASHLIGHT_SIZE_WIDTH", 128) : 128);
    const auto height = static_cast<uint16_t>(
        game != nullptr ? game->GetInt(u"FLASHLIGHT", u"FLASHLIGHT_SIZE_HEIGHT", 128) : 128);
    const float seconds =
        game != nullptr ? game->GetFloat(u"FLASHLIGHT", u"FLASHLIGHT_SECONDS_SHOWED", 3.0f) : 3.0f;
    // A quarter of the longer side: a 128 by 128 light gives 32. OnPointerDown compares jumps of
    // the light with it.
    m_fMoveTestDistance = static_cast<float>(std::max(width, height)) / 4.0f;
    // A showing time of 0 has an endless step: the light goes out on the first frame after the release.
    m_fTimerStep = seconds != 0.0f ? 1.0f / (seconds * 30.0f) : std::numeric_limits<float>::infinity();

    const float w = width / 2.0f;
    const float h = height / 2.0f;
    // The frame moves with the light, so it must still cover the picture when the light is at an
    // edge. For a picture 1024 wide it reaches 1280 to each side, while the far edge is at most
    // 1024 away.
    const float outerX = kDarknessScale * PictureWidth(m_pPrivate) / 2.0f;
    const float outerY = kDarknessScale * PictureHeight(m_pPrivate) / 2.0f;
    m_pMaskObject = engine->CreateObject(kMaskFormat, kMaskRenderFlags);
    if (m_pMaskObject == nullptr || Failed(m_pMaskObject->Create(2, kMaskVertices, kMaskVertices)) ||
        Failed(m_pMaskObject->Lock()))
        return RESULT_FAIL;
    // Vertices may be written only between Lock and Unlock. The frame's inner edge is the light
    // quad's outline, so the two parts meet without a gap.
    WriteFrameStrip(m_pMaskObject, 0, 0, w, h, outerX, outerY, kBlack);
    WriteQuadSubset(m_pMaskObject, kLightSubset, FRAME_STRIP_VERTICES, -w, -h, w, h, kWhite,
                    QUAD_UV_TRANSPOSED);
    m_pMaskObject->Unlock(0);

    m_pCoverObject = engine->CreateObject(kCoverFormat, kCoverRenderFlags);
    if (m_pCoverObject == nullptr || Failed(m_pCoverObject->Create(1, 4, 4)) ||
        Failed(m_pCoverObject->Lock()))
        return RESULT_FAIL;
    // Slightly larger than the light quad, so that its border is covered too when the light is
    // out.
    WriteQuadSubset(m_pCoverObject, 0, 0, -kCoverScale * w, -kCoverScale * h, kCoverScale * w,
                    kCoverScale * h, kBlack, QUAD_UV_PLAIN);
    m_pCoverObject->Unlock(0);
    m_pCoverObject->SetColor(kBlack);

    // The picture goes to the light subset alone; the frame around it stays plain black.
    if (Failed(AutoLoad3DObjectOneTextureFromParam(STORAGE_ARCHIVE, m_pMaskObject, 1, 0x52, kLightSubset, 0,
                                                   u"FLASHLIGHT", u"FLASHLIGHT_TEXTURE_FILE_NAME",
                                                   u"flashlight.png", game, m_pPrivate)))
        return RESULT_FAIL;
    CentreLight();
    return RESULT_OK;
}

ResultCode CFlashlight::Release()
{
    ReleaseQuadObject(m_pPrivate, &m_pMaskObject);
    return ReleaseQuadObject(m_pPrivate, &m_pCoverObject);
}

void CFlashlight::CentreLight()
{
    m_vLightPosition[0] = PictureWidth(m_pPrivate) / 2.0f;
    m_vLightPosition[1] = PictureHeight(m_pPrivate) / 2.0f;
    m_vLightPosition[2] = 0.0f;
}

void CFlashlight::Reset()
{
    CentreLight();
    m_nState = FLASHLIGHT_OFF;
    m_fProgress = 0.0f;
    m_fDisplayTimer = 0.0f;
}

void CFlashlight::PlaceMatrix(const float* position)
{
    const ElementGameData* data = Data(m_pPrivate);
    if (m_pMaskObject == nullptr || m_pCoverObject == nullptr || data == nullptr)
        return;
    // The camera matrix is taken first and its translation then replaced by the light's place. The
    // cover copies the finished matrix, which keeps it exactly over the light.
    m_pMaskObject->SetMatrix(data->m_mCamera);
    m_pPrivate->m_p3DMath->SetTranslation(m_pMaskObject->GetMatrix(), position);
    m_pCoverObject->SetMatrix(m_pMaskObject->GetMatrix());
}

// Advances the fade, counts down the showing time and writes the result into the cover's alpha.
// The countdown comes after the fade step, so a fade-out that it starts first lowers the progress
// on the next call.
void CFlashlight::Update()
{
    const double tf = m_pPrivate->m_dTimerFactor;
    PlaceMatrix(m_vLightPosition);
    switch (m_nState)
    {
    case FLASHLIGHT_FADING_IN:
        m_fProgress = static_cast<float>(m_fProgress + tf * kFadeInSpeed);
        if (m_fProgress > 1.0f)
        {
            m_nState = FLASHLIGHT_SHOWN;
            m_fProgress = 1.0f;
        }
        break;
    case FLASHLIGHT_SHOWN:
        m_fProgress = 1.0f;
        break;
    case FLASHLIGHT_FADING_OUT:
        m_fProgress = static_cast<float>(m_fProgress - tf * kFadeOutSpeed);
        if (m_fProgress < 0.0f)
        {
            m_nState = FLASHLIGHT_OFF;
            m_fProgress = 0.0f;
        }
        break;
    case FLASHLIGHT_OFF:
        m_fProgress = 0.0f;
        break;
    }
    // Any held button stops the countdown, so the light stays on during a long press. A timer of 0
    // means that none is running.
    const uint8_t* held = m_pPrivate->m_abMouseDown;
    // A frame of no length takes nothing off (an endless step would make the timer no number).
    if (held[0] == 0 && held[1] == 0 && held[2] == 0 && m_fDisplayTimer != 0.0f && tf > 0.0)
    {
        m_fDisplayTimer = static_cast<float>(m_fDisplayTimer - tf * m_fTimerStep);
        if (m_fDisplayTimer < 0.0f)
        {
            m_fDisplayTimer = 0.0f;
            // A fade-in that is cut short keeps its progress, so the light dims from the
            // brightness it had reached.
            if (m_nState == FLASHLIGHT_FADING_IN)
                m_nState = FLASHLIGHT_FADING_OUT;
            else if (m_nState == FLASHLIGHT_SHOWN)
            {
                m_nState = FLASHLIGHT_FADING_OUT;
                m_fProgress = 1.0f;
            }
        }
    }
    if (m_pCoverObject != nullptr)
        m_pCoverObject->SetColor(static_cast<uint32_t>((1.0f - m_fProgress) * 255.0f) << 24);
}

void CFlashlight::Render()
{
    if (m_pMaskObject == nullptr || m_pCoverObject == nullptr)
        return;
    // The cover must be drawn after the mask, as it blends over the light picture.
    m_pMaskObject->Draw();
    m_pCoverObject->Draw();
}

void CFlashlight::RenderAt(const float* position)
{
    if (m_pMaskObject == nullptr || m_pCoverObject == nullptr)
        return;
    // Only the matrices and the cover's colour change; position, state and progress stay, so the
    // next Update puts the running light back.
    PlaceMatrix(position);
    m_pCoverObject->SetColor(0);
    Render();
}

// Only the left and bottom edges are tested. Without a playfield these are 0 and the virtual
// screen's height.
bool CFlashlight::InPlayfield(float x, float y) const
{
    const float left = m_pPlayfield != nullptr ? m_pPlayfield->GetPlayfieldLeft() : 0.0f;
    const float bottom = m_pPlayfield != nullptr ? m_pPlayfield->GetPlayfieldBottom()
                                                 : static_cast<float>(m_pPrivate->m_nVirtualHeight);
    return x >= left && y <= bottom;
}

ResultCode CFlashlight::OnPointerDown(float x, float y)
{
    if (!InPlayfield(x, y))
        return RESULT_FAIL;
    // A full showing time starts with each touch, whatever the state.
    m_fDisplayTimer = 1.0f;
    // Taken before the new position is stored below, since it measures how far the light jumps.
    const float difference[3] = {m_vLightPosition[0] - x, m_vLightPosition[1] - y, m_vLightPosition[2]};
    switch (m_nState)
    {
    case FLASHLIGHT_SHOWN:
        // A far jump lights up anew from dark, while a near one just shifts the light. With a
        // limit of 32, a touch 30 right and 40 down of the light is 50 away and restarts the fade.
        if (m_pPrivate->m_p3DMath->Vec3Length(difference) > m_fMoveTestDistance)
        {
            m_nState = FLASHLIGHT_FADING_IN;
            m_fProgress = 0.0f;
        }
        break;
    case FLASHLIGHT_FADING_OUT:
        // The progress is kept, so the light brightens again from where the fade-out had come to.
        m_nState = FLASHLIGHT_FADING_IN;
        break;
    case FLASHLIGHT_OFF:
        m_nState = FLASHLIGHT_FADING_IN;
        m_fProgress = 0.0f;
        break;
    case FLASHLIGHT_FADING_IN:
        break;
    }
    m_vLightPosition[0] = x;
    m_vLightPosition[1] = y;
    m_vLightPosition[2] = 0.0f;
    return RESULT_FAIL;
}

ResultCode CFlashlight::OnPointerMove(float x, float y, float*)
{
    if (!InPlayfield(x, y))
        return RESULT_FAIL;
    // A move renews the showing time and carries the light along, but leaves state and progress
    // alone; the fade-in is started by OnPointerDown.
    m_fDisplayTimer = 1.0f;
    m_vLightPosition[0] = x;
    m_vLightPosition[1] = y;
    m_vLightPosition[2] = 0.0f;
    return RESULT_FAIL;
}

ResultCode CFlashlight::OnPointerHook(float, float)
{
    return RESULT_FAIL;
}
