#pragma once
// State helpers shared by the OpenGL objects, textures and shadows.
#include <cstdint>

struct CWorldPrivate;
struct C3DEngineOpenGL12Data;
class C3DCamera;

// Texturing off on units 0 and 1 with multitexture (a unit already off is not made active), else on the
// single unit; the units in keepMask (bit n: unit n; bit 0 for the single unit) are left for the caller to
// switch on.
void DisableTextureUnits(const C3DEngineOpenGL12Data* data, uint32_t keepMask = 0);
// Activates unit n when the implementation has several.
void ActivateTextureUnit(const C3DEngineOpenGL12Data* data, uint32_t unit);
// The camera of the engine that published the block (null without one).
C3DCamera* OpenGLCamera(const CWorldPrivate* privateBlock);
// The world's depth-buffer switch (set by the world's Load).
bool DepthSwitchOn(const CWorldPrivate* privateBlock);
