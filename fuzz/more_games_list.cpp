// Reads fuzzed bytes as the more-games list held in the external archive: the game opens it, keeps it
// and reads its switch; then every game's switch and web address are read as the more-games page does.
// A list is kept exactly when the archive holds one, and every address read ends inside its buffer.
#include "game/online/more_games_list.h"
#include "core/format_string.h"
#include "core/param.h"
#include "core/platform_tables.h"
#include "core/program_key.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_game_world.h"
#include "game/world/game_data.h"
#include "platform/win32/utf16.h"
#include "tools/file_writers/pak_writer.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace
{
// The list's archive name on the world's platform.
std::string ListName(CHiddenObjectsWorld* world)
{
    const PlatformRow* platform = world->GetPlatformRow();
    WCHAR name[MAX_PATH];
    FormatStringN(name, MAX_PATH, MORE_GAMES_LIST_NAME, platform != nullptr ? platform->m_szName : u"");
    return Utf16ToUtf8(name);
}

void ReadGames(const CParam& list)
{
    WCHAR key[64];
    WCHAR url[MAX_PATH];
    for (int n = 1; n <= 8; ++n)
    {
        FormatStringN(key, 64, u"MORE_GAMES_%d_ENABLE", n);
        if (!list.GetBool(u"MORE_GAMES", key, 0))
            continue;
        FormatStringN(key, 64, u"MORE_GAMES_%d_URL", n);
        url[MAX_PATH - 1] = u'x';
        list.GetString(u"MORE_GAMES", key, u"", url, MAX_PATH);
        size_t length = 0;
        while (length < MAX_PATH && url[length] != 0)
            ++length;
        Check(length < MAX_PATH);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    CWorldPrivate* p = FuzzGameWorld();
    auto* world = static_cast<CHiddenObjectsWorld*>(p->m_pWorld);
    static const std::string name = ListName(world);
    std::string archive =
        BuildPak({{name, std::string(reinterpret_cast<const char*>(data), size)}}, PROGRAM_KEY);
    world->m_ExternalPacker.m_pFile = fmemopen(archive.data(), archive.size(), "rb");
    if (world->m_ExternalPacker.m_pFile == nullptr)
        return 0;

    HiddenObjectsGameData* game = world->GameData();
    delete game->m_pMoreGamesList;
    game->m_pMoreGamesList = nullptr;
    game->m_bMoreGames = 0;
    Check(world->LoadMoreGames() == RESULT_OK);
    std::fclose(world->m_ExternalPacker.m_pFile);
    world->m_ExternalPacker.m_pFile = nullptr;

    Check(game->m_pMoreGamesList != nullptr && game->m_bMoreGames <= 1);
    ReadGames(*game->m_pMoreGamesList);
    return 0;
}
