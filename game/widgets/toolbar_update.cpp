/*
 * Advances the toolbar by one frame. Update rebuilds the entry list, deciding which entries fit,
 * stepping the state of the shown ones and working out how far each is drawn from its plain place,
 * and then centres the row if asked. UpdateTicker follows and moves the scroll offset for the
 * front entry: first the spring back after a release, then the inertia, then the automatic scroll
 * to the end and back.
 */
#include "core/world_private.h"
#include "game/widgets/toolbar.h"
#include "game/widgets/toolbar_world.h"

#include <utility>

void CToolbar::Update()
{
    // Without a world block the factor is 0, so the animations stand still while the layout is
    // still worked out.
    const float tf = m_pPrivate != nullptr ? static_cast<float>(m_pPrivate->m_dTimerFactor) : 0.0f;
    float x = m_fMenuBarWidth + m_fStartX;
    float shift = 0.0f, total = 0.0f;
    uint32_t i = 0;
    m_nLiveCount = 0;
    std::vector<ToolbarItem> kept, side;
    kept.reserve(m_aItems.size());
    for (size_t k = 0; k < m_aItems.size(); ++k)
    {
        ToolbarItem item = m_aItems[k];
        const float w = ItemWidth(item);
        if (i < m_nFitLimit)
        {
            // With a usable width of 400, an entry of 150 at x = 260 would reach 410 and is put
            // aside. The first one is taken however wide it is, since kept is still empty;
            // UpdateTicker scrolls it if it is too wide.
            if (x + w >= m_fUsableWidth && !kept.empty())
            {
                // Pushed out of the band: not findable until it fits again.
                item.m_bShown = 0;
                side.push_back(item);
                continue;
            }
            item.m_bShown = 1;
        }
        if (!item.m_bShown)
        {
            kept.push_back(item);
            continue;
        }
        // Drawing subtracts the offset, so a positive shift moves this entry to the left.
        item.m_fOffsetX = shift;
        switch (item.m_nState)
        {
        case TOOLBAR_ITEM_FADING_IN:
            item.m_fProgress += tf * m_fSpeedScale * m_fFadeInSpeed;
            if (item.m_fProgress > 1.0f)
            {
                item.m_nState = TOOLBAR_ITEM_SHOWN;
                item.m_fProgress = 1.0f;
            }
            ++m_nLiveCount;
            break;
        case TOOLBAR_ITEM_SHOWN:
            item.m_fProgress -= tf * m_fSpeedScale * m_fRenderSpeed;
            if (item.m_fProgress < 0.0f)
            {
                item.m_fProgress = 0.0f;
                item.m_fWidthChange = 0.0f;
            }
            // Eases in a change of width: with a change of 40 and progress at 0.5, this entry and
            // those after it are drawn 20 further right, and the distance shrinks to nothing as
            // progress reaches 0.
            item.m_fOffsetX -= item.m_fWidthChange * item.m_fProgress;
            shift -= item.m_fWidthChange * item.m_fProgress;
            ++m_nLiveCount;
            break;
        case TOOLBAR_ITEM_REMOVING:
            item.m_fProgress -= tf * m_fSpeedScale * m_fHighlightSpeed;
            if (item.m_fProgress < 0.0f)
            {
                item.m_nState = TOOLBAR_ITEM_FADING_OUT;
                // The fade-out counts down from 1 again, so progress has to be refilled when the
                // state changes.
                item.m_fProgress = 1.0f;
            }
            break;
        case TOOLBAR_ITEM_FADING_OUT:
            item.m_fProgress -= tf * m_fSpeedScale * m_fFadeOutSpeed;
            if (item.m_fProgress < 0.0f)
                continue; // gone: x does not advance
            // For a width of 80, a separator of 10 and progress at 0.25, the following entries are
            // drawn 60 + 10 = 70 further left. Near 0 the shift approaches 90, the whole room that
            // x gives up once the entry is gone, so its removal causes no jump.
            shift += (1.0f - item.m_fProgress) * w + m_fSeparatorX;
            break;
        case TOOLBAR_ITEM_HIGHLIGHTED:
            item.m_fProgress -= tf * m_fHighlightSpeed;
            if (item.m_fProgress < 0.0f)
            {
                item.m_nState = TOOLBAR_ITEM_SHOWN;
                item.m_fProgress = 1.0f;
            }
            ++m_nLiveCount;
            break;
        default:
            break;
        }
        kept.push_back(item);
        x += w + m_fSeparatorX;
        total += w + m_fSeparatorX;
        ++i;
    }
    // Entries put aside go behind the kept ones in their own order and are tried again in the next
    // frame.
    for (ToolbarItem& item : side)
        kept.push_back(item);
    m_aItems = std::move(kept);
    m_nItemCount = static_cast<uint32_t>(m_aItems.size());

    // The total ends with a separator that no entry follows, so one is taken off. Two entries of
    // 100 with a separator of 10 in a free width of 400 give (400 - 210) / 2 = 95, and subtracting
    // that from the offset moves them right.
    if (m_bCenter)
        for (ToolbarItem& item : m_aItems)
            if (item.m_bShown)
                item.m_fOffsetX -= ((m_fUsableWidth - m_fStartX) - (total - m_fSeparatorX)) / 2.0f;
    // UpdateTicker reads the front entry without a test, so the list must not be empty.
    if (!m_aItems.empty())
        UpdateTicker(tf);
}

void CToolbar::UpdateTicker(float tf)
{
    const float w0 = ItemWidth(m_aItems.front());
    // The offset at which the end of the entry meets the edge of the usable width: 400 - 600 =
    // -200 for an entry that is too wide.
    const float lowest = m_fUsableWidth - w0;
    const bool tooWide = w0 > m_fUsableWidth;
    if (m_fReleaseSpring > 0.0f && !m_bDragging && tooWide)
    {
        m_fReleaseSpring -= tf * 0.1f;
        if (m_fReleaseSpring < 0.0f)
            m_fReleaseSpring = 0.0f;
        // The pull grows as the spring runs out: with the spring at 0.75, an offset of -260 and a
        // lowest of -200, this step covers a quarter of the 60, to -245.
        if (m_fScrollOffset < lowest)
            m_fScrollOffset += (lowest - m_fScrollOffset) * (1.0f - m_fReleaseSpring);
        else if (m_fScrollOffset > 0.0f)
            m_fScrollOffset += -m_fScrollOffset * (1.0f - m_fReleaseSpring);
        if (m_pInertia != nullptr)
            m_pInertia->Stop();
    }
    if (m_pInertia != nullptr)
    {
        float delta[3] = {};
        m_pInertia->GetDelta(delta);
        m_fScrollOffset += delta[0] * 0.75f;
    }
    if (m_bDragging || !tooWide)
        return;
    // The two waits and the return share one progress value, so each change of phase must start it
    // again from 0.
    const auto next = [this](uint32_t phase)
    {
        m_nTickerPhase = phase;
        m_fTickerProgress = 0.0f;
    };
    switch (m_nTickerPhase)
    {
    case TOOLBAR_SCROLL_WAIT_START:
        // At a timer factor of 1 the wait lasts about 100 frames.
        m_fTickerProgress += tf * 0.01f;
        if (m_fTickerProgress > 1.0f)
            next(TOOLBAR_SCROLL_TO_END);
        break;
    case TOOLBAR_SCROLL_TO_END:
        m_fScrollOffset -= 2.0f * tf;
        if (m_fScrollOffset < lowest)
        {
            m_fScrollOffset = lowest;
            next(TOOLBAR_SCROLL_WAIT_END);
        }
        break;
    case TOOLBAR_SCROLL_WAIT_END:
        m_fTickerProgress += tf * 0.01f;
        if (m_fTickerProgress > 1.0f)
            next(TOOLBAR_SCROLL_RETURN);
        break;
    case TOOLBAR_SCROLL_RETURN:
        m_fTickerProgress += tf * 0.01f;
        // The share taken off grows with progress, so the offset eases to 0. Past 1 the factor
        // would turn negative, which is why the end sets the offset outright.
        m_fScrollOffset *= 1.0f - m_fTickerProgress;
        if (m_fTickerProgress > 1.0f)
        {
            m_fScrollOffset = 0.0f;
            next(TOOLBAR_SCROLL_WAIT_START);
        }
        break;
    default:
        next(TOOLBAR_SCROLL_WAIT_START);
        break;
    }
}
