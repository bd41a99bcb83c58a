// Material textures of an element's models in the current language.
#include "present/managed_object.h"

#include "core/managed_world.h"
#include "engine3d/object_file.h"
#include "present/element_localize.h"
#include "present/strings_manager.h"

// Finds the current language and hands it to LocalizeTextureNames with a model's raw data and the
// element's packers and temporary path. The language comes from the world's strings manager; no
// world, a world of another type or one without that manager gives LANGUAGE_NONE.
uint32_t CManagedObject::CurrentLanguage() const
{
    const CManagedWorld* world =
        m_pPrivate != nullptr ? dynamic_cast<const CManagedWorld*>(m_pPrivate->m_pWorld) : nullptr;
    if (world == nullptr || world->m_pStringsManager == nullptr)
        return LANGUAGE_NONE;
    return world->m_pStringsManager->m_nLanguage;
}

void CManagedObject::LocalizeMaterialTextures(C3DObjectFile* file)
{
    if (file == nullptr || m_pPrivate == nullptr)
        return;
    LocalizeTextureNames(file->GetRawData(), CurrentLanguage(), m_pPrivate->m_pfnPackerFinder,
                         &m_pPrivate->m_MainPacker, m_pPrivate->m_szTempPath);
}
