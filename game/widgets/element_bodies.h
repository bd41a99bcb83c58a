#pragma once
// Load and hide bodies that the layered screens, the HUD clock, the labels and the tooltips share.
#include "core/result.h"
#include "platform/win32/win32_types.h"

class C3DObject;
class CManagedObject3D;

// The element's scene and collision objects; RESULT_FAIL when either cannot be made.
ResultCode LoadElementObjects(CManagedObject3D* element);
// The archive's model named by the format (the game's construction folder, then the element's id) into the
// object; RESULT_FAIL when it cannot be read.
ResultCode LoadElementModel(CManagedObject3D* element, C3DObject* object, const WCHAR* format);
// The scene model named by the first format into the scene object, then the collision model named by the
// second into the collision object; RESULT_FAIL when either cannot be read, its format into failedFormat
// (may be null).
ResultCode LoadElementModels(CManagedObject3D* element, const WCHAR* sceneFormat,
                             const WCHAR* collisionFormat, const WCHAR** failedFormat = nullptr);
// As LoadElementModels, for models read while the game starts: the model that cannot be read is named in
// the world's error text, unless an earlier step gave its own.
ResultCode LoadStartupElementModels(CManagedObject3D* element, const WCHAR* sceneFormat,
                                    const WCHAR* collisionFormat);
// Hides the element and frees the meshes of both objects; the engine objects stay.
ResultCode HideAndFreeMeshes(CManagedObject3D* element);
