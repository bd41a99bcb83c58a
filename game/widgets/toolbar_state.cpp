/*
 * Writes the toolbar's settings and entries to a stream and reads them back as raw values in a
 * fixed order. Both directions pass an entry through ItemFields with their own operation, so its
 * order is written down once; the settings before the entries are listed separately in SaveState
 * and LoadState and must be kept in the same order by hand.
 */
#include "core/stream.h"
#include "game/widgets/toolbar.h"

namespace
{
// The value goes out as its bytes in memory, so changing the type of a saved field changes the
// layout of the stream.
template <typename T> bool Put(CStream* stream, const T& value)
{
    return stream->Write(&value, sizeof(T), 1);
}

template <typename T> bool Get(CStream* stream, T* value)
{
    return stream->Read(value, sizeof(T), 1);
}

// The fields of an entry in the saved order; the shown flag is not kept.
template <typename Stream, typename Op> bool ItemFields(Stream* stream, ToolbarItem& item, Op op)
{
    return op(stream, &item.m_nStringId) && op(stream, &item.m_nSceneIndex) &&
           op(stream, &item.m_nObjectIndex) && op(stream, &item.m_nCount) && op(stream, &item.m_fTextWidth) &&
           op(stream, &item.m_fTextHeight) && op(stream, &item.m_fPictureWidth) &&
           op(stream, &item.m_fPictureHeight) && op(stream, &item.m_nState) &&
           op(stream, &item.m_fProgress) && op(stream, &item.m_fOffsetX) && op(stream, &item.m_fWidthChange);
}
} // namespace

ResultCode CToolbar::SaveState(CStream* stream)
{
    if (stream == nullptr)
        return RESULT_FAIL;
    const uint32_t count = static_cast<uint32_t>(m_aItems.size());
    if (!Put(stream, count) || !Put(stream, m_bAnimateRemoval) || !Put(stream, m_nFitLimit) ||
        !Put(stream, m_bCenter) || !Put(stream, m_fSpeedScale) || !Put(stream, m_nDisplayMode))
        return RESULT_FAIL;
    const auto put = [](CStream* s, const auto* field) { return Put(s, *field); };
    // Each entry is copied because ItemFields takes a writable reference, which it needs for
    // loading.
    for (ToolbarItem item : m_aItems)
        if (!ItemFields(stream, item, put))
            return RESULT_FAIL;
    return RESULT_OK;
}

ResultCode CToolbar::LoadState(CStream* stream, uint32_t)
{
    // Clearing comes before any check, so a failed load does not leave the earlier entries behind.
    ClearItems();
    if (stream == nullptr)
        return RESULT_FAIL;
    uint32_t count = 0, mode = 0;
    if (!Get(stream, &count) || !Get(stream, &m_bAnimateRemoval) || !Get(stream, &m_nFitLimit) ||
        !Get(stream, &m_bCenter) || !Get(stream, &m_fSpeedScale) || !Get(stream, &mode))
        return RESULT_FAIL;
    // The profile is the player's file: a mode outside the two is refused.
    if (mode >= TOOLBAR_MODE_NONE)
        return RESULT_FAIL;
    m_nDisplayMode = TOOLBAR_MODE_NONE;
    ApplyDisplayMode(mode);
    const auto get = [](CStream* s, auto* field) { return Get(s, field); };
    for (uint32_t k = 0; k < count; ++k)
    {
        // The shown flag is not in the stream, so it starts at 0; Update sets it once the entry is
        // placed in the band.
        ToolbarItem item = {};
        if (!ItemFields(stream, item, get))
            return RESULT_FAIL;
        if (item.m_nState > TOOLBAR_ITEM_HIGHLIGHTED)
            return RESULT_FAIL;
        MeasureItem(item, false);
        m_aItems.push_back(item);
        // The count follows each entry added, so it still matches the list if a later entry fails
        // to load.
        m_nItemCount = static_cast<uint32_t>(m_aItems.size());
    }
    ResetScroll();
    return RESULT_OK;
}
