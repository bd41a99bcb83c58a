/*
 * Builds the toolbar's drawn parts, sizes them for a display mode and gives them back. Load drops
 * what an earlier Load made, then creates the band, the menu bar, the frame, the buttons and their
 * tree. The order matters: the tree refers to the menu bar and button objects, and the usable
 * width needs the menu bar's width. The heights and colors of both modes are read into m_aModes
 * during Load, and ApplyDisplayMode lays out the band and frame from them.
 */
#include "game/widgets/toolbar.h"

#include "core/managed_world.h"
#include "core/param.h"
#include "core/text.h"
#include "core/world_private.h"
#include "engine3d/container.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "game/widgets/quad_object.h"
#include "game/widgets/toolbar_world.h"
#include "present/nine_patch.h"
#include "present/nine_patch_textures.h"

#include <new>

namespace
{
constexpr const WCHAR* kSection = u"TOOLBAR";
constexpr uint32_t kBandFormat = 0x8010;
constexpr uint32_t kBandRenderFlags = 0xC21;
constexpr uint32_t kFrameTextureFlags = 0x10000001;
constexpr uint32_t kFrameTextureFormat = 0x52;

struct ModeKeys
{
    const WCHAR* m_szSize;
    const WCHAR* m_szColor;
    const WCHAR* m_szTextColor;
    float m_fHeight;
    int32_t m_nColor;     // grey level of the band
    int32_t m_nTextColor; // grey level of the text
};
// Indexed by ToolbarDisplayMode, so the order must match that enum; the numbers are the fallbacks
// passed along with the keys.
constexpr ModeKeys kModes[2] = {
    {u"TOOLBAR_HEIGHT_SIMPLE_TEXTS_SIZE", u"TOOLBAR_HEIGHT_SIMPLE_TEXTS_COLOR",
     u"TOOLBAR_HEIGHT_SIMPLE_TEXTS_TEXT_COLOR", 45.0f, 0, 0},
    {u"TOOLBAR_HEIGHT_IMAGES_AND_TEXTS_SIZE", u"TOOLBAR_HEIGHT_IMAGES_AND_TEXTS_COLOR",
     u"TOOLBAR_HEIGHT_IMAGES_AND_TEXTS_TEXT_COLOR", 90.0f, 255, 255},
};

// "<prefix>_R", "_G" and "_B" cut to 8 bits each, opaque.
uint32_t ReadColor(const CParam* param, const WCHAR* prefix, int32_t r, int32_t g, int32_t b)
{
    const int32_t defaults[3] = {r, g, b};
    const WCHAR* suffixes[3] = {u"_R", u"_G", u"_B"};
    // Alpha is fixed at 255 and the loop puts red at bit 16, green at bit 8 and blue at bit 0, so
    // 255, 0, 0 gives 0xFFFF0000.
    uint32_t color = 0xFF000000u;
    for (int k = 0; k < 3; ++k)
    {
        WCHAR key[64] = {};
        StringCopyW(key, 64, prefix);
        StringAppendW(key, 64, suffixes[k]);
        const int32_t value = param != nullptr ? param->GetInt(kSection, key, defaults[k]) : defaults[k];
        // The mask keeps a setting out of the neighbouring channels: 256 becomes 0 and -1 becomes
        // 255.
        color |= (static_cast<uint32_t>(value) & 0xFFu) << (16 - 8 * k);
    }
    return color;
}

float ReadFloat(const CParam* param, const WCHAR* key, float fallback)
{
    return param != nullptr ? param->GetFloat(kSection, key, fallback) : fallback;
}
} // namespace

CToolbar::CToolbar(CWorldPrivate* privateBlock, CToolbarWorld* world)
    : CWorldComponent(privateBlock), m_pWorldFace(world), m_nTextFadeColor(0xFFFF0000u), m_fFadeInSpeed(0.0f),
      m_fRenderSpeed(0.0f), m_fHighlightSpeed(0.0f), m_fFadeOutSpeed(0.0f), m_fSpeedScale(1.0f),
      m_pBand(nullptr), m_pFrame(nullptr), m_aModes{}, m_nDisplayMode(TOOLBAR_MODE_NONE),
      m_fBorderHeight(0.0f), m_pMenuBar(nullptr), m_fMenuBarWidth(0.0f), m_fMenuBarHeight(0.0f),
      m_pButtons(nullptr), m_nItemCount(0), m_fStartX(0.0f), m_fSeparatorX(0.0f), m_fUsableWidth(0.0f),
      m_bAnimateRemoval(1), m_nFitLimit(0), m_bCenter(0), m_nLiveCount(0), m_bDragging(0),
      m_fScrollOffset(0.0f), m_fTickerProgress(0.0f), m_nTickerPhase(TOOLBAR_SCROLL_WAIT_START),
      m_fReleaseSpring(0.0f), m_pButtonRoot(nullptr), m_fLastPointerX(0.0f)
{
}

CToolbar::~CToolbar()
{
    // Parts that were not made are skipped there, so a toolbar whose Load stopped halfway can be
    // destroyed too.
    Release();
}

float CToolbar::VirtualWidth() const
{
    return m_pPrivate != nullptr ? static_cast<float>(m_pPrivate->m_nVirtualWidth) : 0.0f;
}

float CToolbar::VirtualHeight() const
{
    return m_pPrivate != nullptr ? static_cast<float>(m_pPrivate->m_nVirtualHeight) : 0.0f;
}

float CToolbar::GetBandHeight()
{
    // TOOLBAR_MODE_NONE is one past the last index of m_aModes; before a mode is applied the
    // height is 0.
    return m_nDisplayMode < TOOLBAR_MODE_NONE ? m_aModes[m_nDisplayMode].m_fBandHeight : 0.0f;
}

ResultCode CToolbar::LoadBand()
{
    const CParam* param = m_pPrivate != nullptr ? m_pPrivate->m_pParamPath : nullptr;
    m_nTextFadeColor = ReadColor(param, u"TOOLBAR_TEXT_FADE_COLOR", 255, 0, 0);
    m_fFadeInSpeed = ReadFloat(param, u"TOOLBAR_FADE_IN_SPEED", 0.1f);
    m_fRenderSpeed = ReadFloat(param, u"TOOLBAR_RENDER_SPEED", 0.1f);
    m_fHighlightSpeed = ReadFloat(param, u"TOOLBAR_HIGHLIGHT_SPEED", 0.1f);
    m_fFadeOutSpeed = ReadFloat(param, u"TOOLBAR_FADE_OUT_SPEED", 0.1f);
    for (uint32_t k = 0; k < 2; ++k)
    {
        const ModeKeys& keys = kModes[k];
        m_aModes[k].m_fBandHeight = ReadFloat(param, keys.m_szSize, keys.m_fHeight);
        m_aModes[k].m_nBandColor =
            ReadColor(param, keys.m_szColor, keys.m_nColor, keys.m_nColor, keys.m_nColor);
        m_aModes[k].m_nTextColor =
            ReadColor(param, keys.m_szTextColor, keys.m_nTextColor, keys.m_nTextColor, keys.m_nTextColor);
    }
    m_fBorderHeight = ReadFloat(param, u"TOOLBAR_BORDER_HEIGHT_REF", 22.0f);

    C3DEngine* engine = WorldEngine(m_pPrivate);
    m_pBand = engine != nullptr ? engine->CreateObject(kBandFormat, kBandRenderFlags) : nullptr;
    if (m_pBand == nullptr || Failed(CreateBlankQuads(m_pBand, 1)))
        return RESULT_FAIL;
    return RESULT_OK;
}

ResultCode CToolbar::Load()
{
    // Lets Load be called again. It also empties the item list, so entries have to be added after
    // Load.
    Release();
    if (Failed(LoadBand()) || Failed(LoadMenuBar()))
        return RESULT_FAIL;

    const CParam* param = m_pPrivate->m_pParamPath;
    const uint8_t source =
        m_pWorldFace != nullptr ? m_pWorldFace->GetStorageSource() : static_cast<uint8_t>(STORAGE_ARCHIVE);
    C3DTexture* textures[NINE_PATCH_PARTS] = {};
    if (Failed(LoadNinePatchTextures(source, kFrameTextureFlags, kFrameTextureFormat, kSection, u"toolbar",
                                     param, m_pPrivate, textures)))
        return RESULT_FAIL;
    m_pFrame = new (std::nothrow) CNinePatch(m_pPrivate);
    if (m_pFrame == nullptr || Failed(m_pFrame->Create(textures)))
        return RESULT_FAIL;

    if (Failed(LoadButtons()))
        return RESULT_FAIL;
    if (m_pWorldFace != nullptr)
        m_pInertia.reset(m_pWorldFace->CreateToolbarInertia());
    if (Failed(BuildButtonTree()))
        return RESULT_FAIL;

    m_fStartX = ReadFloat(param, u"TOOLBAR_TEXT_SIZE_START_X", 1.0f);
    m_fSeparatorX = ReadFloat(param, u"TOOLBAR_TEXT_SIZE_SEPARATOR_X", 1.0f);
    // The start margin is kept at both ends: a screen 1024 wide, a bar of 60 and a margin of 1
    // leave 1024 - 60 - 2 = 962.
    m_fUsableWidth = VirtualWidth() - m_fMenuBarWidth - 2.0f * m_fStartX;
    // ApplyDisplayMode refuses the mode that is already current, so without this reset a second
    // Load could leave the new band and frame without a size.
    m_nDisplayMode = TOOLBAR_MODE_NONE;
    ApplyDisplayMode(TOOLBAR_MODE_SIMPLE_TEXTS);
    return RESULT_OK;
}

ResultCode CToolbar::Release()
{
    C3DEngine* engine = WorldEngine(m_pPrivate);
    for (C3DObject** object : {&m_pBand, &m_pMenuBar, &m_pButtons})
    {
        if (*object != nullptr && engine != nullptr)
            engine->ReleaseObject(*object);
        *object = nullptr;
    }
    if (m_pFrame != nullptr)
    {
        m_pFrame->ReleaseBuffers();
        delete m_pFrame;
        m_pFrame = nullptr;
    }
    m_pInertia.reset();
    ClearItems();
    if (m_pButtonRoot != nullptr && engine != nullptr)
        engine->ReleaseContainer(m_pButtonRoot);
    m_pButtonRoot = nullptr;
    return RESULT_OK;
}

ResultCode CToolbar::ApplyDisplayMode(uint32_t mode)
{
    // Refusing TOOLBAR_MODE_NONE and above also keeps mode a valid index for m_aModes.
    if (mode == m_nDisplayMode || mode >= TOOLBAR_MODE_NONE)
        return RESULT_FAIL;
    m_nDisplayMode = mode;
    const float w = VirtualWidth() - m_fMenuBarWidth;
    const float h = m_aModes[mode].m_fBandHeight;
    // The centre of the area right of the menu bar, at the bottom of the screen. On 1024 x 768
    // with a bar of 60 and a height of 45 it is (542, 745.5), and the band spans x 60 to 1024.
    const float position[3] = {(VirtualWidth() + m_fMenuBarWidth) / 2.0f, VirtualHeight() - h / 2.0f, 0.0f};
    if (m_pBand != nullptr && !Failed(m_pBand->Lock()))
    {
        // Written around the object's own origin, because SetPosition then moves it to the centre
        // worked out above. If the lock fails the band keeps its old shape, yet the mode still
        // counts as changed.
        WriteQuad(m_pBand, 0, -w / 2.0f, -h / 2.0f, w / 2.0f, h / 2.0f, m_aModes[mode].m_nBandColor);
        m_pBand->Unlock(0);
        m_pBand->SetPosition(position);
    }
    if (m_pFrame != nullptr)
    {
        m_pFrame->SetRect(w, h, m_fBorderHeight, 0xFFFFFFFFu);
        m_pFrame->SetPosition(position);
    }
    return RESULT_OK;
}
