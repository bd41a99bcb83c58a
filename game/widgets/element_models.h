#pragma once
// The scene and collision models that levels, tooltips and the layered screens read from the archive.
#include "core/result.h"
#include "platform/win32/win32_types.h"

class CManagedObject3D;

// "<folder>_<kind>_<id>.obj.3dx" into the element's scene object and ".col.3dx" into its collision
// object, the folder being the game's construction folder; RESULT_FAIL when either cannot be read.
ResultCode LoadElementModels(CManagedObject3D* element, const WCHAR* kind);
