/*
 * Loads an element's engine objects, fills them with archive models and empties them again.
 * LoadElementObjects has to come first, because the model loaders write into the objects it makes.
 * File names are formed from a format, the construction folder and the element's id; a failing
 * format is passed back up so that the startup loader can name the file.
 */
#include "game/widgets/element_bodies.h"

#include "core/format_string.h"
#include "engine3d/object.h"
#include "game/world/game_data.h"
#include "present/managed_object3d.h"

#include <utility>

ResultCode LoadElementObjects(CManagedObject3D* element)
{
    // The qualified call bypasses virtual dispatch, so an override of Load can call this function
    // without recursing.
    return Failed(element->CManagedObject3D::Load()) ? RESULT_FAIL : RESULT_OK;
}

namespace
{
// The file the format names for the element: the game's construction folder, then the element's id.
void FormElementFileName(const CManagedObject3D* element, const WCHAR* format, WCHAR* name)
{
    // The private block is read without a test, so callers check it first.
    const auto* data = static_cast<const HiddenObjectsGameData*>(element->m_pPrivate->m_pGameData);
    FormatStringN(name, MAX_PATH, format, data != nullptr ? data->m_szRawFolder : u"",
                  static_cast<int>(element->m_nId));
}
} // namespace

ResultCode LoadElementModel(CManagedObject3D* element, C3DObject* object, const WCHAR* format)
{
    if (element->m_pPrivate == nullptr)
        return RESULT_FAIL;
    WCHAR name[MAX_PATH];
    FormElementFileName(element, format, name);
    return Failed(element->LoadObjectFromPacker(object, name)) ? RESULT_FAIL : RESULT_OK;
}

ResultCode LoadElementModels(CManagedObject3D* element, const WCHAR* sceneFormat,
                             const WCHAR* collisionFormat, const WCHAR** failedFormat)
{
    // The scene model goes first, and a failure there leaves the collision model unread.
    for (const auto& [object, format] : {std::make_pair(element->m_pSceneObject, sceneFormat),
                                         std::make_pair(element->m_pCollisionObject, collisionFormat)})
    {
        if (!Failed(LoadElementModel(element, object, format)))
            continue;
        if (failedFormat != nullptr)
            *failedFormat = format;
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode LoadStartupElementModels(CManagedObject3D* element, const WCHAR* sceneFormat,
                                    const WCHAR* collisionFormat)
{
    CWorldPrivate* p = element->m_pPrivate;
    const WCHAR* failed = nullptr;
    if (!Failed(LoadElementModels(element, sceneFormat, collisionFormat, &failed)))
        return RESULT_OK;
    // The first error text is kept. A failed load has set the format by now, so the name can be
    // formed from it.
    if (p != nullptr && p->m_szLastError[0] == 0)
    {
        WCHAR name[MAX_PATH];
        FormElementFileName(element, failed, name);
        FormatStringN(p->m_szLastError, MAX_PATH, u"Cannot read file: %s", name);
    }
    return RESULT_FAIL;
}

ResultCode HideAndFreeMeshes(CManagedObject3D* element)
{
    // Qualified for the same reason as in LoadElementObjects: an override of Hide can end up here
    // without recursing.
    element->CManagedObject::Hide();
    if (element->m_pSceneObject != nullptr)
        element->m_pSceneObject->ReleaseBuffers();
    if (element->m_pCollisionObject != nullptr)
        element->m_pCollisionObject->ReleaseBuffers();
    return RESULT_OK;
}
