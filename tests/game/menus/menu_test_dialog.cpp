/*
 * Answers the base dialog's questions about a menu page from public fields that a test fills
 * beforehand: items, texts, part offsets, slider value and looks. The constructor sets fixed
 * metrics, then builds the frames and navigation buttons. Once a page is laid out, Item finds a
 * container by id, and X and Y give its place for the test to compare.
 */
#include "tests/game/menus/menu_test_dialog.h"

#include "engine3d/container.h"
#include "engine3d/container_object.h"
#include "present/nine_patch.h"

#include <algorithm>

MenuItem MakeItem(uint32_t id, uint32_t kind, uint32_t state, uint32_t parts, uint32_t columns)
{
    // MenuItem takes columns before parts, the reverse of the parameters: parts 3 and columns 2 go
    // in as 2, 3.
    return MenuItem{id, -1, kind, state, 0, columns, parts, 0.0f};
}

CTestMenuDialog::CTestMenuDialog(CMenuWorld* world) : CMenuDialog(world->Private())
{
    m_fBorderSize = 8.0f;
    m_fWidthBorderRatio = 2.0f; // 20 units at the menu text size
    m_fHeightFontRatio = 3.0f;  // 30 units
    m_fSliderHalfWidth = 2.0f;
    m_fSliderHalfHeight = 4.0f;
    m_fNormalButtonHalf = 20.0f;
    m_fSmallButtonHalf = 5.0f;
    m_fSmallBorderRatioX = 1.5f;
    m_fSmallBorderRatioY = 0.5f;
    m_fButtonSpacing = 0.01f;
    // Row i places code 999 - i: row 4, at (100, 700), is 995.
    const float positions[MENU_NAV_BUTTON_COUNT][2] = {
        {900, 700}, {900, 650}, {800, 700}, {700, 700}, {100, 700}};
    for (uint32_t i = 0; i < MENU_NAV_BUTTON_COUNT; ++i)
        m_aNavButtons[i] = MenuNavButton{positions[i][0], positions[i][1], 0.0f, nullptr};
    m_pFrameButtons = new CNinePatch(m_pPrivate);
    m_pFrameItems = new CNinePatch(m_pPrivate);
    m_pFrameButtons->Create(nullptr);
    m_pFrameItems->Create(nullptr);
    Load(); // no slider texture in these tests: the quad is there all the same
    CreateNavButtons(4);
}

CTestMenuDialog::~CTestMenuDialog()
{
    Release();
}

const MenuItem* CTestMenuDialog::GetPageItems(uint32_t* count)
{
    *count = static_cast<uint32_t>(m_aItems.size());
    // Points into the vector, so it holds only until m_aItems is resized or replaced.
    return m_aItems.data();
}

void CTestMenuDialog::ShowPageNavButtons(C3DContainer* container)
{
    HideNavButtons();
    for (DialogCode code : m_aNavShown)
        container->AddChild(NavButton(code), 1);
}

ResultCode CTestMenuDialog::GetItemText(const MenuItem* item, WCHAR* text, uint32_t capacity, bool sizing)
{
    const bool field = item->m_nId == m_nEntryId;
    // Only the last digit of the id is used: id 12 gives "Item2". With m_nEntryId left at 0, an
    // item of id 0 counts as the field.
    std::u16string value = field ? m_EntryStart : u"Item" + std::u16string(1, u'0' + item->m_nId % 10);
    if (!field && m_Texts.count(item->m_nId) != 0)
        value = m_Texts[item->m_nId];
    if (field && sizing)
    {
        MakeSizingText(text, capacity, 13, u"abcW", GetItemWidth(item));
        return RESULT_OK;
    }
    // capacity counts the ending zero and must be at least 1: with 5, "Item2" is cut to "Item".
    const size_t n = std::min<size_t>(value.size(), capacity - 1);
    std::copy(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(n), text);
    text[n] = 0;
    // The text is written in both cases; only the entry field answers RESULT_OK.
    return field ? RESULT_OK : RESULT_FAIL;
}

void CTestMenuDialog::GetPartOffset(float* out, uint32_t number)
{
    out[0] = number == 1 ? 0.0f : 8.0f;
    out[1] = 8.0f;
    out[2] = 0.0f;
}

float CTestMenuDialog::GetSliderValue(const MenuItem*)
{
    return m_fSlider;
}

void CTestMenuDialog::SetPartLook(uint32_t, const MenuItem*, C3DContainer* container)
{
    // The cast is unchecked, so the part must really be a C3DContainerObject.
    static_cast<C3DContainerObject*>(container)->SetSubset(0);
}

void CTestMenuDialog::SetNavButtonLook(DialogCode, C3DContainer* container)
{
    C3DContainerObject* button = static_cast<C3DContainerObject*>(container);
    button->SetObject(m_pNavObject);
    button->SetSubset(0);
}

C3DContainer* CTestMenuDialog::Item(uint32_t id) const
{
    return m_pItemContainer != nullptr ? m_pItemContainer->FindById(id) : nullptr;
}

float CTestMenuDialog::X(C3DContainer* container)
{
    return container->m_vWorldPosition[0];
}

float CTestMenuDialog::Y(C3DContainer* container)
{
    return container->m_vWorldPosition[1];
}
