/*
 * Reads the state of the whole keyboard from the X server and picks out the left and right shift,
 * control and alt keys. QueryX11Modifiers opens its own connection for each call and closes it
 * again, while LoadX11 loads the library once and keeps it for the life of the process. On failure
 * the caller's bits are left untouched.
 */
#include "platform/win32/x11_key_query.h"

#include <dlfcn.h>

#include <cstdlib>

namespace
{
// The few X library entry points used, loaded at run time so that the layer
// does not depend on X.
typedef void* (*OpenDisplayFn)(const char*);
typedef int (*CloseDisplayFn)(void*);
typedef int (*QueryKeymapFn)(void*, char*);
typedef unsigned char (*KeysymToKeycodeFn)(void*, unsigned long);

struct CX11
{
    void* m_pLibrary = nullptr;
    OpenDisplayFn m_pfnOpen = nullptr;
    CloseDisplayFn m_pfnClose = nullptr;
    QueryKeymapFn m_pfnQueryKeymap = nullptr;
    KeysymToKeycodeFn m_pfnKeysymToKeycode = nullptr;
};

const CX11* LoadX11()
{
    static CX11 x11;
    // Set before the attempt, so a system without the library is not searched again at each query.
    static bool tried = false;
    if (!tried)
    {
        tried = true;
        x11.m_pLibrary = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (x11.m_pLibrary != nullptr)
        {
            x11.m_pfnOpen = reinterpret_cast<OpenDisplayFn>(dlsym(x11.m_pLibrary, "XOpenDisplay"));
            x11.m_pfnClose = reinterpret_cast<CloseDisplayFn>(dlsym(x11.m_pLibrary, "XCloseDisplay"));
            x11.m_pfnQueryKeymap = reinterpret_cast<QueryKeymapFn>(dlsym(x11.m_pLibrary, "XQueryKeymap"));
            x11.m_pfnKeysymToKeycode =
                reinterpret_cast<KeysymToKeycodeFn>(dlsym(x11.m_pLibrary, "XKeysymToKeycode"));
        }
    }
    // Checked on each call, since a library that loaded may still lack a function; one missing
    // function makes the whole set unusable.
    if (x11.m_pfnOpen == nullptr || x11.m_pfnClose == nullptr || x11.m_pfnQueryKeymap == nullptr ||
        x11.m_pfnKeysymToKeycode == nullptr)
        return nullptr;
    return &x11;
}
} // namespace

bool QueryX11Modifiers(unsigned* bits)
{
    // Tested first, so the library is not even loaded where no display is named.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return false;
    const CX11* x11 = LoadX11();
    if (x11 == nullptr)
        return false;
    void* connection = x11->m_pfnOpen(nullptr);
    if (connection == nullptr)
        return false;
    // One bit for each of the 256 possible key codes, 8 to a byte.
    char keys[32] = {};
    x11->m_pfnQueryKeymap(connection, keys);
    // X key symbols of the modifier keys.
    const struct
    {
        unsigned long m_nKeysym;
        unsigned m_nBit;
    } modifiers[] = {
        {0xFFE1, MODIFIER_LSHIFT},   {0xFFE2, MODIFIER_RSHIFT}, {0xFFE3, MODIFIER_LCONTROL},
        {0xFFE4, MODIFIER_RCONTROL}, {0xFFE9, MODIFIER_LALT},   {0xFFEA, MODIFIER_RALT},
    };
    *bits = 0;
    for (const auto& modifier : modifiers)
    {
        const unsigned keycode = x11->m_pfnKeysymToKeycode(connection, modifier.m_nKeysym);
        // Key code 50 is bit 2 of byte 6, as 50 / 8 = 6 and 50 % 8 = 2. Code 0 means that no key
        // carries the symbol, so it is skipped.
        if (keycode != 0 && (keys[keycode / 8] & (1 << (keycode % 8))) != 0)
            *bits |= modifier.m_nBit;
    }
    x11->m_pfnClose(connection);
    return true;
}
