/*
 * Keeps the table of window classes that creation looks up by name or atom. The table owns its
 * entries through unique_ptr, so a pointer from FindWindowClass stays valid while the table grows
 * and ends when the class is unregistered. Registering also claims the name through
 * ClaimClassInstance, and unregistering releases it.
 */
#include "platform/win32/single_instance.h"
#include "platform/win32/user_state.h"
#include "platform/win32/window.h"

#include <memory>
#include <vector>

namespace
{
struct CClassTable
{
    std::vector<std::unique_ptr<CWindowClass>> m_list;
    // Starts inside Win32's range for string atoms, 0xC000 to 0xFFFF. Unregistering a class does
    // not give its number back.
    ATOM m_nNextAtom = 0xC001;
};

// Built on first use, so a call during another file's static initialization finds a ready table.
CClassTable& Classes()
{
    static CClassTable table;
    return table;
}

// Folds a to z only; a letter such as u'é' matches just itself.
char16_t FoldAscii(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Stand-ins for resources that nothing here draws.
char g_icon, g_cursor, g_stockObjects[4];
} // namespace

bool SameClassName(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

CWindowClass* FindWindowClass(LPCWSTR nameOrAtom)
{
    if (nameOrAtom == nullptr)
        return nullptr;
    for (auto& entry : Classes().m_list)
    {
        // A small integer in place of a pointer is an atom and must not be read as a string.
        if (IS_INTRESOURCE(nameOrAtom))
        {
            if (entry->m_nAtom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(nameOrAtom)))
                return entry.get();
        }
        else if (SameClassName(entry->m_szName, nameOrAtom))
            return entry.get();
    }
    return nullptr;
}

// Gives a copy of the name. The result is empty for null and for an atom without a class.
std::u16string ClassNameOf(LPCWSTR nameOrAtom)
{
    if (nameOrAtom == nullptr)
        return std::u16string();
    if (!IS_INTRESOURCE(nameOrAtom))
        return std::u16string(nameOrAtom);
    CWindowClass* found = FindWindowClass(nameOrAtom);
    return found != nullptr ? found->m_szName : std::u16string();
}

ATOM RegisterClassW(const WNDCLASSW* windowClass)
{
    if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr ||
        windowClass->lpszClassName == nullptr || IS_INTRESOURCE(windowClass->lpszClassName) ||
        windowClass->lpszClassName[0] == 0 || windowClass->cbWndExtra < 0 || windowClass->cbWndExtra > 4096)
        return 0;
    // Names that differ only in ASCII case count as the same class, so the second registration
    // fails with 0.
    if (FindWindowClass(windowClass->lpszClassName) != nullptr)
        return 0;
    CClassTable& table = Classes();
    auto entry = std::make_unique<CWindowClass>();
    entry->m_szName = windowClass->lpszClassName;
    entry->m_nAtom = table.m_nNextAtom++;
    entry->m_nStyle = windowClass->style;
    entry->m_pfnWndProc = windowClass->lpfnWndProc;
    entry->m_nWndExtra = windowClass->cbWndExtra;
    entry->m_hInstance = windowClass->hInstance;
    entry->m_hCursor = windowClass->hCursor;
    // Copied now, because entry is null after the move into the table.
    const ATOM atom = entry->m_nAtom;
    ClaimClassInstance(entry->m_szName);
    table.m_list.push_back(std::move(entry));
    return atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    CWindowClass* found = FindWindowClass(className);
    if (found == nullptr)
        return FALSE;
    // A class stays registered while any local window still uses it.
    for (HWND window : LocalWindows())
        if (SameClassName(LocalWindow(window)->m_szClassName, found->m_szName))
            return FALSE;
    // Must precede the erase, which frees the entry that holds the name.
    ReleaseClassInstance(found->m_szName);
    auto& list = Classes().m_list;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == found)
        {
            list.erase(it);
            break;
        }
    return TRUE;
}

HICON LoadIconW(HINSTANCE, LPCWSTR name)
{
    return name != nullptr ? reinterpret_cast<HICON>(&g_icon) : nullptr;
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name)
{
    return name != nullptr ? reinterpret_cast<HCURSOR>(&g_cursor) : nullptr;
}

// Each index from 0 to 3 gets its own non-null address; others get null.
HGDIOBJ GetStockObject(int object)
{
    if (object < 0 || object >= static_cast<int>(sizeof(g_stockObjects)))
        return nullptr;
    return &g_stockObjects[object];
}
