#pragma once
// What the toolbar asks of the game around it: the world's font, strings and actions, the pictures of the
// levels' scenes and its own drag inertia. The world answers it; a hidden-object scene gives its picture
// object through CToolbarScene.
#include "core/result.h"
#include "game/world/input_targets.h"

#include <cstdint>

class C3DObject;
class CStringsManager;
class CZelphFont;

// A level that can show its objects in the toolbar's picture mode.
class CToolbarScene
{
public:
    virtual ~CToolbarScene() = default;
    // The object whose subsets are the pictures of the scene's objects, or null.
    virtual C3DObject* GetToolbarPicture() = 0;
    // The point of the picture's subset that the band centres on its entry; the origin unless the scene
    // keeps its pictures at their places in the room.
    virtual void GetToolbarPictureCentre(uint32_t objectIndex, float* out)
    {
        (void)objectIndex;
        out[0] = out[1] = out[2] = 0.0f;
    }
};

// The drag and release throw of the band: the world's drag inertia with its per-frame side.
class CToolbarInertia : public CInertiaInput
{
public:
    // This frame's displacement (x, y, z).
    virtual void GetDelta(float* out) = 0;
    virtual void Stop() = 0;
};

class CToolbarWorld
{
public:
    virtual ~CToolbarWorld() = default;

    virtual CZelphFont* GetToolbarFont() = 0;
    // Null while no strings are loaded.
    virtual CStringsManager* GetToolbarStrings() = 0;
    // The strings manager's mode (2: indexed symbol tables).
    virtual uint32_t GetStringsMode() = 0;
    // The toolbar text size: the x scale and the line height.
    virtual void GetToolbarTextSize(float* width, float* height) = 0;
    // The storage source of the frame's pictures.
    virtual uint8_t GetStorageSource() = 0;
    // The scene of the level at that index, or null when there is none or it is no hidden-object scene.
    virtual CToolbarScene* GetToolbarScene(uint32_t level) = 0;

    // The menu bar's state and actions.
    virtual bool HasObjective() = 0;
    virtual bool IsZoomDisabled() = 0;
    virtual bool IsDeveloper() = 0;
    virtual void ShowObjective() = 0;
    virtual void RequestZoomToggle() = 0;
    virtual void DebugSkip() = 0;
    virtual void ShowPauseMenu() = 0;

    // A new loaded inertia object that the toolbar owns and deletes, or null (the band is then not thrown).
    virtual CToolbarInertia* CreateToolbarInertia() = 0;
};
