// The world's main font: made in the kind the world chose (m_nFontType) and loaded from its settings.
#include "core/file_presence.h"
#include "core/format_string.h"
#include "core/log.h"
#include "core/managed_world.h"
#include "core/param.h"
#include "engine3d/engine.h"
#include "engine3d/texture.h"
#include "present/auto_load.h"
#include "present/font_loaders.h"
#include "present/zelph_font.h"
#include "present/zelph_font_charset.h"
#include "present/zelph_font_glyph_atlas.h"

#include <new>
#include <vector>

namespace
{
constexpr const WCHAR* SECTION = u"MAIN_FONT";
constexpr uint8_t MAIN_FONT_FLAGS = FONT_LOAD_SCREEN;

// A font file missing from the archives or found there and not read: the error box names it unless an
// earlier step gave its text.
ResultCode FailNaming(CWorldPrivate* p, const WCHAR* name, bool found)
{
    // A text left by an earlier step is kept, unlike in CFontSource::Fail, which overwrites it.
    if (p->m_szLastError[0] == 0)
        FormatStringN(p->m_szLastError, MAX_PATH, FileFailureFormat(found), name);
    return RESULT_FAIL;
}

int32_t ReadInt(const CParam* reader, const WCHAR* key, int32_t defaultValue)
{
    // Without a reader the default stands, so the main font can still be sized.
    return reader != nullptr ? reader->GetInt(SECTION, key, defaultValue) : defaultValue;
}

// The charset file from the external archive when it holds the entry, else from the main one.
ResultCode LoadCharsetFromArchives(CManagedWorld* world, CZelphFontCharset* font)
{
    CWorldPrivate* p = world->m_pPrivate;
    ReadFontName(p->m_pParamPath, SECTION, u"MAIN_FONT_CHARSET_FILE_PATH", u"", p->m_szTempPath);
    // name points into the world's temporary path buffer, so nothing may write to that buffer
    // before the last use of name below.
    const WCHAR* name = p->m_szTempPath;
    const PackerFinder finder = p->m_pfnPackerFinder;
    // Without a finder neither archive can be searched; this path sets no error text and logs
    // nothing.
    if (finder == nullptr)
        return RESULT_FAIL;
    // The finder fills the world's external record in place, and the load right after reads the
    // entry from that same record.
    if (world->m_ExternalPacker.m_pFile != nullptr && !Failed(finder(name, &world->m_ExternalPacker)))
    {
        if (!Failed(font->LoadFontCharsetFromPacker(&world->m_ExternalPacker)))
            return RESULT_OK;
        Log(p->m_szLogPath, 1,
            u"# CManagedWorld::LoadFont LoadFontCharsetFromPacker external failed! (\"%s\")\n", name);
        // An entry found in the external archive but not loaded ends the search. The main archive
        // is used only when the external one is absent or lacks the entry.
        return FailNaming(p, name, true);
    }
    const bool found = p->m_MainPacker.m_pFile != nullptr && !Failed(finder(name, &p->m_MainPacker));
    if (!found || Failed(font->LoadFontCharsetFromPacker(&p->m_MainPacker)))
    {
        Log(p->m_szLogPath, 1, u"# CManagedWorld::LoadFont LoadFontCharsetFromPacker failed! (\"%s\")\n",
            name);
        return FailNaming(p, name, found);
    }
    return RESULT_OK;
}

// Page i's texture from the archives: the external one while it gave every page before, else the main one.
ResultCode LoadPageFromArchives(CManagedWorld* world, C3DTexture* texture, const WCHAR* name, uint32_t page,
                                bool& external)
{
    CWorldPrivate* p = world->m_pPrivate;
    const PackerFinder finder = p->m_pfnPackerFinder;
    if (finder == nullptr)
        return RESULT_FAIL;
    if (world->m_ExternalPacker.m_pFile != nullptr && (page == 0 || external))
    {
        const bool found = !Failed(finder(name, &world->m_ExternalPacker));
        // Page 0 settles the archive for the whole font. If the external archive has it, later
        // pages must come from there too; if not, they skip this block and go to the main archive.
        if (page == 0)
            external = found;
        if (found)
            return Failed(texture->LoadFromPacker(&world->m_ExternalPacker)) ? FailNaming(p, name, true)
                                                                             : RESULT_OK;
        // Reached when an earlier page came from the external archive and this one is not in it.
        // Failing here avoids mixing pages from two archives in one font. A missing page 0 falls
        // through to the main archive instead.
        if (page != 0)
        {
            Log(p->m_szLogPath, 0,
                u"# CManagedWorld::LoadFont failed! Can't retrieve external packer file \"%s\"\n", name);
            return FailNaming(p, name, false);
        }
    }
    if (p->m_MainPacker.m_pFile == nullptr || Failed(finder(name, &p->m_MainPacker)))
    {
        Log(p->m_szLogPath, 0, u"# CManagedWorld::LoadFont failed! Can't retrieve packer file \"%s\"\n",
            name);
        return FailNaming(p, name, false);
    }
    return Failed(texture->LoadFromPacker(&p->m_MainPacker)) ? FailNaming(p, name, true) : RESULT_OK;
}

ResultCode LoadPageTextures(CManagedWorld* world, CZelphFontCharset* font)
{
    CWorldPrivate* p = world->m_pPrivate;
    C3DEngine* engine = WorldEngine(p);
    WCHAR format[MAX_PATH];
    ReadFontName(p->m_pParamPath, SECTION, u"MAIN_FONT_CHARSET_TEXTURE_PATH", u"charset.%d.png", format);
    // The page count comes from the loaded charset, so the charset file must be read before this
    // function is called.
    const uint32_t pages = font->GetPageCount();
    std::vector<C3DTexture*> textures(pages, nullptr);
    // Declared outside the loop because the choice made at page 0 has to reach the later pages.
    bool external = false;
    for (uint32_t page = 0; page < pages; ++page)
    {
        WCHAR name[MAX_PATH];
        textures[page] = engine != nullptr
                             ? engine->CreateTexture(TEXTURE_OBJECT | FONT_TEXTURE_FLAGS, FONT_TEXTURE_FORMAT)
                             : nullptr;
        // Pages are numbered from 0, so the default format asks for "charset.0.png" first. A
        // missing engine shows up here as a null texture, and a format that FormatPageName refuses
        // stops the load as well.
        if (textures[page] == nullptr || !FormatPageName(format, page, name, MAX_PATH))
            return RESULT_FAIL;
        // Textures have a source setting separate from the charset file's, so the two can come
        // from different places.
        const uint32_t source = world->GetTextureSource();
        const ResultCode loaded =
            source == STORAGE_ARCHIVE
                ? LoadPageFromArchives(world, textures[page], name, page, external)
                : AutoLoadTexture(static_cast<uint8_t>(source), textures[page], name, p);
        if (Failed(loaded))
            return RESULT_FAIL;
    }
    // The pages are handed over together, in page order, once all of them have loaded.
    return Failed(font->SetPageTextures(textures.data(), pages)) ? RESULT_FAIL : RESULT_OK;
}

ResultCode LoadCharsetFont(CManagedWorld* world, CZelphFontCharset* font)
{
    CWorldPrivate* p = world->m_pPrivate;
    const ResultCode loaded =
        world->GetFileSource() == STORAGE_ARCHIVE
            ? LoadCharsetFromArchives(world, font)
            : AutoLoadFontCharsetFromParam(world->GetFileSource(), font, p->m_pParamPath, SECTION,
                                           u"MAIN_FONT_CHARSET_FILE_PATH", u"", p);
    if (Failed(loaded))
        return RESULT_FAIL;
    return LoadPageTextures(world, font);
}

ResultCode LoadMainFont(CManagedWorld* world, uint32_t)
{
    CWorldPrivate* p = world->m_pPrivate;
    const uint32_t kind = world->m_nFontType;
    // The previous font is released before its replacement is made, so a failure below does not
    // bring it back.
    ReleaseManager(world->m_pFont);
    // Keeps the derived type, which LoadCharsetFont needs and world->m_pFont does not offer.
    CZelphFontCharset* charset = nullptr;
    if (kind == FONT_TYPE_CHARSET)
        world->m_pFont = charset = new (std::nothrow) CZelphFontCharset(p);
    else
        world->m_pFont = new (std::nothrow) CZelphFont(p);
    if (world->m_pFont == nullptr)
    {
        p->m_nLastError = RESULT_OUT_OF_MEMORY;
        return RESULT_OUT_OF_MEMORY;
    }
    // The font must be set up by Load before any file is read into it. On failure here or later it
    // stays in world->m_pFont until ReleaseMainFont or the next LoadMainFont releases it.
    if (world->m_pFont->Load(MAIN_FONT_FLAGS, FONT_DEFAULT_MAX_QUADS) != RESULT_OK)
    {
        Log(p->m_szLogPath, 0, u"# CManagedWorld::LoadFont failed! CZelphFont error\n");
        return RESULT_FAIL;
    }

    const CParam* reader = p->m_pParamPath;
    const uint32_t source = world->GetFileSource();
    // Stands for a font type with no case below: a plain font is made and set up, but the load is
    // reported as failed.
    ResultCode result = RESULT_FAIL;
    switch (kind)
    {
    case FONT_TYPE_CHARSET:
        result = LoadCharsetFont(world, charset);
        break;
    case FONT_TYPE_GLYPH:
        result = AutoLoadFontGlyphFromParam(source, world->m_pFont, reader, SECTION,
                                            u"MAIN_FONT_GLYPH_TEXTURE_PATH", u"MAIN_FONT_GLYPH_TEXTURE_PATH",
                                            SECTION, u"MAIN_FONT_GLYPH_FILE_PATH",
                                            u"MAIN_FONT_GLYPH_FILE_PATH", p);
        break;
    case FONT_TYPE_TRUETYPE:
    {
        // Sizes are cut to one byte: 30 and 3 pass unchanged, while 300 would become 44.
        const uint8_t charSize = static_cast<uint8_t>(ReadInt(reader, u"MAIN_FONT_TTF_CHAR_SIZE_REF", 30));
        const uint8_t spaceSize = static_cast<uint8_t>(ReadInt(reader, u"MAIN_FONT_TTF_SPACE_SIZE_REF", 3));
        result = AutoLoadFontTTFFromParam(source, world->m_pFont, charSize, spaceSize, reader, SECTION,
                                          u"MAIN_FONT_TTF_FILE_PATH", u"MAIN_FONT_TTF_FILE_PATH", p);
        break;
    }
    default:
        break;
    }
    return Failed(result) ? RESULT_FAIL : RESULT_OK;
}

void ReleaseMainFont(CManagedWorld* world)
{
    ReleaseManager(world->m_pFont);
}
} // namespace

void RegisterFontManager(CManagedWorld* world)
{
    // Only stores the two functions with the world; no font is made until the maker is called.
    world->SetManagerMaker(MANAGER_FONT, ManagerMaker{LoadMainFont, ReleaseMainFont, nullptr, nullptr});
}
