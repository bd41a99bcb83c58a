/*
 * Builds the main window, swaps it for a new one when the screen mode changes, and routes its
 * messages to the world. SetMainWindowWorld has to come before CreateMainWindow, which reads the
 * title and log path from that world and stores it as a window property. MainWindowProc finds the
 * world again through that property and, in timer mode, runs the frames itself. The window record
 * carries the current handle between the steps of creating, placing, showing and destroying.
 */
#include "app/main_window.h"

#include "app/frame_loop.h"
#include "core/log.h"
#include "core/managed_world.h"
#include "core/managed_world_window.h"
#include "engine3d/engine.h"
#include "platform/win32/windows.h"

namespace
{
CManagedWorld* g_pMainWorld = nullptr;

const MainWindowOperations g_operations = {RecreateMainWindow, AdjustClientRect};

typedef BOOL (*SetProcessDPIAwareFunction)();

// Looked up at run time, so a user32.dll without the function is simply passed over. It has to run
// before the window exists, because Windows fixes the awareness of a process early.
void MakeProcessDPIAware(const WCHAR* logPath)
{
    HMODULE user32 = LoadLibraryW(u"user32.dll");
    if (user32 == nullptr)
        return;
    auto function =
        reinterpret_cast<SetProcessDPIAwareFunction>(GetProcAddress(user32, "SetProcessDPIAware"));
    if (function != nullptr && !function())
        Log(logPath, 0,
            u"# SetProcessDPIAware failed !!! (Can't sets the current process as dots per inch (dpi) "
            u"aware)\n");
    FreeLibrary(user32);
}

// Null while CreateWindowExW is still sending its first messages, since the property is set only
// after it returns; MainWindowProc then leaves those to the default procedure.
CManagedWorld* WorldOf(HWND window)
{
    return static_cast<CManagedWorld*>(GetPropW(window, MAIN_WINDOW_WORLD_PROPERTY));
}
} // namespace

DWORD MainWindowStyle(uint8_t fullscreen, uint8_t resizable)
{
    if (fullscreen)
        return MAIN_WINDOW_STYLE_FULLSCREEN;
    // A resizable window gets 0x06CA0000 | 0x00050000 = 0x06CF0000.
    return MAIN_WINDOW_STYLE_WINDOWED | (resizable ? MAIN_WINDOW_STYLE_RESIZABLE : 0);
}

void SetMainWindowWorld(CManagedWorld* world)
{
    g_pMainWorld = world;
}

void InstallMainWindowOperations()
{
    SetMainWindowOperations(&g_operations);
}

ResultCode AdjustClientRect(RECT* rect, uint16_t width, uint16_t height, uint8_t fullscreen,
                            uint8_t resizable)
{
    if (rect == nullptr)
        return RESULT_FAIL;
    rect->left = 0;
    rect->top = 0;
    rect->right = width;
    rect->bottom = height;
    // The frame grows outwards from the client area, so left and top usually turn negative; the
    // outer size is right - left by bottom - top.
    AdjustWindowRect(rect, MainWindowStyle(fullscreen, resizable), FALSE);
    return RESULT_OK;
}

ResultCode CreateMainWindow(uint16_t width, uint16_t height, uint8_t fullscreen, uint8_t resizable,
                            const WCHAR* className, const WCHAR* windowName, WindowRecord* record)
{
    CManagedWorld* world = g_pMainWorld;
    if (record == nullptr || world == nullptr)
        return RESULT_FAIL;
    CWorldPrivate* p = world->m_pPrivate;
    MakeProcessDPIAware(p->m_szLogPath);

    RECT rect = {};
    AdjustClientRect(&rect, width, height, fullscreen, resizable);
    WCHAR title[MAX_PATH];
    // Keeps the title a valid empty string should GetTitle write nothing.
    title[0] = 0;
    world->GetTitle(className, windowName, title);

    record->m_hWnd = CreateWindowExW(0, className, title, MainWindowStyle(fullscreen, resizable), rect.left,
                                     rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                     GetDesktopWindow(), nullptr, record->m_hInstance, nullptr);
    if (record->m_hWnd == nullptr)
    {
        p->m_nLastError = RESULT_SYSTEM;
        return RESULT_SYSTEM;
    }
    SetPropW(record->m_hWnd, MAIN_WINDOW_WORLD_PROPERTY, world);
    return RESULT_OK;
}

ResultCode ShowMainWindow(WindowRecord* record)
{
    // From here on the frame loop takes the window's handle from this record, which therefore has
    // to outlive its use by the world.
    if (g_pMainWorld != nullptr)
        g_pMainWorld->m_pWindowRecord = record;
    ShowWindow(record->m_hWnd, SW_SHOW);
    UpdateWindow(record->m_hWnd);
    SetFocus(record->m_hWnd);
    return RESULT_OK;
}

ResultCode PlaceMainWindow(WindowRecord* record)
{
    if (g_pMainWorld == nullptr || g_pMainWorld->m_pPrivate->m_bFullscreen)
        return RESULT_OK;
    RECT rect = {};
    GetWindowRect(record->m_hWnd, &rect);
    const uint16_t width = static_cast<uint16_t>(rect.right - rect.left);
    const uint16_t height = static_cast<uint16_t>(rect.bottom - rect.top);
    const uint16_t screenWidth = static_cast<uint16_t>(GetSystemMetrics(SM_CXSCREEN));
    const uint16_t screenHeight = static_cast<uint16_t>(GetSystemMetrics(SM_CYSCREEN));
    if (width > screenWidth || height > screenHeight)
        return RESULT_OK;
    // The margin is added to the present corner, so the window should still be where
    // CreateMainWindow put it. With a left edge of -3, a width of 1286 and a screen of 1920, the
    // new left edge is -3 + 317 = 314.
    SetWindowPos(record->m_hWnd, HWND_NOTOPMOST, rect.left + (screenWidth - width) / 2,
                 rect.top + (screenHeight - height) / 2, width, height, SWP_SHOWWINDOW);
    return RESULT_OK;
}

ResultCode DestroyMainWindow(WindowRecord* record)
{
    if (record == nullptr)
        return RESULT_FAIL;
    // A window closed already (its default procedure destroyed it) or never re-made leaves nothing to do.
    if (IsWindow(record->m_hWnd))
    {
        // Removed first, so that the messages sent during destruction no longer reach the world.
        RemovePropW(record->m_hWnd, MAIN_WINDOW_WORLD_PROPERTY);
        if (!DestroyWindow(record->m_hWnd))
            return RESULT_FAIL;
    }
    record->m_hWnd = nullptr;
    return RESULT_OK;
}

ResultCode RecreateMainWindow(CManagedWorld* world, const WCHAR* className, const WCHAR* windowName,
                              uint8_t fullscreen)
{
    if (world == nullptr)
        return RESULT_FAIL;
    CWorldPrivate* p = world->m_pPrivate;
    if (fullscreen == p->m_bFullscreen)
        return RESULT_OK;
    WindowRecord* record = world->m_pWindowRecord;
    // Without an engine (a failed start) there is no display to rebuild.
    if (record == nullptr || world->m_p3DEngine == nullptr)
        return RESULT_FAIL;
    // Set for the whole rebuild and cleared on success and failure alike.
    p->m_bRecreating = 1;
    ResultCode result = RESULT_FAIL;
    // The order matters: the engine lets go of the display before its window dies, and the new
    // window must exist before SetDisplayMode receives its handle. The first failing step skips
    // the rest. CreateMainWindow uses the world given to SetMainWindowWorld, so that must be this
    // same world.
    if (!Failed(world->m_p3DEngine->ReleaseDisplayMode(1)) && !Failed(DestroyMainWindow(record)) &&
        !Failed(CreateMainWindow(p->m_nVirtualWidth, p->m_nVirtualHeight, fullscreen, p->m_bResizable,
                                 className, windowName, record)) &&
        !Failed(world->m_p3DEngine->SetDisplayMode(record->m_hWnd, p->m_nVirtualWidth, p->m_nVirtualHeight,
                                                   fullscreen, p->m_nColorDepth, 1)) &&
        !Failed(PlaceMainWindow(record)) && !Failed(ShowMainWindow(record)))
        result = RESULT_OK;
    p->m_bRecreating = 0;
    if (Failed(result))
        return RESULT_FAIL;
    PostMessageW(record->m_hWnd, WM_SETCURSOR, 0, 0);
    return RESULT_OK;
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CManagedWorld* world = WorldOf(window);
    if (world != nullptr)
    {
        // Noted before the world sees the message, so that WindowAtRest lets the next frame run
        // even without the focus.
        if (message == WM_PAINT)
            NotePaint();
        if (message == WM_TIMER)
        {
            // RunWorldFrame remembers a failure, so the quit message ends RunFrameLoop and it
            // returns RESULT_FAIL.
            if (WindowAtRest(world, window))
                NoteRest();
            else if (Failed(RunWorldFrame(world, window)))
                PostQuitMessage(0);
        }
        MessageRecord record = {window, message, wParam, lParam, {0, 0, 0}};
        // A failure reported by the world also keeps the message from the default procedure.
        if (Failed(world->OnMessage(&record)))
            return -1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
