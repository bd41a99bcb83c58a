/*
 * Keeps two tables of down and toggle bits: one changes as the pump sees key events, the other as
 * messages are taken from the queue, so GetKeyState fits the message in hand while
 * GetAsyncKeyState may be ahead of it. Until NoteKeyboardSeen is called, the system's answer for
 * the modifiers overrides the tables. The lock toggles are copied from SDL into both tables once
 * its video is ready.
 */
#include "platform/win32/keyboard.h"

#include "platform/win32/key_state.h"
#include "platform/win32/sdl_video.h"
#include "platform/win32/x11_key_query.h"

#include <SDL2/SDL.h>

namespace
{
struct CKeyTable
{
    unsigned char m_abDown[256] = {};
    unsigned char m_abToggled[256] = {};
};

CKeyTable g_async;
CKeyTable g_messages;
bool g_bKeyboardSeen = false;
bool g_bLocksSynced = false;

int GenericKeyOf(int sideKey)
{
    switch (sideKey)
    {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return 0;
    }
}

void Apply(CKeyTable& table, int sideKey, bool down)
{
    if (sideKey <= 0 || sideKey > 255)
        return;
    // Only a change from up to down flips the toggle, so the repeated key-downs of a held key
    // leave it alone.
    if (down && table.m_abDown[sideKey] == 0)
        table.m_abToggled[sideKey] ^= 1;
    table.m_abDown[sideKey] = down ? 1 : 0;
    if (const int generic = GenericKeyOf(sideKey))
    {
        // The code of each right-hand key must be one above its left-hand key's, as left + 1 below
        // relies on it.
        const int left = generic == VK_SHIFT ? VK_LSHIFT : generic == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        const bool anyDown = table.m_abDown[left] != 0 || table.m_abDown[left + 1] != 0;
        // The generic key is down while either side is. With both Shifts held, releasing one keeps
        // VK_SHIFT down, and pressing the second does not flip its toggle again.
        if (anyDown && table.m_abDown[generic] == 0)
            table.m_abToggled[generic] ^= 1;
        table.m_abDown[generic] = anyDown ? 1 : 0;
    }
}

void SetLock(int key, bool on)
{
    g_async.m_abToggled[key] = on ? 1 : 0;
    g_messages.m_abToggled[key] = on ? 1 : 0;
}

void SyncLocksOnce()
{
    // While SDL's video is not ready the flag stays false, so a later call tries again.
    if (!g_bLocksSynced && IsSdlVideoReady())
        SyncLockKeys();
}

// Before the layer has seen the keyboard, the system answers for the modifiers.
bool AskSystem(int key, bool* down)
{
    unsigned want = 0;
    switch (key)
    {
    case VK_SHIFT:
        want = MODIFIER_LSHIFT | MODIFIER_RSHIFT;
        break;
    case VK_LSHIFT:
        want = MODIFIER_LSHIFT;
        break;
    case VK_RSHIFT:
        want = MODIFIER_RSHIFT;
        break;
    case VK_CONTROL:
        want = MODIFIER_LCONTROL | MODIFIER_RCONTROL;
        break;
    case VK_LCONTROL:
        want = MODIFIER_LCONTROL;
        break;
    case VK_RCONTROL:
        want = MODIFIER_RCONTROL;
        break;
    case VK_MENU:
        want = MODIFIER_LALT | MODIFIER_RALT;
        break;
    case VK_LMENU:
        want = MODIFIER_LALT;
        break;
    case VK_RMENU:
        want = MODIFIER_RALT;
        break;
    default:
        return false;
    }
    unsigned held = 0;
    // SDL's own modifier state stands in where the X query gives no answer.
    if (!QueryX11Modifiers(&held))
    {
        const SDL_Keymod mod = SDL_GetModState();
        held = ((mod & KMOD_LSHIFT) ? MODIFIER_LSHIFT : 0) | ((mod & KMOD_RSHIFT) ? MODIFIER_RSHIFT : 0) |
               ((mod & KMOD_LCTRL) ? MODIFIER_LCONTROL : 0) | ((mod & KMOD_RCTRL) ? MODIFIER_RCONTROL : 0) |
               ((mod & KMOD_LALT) ? MODIFIER_LALT : 0) | ((mod & KMOD_RALT) ? MODIFIER_RALT : 0);
    }
    *down = (held & want) != 0;
    return true;
}

SHORT Answer(const CKeyTable& table, int key, bool withToggle)
{
    if (key <= 0 || key > 255)
        return 0;
    bool down = table.m_abDown[key] != 0;
    // For keys other than modifiers AskSystem leaves down untouched, and the table's answer
    // stands.
    if (!g_bKeyboardSeen)
        AskSystem(key, &down);
    unsigned value = down ? 0x8000u : 0u;
    if (withToggle)
        value |= table.m_abToggled[key] & 1u;
    // Bit 15 becomes the sign, so callers may test for a negative value: down alone is -32768,
    // down and toggled -32767.
    return static_cast<SHORT>(static_cast<uint16_t>(value));
}
} // namespace

void NoteAsyncKey(int sideKey, bool down)
{
    SyncLocksOnce();
    Apply(g_async, sideKey, down);
}

bool IsAsyncKeyDown(int virtualKey)
{
    // Reads the table alone and does not ask the system, so a modifier held since start-up counts
    // as up here until its event arrives.
    return virtualKey > 0 && virtualKey <= 255 && g_async.m_abDown[virtualKey] != 0;
}

void ApplyKeyMessage(int sideKey, bool down)
{
    Apply(g_messages, sideKey, down);
}

void NoteKeyboardSeen()
{
    g_bKeyboardSeen = true;
}

void SyncLockKeys()
{
    const SDL_Keymod mod = SDL_GetModState();
    SetLock(VK_CAPITAL, (mod & KMOD_CAPS) != 0);
    SetLock(VK_NUMLOCK, (mod & KMOD_NUM) != 0);
    SetLock(VK_SCROLL, (mod & KMOD_SCROLL) != 0);
    g_bLocksSynced = true;
}

SHORT GetKeyState(int virtualKey)
{
    SyncLocksOnce();
    return Answer(g_messages, virtualKey, true);
}

SHORT GetAsyncKeyState(int virtualKey)
{
    return Answer(g_async, virtualKey, false);
}
