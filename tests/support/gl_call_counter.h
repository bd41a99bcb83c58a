#pragma once
// Counts the OpenGL calls that the renderers and the Direct3D layer make, and the redundant ones among them:
// a call that sets a state to the value it already has, as the context itself answers when asked just
// before the call. Entry points that the libraries link to directly are wrapped by the linker (--wrap, the
// list of the gl_call_counter target); those reached through the extension library's pointers are counted by
// swapping each pointer for a stub (CountExtensionCalls). Calls between glBegin and glEnd and calls compiled
// into a display list set nothing yet: they count, never as redundant. x86-64, ELF.
#include <cstdint>
#include <string>

struct CGLCallCount
{
    uint64_t m_nCalls = 0;
    uint64_t m_nRedundant = 0;
    // The entry points called and those of the redundant calls, each with its number, most first
    // ("glColor4f 3, glEnable 1").
    std::string m_szCalls;
    std::string m_szRedundant;
};

// Puts the stubs in place of the extension library's pointers of the current context's library; run again
// after every initialisation of the library (it fills them again). Pointers already swapped stay.
void CountExtensionCalls();

// The calls that the work made; the redundant ones are looked for only here.
CGLCallCount CountGLCalls(void (*work)(void*), void* context);
template <class TWork> CGLCallCount CountGLCalls(TWork work)
{
    return CountGLCalls([](void* w) { (*static_cast<TWork*>(w))(); }, &work);
}
