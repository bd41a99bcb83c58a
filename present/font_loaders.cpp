/*
 * Turns settings keys into file names, finds those files in the chosen source and hands them to
 * the font's own load methods. CFontSource does the lookups and reports failures. LoadOneFile runs
 * the common sequence for TrueType and charset fonts, with lambdas supplying the font call for
 * each source. Glyph fonts need a picture and a table, so they follow their own sequence with the
 * same helpers. ReadFontName and FormatPageName also serve callers outside these loaders.
 */
#include "present/font_loaders.h"

#include "core/data_path.h"
#include "core/file_presence.h"
#include "core/format_string.h"
#include "core/log.h"
#include "core/managed_world.h"
#include "core/param.h"
#include "core/text.h"
#include "present/zelph_font.h"
#include "present/zelph_font_charset.h"

namespace
{
// The name lookups and the failure line of one auto-loader.
class CFontSource
{
public:
    // Only keeps the pointers, so the block, the reader and the loader's name must outlive this
    // object. The reader may be null, but the lookups and Fail use the block without a test.
    CFontSource(CWorldPrivate* privateBlock, const CParam* reader, const WCHAR* loader)
        : m_pPrivate(privateBlock), m_pReader(reader), m_szLoader(loader)
    {
    }

    bool ReadName(const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue, WCHAR* out) const
    {
        return ReadFontName(m_pReader, section, key, defaultValue, out);
    }

    bool FindStatic(const WCHAR* name, StaticDataRecord& record) const
    {
        // Without a finder the record is left untouched and the answer is false.
        const StaticDataFinder finder = m_pPrivate->m_pfnStaticFinder;
        return finder != nullptr && !Failed(finder(name, &record));
    }

    // The entry in a copy of the main archive's record.
    bool FindPacked(const WCHAR* name, PackerRecord& record) const
    {
        // The finder writes its result into the record it is given. Working on a copy leaves the
        // world's own record as it was and lets two entries be held at once, as the glyph loader
        // does.
        record = m_pPrivate->m_MainPacker;
        const PackerFinder finder = m_pPrivate->m_pfnPackerFinder;
        return record.m_pFile != nullptr && finder != nullptr && !Failed(finder(name, &record));
    }

    // The data folder and the name, which must stay inside it and fit.
    bool DiskPath(const WCHAR* name, WCHAR* out) const
    {
        // The name can come from a setting, so it is checked before being joined to the data
        // folder.
        if (!StaysInsideFolder(name))
            return false;
        const size_t written = FormatStringN(out, MAX_PATH, u"%s%s", m_pPrivate->m_szDataFolder, name);
        // A count of MAX_PATH - 1 or more is refused, so a path that fills the buffer counts as
        // not fitting.
        return written + 1 < MAX_PATH;
    }

    // The world's static-data record, which the finder fills.
    StaticDataRecord& StaticRecord() const { return m_pPrivate->m_StaticData; }

    // found: the source holds the file, which then cannot be read rather than is missing.
    ResultCode Fail(const WCHAR* step, const WCHAR* name, bool found) const
    {
        // Replaces any earlier error text and always answers RESULT_FAIL, so callers can return
        // its result directly.
        Log(m_pPrivate->m_szLogPath, 1, u"# %s::%s failed! (\"%s\")\n", m_szLoader, step, name);
        FormatStringN(m_pPrivate->m_szLastError, MAX_PATH, FileFailureFormat(found), name);
        return RESULT_FAIL;
    }

private:
    CWorldPrivate* m_pPrivate;
    const CParam* m_pReader;
    const WCHAR* m_szLoader;
};
// The names of a loader's three steps, as its failure lines give them.
struct FontSteps
{
    const WCHAR* m_szStatic;
    const WCHAR* m_szPacker;
    const WCHAR* m_szFile;
};

bool IsFontSource(uint32_t source)
{
    return source == STORAGE_STATIC || source == STORAGE_ARCHIVE || source == STORAGE_DISK;
}

// A font of one file named by a key: the block, the archive entry or the disk file of the source.
template <class Font, class FromStatic, class FromPacker, class FromFile>
ResultCode LoadOneFile(const CFontSource& fonts, uint32_t source, Font* font, const WCHAR* section,
                       const WCHAR* key, const WCHAR* defaultValue, FromStatic fromStatic,
                       FromPacker fromPacker, FromFile fromFile, const FontSteps& steps)
{
    // Leaves before any setting is read or any record is touched, even when the font is null.
    if (!IsFontSource(source))
        return RESULT_OK;
    WCHAR name[MAX_PATH];
    // The answer for an empty name is not used here; such a name goes on to the lookup like any
    // other.
    fonts.ReadName(section, key, defaultValue, name);
    if (source == STORAGE_STATIC)
    {
        // This is the world's shared record, so it still describes this file after the call.
        StaticDataRecord& record = fonts.StaticRecord();
        const bool found = fonts.FindStatic(name, record);
        // The lookup comes before the null test so that the failure can tell a missing file from
        // one that is there. The order inside the condition matters too: the lambda uses font and
        // the record, and runs only when both are usable.
        if (font == nullptr || !found || Failed(fromStatic(name, record)))
            return fonts.Fail(steps.m_szStatic, name, found);
    }
    else if (source == STORAGE_ARCHIVE)
    {
        PackerRecord record;
        const bool found = fonts.FindPacked(name, record);
        if (font == nullptr || !found || Failed(fromPacker(&record)))
            return fonts.Fail(steps.m_szPacker, name, found);
    }
    else
    {
        WCHAR path[MAX_PATH];
        // The presence test runs only if DiskPath succeeded, because path may not have been
        // written otherwise.
        const bool found = fonts.DiskPath(name, path) && FileIsPresent(path);
        if (font == nullptr || !found || Failed(fromFile(path)))
            return fonts.Fail(steps.m_szFile, name, found);
    }
    return RESULT_OK;
}
} // namespace

bool ReadFontName(const CParam* reader, const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue,
                  WCHAR* out)
{
    // Copied first so that out is a terminated string even without a reader or a default.
    StringCopyW(out, MAX_PATH, defaultValue != nullptr ? defaultValue : u"");
    if (reader != nullptr)
        reader->GetString(section, key, defaultValue, out, MAX_PATH);
    return out[0] != 0;
}

bool FormatPageName(const WCHAR* format, uint32_t page, WCHAR* out, uint32_t size)
{
    if (format == nullptr || out == nullptr || size == 0)
        return false;
    // Sixteen characters are ample: a 32-bit number has at most ten digits.
    WCHAR number[16];
    FormatStringN(number, 16, u"%u", page);
    uint32_t length = 0;
    bool replaced = false;
    // Copies the format piece by piece, a piece being one character or the whole number.
    // "charset.%d.png" with page 12 gives "charset.12.png", 14 characters, so size must be at
    // least 15. A format without "%d" is accepted and gives the same name for every page. On
    // false, out may hold a partial name without a terminator.
    for (const WCHAR* c = format; *c != 0; ++c)
    {
        const WCHAR* piece = c;
        uint32_t pieceLength = 1;
        if (*c == u'%')
        {
            // A '%' at the very end is refused as well, since the next character is then the
            // terminator.
            if (c[1] != u'd' || replaced)
                return false;
            replaced = true;
            piece = number;
            pieceLength = StringLengthW(number);
            ++c;
        }
        // Using >= keeps one place free for the terminator written after the loop.
        if (length + pieceLength >= size)
            return false;
        for (uint32_t i = 0; i < pieceLength; ++i)
            out[length++] = piece[i];
    }
    out[length] = 0;
    return true;
}

ResultCode AutoLoadFontTTFFromParam(uint32_t source, CZelphFont* font, uint8_t charSize, uint8_t spaceSize,
                                    const CParam* reader, const WCHAR* section, const WCHAR* key,
                                    const WCHAR* defaultValue, CWorldPrivate* privateBlock)
{
    const CFontSource fonts(privateBlock, reader, u"AutoLoadFontTTFFromParam");
    return LoadOneFile(
        fonts, source, font, section, key, defaultValue,
        [&](const WCHAR* name, const StaticDataRecord& record) {
            // The static variant also takes the name, unlike the packer and disk variants, which
            // get only the record or the path.
            return font->MakeFontTTFFromAddress(name, record.m_pAddress, record.m_nSize, charSize, spaceSize);
        },
        [&](PackerRecord* record) { return font->LoadFontTTFFromPacker(record, charSize, spaceSize); },
        [&](const WCHAR* path) { return font->LoadFontTTFFromFile(path, charSize, spaceSize); },
        FontSteps{u"MakeFontTTFFromAddress", u"LoadFontTTFFromPacker", u"LoadFontTTFFromFile"});
}

ResultCode AutoLoadFontGlyphFromParam(uint32_t source, CZelphFont* font, const CParam* reader,
                                      const WCHAR* textureSection, const WCHAR* textureKey,
                                      const WCHAR* textureDefault, const WCHAR* tableSection,
                                      const WCHAR* tableKey, const WCHAR* tableDefault,
                                      CWorldPrivate* privateBlock)
{
    if (!IsFontSource(source))
        return RESULT_OK;
    const CFontSource fonts(privateBlock, reader, u"AutoLoadFontGlyphFromParam");
    WCHAR texture[MAX_PATH];
    WCHAR table[MAX_PATH];
    fonts.ReadName(textureSection, textureKey, textureDefault, texture);
    fonts.ReadName(tableSection, tableKey, tableDefault, table);
    if (source == STORAGE_STATIC)
    {
        // The picture gets a local record because both blocks are passed to the font together.
        // Sharing the world's record would let the table lookup overwrite the picture's address
        // and size.
        StaticDataRecord textureRecord = {};
        StaticDataRecord& tableRecord = fonts.StaticRecord();
        const bool textureFound = fonts.FindStatic(texture, textureRecord);
        if (font == nullptr || !textureFound)
            return fonts.Fail(u"MakeFontGlyphFromAddress", texture, textureFound);
        const bool tableFound = fonts.FindStatic(table, tableRecord);
        if (!tableFound ||
            Failed(font->MakeFontGlyphFromAddress(textureRecord.m_pAddress, textureRecord.m_nSize,
                                                  tableRecord.m_pAddress, tableRecord.m_nSize)))
            return fonts.Fail(u"MakeFontGlyphFromAddress", table, tableFound);
    }
    else if (source == STORAGE_ARCHIVE)
    {
        PackerRecord textureRecord;
        PackerRecord tableRecord;
        const bool textureFound = fonts.FindPacked(texture, textureRecord);
        // The archive is read in two calls, the picture first and then the table, each passing
        // null for the other part. A missing table is therefore noticed only after the picture has
        // been loaded.
        if (font == nullptr || !textureFound ||
            Failed(font->LoadFontGlyphFromPacker(&textureRecord, nullptr)))
            return fonts.Fail(u"LoadFontGlyphFromPacker", texture, textureFound);
        const bool tableFound = fonts.FindPacked(table, tableRecord);
        if (!tableFound || Failed(font->LoadFontGlyphFromPacker(nullptr, &tableRecord)))
            return fonts.Fail(u"LoadFontGlyphFromPacker", table, tableFound);
    }
    else
    {
        WCHAR texturePath[MAX_PATH];
        WCHAR tablePath[MAX_PATH];
        const bool textureFound = fonts.DiskPath(texture, texturePath) && FileIsPresent(texturePath);
        const bool tableFound = fonts.DiskPath(table, tablePath) && FileIsPresent(tablePath);
        // Both files are read at once: the error names the one not there, else the picture.
        const WCHAR* named = textureFound && !tableFound ? table : texture;
        if (font == nullptr || !textureFound || !tableFound ||
            Failed(font->LoadFontGlyphFromFile(texturePath, tablePath)))
            return fonts.Fail(u"LoadFontGlyphFromFile", named, textureFound && tableFound);
    }
    return RESULT_OK;
}

ResultCode AutoLoadFontCharsetFromParam(uint32_t source, CZelphFontCharset* font, const CParam* reader,
                                        const WCHAR* section, const WCHAR* key, const WCHAR* defaultValue,
                                        CWorldPrivate* privateBlock)
{
    const CFontSource fonts(privateBlock, reader, u"AutoLoadFontCharsetFromParam");
    return LoadOneFile(
        fonts, source, font, section, key, defaultValue,
        [&](const WCHAR*, const StaticDataRecord& record)
        { return font->MakeFontCharsetFromAddress(record.m_pAddress, record.m_nSize); },
        [&](PackerRecord* record) { return font->LoadFontCharsetFromPacker(record); },
        [&](const WCHAR* path) { return font->LoadFontCharsetFromFile(path); },
        FontSteps{u"MakeFontCharsetFromAddress", u"LoadFontCharsetFromPacker", u"LoadFontCharsetFromFile"});
}
