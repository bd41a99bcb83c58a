// Reads fuzzed bytes as the data folder's start flags and checks that only a whole file with its
// marker changes them.
#include "fuzz/fuzz_check.h"
#include "game/hidden_objects_world.h"
#include "platform/win32/utf16.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
const std::string& DataFolder()
{
    static std::string folder;
    if (folder.empty())
    {
        char name[] = "/tmp/fuzz_flags_XXXXXX";
        Check(mkdtemp(name) != nullptr);
        static std::string made;
        made = name;
        // The folder goes when the run ends.
        std::atexit([] { std::filesystem::remove_all(made); });
        folder = std::string(name) + "/";
    }
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = DataFolder();
    FILE* file = std::fopen((folder + "prefetch.params").c_str(), "wb");
    Check(file != nullptr);
    Check(size == 0 || std::fwrite(data, 1, size, file) == size);
    std::fclose(file);

    CHiddenObjectsWorld world;
    const std::u16string wide = Utf8ToUtf16(folder.c_str());
    world.GetDataFolder(u"Fuzz", wide.c_str());
    world.m_bCharsetFont = 1;
    Check(world.LoadPrefetchParams() == RESULT_OK);
    const HiddenObjectsGameData* game = world.GameData();
    const bool applied = size >= 6 && data[0] == 2;
    Check(game->m_bDeveloper == (applied ? data[1] : 0));
    Check(game->m_bOnlineScores == (applied ? data[2] : 0));
    Check(game->m_bWebLinks == (applied ? data[3] : 1));
    Check(world.m_bCharsetFont == (applied ? data[5] : 1));
    Check(game->m_bDeveloperAtStart == game->m_bDeveloper);
    return 0;
}
