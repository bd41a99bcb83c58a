// make_game_texts OUT_DIR CREDITS_DIR SOURCE.txt...
// Writes, for each UTF-8 source NAME.txt, the plain table _strings.NAME.utf8.ucs2.raw and the indexed
// table _strings.NAME.utf8.indexed.ucs2.raw into OUT_DIR. A source LANG.credits_main.txt gets one more
// string per line of its language's credits list CREDITS_DIR/LANG.txt (lines starting with '#' and empty
// lines left out) and an empty string. The texts may use Latin-1 characters only: those are their own
// symbols, so both tables are the same.
#include "tools/file_writers/pak_writer.h"
#include "tools/file_writers/string_table_writer.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr char16_t LATIN1_LAST = 0xFF;

int Fail(const std::string& message)
{
    std::fprintf(stderr, "make_game_texts: %s\n", message.c_str());
    return 1;
}

bool ReadSource(const std::string& path, std::vector<std::u16string>* strings, std::string* error)
{
    std::string text;
    if (!ReadFileBytes(path, text))
    {
        *error = "cannot read " + path;
        return false;
    }
    if (!ParseStringSource(text, strings, error))
    {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

// The credit lines of the list, each as its own string.
bool ReadCredits(const std::string& path, std::vector<std::u16string>* lines, std::string* error)
{
    std::string text;
    if (!ReadFileBytes(path, text))
    {
        *error = "cannot read " + path;
        return false;
    }
    std::istringstream in(text);
    std::string source;
    for (std::string line; std::getline(in, line);)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // Taken as they stand: a backslash is no escape here.
        for (char c : line)
        {
            if (c == '\\')
                source += '\\';
            source += c;
        }
        source += '\n';
    }
    if (!ParseStringSource(source, lines, error))
    {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

bool Latin1(const std::vector<std::u16string>& strings)
{
    for (const std::u16string& s : strings)
        for (char16_t c : s)
            if (c > LATIN1_LAST)
                return false;
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: make_game_texts OUT_DIR CREDITS_DIR SOURCE.txt...\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    const std::filesystem::path creditsDir = argv[2];
    std::string error;
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    for (int i = 3; i < argc; ++i)
    {
        const std::filesystem::path path = argv[i];
        if (path.extension() != ".txt")
            return Fail(path.string() + ": a source is named NAME.txt");
        std::vector<std::u16string> strings;
        if (!ReadSource(path.string(), &strings, &error))
            return Fail(error);
        const std::string name = path.stem().string();
        // The credits end with an empty string: read whole, the text then ends with a line break, and the
        // lines the game adds behind it start on their own line.
        const size_t language = name.find(".credits_main");
        if (language != std::string::npos)
        {
            std::vector<std::u16string> credits;
            const std::string list = (creditsDir / (name.substr(0, language) + ".txt")).string();
            if (!ReadCredits(list, &credits, &error))
                return Fail(error);
            strings.insert(strings.end(), credits.begin(), credits.end());
            strings.emplace_back();
        }
        if (!Latin1(strings))
            return Fail(path.string() + ": a character past Latin-1 (the credits list included)");
        const std::string table = BuildStringTable(strings, 2);
        const std::string base = (outDir / ("_strings." + name)).string();
        if (!WriteFileBytes(base + ".utf8.ucs2.raw", table) ||
            !WriteFileBytes(base + ".utf8.indexed.ucs2.raw", table))
            return Fail("cannot write the tables of " + name);
    }
    return 0;
}
