#pragma once
// The part of the virtual screen the player plays in: the screen less the menu-bar band on the left and
// the toolbar band at the bottom, either of which the current level may hide. The world answers it from
// its current level and toolbar.
class CPlayfield
{
public:
    virtual ~CPlayfield() = default;

    // Left edge: 0 when the level hides the menu bar, else the menu bar's width.
    virtual float GetPlayfieldLeft() const = 0;
    // Bottom edge: the virtual height less the toolbar band's current height unless the level hides it.
    virtual float GetPlayfieldBottom() const = 0;
};
