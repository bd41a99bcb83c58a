#pragma once
// The start dialog in which the user picks the renderer, the display and the audio, input and network
// modules for this run.
#include "core/result.h"
#include "platform/win32/windows.h"

#include <cstdint>

class CParam;
class CWorld;

// The display and module choice that the main function and the dialog fill.
struct PlatformChoice
{
    uint8_t m_bAskOnStart;
    uint16_t m_n3DId;
    uint16_t m_nAudioId;
    uint16_t m_nInputId;
    uint16_t m_nNetworkId;
    uint16_t m_nWidth;
    uint16_t m_nHeight;
    uint8_t m_nColorDepth;
    uint8_t m_bFullscreen;
    uint8_t m_bResizable;
    uint8_t m_bVSync;
    // Keep the chosen size instead of the game's default size for the platform.
    uint8_t m_bForceSettings;
    uint32_t m_nLockedControls; // PLATFORM_LOCK_ bits
    uint32_t m_nRotation;
    CWorld* m_pWorld;
};

// Controls that the locked-control bits disable, and the renaming of the first button.
constexpr uint32_t PLATFORM_LOCK_DONT_ASK = 0x1;
constexpr uint32_t PLATFORM_LOCK_INPUT = 0x2;
constexpr uint32_t PLATFORM_LOCK_AUDIO = 0x4;
constexpr uint32_t PLATFORM_LOCK_NETWORK = 0x8;
constexpr uint32_t PLATFORM_LOCK_RENDERER = 0x10;
constexpr uint32_t PLATFORM_LOCK_RESOLUTION = 0x20;
constexpr uint32_t PLATFORM_LOCK_COLOR_DEPTH = 0x40;
constexpr uint32_t PLATFORM_LOCK_FULLSCREEN = 0x80;
constexpr uint32_t PLATFORM_SAVE_AND_EXIT = 0x200;

constexpr WORD SELECT_PLATFORM_DIALOG = 1002;

// Control ids of the dialog.
enum SelectPlatformControl : int
{
    IDC_PLATFORM_LAUNCH = 1,
    IDC_PLATFORM_EXIT = 2,
    IDC_PLATFORM_RENDERER = 1000,
    IDC_PLATFORM_AUDIO = 1001,
    IDC_PLATFORM_INPUT = 1002,
    IDC_PLATFORM_COLOR_DEPTH = 1003,
    IDC_PLATFORM_NETWORK = 1004,
    IDC_PLATFORM_DONT_ASK = 1019,
    IDC_PLATFORM_RESOLUTION = 1027,
    IDC_PLATFORM_FULLSCREEN = 1028,
    IDC_PLATFORM_FORCE_SETTINGS = 1029,
};

// Runs the dialog on a copy of the choice that carries the world; the copy is written back only when the
// dialog ends with its first button: 0, else RESULT_FAIL. The engine reader is not used.
ResultCode SelectPlatform(PlatformChoice* choice, CParam* engineReader, CWorld* world);

// The dialog's procedure: the choice given with WM_INITDIALOG is kept between messages. Answers 0.
INT_PTR CALLBACK SelectPlatformDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
