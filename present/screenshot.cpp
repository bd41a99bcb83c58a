/*
 * Copies the rendered picture into a texture and draws it over later frames while it fades out.
 * Load makes the texture and a quad with four subsets, from which the camera's orientation picks
 * one at each draw. Capture remakes both when the real size has changed, copies the picture and
 * sets the fade ratio to 1. Update lowers the ratio and Render draws with it until it reaches 0.
 */
#include "present/screenshot.h"

#include "core/log.h"
#include "core/param.h"
#include "core/timer_factor.h"
#include "core/world.h"
#include "engine3d/batch.h"
#include "engine3d/camera.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"

#include <new>
#include <vector>

namespace
{
constexpr uint32_t TEXTURE_FLAGS = 0x1;
constexpr uint32_t TEXTURE_FORMAT = 0x52;
constexpr uint32_t QUAD_FORMAT = 0x28010;
constexpr uint32_t QUAD_RENDER_FLAGS = 0x20C29;
constexpr uint32_t SUBSETS = 4;

// The modules that draw only power-of-two textures: OpenGL, OpenGL ES and the two console renderers.
constexpr uint32_t POWER_OF_TWO_MASKS[] = {0x1000010, 0x1000020, 0x1000080, 0x1000100};

// Answers the smallest power of two not below the value: 800 gives 1024, 1024 stays and 0 gives 1.
// The value must not exceed 0x80000000, the highest power a uint32_t holds, or the loop cannot
// end.
uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t size = 1;
    while (size < value)
        size <<= 1;
    return size;
}

struct CornerUV
{
    float u, v;
};

// One subset: four corners in strip order, turned a quarter when the sides are exchanged.
struct SubsetLayout
{
    bool m_bTurned;
    CornerUV m_aUV[4];
};

// Subsets 0 to 3 for a camera in landscape at Load (a, b: the texture's share) and in portrait (a', b').
void Layouts(bool portrait, float a, float b, SubsetLayout out[SUBSETS])
{
    if (!portrait)
    {
        // The picture fills u from 0 to a and v from b to 1. For 800 x 600 in a 1024 x 1024
        // texture, a is 0.78125 and b is 1 - 0.5859 = 0.4141. Subset 1 lists the corners of subset
        // 0 backwards, which is a half turn.
        out[0] = {false, {{0, b}, {a, b}, {0, 1}, {a, 1}}};
        out[1] = {false, {{a, 1}, {0, 1}, {a, b}, {0, b}}};
        out[2] = {false, {{0, b}, {a, b}, {0, 1}, {a, 1}}};
        out[3] = {true, {{a, b}, {a, 1}, {0, b}, {0, 1}}};
        return;
    }
    // Subsets 2 and 3 repeat the corners of 0 and 1 and differ only in the turned quad.
    out[0] = {false, {{0, 1}, {0, b}, {a, 1}, {a, b}}};
    out[1] = {false, {{a, b}, {a, 1}, {0, b}, {0, 1}}};
    out[2] = {true, {{0, 1}, {0, b}, {a, 1}, {a, b}}};
    out[3] = {true, {{a, b}, {a, 1}, {0, b}, {0, 1}}};
}

// The subset drawn for each camera orientation 1 to 4.
constexpr int SUBSET_OF_ORIENTATION[] = {-1, 0, 1, 3, 2};
} // namespace

bool ModuleNeedsPowerOfTwo(uint32_t mask)
{
    for (uint32_t required : POWER_OF_TWO_MASKS)
        if ((mask & required) == required)
            return true;
    return false;
}

// The captured size starts at 0 x 0, so a Capture without an earlier Load sees a changed size and
// loads with the parameter 1024.
CScreenshot::CScreenshot(CWorldPrivate* privateBlock)
    : m_pPrivate(privateBlock), m_nLoadParameter(1024), m_nCapturedWidth(0), m_nCapturedHeight(0),
      m_fFadeRatio(0.0f), m_fFadeSpeed(0.0f), m_pQuad(nullptr), m_pTexture(nullptr)
{
}

C3DEngine* CScreenshot::Engine() const
{
    return WorldEngine(m_pPrivate);
}

ResultCode CScreenshot::Reserved1()
{
    return RESULT_OK;
}

// Overwrites m_pTexture and m_pQuad without giving them back, so Release must come before a second
// Load. After a failure, Release also takes back what was already made.
ResultCode CScreenshot::Load(uint32_t parameter)
{
    CWorldPrivate* p = m_pPrivate;
    C3DEngine* engine = Engine();
    if (p == nullptr || engine == nullptr)
        return RESULT_FAIL;
    m_fFadeSpeed = p->m_pParamPath != nullptr
                       ? p->m_pParamPath->GetFloat(u"TEXTURES", u"SCREENSHOT_FADE_RATIO_SPEED",
                                                   SCREENSHOT_DEFAULT_FADE_SPEED)
                       : SCREENSHOT_DEFAULT_FADE_SPEED;
    m_pTexture = engine->CreateTexture(TEXTURE_FLAGS, TEXTURE_FORMAT);
    if (m_pTexture == nullptr)
        return RESULT_FAIL;
    m_nLoadParameter = parameter;
    // Capture compares against this size. If Load fails after this point, Capture does not try
    // again until the real size changes.
    m_nCapturedWidth = p->m_nRealWidth;
    m_nCapturedHeight = p->m_nRealHeight;

    const ModuleDescriptor* module = p->m_aSelectedModules[MODULE_3D].m_pDescriptor;
    const bool powerOfTwo = module != nullptr && ModuleNeedsPowerOfTwo(module->m_nMask);
    const uint32_t width = powerOfTwo ? NextPowerOfTwo(m_nCapturedWidth) : m_nCapturedWidth;
    const uint32_t height = powerOfTwo ? NextPowerOfTwo(m_nCapturedHeight) : m_nCapturedHeight;
    {
        std::vector<uint8_t> pixels;
        try
        {
            // Three bytes a pixel match the 24 bits passed below. The cast makes the product a
            // size_t, and a zero side leaves the buffer empty, which counts as failure.
            pixels.assign(static_cast<size_t>(width) * height * 3, 0);
        }
        catch (const std::bad_alloc&)
        {
            pixels.clear();
        }
        if (pixels.empty() || Failed(m_pTexture->CreateFromPixels(width, height, 24, pixels.data(), nullptr)))
        {
            Log(p->m_szLogPath, 0, u"# CScreenshot::Load failed! Can't make from raw texture %dx%d\n",
                static_cast<int>(width), static_cast<int>(height));
            return RESULT_FAIL;
        }
    }
    const float shareX = width != 0 ? static_cast<float>(m_nCapturedWidth) / static_cast<float>(width) : 1.0f;
    const float shareY =
        height != 0 ? static_cast<float>(m_nCapturedHeight) / static_cast<float>(height) : 1.0f;
    return BuildQuad(engine, shareX, shareY);
}

ResultCode CScreenshot::BuildQuad(C3DEngine* engine, float shareX, float shareY)
{
    m_pQuad = engine->CreateObject(QUAD_FORMAT, QUAD_RENDER_FLAGS);
    if (m_pQuad == nullptr)
        return RESULT_FAIL;
    C3DObject* quad = m_pQuad;
    if (Failed(quad->Create(SUBSETS, SUBSETS * 4, SUBSETS * 4)) || Failed(quad->Lock()))
        return RESULT_FAIL;
    const float w = m_pPrivate->m_nVirtualWidth / 2.0f;
    const float h = m_pPrivate->m_nVirtualHeight / 2.0f;
    const C3DCamera* camera = engine->GetCamera();
    // Without a camera the layout is landscape. The orientation at Load fixes the texture corners,
    // while the subset is chosen at each draw.
    const uint32_t orientation = camera != nullptr ? camera->GetOrientation() : 1;
    const bool portrait = orientation == 3 || orientation == 4;
    SubsetLayout layouts[SUBSETS];
    // Portrait shares follow the exchanged sides: a' = Rh / Th, b' = 1 - Rw / Tw.
    if (portrait)
        Layouts(true, shareY, 1.0f - shareX, layouts);
    else
        Layouts(false, shareX, 1.0f - shareY, layouts);
    for (uint32_t k = 0; k < SUBSETS; ++k)
    {
        const SubsetLayout& layout = layouts[k];
        // A turned quad exchanges its sides: with a virtual size of 800 x 600 it is 600 wide and
        // 800 high.
        const float x = layout.m_bTurned ? h : w;
        const float y = layout.m_bTurned ? w : h;
        const float corners[4][2] = {{-x, -y}, {x, -y}, {-x, y}, {x, y}};
        for (uint32_t c = 0; c < 4; ++c)
            quad->SetVertex(4 * k + c, corners[c][0], corners[c][1], 0.0f, 0xFFFFFFFF, layout.m_aUV[c].u,
                            layout.m_aUV[c].v, 0.0f, 0.0f, 0.0f, 0);
        quad->SetBatch(k, 4 * k, 4, 4 * k, 4, 2, PRIMITIVE_TRIANGLE_STRIP, CULL_CCW, -1);
        quad->SetIndexRange(4 * k, 4);
    }
    quad->Unlock(1);
    quad->SetTextureAll(m_pTexture, 0);
    quad->LoadIdentity();
    // The corners lie around the origin, so moving the quad to half the virtual size makes an
    // unturned one cover the screen from 0,0.
    const float centre[3] = {w, h, 0.0f};
    quad->SetPosition(centre);
    return RESULT_OK;
}

ResultCode CScreenshot::Release()
{
    C3DEngine* engine = Engine();
    if (engine != nullptr)
    {
        if (m_pQuad != nullptr)
            engine->ReleaseObject(m_pQuad);
        if (m_pTexture != nullptr)
            engine->ReleaseTexture(m_pTexture, 1);
    }
    m_pQuad = nullptr;
    m_pTexture = nullptr;
    return RESULT_OK;
}

void CScreenshot::Update()
{
    if (m_fFadeRatio == 0.0f || m_pPrivate == nullptr)
        return;
    m_fFadeRatio -= static_cast<float>(m_pPrivate->m_dTimerFactor) * m_fFadeSpeed;
    // Render tests for exactly 0, so the ratio must not pass below it: -0.1 would become alpha 231
    // in the uint8_t cast.
    if (m_fFadeRatio < 0.0f)
        m_fFadeRatio = 0.0f;
}

ResultCode CScreenshot::Render()
{
    // The cast drops the fraction: a ratio of 0.5 gives 127.5 and so alpha 127.
    if (m_fFadeRatio != 0.0f)
        RenderWithAlpha(static_cast<uint8_t>(static_cast<int>(m_fFadeRatio * 255.0f)));
    return RESULT_OK;
}

void CScreenshot::RenderWithAlpha(uint8_t alpha)
{
    if (m_pQuad == nullptr)
        return;
    m_pQuad->SetAlpha(alpha);
    const C3DEngine* engine = Engine();
    const C3DCamera* camera = engine != nullptr ? engine->GetCamera() : nullptr;
    const uint32_t orientation = camera != nullptr ? camera->GetOrientation() : 0;
    // No camera gives orientation 0 and draws nothing, which also keeps the table's -1 from being
    // used as a subset.
    if (orientation >= 1 && orientation <= 4)
        m_pQuad->DrawSubset(static_cast<uint32_t>(SUBSET_OF_ORIENTATION[orientation]));
}

void CScreenshot::Capture(uint8_t update, uint8_t wholeWindow, uint8_t grey, uint32_t level)
{
    if (m_pPrivate == nullptr)
        return;
    if (m_pPrivate->m_nRealWidth != m_nCapturedWidth || m_pPrivate->m_nRealHeight != m_nCapturedHeight)
    {
        Release();
        // A failed Load may leave a texture without a quad. The second Release clears both, and
        // the null test below then ends the capture.
        if (Failed(Load(m_nLoadParameter)))
            Release();
    }
    if (m_pTexture == nullptr || m_pQuad == nullptr)
        return;
    m_pTexture->CopyFromRenderTarget(update, wholeWindow, grey, level);
    // The copy's time does not count in the next frame.
    if (m_pPrivate->m_pTimerFactor != nullptr)
        m_pPrivate->m_pTimerFactor->Update();
    // Set only after the copy, so a Capture that returns early does not restart the fade.
    m_fFadeRatio = 1.0f;
}
