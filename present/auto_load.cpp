/*
 * Loads textures from static memory, the main archive or the data folder, and answers whether a
 * name exists there. The loaders differ only in the calls that take the data: each passes three
 * callbacks, one per source, to a shared path that finds the name, runs the matching callback and
 * reports a failure. The loaders that read settings first build the name from section, key and
 * default. The world supplies the finders, the records they fill, the data folder, the log path
 * and the error text. The localized name builder stands apart and needs no world.
 */
#include "present/auto_load.h"

#include "core/data_path.h"
#include "core/file_presence.h"
#include "core/format_string.h"
#include "core/log.h"
#include "core/managed_world.h"
#include "core/param.h"
#include "core/text.h"
#include "core/world.h"
#include "core/world_private.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "platform/win32/file_io.h"
#include "present/language_table.h"

#include <cstdio>
#include <string>

namespace
{
// Extensions copied by AutoLoadLocalizedFileName, terminator included.
constexpr uint32_t kExtensionSize = 32;
// Room to tell a setting that fills the 260-unit name from one that was cut.
constexpr uint32_t kNameBufferSize = MAX_PATH + 1;

// The log names of a loader and of its three steps.
struct Steps
{
    // The function name goes before the "::" of the log line; one of the three step names, picked
    // by source, goes after it.
    const WCHAR* m_szFunction;
    const WCHAR* m_szFromAddress;
    const WCHAR* m_szFromPacker;
    const WCHAR* m_szFromFile;
};

const Steps kTexture = {u"AutoLoadTexture", u"MakeTextureFromAddress", u"LoadTextureFromPacker",
                        u"LoadTextureFromFile"};
const Steps kTextureParam = {u"AutoLoadTextureFromParam", u"MakeTextureFromAddress", u"LoadTextureFromPacker",
                             u"LoadTextureFromFile"};
const Steps kTextureParamEx = {u"AutoLoadTextureFromParamEx", u"MakeTextureFromAddress",
                               u"LoadTextureFromPacker", u"LoadTextureFromFile"};
const Steps kObjectParam = {u"AutoLoad3DObjectTextureFromParam", u"MakeTextureFromAddress",
                            u"LoadTextureFromPacker", u"LoadTextureFromFile"};
// The step names differ from the other tables because this loader calls the object's One methods,
// which take a subset as well.
const Steps kObjectOneParam = {u"AutoLoad3DObjectOneTextureFromParam", u"MakeOneTextureFromAddress",
                               u"LoadOneTextureFromPacker", u"LoadOneTextureFromFile"};

bool KnownSource(uint8_t source)
{
    // Loaders ask this first, because a source outside these three counts as nothing to do and not
    // as a failure.
    return source == STORAGE_STATIC || source == STORAGE_ARCHIVE || source == STORAGE_DISK;
}

// A disk path stays inside the data folder: behind the folder it is neither absolute nor steps up.
bool InsideDataFolder(const WCHAR* path, const WCHAR* dataFolder)
{
    // The comparison is exact, letter case included. A path shorter than the folder differs at its
    // terminator, so the loop stops before reading past its end, and path + n below is reached
    // only when n units matched.
    const uint32_t n = StringLengthW(dataFolder);
    for (uint32_t i = 0; i < n; ++i)
        if (path[i] != dataFolder[i])
            return false;
    return IsNameInsideDataFolder(path + n);
}

// The file name of a FromParam loader: the setting's value, or for disk files the data folder and the
// value. False when it does not fit the 260-unit name.
bool NameFromParam(uint8_t source, const WCHAR* section, const WCHAR* key, const WCHAR* defaultName,
                   const CParam* param, const CWorldPrivate* world, WCHAR* out)
{
    // The appending branch below needs an empty string to start from when the source is not the
    // disk.
    out[0] = 0;
    if (param == nullptr)
    {
        // Without settings the default name is used directly, and the disk source gets the folder
        // in front, so that both branches yield a whole path for disk files.
        if (source == STORAGE_DISK)
            StringCopyW(out, kNameBufferSize, world->m_szDataFolder);
        StringAppendW(out, kNameBufferSize, defaultName != nullptr ? defaultName : u"");
    }
    else if (source == STORAGE_DISK)
        param->GetPath(section, key, defaultName, out, kNameBufferSize, world->m_szDataFolder);
    else
        param->GetString(section, key, defaultName, out, kNameBufferSize);
    // The buffer has one unit more than MAX_PATH, so a name of 259 units passes, while one of 260
    // units fills it and is refused.
    return StringLengthW(out) < MAX_PATH;
}

// found: the name is in the source, so that the error text says it cannot be read rather than missing.
ResultCode Fail(const Steps& steps, const WCHAR* step, const WCHAR* logged, const WCHAR* shown, bool found,
                CWorldPrivate* world)
{
    // The log gets the name as it was looked up, for disk files the whole path, while the error
    // text gets the name chosen for showing.
    Log(world->m_szLogPath, 1, u"# %s::%s failed! (\"%s\")\n", steps.m_szFunction, step, logged);
    FormatStringN(world->m_szLastError, MAX_PATH, FileFailureFormat(found), shown);
    return RESULT_FAIL;
}

// Finds the name in the source and hands it to the source's loader. name is the entry name or, for
// disk files, the whole path; shown is the name of the error text.
template <class FromAddress, class FromPacker, class FromFile>
ResultCode LoadFromSource(uint8_t source, const WCHAR* name, const WCHAR* shown, const Steps& steps,
                          CWorldPrivate* world, FromAddress fromAddress, FromPacker fromPacker,
                          FromFile fromFile)
{
    // Stays separate from the load result, because a name that was found but could not be loaded
    // gets a different error text.
    bool found = false;
    switch (source)
    {
    case STORAGE_STATIC:
        // This program has no static data: without a finder every name is missing.
        found = world->m_pfnStaticFinder != nullptr &&
                !Failed(world->m_pfnStaticFinder(name, &world->m_StaticData));
        // The finder has to succeed before the record is read: on a miss the || stops here, and
        // whatever m_StaticData still holds is not passed on.
        if (!found || Failed(fromAddress(world->m_StaticData.m_pAddress, world->m_StaticData.m_nSize, name)))
            return Fail(steps, steps.m_szFromAddress, name, shown, found, world);
        return RESULT_OK;
    case STORAGE_ARCHIVE:
        // The file pointer is tested before the finder runs, so a world without an open archive
        // reports the name as missing. The finder and the loader share the world's one packer
        // record; nothing else may use it between the two calls.
        found = world->m_pfnPackerFinder != nullptr && world->m_MainPacker.m_pFile != nullptr &&
                !Failed(world->m_pfnPackerFinder(name, &world->m_MainPacker));
        if (!found || Failed(fromPacker(&world->m_MainPacker)))
            return Fail(steps, steps.m_szFromPacker, name, shown, found, world);
        return RESULT_OK;
    case STORAGE_DISK:
        // The folder test comes first, so a path that leads outside the data folder is reported as
        // missing without the disk being asked.
        found = InsideDataFolder(name, world->m_szDataFolder) && FileIsPresent(name);
        if (!found || Failed(fromFile(name)))
            return Fail(steps, steps.m_szFromFile, name, shown, found, world);
        return RESULT_OK;
    // Both callers turn unknown sources away beforehand; this answer agrees with theirs.
    default:
        return RESULT_OK;
    }
}

// The same with the name from the settings.
template <class FromAddress, class FromPacker, class FromFile>
ResultCode LoadFromParam(uint8_t source, const WCHAR* section, const WCHAR* key, const WCHAR* defaultName,
                         const CParam* param, const Steps& steps, CWorldPrivate* world,
                         FromAddress fromAddress, FromPacker fromPacker, FromFile fromFile)
{
    // The log path and the error text live in the world, so without one a failure can only be
    // returned, not reported.
    if (world == nullptr)
        return KnownSource(source) ? RESULT_FAIL : RESULT_OK;
    if (!KnownSource(source))
        return RESULT_OK;
    WCHAR name[kNameBufferSize];
    if (!NameFromParam(source, section, key, defaultName, param, world, name))
    {
        // The name failed before LoadFromSource could choose a step, so the step for the log is
        // chosen here by the same source values.
        const WCHAR* step = source == STORAGE_STATIC    ? steps.m_szFromAddress
                            : source == STORAGE_ARCHIVE ? steps.m_szFromPacker
                                                        : steps.m_szFromFile;
        // Cuts the name to at most 259 units, so that the reported name fits a MAX_PATH buffer
        // with its terminator.
        name[MAX_PATH - 1] = 0;
        return Fail(steps, step, name, name, false, world);
    }
    return LoadFromSource(source, name, name, steps, world, fromAddress, fromPacker, fromFile);
}

// Gives the engine's pointer results the ResultCode form that LoadFromSource tests.
ResultCode FromPointer(const C3DTexture* texture)
{
    return texture != nullptr ? RESULT_OK : RESULT_FAIL;
}
} // namespace

ResultCode AutoLoadTexture(uint8_t source, C3DTexture* texture, const WCHAR* name, CWorldPrivate* world)
{
    // Tested before the world, so an unknown source succeeds even with a null world.
    if (!KnownSource(source))
        return RESULT_OK;
    if (world == nullptr)
        return RESULT_FAIL;
    // A null name is treated as an empty one, so the later steps need no null check.
    const WCHAR* given = name != nullptr ? name : u"";
    WCHAR path[MAX_PATH];
    // Two names are carried on: found is what the source is searched for, given is what the error
    // text shows. They differ only for disk files, where the folder is put in front.
    const WCHAR* found = given;
    if (source == STORAGE_DISK)
    {
        // A name that leaves the data folder or does not fit is a missing file.
        if (!JoinDataFolderName(world->m_szDataFolder, given, path, MAX_PATH))
        {
            // The refused name is put together again only for the log line; no file is opened with
            // it.
            FormatStringN(path, MAX_PATH, u"%s%s", world->m_szDataFolder, given);
            return Fail(kTexture, kTexture.m_szFromFile, path, given, false, world);
        }
        found = path;
    }
    // A null texture is noticed only inside the callbacks, after the name was found. It therefore
    // fails with the "cannot read" text, while a name the source lacks is still reported as
    // missing.
    return LoadFromSource(
        source, found, given, kTexture, world,
        [&](const void* address, uint32_t size, const WCHAR* entry)
        { return texture != nullptr ? texture->MakeFromAddress(address, size, entry) : RESULT_FAIL; },
        [&](PackerRecord* record)
        { return texture != nullptr ? texture->LoadFromPacker(record) : RESULT_FAIL; },
        [&](const WCHAR* file) { return texture != nullptr ? texture->LoadFromFile(file) : RESULT_FAIL; });
}

ResultCode AutoLoadTextureFromParam(uint8_t source, C3DTexture* texture, const WCHAR* section,
                                    const WCHAR* key, const WCHAR* defaultName, const CParam* param,
                                    CWorldPrivate* world)
{
    // The callbacks receive the name built from the settings, which for disk files already
    // includes the data folder.
    return LoadFromParam(
        source, section, key, defaultName, param, kTextureParam, world,
        [&](const void* address, uint32_t size, const WCHAR* name)
        { return texture != nullptr ? texture->MakeFromAddress(address, size, name) : RESULT_FAIL; },
        [&](PackerRecord* record)
        { return texture != nullptr ? texture->LoadFromPacker(record) : RESULT_FAIL; },
        [&](const WCHAR* path) { return texture != nullptr ? texture->LoadFromFile(path) : RESULT_FAIL; });
}

C3DTexture* AutoLoadTextureFromParamEx(uint8_t source, uint32_t textureFlags, uint32_t textureFormat,
                                       const WCHAR* section, const WCHAR* key, const WCHAR* defaultName,
                                       const CParam* param, CWorldPrivate* world)
{
    // The callbacks set this by reference, and it is the whole result: the code from LoadFromParam
    // is dropped, since the pointer stays null after a failure and for an unknown source alike.
    C3DTexture* texture = nullptr;
    C3DEngine* engine = WorldEngine(world);
    LoadFromParam(
        source, section, key, defaultName, param, kTextureParamEx, world,
        [&](const void* address, uint32_t size, const WCHAR* name)
        {
            // Without an engine the pointer stays null, FromPointer turns that into a failure, and
            // the usual log line and error text follow.
            if (engine != nullptr)
                texture = engine->MakeTextureFromAddress(textureFlags, textureFormat, address, size, name);
            return FromPointer(texture);
        },
        [&](PackerRecord* record)
        {
            if (engine != nullptr)
                texture = engine->LoadTextureFromPacker(textureFlags, textureFormat, record);
            return FromPointer(texture);
        },
        [&](const WCHAR* path)
        {
            if (engine != nullptr)
                texture = engine->LoadTextureFromFile(textureFlags, textureFormat, path);
            return FromPointer(texture);
        });
    return texture;
}

ResultCode AutoLoad3DObjectTextureFromParam(uint8_t source, C3DObject* object, uint32_t textureFlags,
                                            uint32_t textureFormat, uint32_t stage, const WCHAR* section,
                                            const WCHAR* key, const WCHAR* defaultName, const CParam* param,
                                            CWorldPrivate* world)
{
    // The callbacks add the flags, format and stage that the shared path knows nothing of. They
    // capture by reference, which holds because they run before this call returns.
    return LoadFromParam(
        source, section, key, defaultName, param, kObjectParam, world,
        [&](const void* address, uint32_t size, const WCHAR* name)
        {
            return object != nullptr ? object->MakeTextureFromAddress(textureFlags, textureFormat, address,
                                                                      size, stage, name)
                                     : RESULT_FAIL;
        },
        [&](PackerRecord* record)
        {
            return object != nullptr
                       ? object->LoadTextureFromPacker(textureFlags, textureFormat, record, stage)
                       : RESULT_FAIL;
        },
        [&](const WCHAR* path)
        {
            return object != nullptr ? object->LoadTextureFromFile(textureFlags, textureFormat, path, stage)
                                     : RESULT_FAIL;
        });
}

ResultCode AutoLoad3DObjectOneTextureFromParam(uint8_t source, C3DObject* object, uint32_t textureFlags,
                                               uint32_t textureFormat, uint32_t subset, uint32_t stage,
                                               const WCHAR* section, const WCHAR* key,
                                               const WCHAR* defaultName, const CParam* param,
                                               CWorldPrivate* world)
{
    // As for the whole object, a null object fails only after the name was found, so it is
    // reported as unreadable and not as missing.
    return LoadFromParam(
        source, section, key, defaultName, param, kObjectOneParam, world,
        [&](const void* address, uint32_t size, const WCHAR* name)
        {
            return object != nullptr ? object->MakeOneTextureFromAddress(textureFlags, textureFormat, address,
                                                                         size, subset, stage, name)
                                     : RESULT_FAIL;
        },
        [&](PackerRecord* record)
        {
            return object != nullptr
                       ? object->LoadOneTextureFromPacker(textureFlags, textureFormat, record, subset, stage)
                       : RESULT_FAIL;
        },
        [&](const WCHAR* path)
        {
            return object != nullptr
                       ? object->LoadOneTextureFromFile(textureFlags, textureFormat, path, subset, stage)
                       : RESULT_FAIL;
        });
}

ResultCode AutoLoadFileExists(uint8_t source, const WCHAR* name, CWorldPrivate* world)
{
    if (!KnownSource(source))
        return RESULT_OK;
    if (world == nullptr || name == nullptr)
        return RESULT_FAIL;
    switch (source)
    {
    case STORAGE_STATIC:
    {
        // A local record keeps this question from overwriting m_StaticData, which a load fills for
        // its own use.
        StaticDataRecord record = {};
        return world->m_pfnStaticFinder != nullptr && !Failed(world->m_pfnStaticFinder(name, &record))
                   ? RESULT_OK
                   : RESULT_FAIL;
    }
    case STORAGE_ARCHIVE:
        // Unlike the static case, the finder is handed the world's own packer record here, the
        // same one that loading uses.
        return world->m_pfnPackerFinder != nullptr && world->m_MainPacker.m_pFile != nullptr &&
                       !Failed(world->m_pfnPackerFinder(name, &world->m_MainPacker))
                   ? RESULT_OK
                   : RESULT_FAIL;
    // Only the disk source reaches this, because KnownSource has already let through just three
    // values.
    default:
    {
        WCHAR path[MAX_PATH];
        if (!JoinDataFolderName(world->m_szDataFolder, name, path, MAX_PATH))
            return RESULT_FAIL;
        // The file is really opened, so one that is there but cannot be opened for reading counts
        // as absent.
        FILE* file = _wfopen(path, u"rb");
        if (file == nullptr)
            return RESULT_FAIL;
        std::fclose(file);
        return RESULT_OK;
    }
    }
}

ResultCode AutoLoadLocalizedFileName(const WCHAR* name, uint32_t language, WCHAR* out, uint32_t size)
{
    // The language is checked here because it indexes LanguageTable below.
    if (name == nullptr || out == nullptr || language >= LANGUAGE_COUNT)
        return RESULT_FAIL;
    const std::u16string whole(name);
    // Only the last '.' splits the name: "a.b.png" keeps "a.b" in front and ".png" behind.
    const size_t dot = whole.rfind(u'.');
    // The extension is counted with its '.', so 31 units pass and 32 fail, which leaves room for a
    // terminator in kExtensionSize.
    if (dot == std::u16string::npos || whole.size() - dot >= kExtensionSize)
        return RESULT_FAIL;
    // The tail brings its own '.', so only one is added: "logo.png" with a code "xx" gives
    // "logo.xx.png".
    const std::u16string localized =
        whole.substr(0, dot) + u"." + LanguageTable[language].m_szCode + whole.substr(dot);
    // Equal sizes fail too, because the terminator needs a unit: the 11 units of "logo.xx.png"
    // need a size of at least 12. Testing before the copy leaves out untouched on failure.
    if (localized.size() >= size)
        return RESULT_FAIL;
    StringCopyW(out, size, localized.c_str());
    return RESULT_OK;
}
