#pragma once
// What the world's pointer handling and camera ask of the objects that take input: the toolbar with its
// menu-bar buttons, the hint button, the touch marks, the drag inertia, the menu dialog, the logo
// screens, the levels and the tooltips. Each of those classes derives from its face here; the world holds the
// widgets through these faces and finds the faces of its levels and tooltips with LevelInputOf and
// TooltipInputOf. Every answer of RESULT_FAIL means "not taken": the world offers the input to the next
// candidate.
#include "core/result.h"

#include <cstdint>

class CManagedObject3D;

class CToolbarInput
{
public:
    virtual ~CToolbarInput() = default;
    virtual ResultCode OnPointerDown(float x, float y) = 0;
    virtual ResultCode OnPointerMove(float x, float y) = 0;
    // The end of a toolbar drag.
    virtual ResultCode OnPointerUp(float x, float y) = 0;
    // The objective, zoom and pause buttons of the menu bar.
    virtual ResultCode OnButtonClick(float x, float y) = 0;
    // 0 when the point lies on the band.
    virtual ResultCode HitTest(float x, float y) = 0;
    virtual bool IsDragging() = 0;
    virtual void SetDisplayMode(uint32_t mode) = 0;
    // The menu bar's width on the left and the band's height at the bottom in the current display mode.
    virtual float GetMenuBarWidth() = 0;
    virtual float GetBandHeight() = 0;
};

class CHintInput
{
public:
    virtual ~CHintInput() = default;
    // Every release fades the hint marker and goes on to what it would do without one.
    virtual void FadeOutMarker() = 0;
    virtual ResultCode OnClick(float x, float y) = 0;
};

class CTouchScreenInput
{
public:
    virtual ~CTouchScreenInput() = default;
    virtual void AddMark(float x, float y, uint32_t pointer) = 0;
};

class CInertiaInput
{
public:
    virtual ~CInertiaInput() = default;
    virtual ResultCode Begin(float x, float y) = 0;
    virtual ResultCode Move(float x, float y) = 0;
    virtual ResultCode End(float x, float y) = 0;
};

class CMenuDialogInput
{
public:
    virtual ~CMenuDialogInput() = default;
    virtual void PlayClickSound() = 0;
    // The menu's back operation (developer Escape in the main menu).
    virtual void Back() = 0;
    // Lays the shown page out again.
    virtual void RefreshPage() = 0;
};

class CBackgroundInput
{
public:
    virtual ~CBackgroundInput() = default;
    // A press during a logo ends it; RESULT_FAIL: the press stays unhandled.
    virtual ResultCode SkipLogo() = 0;
};

// A level beyond the element's own query slots.
class CLevelInput
{
public:
    virtual ~CLevelInput() = default;
    // False: every release is a click, whatever its distance.
    virtual bool CanZoom() = 0;
    virtual uint32_t GetLevelState() = 0;
    virtual void ShowHint() = 0;
    // The tooltip that a hidden-object scene opened last, or null.
    virtual CManagedObject3D* GetOpenTooltip() = 0;
    virtual uint32_t GetTutorialIndex() = 0;
    // Developer keys: solves the current step; restarts the scene's timed effect.
    virtual void SolveStep() = 0;
    virtual void RestartTimedEffect() = 0;
};

class CTooltipInput
{
public:
    virtual ~CTooltipInput() = default;
    virtual ResultCode OnButtonClick(float x, float y) = 0;
    virtual bool IsOpen() = 0;
};

// The faces of a level or tooltip, or null when its class has none.
CLevelInput* LevelInputOf(CManagedObject3D* level);
CTooltipInput* TooltipInputOf(CManagedObject3D* tooltip);
