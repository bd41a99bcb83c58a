// The save folder, the names of saved files and the storage that the options set up.
#include "game/saves/save_folder.h"

#include "core/format_string.h"
#include "core/platform_tables.h"
#include "core/text.h"
#include "game/saves/save_folder_file.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/environment.h"
#include "platform/win32/folders.h"
#include "platform/win32/kernel.h"

namespace
{
// Archive storage for files and textures.
constexpr uint32_t GAME_STORAGE_FLAGS = 0x2422;

// An application name that names one folder: no separator, not "." or "..".
bool IsFolderName(const WCHAR* name)
{
    // The null test comes first because the later tests read the name. An empty name would drop
    // the application's own level from the path, and "." or ".." would lead to the shared folder
    // or its parent.
    if (name == nullptr || name[0] == 0 || SameTextW(name, u".") || SameTextW(name, u".."))
        return false;
    for (const WCHAR* c = name; *c != 0; ++c)
    {
        if (*c == u'/' || *c == u'\\')
            return false;
    }
    return true;
}

// The formatted path, or empty when it does not fit: a cut path would name another file.
template <typename... Texts> void FormatPath(WCHAR* out, const WCHAR* format, Texts... texts)
{
    // A length of MAX_PATH - 1 already counts as not fitting, so the longest path let through has
    // MAX_PATH - 2 characters. Callers test the first character of out to learn of a failure.
    if (FormatStringN(out, MAX_PATH, format, texts...) + 1 >= MAX_PATH)
        out[0] = 0;
}

// "<root>Kiv Adventure\\<application>\\", or empty without a root or a usable application name.
void SaveFolderOf(const WCHAR* root, const WCHAR* appName, WCHAR* out)
{
    out[0] = 0;
    if (root[0] != 0 && IsFolderName(appName))
        FormatPath(out, u"%s%s\\%s\\", root, GAME_CLASS_NAME, appName);
}
} // namespace

void ClearSaveLeftovers(CHiddenObjectsWorld* world)
{
    WCHAR root[MAX_PATH];
    world->GetAppDataFolder(root);
    WCHAR folder[MAX_PATH];
    SaveFolderOf(root, world->m_szAppName, folder);
    // The same "<application>.v2." start that GetSaveFilePath gives to each saved file; the two
    // formats must change together or leftovers are no longer found.
    WCHAR prefix[MAX_PATH];
    FormatPath(prefix, u"%s.v2.", world->m_szAppName);
    if (folder[0] != 0 && prefix[0] != 0)
        RemoveLeftoverSaves(folder, prefix);
}

// Works in the caller's buffer, which must be writable and hold MAX_PATH characters, because a
// missing last separator is added to it.
ResultCode CreateFolders(WCHAR* path)
{
    if (path == nullptr || path[0] == 0)
        return RESULT_FAIL;
    ReplaceChar(path, u'/', u'\\');
    uint32_t length = StringLengthW(path);
    if (path[length - 1] != u'\\')
    {
        if (length + 1 >= MAX_PATH)
            return RESULT_FAIL;
        path[length++] = u'\\';
        path[length] = 0;
    }

    // For "C:\Users\x\" the first separator is at 2, after the colon, so the search starts at 3
    // and the folders made are "C:\Users\" and then "C:\Users\x\".
    uint32_t start = 0;
    while (start < length && path[start] != u'\\')
        ++start;
    // A drive and its root: the search moves on to the next separator.
    if (start > 0 && start < length && path[start - 1] == u':')
        ++start;
    for (uint32_t i = start; i < length; ++i)
    {
        if (path[i] != u'\\')
            continue;
        // The path is cut just after this separator for the call and mended before the result is
        // tested, so a failure also leaves the caller's path whole.
        const WCHAR kept = path[i + 1];
        path[i + 1] = 0;
        const BOOL made = CreateDirectoryW(path, nullptr);
        path[i + 1] = kept;
        if (!made && GetLastError() != ERROR_ALREADY_EXISTS)
            return RESULT_FAIL;
    }
    return RESULT_OK;
}

void CHiddenObjectsWorld::GetAppDataFolder(WCHAR* out)
{
    WCHAR root[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(u"APPDATA", root, MAX_PATH);
    // A length of 0 means no value, and a value too long for the buffer returns the size it needs.
    // The limit is MAX_PATH - 1 because the "/" added below takes one more character.
    if (length == 0 || length >= MAX_PATH - 1)
    {
        out[0] = 0;
        return;
    }
    FormatStringN(out, MAX_PATH, u"%s/", root);
}

// Returns RESULT_OK even when no path could be built; an empty out is the only sign of that, so
// callers must test it.
ResultCode CHiddenObjectsWorld::GetSaveFilePath(const WCHAR* name, uint8_t create, WCHAR* out)
{
    out[0] = 0;
    WCHAR root[MAX_PATH];
    GetAppDataFolder(root);
    WCHAR folder[MAX_PATH];
    SaveFolderOf(root, m_szAppName, folder);
    if (folder[0] == 0 || name == nullptr || name[0] == 0)
        return RESULT_OK;
    if (create)
    {
        // CreateFolders rewrites the separators of its argument, so it gets a copy.
        WCHAR made[MAX_PATH];
        StringCopyW(made, MAX_PATH, folder);
        CreateFolders(made);
    }
    FormatPath(out, u"%s%s.v2.%s", folder, m_szAppName, name);
    // Only a read looks for a file of the older naming. With application "Demo" and name "a.sav",
    // "Demo.a.sav" becomes "Demo.v2.a.sav". MoveFileW does not replace an existing target, so a
    // newer save wins, and a missing older file changes nothing.
    if (!create && out[0] != 0)
    {
        WCHAR older[MAX_PATH];
        FormatPath(older, u"%s%s/%s/%s.%s", root, GAME_CLASS_NAME, m_szAppName, m_szAppName, name);
        if (older[0] != 0)
            MoveFileW(older, out);
    }
    return RESULT_OK;
}

// Builds only the name of the entry; no password is read or stored here. The out buffer must hold
// MAX_PATH characters.
void CHiddenObjectsWorld::GetPasswordKey(WCHAR* out)
{
    FormatPath(out, u"%s/%s/%s", GAME_CLASS_NAME, m_szAppName, u"account password");
}

// Hands no folder back: it sets up the storage, with the default folder when dataFolder is null,
// and then the raw folder's name, "_raw.full.<platform>/". A platform past the table leaves its
// part empty.
void CHiddenObjectsWorld::GetDataFolder(const WCHAR* appName, const WCHAR* dataFolder)
{
    SetStorage(GAME_STORAGE_FLAGS, GAME_CLASS_NAME, appName,
               dataFolder != nullptr ? dataFolder : DEFAULT_DATA_FOLDER, 0);
    HiddenObjectsGameData* data = GameData();
    if (data != nullptr)
        FormatStringN(data->m_szRawFolder, MAX_PATH, u"_raw.%s.%s/", u"full",
                      m_nPlatform < PLATFORM_TABLE_SIZE ? PlatformTable[m_nPlatform].m_szName : u"");
}
