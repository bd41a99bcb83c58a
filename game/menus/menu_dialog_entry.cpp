// The entry field's editing, the text that sizes it, and the sliders.
#include "game/menus/menu_dialog.h"

#include "core/managed_world.h"
#include "core/text.h"
#include "core/world_private.h"
#include "engine3d/container.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"

#include <algorithm>
#include <cstring>

namespace
{
// The terminator ends the search, so an empty set accepts nothing.
bool InSet(const WCHAR* set, WCHAR c)
{
    for (; *set != 0; ++set)
        if (*set == c)
            return true;
    return false;
}
} // namespace

void CMenuDialog::ShowEntry()
{
    if (m_pEntryText == nullptr)
        return;
    // The wrap goes into the shown text only: the entry itself keeps what was typed.
    WCHAR source[MENU_ENTRY_SIZE];
    std::memcpy(source, m_szEntry, sizeof source);
    // Masking comes before wrapping, so lines break by the width of the mask character and not of
    // the hidden text.
    if (m_bMaskEntry)
        for (uint32_t i = 0; source[i] != 0; ++i)
            source[i] = MENU_MASK_CHAR;
    // One place more than the entry: a wrapped text of 259 characters puts the cursor at index 259
    // and the terminator at 260.
    WCHAR shown[MENU_ENTRY_SIZE + 1];
    // SetPage stores the wrap width of a caption in the label's tag; 0 means the text is shown
    // without wrapping.
    const uint16_t width = m_pEntryText->GetTag();
    if (width != 0)
        WrapMenuText(source, shown, MENU_ENTRY_SIZE, width);
    else
        std::memcpy(shown, source, sizeof source);
    const uint32_t n = StringLengthW(shown);
    shown[n] = Symbol(SYMBOL_CURSOR);
    shown[n + 1] = 0;
    ToLineBreaks(shown);
    m_pEntryText->SetText(shown);
}

bool CMenuDialog::TypeIntoEntry(WCHAR c, uint32_t limit, const WCHAR* set)
{
    const uint32_t n = StringLengthW(m_szEntry);
    // Backspace (8) and delete (0x7F) both drop the last character. They are handled before the
    // limit test, so a full entry can still be shortened.
    if (c == 8 || c == 0x7F)
    {
        if (n == 0)
            return false;
        m_szEntry[n - 1] = 0;
        return true;
    }
    // The limit never passes the entry buffer.
    if (c == 0 || n >= std::min(limit, MENU_ENTRY_SIZE - 1) || !InSet(set, c))
        return false;
    // DecodeSymbols works in place on a terminated string, hence the second element. The set was
    // tested against the typed character, while the entry stores the decoded one.
    WCHAR typed[2] = {c, 0};
    const CManagedWorld* world = World();
    if (world != nullptr && world->m_nFontType == FONT_TYPE_CHARSET && world->m_pStringsManager != nullptr)
        world->m_pStringsManager->DecodeSymbols(typed);
    m_szEntry[n] = typed[0];
    m_szEntry[n + 1] = 0;
    return true;
}

ResultCode CMenuDialog::EditText(uint32_t limit, const WCHAR* set)
{
    if (m_pEntryText == nullptr || set == nullptr)
        return RESULT_FAIL;
    bool changed = false;
    ResultCode result = RESULT_FAIL;
    // The count is capped so that the loop stays within the typed character array.
    const uint32_t count = std::min<uint32_t>(m_pPrivate->m_nTypedCount, TYPED_CHARS_MAX);
    for (uint32_t i = 0; i < count; ++i)
    {
        const WCHAR c = m_pPrivate->m_awTypedChars[i];
        // Line feed or carriage return confirms; characters typed before it in the same frame are
        // kept and shown.
        if (c == 10 || c == 13)
        {
            result = RESULT_OK;
            break;
        }
        // TypeIntoEntry stands on the left of the || on purpose: the other way round, the first
        // change would stop later characters from being typed.
        changed = TypeIntoEntry(c, limit, set) || changed;
    }
    if (changed)
        ShowEntry();
    return result;
}

void CMenuDialog::MakeSizingText(WCHAR* out, uint32_t capacity, uint32_t count, const WCHAR* set,
                                 uint16_t maxWidth)
{
    if (out == nullptr || capacity == 0)
        return;
    out[0] = 0;
    CManagedWorld* world = World();
    if (set == nullptr || set[0] == 0 || world == nullptr || world->m_pFont == nullptr)
        return;
    WCHAR widest = set[0];
    // Starting below zero lets the first character win even with no width; on equal widths the
    // earlier one stays.
    float widestWidth = -1.0f;
    for (const WCHAR* c = set; *c != 0; ++c)
    {
        const WCHAR one[2] = {*c, 0};
        C3DVector3 size{};
        world->m_pFont->MeasureText(&size, one, world->m_GameTextStyle.m_fWidth,
                                    world->m_GameTextStyle.m_fHeight);
        if (size.x > widestWidth)
        {
            widest = *c;
            widestWidth = size.x;
        }
    }
    // With count 10, a widest character of 30 and maxWidth 200, 300 is too wide and count drops to
    // 6.
    if (maxWidth != 0 && widestWidth > 0.0f && static_cast<float>(count) * widestWidth > maxWidth)
        count = static_cast<uint32_t>(maxWidth / widestWidth);
    count = std::min(count, capacity - 1);
    for (uint32_t i = 0; i < count; ++i)
        out[i] = widest;
    out[count] = 0;
}

void CMenuDialog::LightTicks(C3DContainer* slider, int32_t lit)
{
    // The ids must match those SetPage gives the ticks: slider 3, tick 4 is 4004. Tick 0 is left
    // out and keeps its colour from the layout.
    const uint32_t base = slider->GetId();
    for (uint32_t t = 1; t < MENU_SLIDER_TICKS; ++t)
        if (C3DContainer* tick = slider->FindById(base * 1000 + 1000 + t))
            tick->SetColor(static_cast<int32_t>(t) <= lit ? 0xFFFFFFFF : MENU_GREY, 0, 0);
}

float CMenuDialog::GetSliderPosition(C3DContainer* slider)
{
    if (slider == nullptr)
        return 0.0f;
    float bounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    slider->GetChildrenBounds(bounds, CONTAINER_TYPE_OBJECT);
    // Widening the bounds by one tick width on each side gives the end values room for the
    // pointer.
    const float left = bounds[0] - 2.0f * m_fSliderHalfWidth;
    const float width = bounds[2] + 2.0f * m_fSliderHalfWidth - left;
    // The strip is split into 11 slots, one per value from 0 to 1. A pointer halfway gives 5.5,
    // cut to 5, so the result is 0.5.
    const float position = width > 0.0f ? 11.0f * (m_pPrivate->m_fMouseX - left) / width : 0.0f;
    // Clamping before the cast keeps a distant pointer within -1 to 11; 11 would mean 1.1, which
    // the return line caps at 1.
    const int32_t v = static_cast<int32_t>(std::max(-1.0f, std::min(position, 11.0f)));
    LightTicks(slider, v);
    return v <= 0 ? 0.0f : std::min(0.1f * static_cast<float>(v), 1.0f);
}

float CMenuDialog::SetSliderPosition(C3DContainer* slider, float value)
{
    value = std::max(0.0f, std::min(value, 1.0f));
    // A value of 0.55 lights ticks 1 to 5, as the fraction is cut off. Without a slider the
    // clamped value is still returned.
    if (slider != nullptr)
        LightTicks(slider, static_cast<int32_t>(10.0f * value));
    return value;
}
