/*
 * Creates, finds and destroys windows and keeps their properties, long values and text. Each
 * handle stands for a record; a top-level record can also own an SDL window, while a child is only
 * a record listed in its parent. Creation fills in the record first and then sends the creation
 * messages, and destruction walks the tree through DestroyTree. A window procedure may destroy its
 * window during a message, so after such a call the record is looked up again by handle.
 */
#include "platform/win32/window.h"

#include "platform/win32/display.h"
#include "platform/win32/full_screen.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/mouse_cursor.h"
#include "platform/win32/queue_internal.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/single_instance.h"
#include "platform/win32/user_state.h"
#include "platform/win32/utf16.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

namespace
{
const int kDefaultWidth = 640;
const int kDefaultHeight = 480;

// Handles already given out for classes of other processes, so that finding the same class again
// gives the same handle.
std::vector<HWND> g_listRemote;

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Testing for non-zero would take a window with
// only a border for one with a caption.
bool HasCaption(DWORD style)
{
    return (style & WS_CAPTION) == WS_CAPTION;
}

Uint32 SdlFlagsOf(DWORD style, DWORD exStyle)
{
    Uint32 flags = (style & WS_VISIBLE) != 0 ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (!HasCaption(style))
        flags |= SDL_WINDOW_BORDERLESS;
    if ((style & WS_THICKFRAME) != 0)
        flags |= SDL_WINDOW_RESIZABLE;
    // Minimized wins when both bits are set, as it does for the record's flags in
    // CreateLayerWindow.
    if ((style & WS_MINIMIZE) != 0)
        flags |= SDL_WINDOW_MINIMIZED;
    else if ((style & WS_MAXIMIZE) != 0)
        flags |= SDL_WINDOW_MAXIMIZED;
    if ((exStyle & WS_EX_TOPMOST) != 0)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    return flags;
}

SDL_Window* CreateSdlWindow(const std::u16string& title, int x, int y, int width, int height, Uint32 flags)
{
    const std::string utf8 = Utf16ToUtf8(title);
    // A client area may be empty in the record, but the SDL window gets at least one pixel each
    // way.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Every window can take a GL context; without GL the window still works.
    SDL_Window* window = SDL_CreateWindow(utf8.c_str(), x, y, width, height, flags | SDL_WINDOW_OPENGL);
    if (window == nullptr)
        window = SDL_CreateWindow(utf8.c_str(), x, y, width, height, flags);
    return window;
}

// WM_DESTROY goes to the window first, then to its children; WM_NCDESTROY
// comes back up from the children.
void DestroyTree(HWND window)
{
    // Callers set m_bDestroying beforehand, so a handler that calls DestroyWindow on this window
    // gets FALSE instead of starting a second teardown.
    SendToWindow(window, WM_DESTROY, 0, 0);
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr)
        return;
    // A copy, because each destroyed child erases itself from the parent's list while this loop
    // runs. Children that a handler has destroyed in the meantime fail the lookup and are skipped.
    const std::vector<HWND> children = record->m_listChildren;
    for (HWND child : children)
        if (CUserWindow* childRecord = LocalWindow(child))
            if (!childRecord->m_bDestroying)
            {
                childRecord->m_bDestroying = true;
                DestroyTree(child);
            }
    SendToWindow(window, WM_NCDESTROY, 0, 0);

    // The pointer from before the children and WM_NCDESTROY may be stale by now.
    record = LocalWindow(window);
    if (record == nullptr)
        return;
    // Holds a share of the record until the function returns, so the steps below can use it
    // whatever happens to the other owners.
    const std::shared_ptr<CUserWindow> keep = AnyWindow(window);
    KillTimersOf(window);
    PurgeMessagesOf(window);
    if (CUserWindow* parent = LocalWindow(record->m_hParent))
    {
        auto& list = parent->m_listChildren;
        list.erase(std::remove(list.begin(), list.end(), window), list.end());
    }
    if (record->m_pSdlWindow != nullptr)
    {
        SDL_DestroyWindow(record->m_pSdlWindow);
        record->m_pSdlWindow = nullptr;
    }
    // Tells holders of another share that the window is gone; IsWindow tests this flag.
    record->m_bDestroyed = true;
    ForgetWindowRecord(window);
}

// Turns a property name or atom into one kind of key. An atom becomes '#' and a single code unit
// with its value, not its digits: atom 5 gives '#' followed by the code unit 5.
std::u16string PropertyKey(LPCWSTR name)
{
    if (IS_INTRESOURCE(name))
        return u"#" + std::u16string(1, static_cast<char16_t>(reinterpret_cast<ULONG_PTR>(name)));
    return std::u16string(name);
}

// The window's entry for the property, or the list's end; names compare as class names do.
std::vector<std::pair<std::u16string, HANDLE>>::iterator FindProp(CUserWindow& record, LPCWSTR name)
{
    const std::u16string key = PropertyKey(name);
    // Atom keys must match exactly; folding case would make atoms 0x41 and 0x61 the same property.
    const bool atom = IS_INTRESOURCE(name);
    return std::find_if(record.m_listProps.begin(), record.m_listProps.end(),
                        [&](const std::pair<std::u16string, HANDLE>& entry)
                        { return atom ? entry.first == key : SameClassName(entry.first, key); });
}

HWND RemoteHandleOf(const std::u16string& className)
{
    for (HWND handle : g_listRemote)
    {
        std::shared_ptr<CUserWindow> record = AnyWindow(handle);
        if (record != nullptr && SameClassName(record->m_szClassName, className))
            return handle;
    }
    std::shared_ptr<CUserWindow> record = NewWindowRecord();
    record->m_bRemote = true;
    record->m_szClassName = className;
    g_listRemote.push_back(record->m_hWnd);
    return record->m_hWnd;
}

// Copies a value out of the window's extra bytes, or fails without touching it when any part lies
// outside. With 8 extra bytes, a four-byte LONG fits at indexes 0 to 4. The sign is tested first,
// as a negative index would turn into a huge size_t. memcpy allows an index that is not aligned
// for the type.
bool ReadExtra(const CUserWindow& record, int index, void* value, size_t size)
{
    if (index < 0 || static_cast<size_t>(index) + size > record.m_abExtra.size())
        return false;
    std::memcpy(value, record.m_abExtra.data() + index, size);
    return true;
}

// The counterpart of ReadExtra with the same bounds; a value that does not fit whole is not
// written at all.
bool WriteExtra(CUserWindow& record, int index, const void* value, size_t size)
{
    if (index < 0 || static_cast<size_t>(index) + size > record.m_abExtra.size())
        return false;
    std::memcpy(record.m_abExtra.data() + index, value, size);
    return true;
}

// Carries the caption and sizing border over to the SDL window after a style change. Other style
// bits have no effect here, and a window without an SDL window is left alone.
void ApplyFrameStyle(const CUserWindow& record)
{
    if (record.m_pSdlWindow == nullptr)
        return;
    SDL_SetWindowBordered(record.m_pSdlWindow, HasCaption(record.m_nStyle) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(record.m_pSdlWindow,
                           (record.m_nStyle & WS_THICKFRAME) != 0 ? SDL_TRUE : SDL_FALSE);
}
} // namespace

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return CreateLayerWindow(exStyle, className, windowName, style, x, y, width, height, parent, menu,
                             instance, param, true);
}

// Does the work of CreateWindowExW. With withSdlWindow false, a top-level window is only a record:
// it gets messages, size and position but no SDL window. Children never get one, whatever the flag
// says. Returns null when the class or parent is unknown, SDL fails, or the window procedure
// refuses or destroys the window.
HWND CreateLayerWindow(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                       int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param,
                       bool withSdlWindow)
{
    CWindowClass* windowClass = FindWindowClass(className);
    if (windowClass == nullptr)
        return nullptr;
    // The desktop as parent means no parent, so such a window is handled as an ordinary top-level
    // one.
    const std::shared_ptr<CUserWindow> desktop = AnyWindow(parent);
    if (desktop != nullptr && desktop->m_bDesktop)
        parent = nullptr;
    const bool child = (style & WS_CHILD) != 0;
    if ((child && LocalWindow(parent) == nullptr) || (parent != nullptr && LocalWindow(parent) == nullptr))
        return nullptr;
    const bool sdlWindow = !child && withSdlWindow;
    // Done before the record exists, so a failure leaves nothing to undo.
    if (sdlWindow && !EnsureSdlVideo())
        return nullptr;

    // Callers give the outer rectangle, but the record and SDL hold the client area. For
    // WS_OVERLAPPEDWINDOW the insets are 8 left, 31 top, 8 right and 8 bottom, so the default size
    // is 656 by 519 outside and comes back to 640 by 480 inside.
    const RECT insets = FrameInsets(style, exStyle);
    // Remembered before x is overwritten, because SDL is asked further down to choose the place.
    // The default is decided by x alone; y is then ignored.
    const bool defaultPlace = x == CW_USEDEFAULT;
    if (defaultPlace)
        x = y = 0;
    // A default width sets the height too; a height of CW_USEDEFAULT is not looked at by itself.
    if (width == CW_USEDEFAULT)
    {
        width = kDefaultWidth + insets.left + insets.right;
        height = kDefaultHeight + insets.top + insets.bottom;
    }
    const int clientX = x + insets.left;
    const int clientY = y + insets.top;
    const int clientWidth = std::max(0, width - static_cast<int>(insets.left + insets.right));
    const int clientHeight = std::max(0, height - static_cast<int>(insets.top + insets.bottom));

    std::shared_ptr<CUserWindow> record = NewWindowRecord();
    const HWND window = record->m_hWnd;
    record->m_szClassName = windowClass->m_szName;
    record->m_pfnWndProc = windowClass->m_pfnWndProc;
    record->m_hInstance = instance;
    record->m_nStyle = style;
    record->m_nExStyle = exStyle;
    record->m_hParent = child ? parent : nullptr;
    // For a child the menu argument carries its control id, as Win32 defines it; a top-level
    // window has id 0.
    record->m_nId = child ? static_cast<LONG_PTR>(reinterpret_cast<intptr_t>(menu)) : 0;
    record->m_abExtra.assign(static_cast<size_t>(windowClass->m_nWndExtra), 0);
    // The text is copied, so the caller's string need not outlive the call. A name given as a
    // number leaves the text empty.
    if (windowName != nullptr && !IS_INTRESOURCE(windowName))
        record->m_szText = windowName;
    record->m_bVisible = (style & WS_VISIBLE) != 0;
    record->m_bMinimized = (style & WS_MINIMIZE) != 0;
    record->m_bMaximized = !record->m_bMinimized && (style & WS_MAXIMIZE) != 0;

    // Relative to the parent's client area for a child, to the screen for a top-level window.
    record->m_rcClient = RECT{clientX, clientY, clientX + clientWidth, clientY + clientHeight};
    if (child)
        LocalWindow(parent)->m_listChildren.push_back(window);
    else if (sdlWindow)
    {
        const int sdlX = defaultPlace ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : clientX;
        const int sdlY = defaultPlace ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : clientY;
        record->m_pSdlWindow = CreateSdlWindow(record->m_szText, sdlX, sdlY, clientWidth, clientHeight,
                                               SdlFlagsOf(style, exStyle));
        if (record->m_pSdlWindow == nullptr)
        {
            // No message has been sent yet, so dropping the record is enough; there is nothing for
            // the window procedure to clean up.
            ForgetWindowRecord(window);
            return nullptr;
        }
        ApplyCursorState();
    }
    // Messages start here and may destroy the window. Keeping this share would hold a destroyed
    // record in memory, so only the handle is used from now on.
    record.reset();

    CREATESTRUCTW create = {};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = width;
    create.cy = height;
    create.x = x;
    create.y = y;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    // Zero refuses the window. The lookup covers a handler that has already destroyed it;
    // otherwise the flag is set here, as DestroyTree expects.
    if (SendToWindow(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0)
    {
        if (CUserWindow* failed = LocalWindow(window))
        {
            failed->m_bDestroying = true;
            DestroyTree(window);
        }
        return nullptr;
    }
    // Here -1 refuses the window and any other answer accepts it, unlike WM_NCCREATE, where zero
    // refuses.
    if (SendToWindow(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1)
    {
        DestroyWindow(window);
        return nullptr;
    }
    // Comes after WM_CREATE, so a window procedure that sets up its state there has it when the
    // first WM_SIZE and WM_MOVE arrive.
    SendSizeAndMove(window);
    CUserWindow* created = LocalWindow(window);
    if (created != nullptr && created->m_bVisible)
    {
        SendToWindow(window, WM_SHOWWINDOW, TRUE, 0);
        if (!child && !IsIconic(window))
            ActivateWindow(window);
    }
    // Any of the messages above may have ended the window, so the handle is returned only if it
    // still has a record.
    return LocalWindow(window) != nullptr ? window : nullptr;
}

// Takes capture, activation and focus away while the record still exists, then tears down the
// tree. Returns FALSE for an unknown window or one already being destroyed.
BOOL DestroyWindow(HWND window)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr || record->m_bDestroying)
        return FALSE;
    // Set before anything else that can reach a window procedure. While it is set, neither a
    // nested call nor the DestroyTree of a parent starts on this window again.
    record->m_bDestroying = true;
    ForgetCaptureOf(window);
    DeactivateWindow(window, nullptr);
    ForgetFocusOf(window);
    // The window that showed a display mode goes: the screen has the desktop's size again.
    if (record->m_nPictureWidth > 0)
    {
        record->m_nPictureWidth = record->m_nPictureHeight = 0;
        if (ScaledFullScreenWindow() == nullptr)
            ForgetModeChange();
    }
    DestroyTree(window);
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    const std::shared_ptr<CUserWindow> record = AnyWindow(window);
    if (record == nullptr || record->m_bDestroyed)
        return FALSE;
    // A remote handle has no window here; it counts as one for as long as its class is running in
    // another process, which is asked anew each time.
    if (record->m_bRemote)
        return IsClassRunningElsewhere(record->m_szClassName) ? TRUE : FALSE;
    return TRUE;
}

// Makes the desktop's record on the first call and returns the same handle afterwards. The record
// has no SDL window; m_bDesktop makes creation and the rectangle queries treat it specially.
HWND GetDesktopWindow()
{
    static HWND desktop = nullptr;
    if (desktop == nullptr)
    {
        std::shared_ptr<CUserWindow> record = NewWindowRecord();
        record->m_bDesktop = true;
        record->m_bVisible = true;
        desktop = record->m_hWnd;
    }
    return desktop;
}

// Null for a top-level window even if it was created with a parent, because CreateLayerWindow
// stores the parent for children only.
HWND GetParent(HWND window)
{
    CUserWindow* record = LocalWindow(window);
    return record != nullptr ? record->m_hParent : nullptr;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName)
{
    const std::u16string wanted = ClassNameOf(className);
    // An atom of no registered class gives an empty name. It must fail here, since null alone
    // means any class.
    if (className != nullptr && wanted.empty())
        return nullptr;
    for (HWND window : LocalWindows())
    {
        const CUserWindow* record = LocalWindow(window);
        // Children are not searched, and a window in teardown is no longer found even though its
        // record still exists.
        if (record->m_hParent != nullptr || record->m_bDestroying)
            continue;
        if (className != nullptr && !SameClassName(record->m_szClassName, wanted))
            continue;
        // Titles match whole, with ASCII case ignored: "Setup" finds "SETUP" but not "Setup 2".
        if (windowName != nullptr && !SameClassName(record->m_szText, windowName))
            continue;
        return window;
    }
    // Other processes are asked by class alone; a request with a title ends with this process's
    // windows.
    if (className != nullptr && windowName == nullptr && IsClassRunningElsewhere(wanted))
        return RemoteHandleOf(wanted);
    return nullptr;
}

// Replaces the data when the name is already present, so a name has one entry. Only the handle
// value is stored; RemovePropW and DestroyTree do not free what it refers to.
BOOL SetPropW(HWND window, LPCWSTR name, HANDLE data)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr || name == nullptr)
        return FALSE;
    const auto found = FindProp(*record, name);
    if (found != record->m_listProps.end())
        found->second = data;
    else
        record->m_listProps.emplace_back(PropertyKey(name), data);
    return TRUE;
}

HANDLE GetPropW(HWND window, LPCWSTR name)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr || name == nullptr)
        return nullptr;
    const auto found = FindProp(*record, name);
    return found != record->m_listProps.end() ? found->second : nullptr;
}

HANDLE RemovePropW(HWND window, LPCWSTR name)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr || name == nullptr)
        return nullptr;
    const auto found = FindProp(*record, name);
    if (found == record->m_listProps.end())
        return nullptr;
    // Read before the erase, which makes the iterator invalid. The caller gets the value back and
    // can release what it refers to.
    HANDLE data = found->second;
    record->m_listProps.erase(found);
    return data;
}

// The named indexes are negative; any other goes to the extra bytes as a full LONG_PTR. Zero is
// returned on failure as well as for a stored zero, so callers cannot tell them apart.
LONG_PTR GetWindowLongPtrW(HWND window, int index)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr)
        return 0;
    switch (index)
    {
    case GWL_STYLE:
        return static_cast<LONG_PTR>(record->m_nStyle);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(record->m_nExStyle);
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(record->m_pfnWndProc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(record->m_hInstance);
    case GWLP_ID:
        return record->m_nId;
    case GWLP_USERDATA:
        return record->m_nUserData;
    default:
    {
        LONG_PTR value = 0;
        return ReadExtra(*record, index, &value, sizeof(value)) ? value : 0;
    }
    }
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value)
{
    CUserWindow* record = LocalWindow(window);
    if (record == nullptr)
        return 0;
    // Read before the switch overwrites it, since the previous value is the result.
    const LONG_PTR old = GetWindowLongPtrW(window, index);
    switch (index)
    {
    case GWL_STYLE:
        record->m_nStyle = static_cast<DWORD>(value);
        ApplyFrameStyle(*record);
        break;
    case GWL_EXSTYLE:
        record->m_nExStyle = static_cast<DWORD>(value);
        break;
    case GWLP_WNDPROC:
        // A window must keep a procedure to send messages to, so null is refused and the old one
        // stays.
        if (value == 0)
            return 0;
        record->m_pfnWndProc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        record->m_hInstance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_ID:
        record->m_nId = value;
        break;
    case GWLP_USERDATA:
        record->m_nUserData = value;
        break;
    default:
        if (!WriteExtra(*record, index, &value, sizeof(value)))
            return 0;
        break;
    }
    return old;
}

// Reads four bytes at a non-negative index instead of passing it on. With 8 extra bytes, two LONG
// values can lie at 0 and 4; a LONG_PTR read of 8 bytes at 4 would run past the end and fail.
LONG GetWindowLongW(HWND window, int index)
{
    if (index >= 0)
    {
        CUserWindow* record = LocalWindow(window);
        LONG value = 0;
        return record != nullptr && ReadExtra(*record, index, &value, sizeof(value)) ? value : 0;
    }
    return static_cast<LONG>(GetWindowLongPtrW(window, index));
}

LONG SetWindowLongW(HWND window, int index, LONG value)
{
    if (index >= 0)
    {
        CUserWindow* record = LocalWindow(window);
        LONG old = 0;
        // The read also checks the range for the write below, which uses the same index and size
        // and so cannot fail.
        if (record == nullptr || !ReadExtra(*record, index, &old, sizeof(old)))
            return 0;
        WriteExtra(*record, index, &value, sizeof(value));
        return old;
    }
    // Styles are bit sets and are widened without the sign: WS_POPUP, 0x80000000, stays that value
    // rather than filling the upper half with ones. Other values keep their sign, so -1 stays -1.
    const LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE)
                              ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                              : value;
    return static_cast<LONG>(SetWindowLongPtrW(window, index, wide));
}

// Goes through WM_SETTEXT, so the window procedure can act on the new text or refuse it with 0.
BOOL SetWindowTextW(HWND window, LPCWSTR text)
{
    if (LocalWindow(window) == nullptr)
        return FALSE;
    return SendToWindow(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    // Ends the string before anything can fail, so an unknown window or a procedure that writes
    // nothing leaves an empty text.
    buffer[0] = 0;
    if (LocalWindow(window) == nullptr)
        return 0;
    return static_cast<int>(
        SendToWindow(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND window)
{
    return static_cast<int>(SendToWindow(window, WM_GETTEXTLENGTH, 0, 0));
}

// Copies the record's text to the SDL title; a record without an SDL window has no title to
// update. The UTF-8 string is a temporary that lasts until the SDL call returns.
void SetWindowTitleFromText(const CUserWindow& record)
{
    if (record.m_pSdlWindow != nullptr)
        SDL_SetWindowTitle(record.m_pSdlWindow, Utf16ToUtf8(record.m_szText).c_str());
}
