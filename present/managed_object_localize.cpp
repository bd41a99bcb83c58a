// Material textures of an element's models in the current language.
#include "present/managed_object.h"

#include "engine3d/object_file.h"
#include "present/element_localize.h"

namespace
{
constexpr uint32_t kNoLanguage = 12;
} // namespace

uint32_t CManagedObject::CurrentLanguage() const
{
    return kNoLanguage;
}

void CManagedObject::LocalizeMaterialTextures(C3DObjectFile* file)
{
    if (file == nullptr || m_pPrivate == nullptr)
        return;
    LocalizeTextureNames(file->GetRawData(), CurrentLanguage(), m_pPrivate->m_pfnPackerFinder,
                         &m_pPrivate->m_MainPacker, m_pPrivate->m_szTempPath);
}
