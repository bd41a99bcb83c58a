/*
 * Keeps the table that turns window handles into records, and answers questions about parents, SDL
 * windows and screen positions from it. The table shares ownership of each record through a
 * shared_ptr, while most lookups hand out plain pointers that are good only as long as the record
 * lives. LocalWindow is the usual way in and hides remote, desktop and destroyed records;
 * AnyWindow finds those as well.
 */
#include "platform/win32/user_state.h"

#include "platform/win32/sdl_window.h"

#include <SDL2/SDL.h>

#include <map>

namespace
{
struct CWindowTable
{
    // Keyed by handle value; handles grow, so the order is the creation order.
    std::map<uintptr_t, std::shared_ptr<CUserWindow>> m_mapWindows;
    // Goes up by 4 for each window (0x10000, 0x10004, 0x10008) and is not turned back when a
    // record is forgotten, so a stale handle finds nothing instead of a newer window.
    uintptr_t m_nNextHandle = 0x10000;
};

CWindowTable& Table()
{
    static CWindowTable table;
    return table;
}
} // namespace

std::shared_ptr<CUserWindow> AnyWindow(HWND window)
{
    auto& map = Table().m_mapWindows;
    auto it = map.find(reinterpret_cast<uintptr_t>(window));
    if (it == map.end())
        return nullptr;
    return it->second;
}

CUserWindow* LocalWindow(HWND window)
{
    if (window == nullptr)
        return nullptr;
    auto& map = Table().m_mapWindows;
    auto it = map.find(reinterpret_cast<uintptr_t>(window));
    if (it == map.end())
        return nullptr;
    CUserWindow* record = it->second.get();
    if (record->m_bRemote || record->m_bDesktop || record->m_bDestroyed)
        return nullptr;
    return record;
}

std::shared_ptr<CUserWindow> NewWindowRecord()
{
    CWindowTable& table = Table();
    auto record = std::make_shared<CUserWindow>();
    const uintptr_t handle = table.m_nNextHandle;
    table.m_nNextHandle += 4;
    record->m_hWnd = reinterpret_cast<HWND>(handle);
    table.m_mapWindows[handle] = record;
    return record;
}

void ForgetWindowRecord(HWND window)
{
    Table().m_mapWindows.erase(reinterpret_cast<uintptr_t>(window));
}

// The list is a snapshot of handles, so windows may be created or forgotten while a caller walks
// it. A handle in it can go stale meanwhile and needs a fresh lookup.
std::vector<HWND> LocalWindows()
{
    std::vector<HWND> list;
    for (const auto& entry : Table().m_mapWindows)
    {
        const CUserWindow& record = *entry.second;
        if (!record.m_bRemote && !record.m_bDesktop && !record.m_bDestroyed)
            list.push_back(record.m_hWnd);
    }
    return list;
}

CUserWindow* WindowOfSdlId(uint32_t sdlWindowId)
{
    // SDL gives 0 for no window, so it must not match a record whose own id lookup failed.
    if (sdlWindowId == 0)
        return nullptr;
    for (const auto& entry : Table().m_mapWindows)
    {
        CUserWindow& record = *entry.second;
        if (record.m_pSdlWindow != nullptr && !record.m_bDestroyed &&
            SDL_GetWindowID(record.m_pSdlWindow) == sdlWindowId)
            return &record;
    }
    return nullptr;
}

// Climbs while the parent is still a local window. If a parent has been destroyed or is the
// desktop, the last window reached counts as the top; an unknown handle gives null.
HWND TopLevelOf(HWND window)
{
    CUserWindow* record = LocalWindow(window);
    while (record != nullptr && record->m_hParent != nullptr)
    {
        CUserWindow* parent = LocalWindow(record->m_hParent);
        if (parent == nullptr)
            break;
        record = parent;
    }
    return record != nullptr ? record->m_hWnd : nullptr;
}

// A window counts as its own descendant, since the walk compares the starting record before it
// moves to the parent.
bool IsSelfOrDescendant(HWND ancestor, HWND window)
{
    for (CUserWindow* record = LocalWindow(window); record != nullptr;
         record = LocalWindow(record->m_hParent))
        if (record->m_hWnd == ancestor)
            return true;
    return false;
}

RECT ClientRectOnScreen(const CUserWindow& window)
{
    // A window in full screen is the whole screen of its picture's size.
    if (window.m_pSdlWindow != nullptr && window.m_nPictureWidth > 0)
        return RECT{0, 0, window.m_nPictureWidth, window.m_nPictureHeight};
    if (window.m_pSdlWindow != nullptr)
    {
        int x = 0, y = 0, w = 0, h = 0;
        SDL_GetWindowPosition(window.m_pSdlWindow, &x, &y);
        SDL_GetWindowSize(window.m_pSdlWindow, &w, &h);
        return RECT{x, y, x + w, y + h};
    }
    RECT rect = window.m_rcClient;
    if (window.m_hParent != nullptr)
        if (CUserWindow* parent = LocalWindow(window.m_hParent))
        {
            // A child's rectangle is relative to its parent's client area, and the recursion adds
            // up the whole chain. With the parent at (100, 50), a child of {10, 20, 110, 70}
            // becomes {110, 70, 210, 120}: both sides move equally, so the size stays.
            const RECT origin = ClientRectOnScreen(*parent);
            rect.left += origin.left;
            rect.right += origin.left;
            rect.top += origin.top;
            rect.bottom += origin.top;
        }
    return rect;
}

SDL_Window* SdlWindowFromHandle(HWND window)
{
    CUserWindow* record = LocalWindow(window);
    return record != nullptr ? record->m_pSdlWindow : nullptr;
}

HWND HandleFromSdlWindow(SDL_Window* window)
{
    if (window == nullptr)
        return nullptr;
    CUserWindow* record = WindowOfSdlId(SDL_GetWindowID(window));
    return record != nullptr ? record->m_hWnd : nullptr;
}
