// The page layout: items measured, both frames sized from the widest and highest texts, then stacked in
// rows of one to three columns around the page's centre height.
#include "game/menus/menu_dialog.h"

#include "core/managed_world.h"
#include "core/world_private.h"
#include "engine3d/container.h"
#include "engine3d/container_object.h"
#include "engine3d/container_text.h"
#include "engine3d/engine.h"
#include "game/menus/menu_scene.h"
#include "present/nine_patch.h"
#include "present/zelph_font.h"

#include <algorithm>
#include <cstring>

namespace
{
// The smallest positive normal float: where the maxima start.
constexpr float kSmallest = 1.17549435e-38f;
// Each part is one bit of m_nParts and is also or-ed into its child's id. The same bit, shifted
// left, says whether the part is clickable or grey.
constexpr uint32_t kParts[4] = {MENU_PART_MAIN, MENU_PART_SECOND, MENU_PART_THIRD, MENU_PART_FOURTH};

// The largest text sizes of a page, with buttons kept apart from all other kinds because each
// group has its own frame.
struct PageMeasure
{
    float m_fButtonWidth = kSmallest, m_fButtonHeight = kSmallest;
    float m_fOtherWidth = kSmallest, m_fOtherHeight = kSmallest;
    float m_fSliderWidth = 0.0f;
    bool m_bSlider = false, m_bPlayMode = false;
};

uint32_t ColumnCount(const MenuItem& item)
{
    // Any other count becomes 1, which also keeps the modulo in SetPage from dividing by zero.
    return item.m_nColumns == 2 || item.m_nColumns == 3 ? item.m_nColumns : 1;
}

float ColumnX(uint32_t columns, uint32_t column, float halfWidth)
{
    // Frames are 2 * halfWidth wide. With a half of 100, two columns sit at -107.5 and 107.5 with
    // a gap of 15; three sit at -250, 0 and 250 with gaps of 50.
    if (columns == 2)
        return column == 0 ? -1.075f * halfWidth : 1.075f * halfWidth;
    if (columns == 3)
        return (static_cast<float>(column) - 1.0f) * 2.5f * halfWidth;
    return 0.0f;
}

} // namespace

// Works in two passes over the items: the first measures texts so that the two shared frames can
// be sized, the second builds the containers and stacks them. Rows are placed from height 0
// downwards in the list, and the whole stack is centred at the end, when its height is known.
void CMenuDialog::SetPage(MenuPage page)
{
    m_nPage = page;
    m_nAction = MENU_ACTION_NONE;
    // The old label goes away with the old page, so the pointer is dropped first. Masking is
    // cleared too and must be turned on again before ShowEntry runs below.
    m_pEntryText = nullptr;
    m_bMaskEntry = 0;
    CManagedWorld* world = World();
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (m_pFrameButtons == nullptr || m_pFrameItems == nullptr || world == nullptr ||
        world->m_pFont == nullptr || engine == nullptr)
        return;
    CZelphFont* font = world->m_pFont;
    const float W = m_pPrivate->m_nVirtualWidth, H = m_pPrivate->m_nVirtualHeight;
    const float w = world->m_MenuTextStyle.m_fWidth, h = world->m_MenuTextStyle.m_fHeight;
    const float sw = m_fSliderHalfWidth, sh = m_fSliderHalfHeight;

    uint32_t count = 0;
    const MenuItem* items = GetPageItems(&count);
    // A null list gives an empty page, and the containers are still rebuilt.
    if (items == nullptr)
        count = 0;
    WCHAR text[MENU_ENTRY_SIZE];
    WCHAR wrapped[MENU_ENTRY_SIZE];

    PageMeasure m;
    for (uint32_t i = 0; i < count; ++i)
    {
        const MenuItem& item = items[i];
        text[0] = 0;
        // Sizing mode may return a different text from the one shown; the result code does not
        // matter in this pass.
        GetItemText(&item, text, MENU_ENTRY_SIZE, true);
        text[MENU_ENTRY_SIZE - 1] = 0;
        ToLineBreaks(text);
        C3DVector3 size{};
        if (item.m_nKind == MENU_ITEM_CAPTION)
        {
            WrapMenuText(text, wrapped, MENU_ENTRY_SIZE, GetItemWidth(&item));
            font->MeasureText(&size, wrapped, w, h);
            // A caption of 3 lines at text height 20 takes at least 60, even when its current text
            // is shorter.
            size.y = std::max(size.y, GetItemLines(&item) * h);
        }
        else
            font->MeasureText(&size, text, w, h);
        if (item.m_nKind == MENU_ITEM_SLIDER)
        {
            m.m_fSliderWidth = std::max(m.m_fSliderWidth, size.x);
            m.m_bSlider = true;
        }
        if (item.m_nKind == MENU_ITEM_PLAY_MODE)
            m.m_bPlayMode = true;
        if (item.m_nKind == MENU_ITEM_BUTTON)
        {
            m.m_fButtonWidth = std::max(m.m_fButtonWidth, size.x);
            m.m_fButtonHeight = std::max(m.m_fButtonHeight, size.y);
        }
        else
        {
            m.m_fOtherWidth = std::max(m.m_fOtherWidth, size.x);
            m.m_fOtherHeight = std::max(m.m_fOtherHeight, size.y);
        }
    }
    if (m.m_bSlider)
    {
        // Texts are centred at -22 * sw and the last tick ends at 25 * sw past half the widest
        // slider text, so text and ticks together span that text plus 47 * sw.
        m.m_fOtherWidth += 47.0f * sw;
        m.m_fOtherHeight = std::max(h, 3.0f * sh);
    }
    const float mw = w * m_fWidthBorderRatio, mh = h * m_fHeightFontRatio;
    // With a play mode item both frames take the wider of the two widths, so that buttons and
    // items line up.
    const float itemsWidth =
        (m.m_bPlayMode ? std::max(m.m_fOtherWidth, m.m_fButtonWidth) : m.m_fOtherWidth) + mw;
    m_pFrameItems->SetRect(itemsWidth, m.m_fOtherHeight + mh / 2.0f, m_fBorderSize, 0xFFFFFFFF);
    m_pFrameButtons->SetRect(m.m_bPlayMode ? itemsWidth : m.m_fButtonWidth + mw, mh, m_fBorderSize,
                             0xFFFFFFFF);

    // The outer container is kept from page to page and only its children are released, so
    // m_pItemContainer stays valid.
    if (m_pItemContainer == nullptr)
        m_pItemContainer = engine->CreateContainer(CONTAINER_ID_MASK, 1);
    else
        engine->ReleaseContainerChildren(m_pItemContainer);
    C3DContainer* pageContainer = engine->CreateContainer(CONTAINER_ID_MASK, 0);
    if (m_pItemContainer == nullptr || pageContainer == nullptr)
        return;
    // The inner container carries the items, which lets one placement at the end move the whole
    // stack.
    m_pItemContainer->AddChild(pageContainer, 1);

    float y = 0.0f;
    float previousHeight = 0.0f;
    uint32_t column = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const MenuItem& item = items[i];
        // Items of a group share one frame object, so its size is the page's and not the item's
        // own.
        CNinePatch* frame = item.m_nKind == MENU_ITEM_BUTTON ? m_pFrameButtons : m_pFrameItems;
        const float hw = frame->m_fWidth / 2.0f, hh = frame->m_fHeight / 2.0f;
        const uint32_t base = item.BaseId();

        C3DContainerObject* container = engine->CreateContainerObject(base, 0);
        if (container == nullptr)
            return;
        container->SetObject(frame->m_pObject);
        // A disabled item gets no extents, and further down its parts get none either.
        if (item.m_nState != MENU_STATE_DISABLED)
        {
            const float extents[4] = {hw, hh, hw, hh};
            container->SetExtents(extents);
        }
        PlaceContainer(container, W / 2.0f, 0.0f);
        pageContainer->AddChild(container, 1);

        // The shadow is the same frame drawn as a tinted, shifted child. If it cannot be created
        // the item goes without one, whereas a missing label ends the layout.
        if (item.m_nShadow != 0)
        {
            float offset[3] = {0.0f, 0.0f, 0.0f};
            GetPartOffset(offset, item.m_nShadow);
            if (C3DContainerObject* shadow = engine->CreateContainerObject(CONTAINER_ID_MASK, 0))
            {
                shadow->SetObject(frame->m_pObject);
                shadow->SetColor(MENU_SHADOW_COLOR, 0, 0);
                PlaceContainer(shadow, offset[0], offset[1]);
                container->AddChild(shadow, 1);
            }
        }

        // The text.
        C3DContainerText* label = engine->CreateContainerText(CONTAINER_ID_MASK, 0);
        if (label == nullptr)
            return;
        label->SetDrawCallback(m_pfnDrawText);
        label->SetDrawContext(world);
        label->SetScale(w, h);
        label->SetTextFlags(TEXT_CENTER_X_ON_POINT | TEXT_CENTER_Y_ON_POINT);
        text[0] = 0;
        const ResultCode field = GetItemText(&item, text, MENU_ENTRY_SIZE, false);
        text[MENU_ENTRY_SIZE - 1] = 0;
        if (field >= 0)
        {
            // Both buffers hold MENU_ENTRY_SIZE characters, so the whole array is copied. If
            // several items report a field, the last one becomes the entry.
            std::memcpy(m_szEntry, text, sizeof m_szEntry);
            m_pEntryText = label;
        }
        // The tag has to be set before ShowEntry, which reads its wrap width from it.
        if (item.m_nKind == MENU_ITEM_CAPTION)
            label->SetTag(GetItemWidth(&item));
        if (field >= 0)
            ShowEntry();
        else
        {
            if (item.m_nKind == MENU_ITEM_CAPTION)
            {
                WrapMenuText(text, wrapped, MENU_ENTRY_SIZE, GetItemWidth(&item));
                std::memcpy(text, wrapped, sizeof text);
            }
            ToLineBreaks(text);
            label->SetText(text);
        }
        container->AddChild(label, 1);

        if (item.m_nKind == MENU_ITEM_SLIDER)
        {
            const float value = GetSliderValue(&item);
            PlaceContainer(label, -22.0f * sw, 0.0f);
            for (uint32_t t = 0; t < MENU_SLIDER_TICKS; ++t)
            {
                // LightTicks finds the ticks again by this same formula, so change both together.
                C3DContainerObject* tick = engine->CreateContainerObject(base * 1000 + 1000 + t, 0);
                if (tick == nullptr)
                    return;
                tick->SetObject(m_pSliderObject);
                // The height scale grows from 0.25 at tick 0 to about 0.93 at tick 10. The offset
                // (0.85 - k) * sh plus the half height k * sh is 0.85 * sh each time, so one edge
                // of the ticks forms a straight line.
                const float k = 0.25f + 0.75f * static_cast<float>(t) / 11.0f;
                tick->ScaleXYZ(1.0f, k, 1.0f);
                PlaceContainer(tick, m.m_fSliderWidth / 2.0f - 22.0f * sw + (6.0f + 4.0f * t) * sw,
                               (0.85f - k) * sh);
                // A value of 0.5 lights ticks 0 to 5, a value of 0 only tick 0, and -1 none.
                const bool lit = value != -1.0f && (t == 0 || 0.1f * (static_cast<float>(t) - 1.0f) < value);
                tick->SetColor(lit ? 0xFFFFFFFF : MENU_GREY, 0, 0);
                container->AddChild(tick, 1);
            }
        }

        for (uint32_t part : kParts)
        {
            if ((item.m_nParts & part) == 0)
                continue;
            C3DContainerObject* child = engine->CreateContainerObject(base | part, 0);
            if (child == nullptr)
                return;
            // Parts draw from the quad object that CreateNavButtons makes, so that must have run
            // first; SetPartLook chooses the look.
            child->SetObject(m_pNavObject);
            SetPartLook(part, &item, child);
            const float s = m_fSmallBorderRatioX * m_fBorderSize;
            const float lowY = (m_fSmallBorderRatioY - 1.0f) * hh;
            const bool big = part == MENU_PART_MAIN || part == MENU_PART_SECOND;
            switch (part)
            {
            case MENU_PART_MAIN:
                // The main and second parts sit outside the frame: with W = 1000 and hw = 200
                // their centres are 248.8 from the middle. The other two lie s inside the left and
                // right edges.
                PlaceContainer(child, -(0.0488f * W + hw), 0.0f);
                break;
            case MENU_PART_SECOND:
                PlaceContainer(child, 0.0488f * W + hw, 0.0f);
                break;
            case MENU_PART_THIRD:
                PlaceContainer(child, s - hw, lowY);
                break;
            default:
                PlaceContainer(child, hw - s, lowY);
                break;
            }
            if (item.m_nState != MENU_STATE_DISABLED &&
                (item.m_nParts & (part << MENU_PART_CLICKABLE_SHIFT)) != 0)
            {
                // Small parts get extents of twice their half size, which makes them easier to
                // hit.
                const float half = big ? m_fNormalButtonHalf : 2.0f * m_fSmallButtonHalf;
                const float extents[4] = {half, half, half, half};
                child->SetExtents(extents);
            }
            if ((item.m_nParts & (part << MENU_PART_GREY_SHIFT)) != 0)
                child->SetColor(MENU_GREY, 0, 0);
            container->AddChild(child, 1);
        }

        // A dimmed item changes colour only and keeps its extents, unlike a disabled one.
        if (item.m_nState == MENU_STATE_DIMMED)
            container->SetColor(MENU_GREY, 0, 0);
        else if (item.m_nState == MENU_STATE_DISABLED)
            container->SetColor(MENU_DISABLED_COLOR, 0, 0);

        const uint32_t columns = ColumnCount(item);
        // A change in the column setting starts a new row, even if the last row is not full.
        if (i > 0 && item.m_nColumns != items[i - 1].m_nColumns)
            column = 0;
        // y is the centre of a row, so the step is the gap plus half of both frames: with a gap of
        // 30 and heights of 40 and 60 it is 80. The first row stays at 0.
        if (i > 0 && column == 0)
            y += H * m_fButtonSpacing + (previousHeight + frame->m_fHeight) / 2.0f;
        // m_fOffsetY shifts this item alone; the rows after it do not move.
        const float move[3] = {ColumnX(columns, column, hw), y + item.m_fOffsetY, 0.0f};
        container->Translate(move);
        column = (column + 1) % columns;
        previousHeight = frame->m_fHeight;
    }

    // Row centres run from 0 to y, so half of y is taken off. With H = 600, a ratio of 0.5 and y =
    // 160 they run from 220 to 380.
    PlaceContainer(pageContainer, 0.0f, H * GetPageCentreRatio() - y / 2.0f);
    ShowPageNavButtons(m_pItemContainer);
    m_pItemContainer->Update();
}
