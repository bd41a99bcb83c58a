// Reads fuzzed bytes as the data folder's start flags and checks that only a whole file with its
// marker changes them.
#include "fuzz/fuzz_files.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/utf16.h"

#include <cstdint>
#include <string>

namespace
{
// Made on the first call and kept for the process, so later inputs reuse one folder. The closing
// slash lets the caller append a file name directly.
const std::string& DataFolder()
{
    static std::string folder;
    if (folder.empty())
    {
        folder = MakeRunFolder("fuzz_flags_") + "/";
    }
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = DataFolder();
    WriteInputFile(folder + "prefetch.params", data, size);

    CHiddenObjectsWorld world;
    const std::u16string wide = Utf8ToUtf16(folder.c_str());
    world.GetDataFolder(u"Fuzz", wide.c_str());
    // Set before loading, so that a refused file must leave the 1 and an applied one can turn it
    // to 0.
    world.m_bCharsetFont = 1;
    Check(world.LoadPrefetchParams() == RESULT_OK);
    const HiddenObjectsGameData* game = world.GameData();
    // The size test comes first, so data[0] is not read from an empty input. Bytes 2 1 0 1 9 0
    // must give developer 1, scores 0, links 1 and charset font 0; byte 4 is not compared.
    const bool applied = size >= 6 && data[0] == 2;
    Check(game->m_bDeveloper == (applied ? data[1] : 0));
    Check(game->m_bOnlineScores == (applied ? data[2] : 0));
    Check(game->m_bWebLinks == (applied ? data[3] : 1));
    Check(world.m_bCharsetFont == (applied ? data[5] : 1));
    Check(game->m_bDeveloperAtStart == game->m_bDeveloper);
    return 0;
}
