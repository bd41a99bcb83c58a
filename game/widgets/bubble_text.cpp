/*
 * Draws a stretchable frame behind a text, with an arrow hanging from its lower edge. Load reads
 * the sizes and makes the frame and the arrow, SetRect fits both to the text, and SetPosition
 * moves them together through the frame's matrix. The arrow has no extent until SetRect has run,
 * so SetRect and SetPosition come before the first draw.
 */
#include "game/widgets/bubble_text.h"

#include "core/param.h"
#include "core/world_private.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "game/widgets/quad_object.h"
#include "game/widgets/widget_world.h"
#include "present/auto_load.h"
#include "present/nine_patch_textures.h"

#include <algorithm>
#include <new>

namespace
{
constexpr const WCHAR* SECTION = u"BUBBLE_TEXT";
constexpr uint32_t kFrameTextureFlags = 0x10000001;
constexpr uint32_t kTextureFormat = 0x52;
constexpr uint32_t kArrowFormat = 0x28010;
constexpr uint32_t kArrowRenderFlags = 0x20C09;
constexpr uint32_t kArrowTextureFlags = 0x1;
constexpr uint32_t kWhite = 0xFFFFFFFF;

} // namespace

CBubbleText::CBubbleText(CWorldPrivate* privateBlock)
    : CWorldComponent(privateBlock), m_fBorder(0.0f), m_pFrame(nullptr), m_fArrowWidth(0.0f),
      m_fArrowHeight(0.0f), m_fMinWidth(0.0f), m_fMinHeight(0.0f), m_pArrow(nullptr), m_apTextures{}, m_Rect{}
{
}

CBubbleText::~CBubbleText()
{
    // Covers only the frame; the textures and the arrow belong to the engine and go back through
    // Release.
    delete m_pFrame;
}

ResultCode CBubbleText::Load()
{
    const CParam* game = GameSettingsOf(m_pPrivate);
    const auto size = [game](const WCHAR* key, float fallback)
    { return game != nullptr ? game->GetFloat(SECTION, key, fallback) : fallback; };
    // The key is spelled so in the settings.
    m_fBorder = size(u"BUUBLE_BORDER", 32.0f);
    m_fArrowWidth = size(u"BUBBLE_ARROW_WIDTH", 50.0f);
    m_fArrowHeight = size(u"BUBBLE_ARROW_HEIGHT", 50.0f);
    m_fMinWidth = size(u"BUBBLE_MIN_WIDTH", 50.0f);
    m_fMinHeight = size(u"BUBBLE_MIN_HEIGHT", 50.0f);

    const uint8_t source = TextureSourceOf(m_pPrivate);
    if (Failed(LoadNinePatchTextures(source, kFrameTextureFlags, kTextureFormat, SECTION, u"bubble", game,
                                     m_pPrivate, m_apTextures)))
        return RESULT_FAIL;
    m_pFrame = new (std::nothrow) CNinePatch(m_pPrivate);
    if (m_pFrame == nullptr || Failed(m_pFrame->Create(m_apTextures)))
        return RESULT_FAIL;

    m_pArrow = CreateQuadObject(m_pPrivate, kArrowFormat, kArrowRenderFlags, 1);
    if (m_pArrow == nullptr)
        return RESULT_FAIL;
    // All corners lie on the origin, so the arrow covers nothing until LayoutFrame writes its real
    // ones.
    SetQuad(m_pArrow, 0, QuadCorners{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f}, kWhite);
    m_pArrow->Unlock(1);
    if (Failed(AutoLoad3DObjectTextureFromParam(source, m_pArrow, kArrowTextureFlags, kTextureFormat, 0,
                                                SECTION, u"BUBBLE_ARROW_TEXTURE_FILE_NAME",
                                                u"bubble_arrow.png", game, m_pPrivate)))
        return RESULT_FAIL;
    return RESULT_OK;
}

ResultCode CBubbleText::Release()
{
    if (m_pFrame != nullptr)
    {
        // The frame gives up its buffers while it still exists, and it goes before the textures it
        // was created with.
        m_pFrame->ReleaseBuffers();
        delete m_pFrame;
        m_pFrame = nullptr;
    }
    C3DEngine* engine = WorldEngine(m_pPrivate);
    // Taken by reference, so that the member itself is cleared and not a copy.
    for (C3DTexture*& texture : m_apTextures)
    {
        if (texture != nullptr && engine != nullptr)
            engine->ReleaseTexture(texture, 1);
        texture = nullptr;
    }
    ReleaseQuadObject(m_pPrivate, &m_pArrow);
    return RESULT_OK;
}

void CBubbleText::SetRect(float textWidth, float textHeight, bool arrowLeft)
{
    LayoutFrame(textWidth, textHeight, arrowLeft);
}

void CBubbleText::LayoutFrame(float textWidth, float textHeight, bool arrowLeft)
{
    if (m_pFrame == nullptr)
        return;
    // With a border of 32, a text 200 wide gives 200 + 48 = 248. An empty text gives 48, which the
    // default minimum raises to 50.
    const float width = std::max(textWidth + 1.5f * m_fBorder, m_fMinWidth);
    const float height = std::max(textHeight + 1.5f * m_fBorder, m_fMinHeight);
    // The rectangle the frame returns is kept, as the arrow is placed by its edges and not by the
    // requested size.
    m_Rect = m_pFrame->SetRect(width, height, m_fBorder, kWhite);
    if (m_pArrow == nullptr || Failed(m_pArrow->Lock()))
        return;
    // The inner side on the frame's centre line, the outer side an arrow's width to the chosen side;
    // u 0 on the outer side, so that the picture mirrors with the side.
    const float centre = (m_Rect.m_fLeft + m_Rect.m_fRight) / 2.0f;
    const float top = m_Rect.m_fBottom, bottom = m_Rect.m_fBottom + m_fArrowHeight;
    // With the centre at 0 and an arrow width of 50, the left arrow spans -50 to 0 with u from 0
    // to 1, and the right one 0 to 50 with u from 1 to 0.
    const QuadCorners arrow =
        arrowLeft ? QuadCorners{centre - m_fArrowWidth, top, centre, bottom, 0.0f, 0.0f, 1.0f, 1.0f}
                  : QuadCorners{centre, top, centre + m_fArrowWidth, bottom, 1.0f, 0.0f, 0.0f, 1.0f};
    SetQuad(m_pArrow, 0, arrow, kWhite);
    m_pArrow->Unlock(1);
}

void CBubbleText::SetPosition(float x, float y, float)
{
    if (m_pFrame == nullptr)
        return;
    // x and y count from the middle of the virtual screen: (0, 0) on 1024x768 puts the frame's
    // origin at (512, 384).
    const float at[3] = {m_pPrivate->m_nVirtualWidth / 2.0f + x, m_pPrivate->m_nVirtualHeight / 2.0f + y,
                         0.0f};
    // Starting from the identity drops whatever the matrix held from an earlier call.
    m_pFrame->LoadIdentity();
    m_pFrame->SetPosition(at);
    // The arrow's corners are written in the frame's coordinates, so the same matrix keeps it
    // attached; it has to be copied after the frame has moved.
    if (m_pArrow != nullptr)
        m_pArrow->SetMatrix(m_pFrame->m_pMatrix);
}

// Both pieces get the same alpha, so the bubble fades as one.
void CBubbleText::RenderWithAlpha(uint8_t alpha)
{
    if (m_pArrow != nullptr)
    {
        m_pArrow->SetAlpha(alpha);
        m_pArrow->Draw();
    }
    if (m_pFrame != nullptr)
    {
        m_pFrame->SetAlpha(alpha);
        m_pFrame->Draw();
    }
}
