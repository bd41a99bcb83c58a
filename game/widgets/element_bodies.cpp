#include "game/widgets/element_bodies.h"

#include "engine3d/object.h"
#include "present/managed_object3d.h"

ResultCode LoadElementObjects(CManagedObject3D* element)
{
    return Failed(element->CManagedObject3D::Load()) ? RESULT_FAIL : RESULT_OK;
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
