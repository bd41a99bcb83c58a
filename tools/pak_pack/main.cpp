// pak_pack [--key K] [--scramble-settings EXT] OUT.pak ROOT FILE...
// Packs the files, named by their path relative to ROOT, into an archive.
// Files ending in EXT (for example .ini) are stored as scrambled settings blocks.
#include "core/program_key.h"
#include "tools/file_writers/pak_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// An empty tail matches nothing, so without --scramble-settings each file is stored as read.
bool EndsWith(const std::string& s, const std::string& tail)
{
    return !tail.empty() && s.size() >= tail.size() &&
           s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    uint32_t key = PROGRAM_KEY;
    std::string scrambleExt;
    int i = 1;
    // Options end at the first argument that is not one. An option without a value behind it also
    // ends them and is then taken as OUT.pak.
    for (; i < argc; ++i)
    {
        std::string a = argv[i];
        // Base 0 lets the key be written in decimal, in hex with 0x or in octal with a leading 0.
        if (a == "--key" && i + 1 < argc)
            key = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        else if (a == "--scramble-settings" && i + 1 < argc)
            scrambleExt = argv[++i];
        else
            break;
    }
    if (argc - i < 2)
    {
        std::fprintf(stderr, "usage: pak_pack [--key K] [--scramble-settings EXT] OUT.pak ROOT FILE...\n");
        return 2;
    }
    const std::string out = argv[i++];
    std::string root = argv[i++];
    // The slash keeps root "data" from matching "database/a.ini" and keeps entry names from
    // starting with a slash.
    if (!root.empty() && root.back() != '/')
        root += '/';

    std::vector<PakInput> entries;
    for (; i < argc; ++i)
    {
        std::string path = argv[i];
        // The prefix is compared as text, so ./data/a.ini is not under data.
        if (path.compare(0, root.size(), root) != 0)
        {
            std::fprintf(stderr, "pak_pack: %s is not under %s\n", path.c_str(), root.c_str());
            return 1;
        }
        PakInput e;
        // With root "stage/", the path stage/ui/a.ini is stored as ui/a.ini.
        e.name = path.substr(root.size());
        if (!ReadFileBytes(path, e.data))
        {
            std::fprintf(stderr, "pak_pack: cannot read %s\n", path.c_str());
            return 1;
        }
        // Settings are scrambled with the same key that BuildPak gets below.
        if (EndsWith(e.name, scrambleExt))
            e.data = ScrambleSettings(e.data, key);
        entries.push_back(std::move(e));
    }
    // Reached only when all files were read, so a failed read leaves an existing archive as it
    // was.
    if (!WriteFileBytes(out, BuildPak(entries, key)))
    {
        std::fprintf(stderr, "pak_pack: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
