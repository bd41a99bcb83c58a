// make_default_profile FOLDER OUT.raw [--start-objective LEVEL PARAM STRING]...
// Loads the game's world headless from FOLDER/Data_full_Win32 (its main archive packed without the
// default profile, and the external archive), sets the given params' start objectives and writes the
// profile of a new game to OUT.raw. The world's save folder is FOLDER/save, so no player's files count.
#include "tools/file_writers/pak_writer.h"
#include "tools/make_default_profile/default_profile.h"
#include "tools/make_default_profile/headless_world.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Base 0 lets the prefix choose the base: "0x10" is 16 and "010" is 8. The whole text has to be
// used up, so "12a" and an empty argument fail.
bool ParseNumber(const char* text, long* value)
{
    char* end = nullptr;
    *value = std::strtol(text, &end, 0);
    return end != text && *end == 0;
}

// Reads groups of four arguments behind the two paths. On false the list may already hold the
// groups before the bad one.
bool ParseObjectives(int argc, char** argv, std::vector<StartObjective>* objectives)
{
    for (int i = 3; i < argc; i += 4)
    {
        long level = 0;
        long param = 0;
        long message = 0;
        // The count is checked before the values are touched: one full group makes argc 7, and 3 +
        // 3 is below it, while argc 6 fails here. The string id alone may be negative.
        if (std::string(argv[i]) != "--start-objective" || i + 3 >= argc ||
            !ParseNumber(argv[i + 1], &level) || !ParseNumber(argv[i + 2], &param) ||
            !ParseNumber(argv[i + 3], &message) || level < 0 || param < 0)
            return false;
        objectives->push_back(
            {static_cast<uint32_t>(level), static_cast<uint32_t>(param), static_cast<int32_t>(message)});
    }
    return true;
}

// Characters past ASCII print as '?', one for each UTF-16 unit. No line break is added.
void PrintLines(const std::vector<std::u16string>& lines)
{
    for (const std::u16string& line : lines)
    {
        std::string narrow;
        for (char16_t c : line)
            narrow += c < 0x80 ? static_cast<char>(c) : '?';
        std::fputs(narrow.c_str(), stderr);
    }
}
} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::vector<StartObjective> objectives;
    if (argc < 3 || !ParseObjectives(argc, argv, &objectives))
    {
        std::fprintf(stderr, "usage: make_default_profile FOLDER OUT.raw [--start-objective LEVEL PARAM "
                             "STRING]...\n");
        return 2;
    }
    // Made absolute before the current folder changes, or a relative OUT.raw would end up inside
    // FOLDER.
    const fs::path out = fs::absolute(argv[2]);
    std::error_code failed;
    fs::current_path(argv[1], failed);
    fs::create_directories("save", failed);
    if (failed)
    {
        std::fprintf(stderr, "make_default_profile: cannot work in %s\n", argv[1]);
        return 1;
    }
    // Set after the folder change, so that "save" lies in FOLDER, and before the world exists, so
    // that its start already sees it.
    setenv("XDG_DATA_HOME", fs::absolute("save").c_str(), 1);

    std::string bytes;
    // Holds the message for the step under way: SetStartObjectives replaces it when it fails, and
    // the line after the build presets the writer's message. It is printed only when no bytes came
    // out.
    std::string error = "the world did not load";
    {
        CHeadlessWorld world;
        if (world.Load() && SetStartObjectives(world.World(), objectives, &error))
        {
            bytes = BuildDefaultProfile(world.World());
            error = "the profile writer failed";
        }
        // The log is printed only on failure, and here because the world's object ends with this
        // block.
        if (bytes.empty())
            PrintLines(world.Lines());
    }
    if (bytes.empty())
    {
        std::fprintf(stderr, "make_default_profile: %s\n", error.c_str());
        return 1;
    }
    if (!WriteFileBytes(out.string(), bytes))
    {
        std::fprintf(stderr, "make_default_profile: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
