#include "game/widgets/element_bodies.h"

#include "core/format_string.h"
#include "engine3d/object.h"
#include "game/game_data.h"
#include "present/managed_object3d.h"

ResultCode LoadElementObjects(CManagedObject3D* element)
{
    return Failed(element->CManagedObject3D::Load()) ? RESULT_FAIL : RESULT_OK;
}

ResultCode LoadElementModel(CManagedObject3D* element, C3DObject* object, const WCHAR* format)
{
    if (element->m_pPrivate == nullptr)
        return RESULT_FAIL;
    const auto* data = static_cast<const HiddenObjectsGameData*>(element->m_pPrivate->m_pGameData);
    WCHAR name[MAX_PATH];
    FormatStringN(name, MAX_PATH, format, data != nullptr ? data->m_szRawFolder : u"",
                  static_cast<int>(element->m_nId));
    return Failed(element->LoadObjectFromPacker(object, name)) ? RESULT_FAIL : RESULT_OK;
}

ResultCode LoadElementModels(CManagedObject3D* element, const WCHAR* sceneFormat,
                             const WCHAR* collisionFormat)
{
    return Failed(LoadElementModel(element, element->m_pSceneObject, sceneFormat)) ||
                   Failed(LoadElementModel(element, element->m_pCollisionObject, collisionFormat))
               ? RESULT_FAIL
               : RESULT_OK;
}

ResultCode HideAndFreeMeshes(CManagedObject3D* element)
{
    element->CManagedObject::Hide();
    if (element->m_pSceneObject != nullptr)
        element->m_pSceneObject->ReleaseBuffers();
    if (element->m_pCollisionObject != nullptr)
        element->m_pCollisionObject->ReleaseBuffers();
    return RESULT_OK;
}
