#pragma once
// Load and hide bodies that the layered screens, the HUD clock and the labels share.
#include "core/result.h"

class CManagedObject3D;

// The element's scene and collision objects; RESULT_FAIL when either cannot be made.
ResultCode LoadElementObjects(CManagedObject3D* element);
// Hides the element and frees the meshes of both objects; the engine objects stay.
ResultCode HideAndFreeMeshes(CManagedObject3D* element);
