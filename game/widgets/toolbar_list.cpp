/*
 * Keeps the list of entries, one per string id, together with the measured size of their texts.
 * AddItem raises the count of an entry it finds or appends a new one; RemoveItem lowers the count
 * and, at 0, either erases the entry or puts it in a fading state. MeasureItem stores the size of
 * the text that ItemText builds, which depends on the count and the display mode. Lookups go by
 * string id alone, although the scene and object indices are stored too.
 */
#include "core/format_string.h"
#include "core/text.h"
#include "engine3d/vector.h"
#include "game/widgets/toolbar.h"
#include "game/widgets/toolbar_world.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"

namespace
{
constexpr uint32_t kItemTextSize = 260;
constexpr uint32_t kIndexedSymbols = 2;
} // namespace

ToolbarItem* CToolbar::Find(uint32_t stringId)
{
    for (ToolbarItem& item : m_aItems)
        if (item.m_nStringId == stringId)
            return &item;
    return nullptr;
}

const ToolbarItem* CToolbar::Find(uint32_t stringId) const
{
    return const_cast<CToolbar*>(this)->Find(stringId);
}

float CToolbar::ItemWidth(const ToolbarItem& item) const
{
    return m_nDisplayMode == TOOLBAR_MODE_IMAGES_AND_TEXTS ? item.m_fPictureWidth : item.m_fTextWidth;
}

void CToolbar::ItemText(const ToolbarItem& item, WCHAR* out, uint32_t size) const
{
    // The name is appended to whatever out holds, so it must start empty for an entry that gets no
    // count.
    out[0] = 0;
    CStringsManager* strings = m_pWorldFace != nullptr ? m_pWorldFace->GetToolbarStrings() : nullptr;
    const uint32_t mode = m_pWorldFace != nullptr ? m_pWorldFace->GetStringsMode() : 0;
    if (item.m_nCount > 1)
    {
        FormatStringN(out, size, u"%d x ", static_cast<int32_t>(item.m_nCount));
        // Done before the name is appended, so only the count passes through DecodeSymbols here.
        if (mode == kIndexedSymbols && strings != nullptr)
            strings->DecodeSymbols(out);
        // With pictures the count stands beside the entry's picture, without its name.
        if (m_nDisplayMode == TOOLBAR_MODE_IMAGES_AND_TEXTS)
            return;
    }
    const WCHAR* name = strings != nullptr ? strings->GetGameString(item.m_nStringId) : MISSING_GAME_STRING;
    StringAppendW(out, size, name);
}

void CToolbar::MeasureItem(ToolbarItem& item, bool animate)
{
    CZelphFont* font = m_pWorldFace != nullptr ? m_pWorldFace->GetToolbarFont() : nullptr;
    // Without a font the entry keeps its old size and progress.
    if (font == nullptr)
        return;
    float scaleX = 0.0f, lineHeight = 0.0f;
    m_pWorldFace->GetToolbarTextSize(&scaleX, &lineHeight);
    WCHAR text[kItemTextSize];
    ItemText(item, text, kItemTextSize);
    C3DVector3 size = {};
    font->MeasureText(&size, text, scaleX, lineHeight);
    const float oldWidth = item.m_fTextWidth;
    item.m_fTextWidth = size.x;
    item.m_fTextHeight = size.y;
    // Starts the slide once the count prefix is gone: a text that shrinks from 140 to 100 in
    // simple text mode leaves a width change of 40. In the picture mode the whole old text width
    // is taken.
    if (item.m_nCount <= 1 && animate && size.x > 0.0f)
    {
        item.m_fProgress = 1.0f;
        item.m_fWidthChange = m_nDisplayMode == TOOLBAR_MODE_SIMPLE_TEXTS ? oldWidth - size.x : oldWidth;
    }
}

void CToolbar::AddItem(uint32_t stringId, uint16_t sceneIndex, uint16_t objectIndex, float pictureWidth,
                       float pictureHeight, bool fadeIn)
{
    if (ToolbarItem* item = Find(stringId))
    {
        ++item->m_nCount;
        // The picture size only grows, each side by itself: 40 x 90 followed by 60 x 50 gives 60 x
        // 90.
        if (pictureWidth > item->m_fPictureWidth)
            item->m_fPictureWidth = pictureWidth;
        if (pictureHeight > item->m_fPictureHeight)
            item->m_fPictureHeight = pictureHeight;
        MeasureItem(*item, false);
        return;
    }
    // Zeroed, so m_bShown is 0 and GetItemVisible answers false for an entry just added.
    ToolbarItem item = {};
    item.m_nCount = 1;
    item.m_nStringId = stringId;
    item.m_nSceneIndex = sceneIndex;
    item.m_nObjectIndex = objectIndex;
    item.m_fPictureWidth = pictureWidth;
    item.m_fPictureHeight = pictureHeight;
    item.m_nState = fadeIn ? TOOLBAR_ITEM_FADING_IN : TOOLBAR_ITEM_SHOWN;
    MeasureItem(item, false);
    // This may move the entries in memory, so a pointer from Find must not be kept across it.
    m_aItems.push_back(item);
    // Only a new entry counts: the count always equals the entries that a save writes.
    m_nItemCount = static_cast<uint32_t>(m_aItems.size());
}

bool CToolbar::RemoveItem(uint32_t stringId, uint16_t, uint16_t, bool animate)
{
    const uint32_t entries = static_cast<uint32_t>(m_aItems.size());
    // With m_bAnimateRemoval set, n is 2 and even the only entry can fade; with it clear, a single
    // entry gives n = 1 and is erased at once.
    const uint32_t n = m_bAnimateRemoval ? 2 : (entries < 2 ? entries : 2);
    ToolbarItem* item = Find(stringId);
    if (item == nullptr)
    {
        ResetScroll();
        return false;
    }
    // The count is unsigned, so an entry already at 0, such as one still fading, must not be
    // lowered again or it would wrap round.
    if (item->m_nCount > 0)
        --item->m_nCount;
    else
    {
        MeasureItem(*item, true);
        m_nTickerPhase = TOOLBAR_SCROLL_RETURN;
        m_fTickerProgress = 0.0f;
        return false;
    }
    if (item->m_nCount > 0)
    {
        MeasureItem(*item, true);
        m_nTickerPhase = TOOLBAR_SCROLL_RETURN;
        m_fTickerProgress = 0.0f;
        return false;
    }
    if (animate && n > 1)
    {
        item->m_nState =
            m_nDisplayMode == TOOLBAR_MODE_IMAGES_AND_TEXTS ? TOOLBAR_ITEM_FADING_OUT : TOOLBAR_ITEM_REMOVING;
        item->m_fProgress = 1.0f;
        if (entries == 1)
            return true;
        MeasureItem(*item, true);
        m_nTickerPhase = TOOLBAR_SCROLL_RETURN;
        m_fTickerProgress = 0.0f;
        return false;
    }
    // item points into the vector, so its distance from data() is the index to erase; the pointer
    // is not valid afterwards.
    m_aItems.erase(m_aItems.begin() + (item - m_aItems.data()));
    m_nItemCount = static_cast<uint32_t>(m_aItems.size());
    return m_aItems.empty();
}

void CToolbar::HighlightItem(uint32_t stringId, uint16_t, uint16_t)
{
    if (ToolbarItem* item = Find(stringId))
    {
        // Replaces the state the entry had, a fade included.
        item->m_nState = TOOLBAR_ITEM_HIGHLIGHTED;
        item->m_fProgress = 1.0f;
    }
}

bool CToolbar::GetItemVisible(uint32_t stringId, uint16_t, uint16_t) const
{
    const ToolbarItem* item = Find(stringId);
    return item != nullptr && item->m_bShown != 0;
}

uint32_t CToolbar::GetTotalCount() const
{
    uint32_t total = 0;
    for (const ToolbarItem& item : m_aItems)
        total += item.m_nCount;
    return total;
}

void CToolbar::ClearItems()
{
    m_aItems.clear();
    m_nItemCount = 0;
}

void CToolbar::RefreshItemTexts()
{
    for (ToolbarItem& item : m_aItems)
        MeasureItem(item, false);
}

void CToolbar::ResetScroll()
{
    m_fScrollOffset = 0.0f;
    m_fTickerProgress = 0.0f;
    m_nTickerPhase = TOOLBAR_SCROLL_WAIT_START;
}
