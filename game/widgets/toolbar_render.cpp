/*
 * Draws the toolbar's band, its frame, a centred caption and the row of entries. RenderItems walks
 * the entries with a running x and turns the state, progress and offset that Update left in each
 * one into a colour, a size and a place. In the simple text mode it also holds the scroll offset,
 * which the pointer handlers and the ticker move freely, within its limits, so drawing writes
 * toolbar state as well as reading it.
 */
#include "core/format_string.h"
#include "core/world_private.h"
#include "engine3d/object.h"
#include "engine3d/vector.h"
#include "game/widgets/toolbar.h"
#include "game/widgets/toolbar_world.h"
#include "present/nine_patch.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint32_t kItemTextSize = 260;

// Each channel of from moved towards to by t, cut towards zero.
uint32_t BlendColor(uint32_t from, uint32_t to, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float a = static_cast<float>((from >> shift) & 0xFFu);
        const float b = static_cast<float>((to >> shift) & 0xFFu);
        // A t outside 0 to 1 could leave the byte range and spill into the next channel, so the
        // value is held first. Going from 0 to 255 with t at 0.5 gives 127.5, which is stored as
        // 127.
        const float c = std::min(255.0f, std::max(0.0f, a + (b - a) * t));
        out |= static_cast<uint32_t>(c) << shift;
    }
    return out;
}
} // namespace

void CToolbar::RenderBand()
{
    if (m_pBand != nullptr)
        m_pBand->Draw();
}

void CToolbar::RenderFrame()
{
    if (m_pFrame != nullptr)
        m_pFrame->Draw();
}

void CToolbar::RenderCaption(uint32_t stringId)
{
    CZelphFont* font = m_pWorldFace != nullptr ? m_pWorldFace->GetToolbarFont() : nullptr;
    // The mode is used below as an index into m_aModes, so TOOLBAR_MODE_NONE and anything above it
    // must leave here.
    if (font == nullptr || m_nDisplayMode >= TOOLBAR_MODE_NONE)
        return;
    CStringsManager* strings = m_pWorldFace->GetToolbarStrings();
    const WCHAR* text = strings != nullptr ? strings->GetEntry(stringId) : MISSING_STRING;
    float scaleX = 0.0f, lineHeight = 0.0f;
    m_pWorldFace->GetToolbarTextSize(&scaleX, &lineHeight);
    // Half a line above the middle of the band centres the line in it: with a height of 480, a
    // band of 60 and a line of 20, y is 480 - 30 - 10 = 440.
    const C3DVector3 position = {0.0f, VirtualHeight() - GetBandHeight() / 2.0f - lineHeight / 2.0f, 0.0f};
    C3DVector3 pen = {};
    font->DrawText(&pen, text, &position, TEXT_CENTER_X_ON_SCREEN, m_aModes[m_nDisplayMode].m_nTextColor,
                   scaleX, lineHeight, nullptr, nullptr, 0);
}

void CToolbar::RenderItems()
{
    CZelphFont* font = m_pWorldFace != nullptr ? m_pWorldFace->GetToolbarFont() : nullptr;
    if (font == nullptr || m_nDisplayMode >= TOOLBAR_MODE_NONE)
        return;
    float scaleX = 0.0f, lineHeight = 0.0f;
    m_pWorldFace->GetToolbarTextSize(&scaleX, &lineHeight);
    const ToolbarModeStyle& style = m_aModes[m_nDisplayMode];
    float x = m_fMenuBarWidth + m_fStartX;
    const float y = VirtualHeight() - lineHeight / 2.0f - style.m_fBandHeight / 2.0f;
    WCHAR text[kItemTextSize];
    for (const ToolbarItem& item : m_aItems)
    {
        // A hidden entry leaves x alone, so it takes no room in the row.
        if (!item.m_bShown)
            continue;
        const float w = ItemWidth(item);
        uint32_t color = style.m_nTextColor;
        if (item.m_nState == TOOLBAR_ITEM_FADING_OUT)
            color = m_nTextFadeColor;
        else if (item.m_nState == TOOLBAR_ITEM_REMOVING || item.m_nState == TOOLBAR_ITEM_HIGHLIGHTED)
            color = BlendColor(style.m_nTextColor, m_nTextFadeColor, 1.0f - item.m_fProgress);
        // In these two states progress drives the slide or the colour, not the size, so the text
        // must stay at full scale.
        const bool whole = item.m_nState == TOOLBAR_ITEM_SHOWN || item.m_nState == TOOLBAR_ITEM_REMOVING;
        const float factor = whole ? 1.0f : item.m_fProgress;
        C3DVector3 centre = {x + w / 2.0f - item.m_fOffsetX, y + item.m_fTextHeight / 2.0f, 0.0f};
        C3DVector3 pen = {};
        if (m_nDisplayMode == TOOLBAR_MODE_SIMPLE_TEXTS)
        {
            if (item.m_fTextWidth > m_fUsableWidth)
            {
                const bool loose = m_bDragging || m_fReleaseSpring > 0.0f;
                const float slack = loose ? m_fUsableWidth / 4.0f : 0.0f;
                // With a usable width of 400 and a text of 600 the offset stays within -200 to 0
                // at rest. While the band is dragged or still springing back, a quarter of the
                // width is added at both ends, giving -300 to 100.
                m_fScrollOffset =
                    std::min(slack, std::max(m_fUsableWidth - item.m_fTextWidth - slack, m_fScrollOffset));
                centre.x += (item.m_fTextWidth - m_fUsableWidth + m_fStartX) / 2.0f + m_fScrollOffset;
            }
            ItemText(item, text, kItemTextSize);
            font->DrawText(&pen, text, &centre, TEXT_CENTER_X_ON_POINT | TEXT_CENTER_Y_ON_POINT, color,
                           scaleX * factor, lineHeight * factor, nullptr, nullptr, 0);
        }
        else
        {
            if (item.m_nCount > 1)
            {
                FormatStringN(text, kItemTextSize, u"%d x ", static_cast<int32_t>(item.m_nCount));
                font->DrawText(&pen, text, &centre, TEXT_CENTER_X_ON_POINT | TEXT_CENTER_Y_ON_POINT, color,
                               scaleX, lineHeight, nullptr, nullptr, 0);
                x += (w + item.m_fTextWidth) / 2.0f;
                centre.x = x + w / 2.0f - item.m_fOffsetX;
            }
            CToolbarScene* scene = m_pWorldFace->GetToolbarScene(item.m_nSceneIndex);
            C3DObject* picture = scene != nullptr ? scene->GetToolbarPicture() : nullptr;
            // Indices come from saved profiles: a picture that is not there is not drawn.
            if (picture != nullptr && item.m_nObjectIndex < picture->GetSubsetCount())
            {
                picture->LoadIdentity();
                const float at[3] = {centre.x, centre.y, 0.0f};
                picture->Translate(at);
                if (item.m_nState == TOOLBAR_ITEM_FADING_OUT)
                    picture->Scale(factor);
                // Over a progress run from 1 to 0 the sine covers 25 radians, about four full
                // swings, each at most 0.1 to either side.
                if (item.m_nState == TOOLBAR_ITEM_HIGHLIGHTED)
                    picture->RotateZ(std::sin(item.m_fProgress * 25.0f) * 0.1f);
                float origin[3];
                scene->GetToolbarPictureCentre(item.m_nObjectIndex, origin);
                // Takes away the picture's own place in its scene, so that the point named by the
                // scene lands on the entry's centre. With the default origin this moves nothing.
                const float back[3] = {-origin[0], -origin[1], -origin[2]};
                picture->Translate(back);
                picture->DrawSubset(item.m_nObjectIndex);
            }
        }
        x += m_fSeparatorX + w;
    }
}
