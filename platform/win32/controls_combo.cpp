/*
 * Implements the drop-down list class: a CComboState attached at WM_NCCREATE holds the items and
 * the selected index, and HandleList answers the CB_ messages on it. Changes to the items' number
 * or the selection raise the revision count. No notification goes to the parent from here, so
 * setting the selection by message sends no CBN_SELCHANGE.
 */
#include "platform/win32/dialog_state.h"
#include "platform/win32/message_queue.h"

#include <algorithm>

namespace
{
// The item at a WPARAM index, or null.
CComboItem* ItemAt(CComboState& state, WPARAM index)
{
    // The signed cast turns a WPARAM made from -1 back into a negative number. With three items, 0
    // to 2 give an item, while 3 and -1 give null.
    const INT_PTR at = static_cast<INT_PTR>(index);
    if (at < 0 || static_cast<size_t>(at) >= state.m_listItems.size())
        return nullptr;
    return &state.m_listItems[static_cast<size_t>(at)];
}

LRESULT HandleList(CComboState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case CB_ADDSTRING:
    {
        const LPCWSTR text = reinterpret_cast<LPCWSTR>(lParam);
        if (text == nullptr)
            return CB_ERR;
        state.m_listItems.push_back(CComboItem{text, 0});
        ++state.m_nRevision;
        // The answer is the new item's index: the third string added returns 2. Appending leaves
        // the selected index valid.
        return static_cast<LRESULT>(state.m_listItems.size() - 1);
    }
    case CB_RESETCONTENT:
        state.m_listItems.clear();
        // The selection goes with the items, since its index would otherwise point into an empty
        // list.
        state.m_nSelected = CB_ERR;
        ++state.m_nRevision;
        return CB_OKAY;
    case CB_GETCOUNT:
        return static_cast<LRESULT>(state.m_listItems.size());
    case CB_GETCURSEL:
        return state.m_nSelected;
    case CB_SETCURSEL:
    {
        // An index out of range (or -1) clears the selection.
        const int selected = ItemAt(state, wParam) != nullptr ? static_cast<int>(wParam) : CB_ERR;
        if (state.m_nSelected != selected)
        {
            state.m_nSelected = selected;
            ++state.m_nRevision;
        }
        // Clearing the selection also answers CB_ERR, so that value does not tell a wanted clear
        // from a bad index.
        return selected;
    }
    case CB_GETITEMDATA:
    {
        const CComboItem* item = ItemAt(state, wParam);
        // Item data of -1 reads the same as CB_ERR.
        return item != nullptr ? item->m_nData : CB_ERR;
    }
    case CB_SETITEMDATA:
    {
        CComboItem* item = ItemAt(state, wParam);
        if (item == nullptr)
            return CB_ERR;
        // Item data changes without raising the revision, unlike the items and the selection.
        item->m_nData = lParam;
        return CB_OKAY;
    }
    case CB_GETLBTEXTLEN:
    {
        const CComboItem* item = ItemAt(state, wParam);
        return item != nullptr ? static_cast<LRESULT>(item->m_szText.size()) : CB_ERR;
    }
    case CB_GETLBTEXT:
    {
        // The buffer holds CB_GETLBTEXTLEN units and the terminator.
        const CComboItem* item = ItemAt(state, wParam);
        const LPWSTR buffer = reinterpret_cast<LPWSTR>(lParam);
        if (item == nullptr || buffer == nullptr)
            return CB_ERR;
        std::copy(item->m_szText.begin(), item->m_szText.end(), buffer);
        buffer[item->m_szText.size()] = 0;
        return static_cast<LRESULT>(item->m_szText.size());
    }
    default:
        return CB_ERR;
    }
}
} // namespace

// Drop-down lists: items of text and data, at most one of them selected.
LRESULT CALLBACK ComboBoxWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
    {
        if (CUserWindow* record = LocalWindow(window))
            record->m_pExtension = std::make_shared<CComboState>();
        return TRUE;
    }
    // The range test relies on the CB_ numbers being contiguous, 0x0140 to 0x0148. A message added
    // past CB_GETLBTEXTLEN needs this bound moved as well as a case in HandleList.
    if (message >= CB_ADDSTRING && message <= CB_GETLBTEXTLEN)
    {
        CComboState* state = ComboStateOf(window);
        return state != nullptr ? HandleList(*state, message, wParam, lParam) : CB_ERR;
    }
    if (message == WM_SETTEXT || message == WM_ENABLE)
    {
        const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
        NoteControlChange(window);
        return result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
