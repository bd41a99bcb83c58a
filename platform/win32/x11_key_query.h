#pragma once
// Asks the X server which modifier keys are held, without any window.

enum ModifierBits
{
    MODIFIER_LSHIFT = 0x01,
    MODIFIER_RSHIFT = 0x02,
    MODIFIER_LCONTROL = 0x04,
    MODIFIER_RCONTROL = 0x08,
    MODIFIER_LALT = 0x10,
    MODIFIER_RALT = 0x20,
};

// False when there is no X display (or no X library) to ask.
bool QueryX11Modifiers(unsigned* bits);
