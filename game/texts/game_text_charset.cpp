/*
 * Fits the loaded page textures of a charset font to the scripts that a language needs, loading
 * the missing ones and releasing those it can do without.
 */
#include "game/texts/game_text_charset.h"

#include "core/text.h"
#include "engine3d/texture.h"
#include "present/auto_load.h"
#include "present/zelph_font_charset.h"

ResultCode LoadCharsetPages(uint32_t storageFlags, CZelphFont* font, uint32_t scriptBits,
                            CWorldPrivate* world)
{
    // The cast also gives null for a null font, which therefore counts as success.
    auto* charset = dynamic_cast<CZelphFontCharset*>(font);
    if (charset == nullptr)
        return RESULT_OK;
    const auto source = static_cast<uint8_t>(storageFlags & 0xF);
    for (uint32_t page = 0; page < charset->GetPageCount(); ++page)
    {
        C3DTexture* texture = charset->GetTexture(page);
        if (texture == nullptr)
            continue;
        // All wanted bits must be present: mask 5 serves bits 4 but not bits 6. With scriptBits 0
        // each page passes, so none is released.
        if ((charset->GetPage(page).m_nScriptMask & scriptBits) != scriptBits)
            texture->Release();
        else if (!texture->IsCreated())
        {
            // The load replaces the name it is given.
            WCHAR name[MAX_PATH];
            StringCopyW(name, MAX_PATH, texture->GetName() != nullptr ? texture->GetName() : u"");
            if (Failed(AutoLoadTexture(source, texture, name, world)))
                return RESULT_FAIL;
        }
    }
    return RESULT_OK;
}
