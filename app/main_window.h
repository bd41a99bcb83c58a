#pragma once
// The program's one top-level window: made, centred, shown, destroyed and re-made for a switch between
// full screen and window. Its procedure hands every message to the world kept in its property "pWorld".
#include "core/result.h"
#include "core/world_records.h"
#include "platform/win32/user_types.h"

#include <cstdint>

class CManagedWorld;

constexpr DWORD MAIN_WINDOW_STYLE_FULLSCREEN = 0x96080000;
constexpr DWORD MAIN_WINDOW_STYLE_WINDOWED = 0x06CA0000;
constexpr DWORD MAIN_WINDOW_STYLE_RESIZABLE = 0x00050000;
constexpr const WCHAR* MAIN_WINDOW_WORLD_PROPERTY = u"pWorld";

DWORD MainWindowStyle(uint8_t fullscreen, uint8_t resizable);

// The world that the window operations serve: the one the window's property and the title come from.
void SetMainWindowWorld(CManagedWorld* world);
// Hands RecreateMainWindow and AdjustClientRect to the world's message handling.
void InstallMainWindowOperations();

// (0, 0, width, height) grown by the frame of the style that the flags choose.
ResultCode AdjustClientRect(RECT* rect, uint16_t width, uint16_t height, uint8_t fullscreen,
                            uint8_t resizable);
// 0, or RESULT_SYSTEM (kept in the world's m_nLastError) when no window can be made.
ResultCode CreateMainWindow(uint16_t width, uint16_t height, uint8_t fullscreen, uint8_t resizable,
                            const WCHAR* className, const WCHAR* windowName, WindowRecord* record);
ResultCode ShowMainWindow(WindowRecord* record);
// Centres a window that fits the screen; a full-screen window or a larger one stays.
ResultCode PlaceMainWindow(WindowRecord* record);
// Destroys the window unless it is gone already (closed through its procedure, or never re-made): 0.
ResultCode DestroyMainWindow(WindowRecord* record);
// Re-makes the window in the wanted mode (nothing when it has that mode): 0 or RESULT_FAIL.
ResultCode RecreateMainWindow(CManagedWorld* world, const WCHAR* className, const WCHAR* windowName,
                              uint8_t fullscreen);

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
