/*
 * Builds the archive names of an element's two models from folder, kind and id, and reads the
 * scene model, then the collision model.
 */
#include "game/widgets/element_models.h"

#include "core/format_string.h"
#include "game/game_data.h"
#include "present/managed_object3d.h"

ResultCode LoadElementModels(CManagedObject3D* element, const WCHAR* kind)
{
    const auto* data = element->m_pPrivate != nullptr
                           ? static_cast<const HiddenObjectsGameData*>(element->m_pPrivate->m_pGameData)
                           : nullptr;
    const WCHAR* folder = data != nullptr ? data->m_szRawFolder : u"";
    const int id = static_cast<int>(element->m_nId);
    WCHAR name[MAX_PATH];
    // Folder "forest", kind "label" and id 7 give "forest_label_7.obj.3dx". The buffer is reused
    // for the collision name, so the scene model is read before that.
    FormatStringN(name, MAX_PATH, u"%s_%s_%d.obj.3dx", folder, kind, id);
    if (Failed(element->LoadObjectFromPacker(element->m_pSceneObject, name)))
        return RESULT_FAIL;
    FormatStringN(name, MAX_PATH, u"%s_%s_%d.col.3dx", folder, kind, id);
    return Failed(element->LoadObjectFromPacker(element->m_pCollisionObject, name)) ? RESULT_FAIL : RESULT_OK;
}
