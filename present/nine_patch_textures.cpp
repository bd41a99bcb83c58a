/*
 * Loads the nine frame pictures in a loop over a table of settings keys and file suffixes. Index k
 * ties the parts together: row k of the table, textures[k] and subset k of the frame.
 */
#include "present/nine_patch_textures.h"

#include "present/auto_load.h"
#include "present/nine_patch.h"

#include <string>

namespace
{
struct Part
{
    const WCHAR* m_szKey;
    const WCHAR* m_szSuffix;
};
// The order must stay that of the subsets, since CNinePatch::Create puts texture k on subset k.
constexpr Part kParts[NINE_PATCH_PARTS] = {
    {u"DLG_UPPER_LEFT_TEXTURE_FILE_NAME", u"_up_left.png"},
    {u"DLG_UPPER_TEXTURE_FILE_NAME", u"_up.png"},
    {u"DLG_UPPER_RIGHT_TEXTURE_FILE_NAME", u"_up_right.png"},
    {u"DLG_LEFT_TEXTURE_FILE_NAME", u"_left.png"},
    {u"DLG_BODY_TEXTURE_FILE_NAME", u"_body.png"},
    {u"DLG_RIGHT_TEXTURE_FILE_NAME", u"_right.png"},
    {u"DLG_LOWER_LEFT_TEXTURE_FILE_NAME", u"_bottom_left.png"},
    {u"DLG_LOWER_TEXTURE_FILE_NAME", u"_bottom.png"},
    {u"DLG_LOWER_RIGHT_TEXTURE_FILE_NAME", u"_bottom_right.png"},
};
} // namespace

ResultCode LoadNinePatchTextures(uint8_t source, uint32_t textureFlags, uint32_t textureFormat,
                                 const WCHAR* section, const WCHAR* prefix, const CParam* param,
                                 CWorldPrivate* world, C3DTexture** textures)
{
    for (uint32_t k = 0; k < NINE_PATCH_PARTS; ++k)
    {
        const std::u16string name = std::u16string(prefix) + kParts[k].m_szSuffix;
        textures[k] = AutoLoadTextureFromParamEx(source, textureFlags, textureFormat, section,
                                                 kParts[k].m_szKey, name.c_str(), param, world);
        // The failed slot is null and the later ones are not written, so a caller that walks all
        // nine afterwards needs them null beforehand.
        if (textures[k] == nullptr)
            return RESULT_FAIL;
    }
    return RESULT_OK;
}
