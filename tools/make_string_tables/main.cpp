// make_string_tables [--offset-width W] OUT_DIR SOURCE.txt...
// Writes, for each UTF-8 source NAME.txt, the plain table _strings.NAME.utf8.ucs2.raw and the indexed
// table _strings.NAME.utf8.indexed.ucs2.raw into OUT_DIR, and the symbol file
// _symbols.utf8.indexed.ucs2.raw of the characters that all the sources use.
#include "tools/file_writers/pak_writer.h"
#include "tools/file_writers/string_table_writer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Keeps a source's parsed strings in memory until all sources are read: the symbol map must cover
// them all before the first indexed table is built.
struct Source
{
    std::string name;
    std::vector<std::u16string> strings;
};

int Fail(const std::string& message)
{
    std::fprintf(stderr, "make_string_tables: %s\n", message.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    uint8_t offsetWidth = 2;
    int i = 1;
    // The option counts only as the first argument and only with a value behind it; anywhere else
    // it is taken as a path.
    if (i + 1 < argc && std::string(argv[i]) == "--offset-width")
    {
        // Text without leading digits gives 0, which the check below turns down.
        const long width = std::strtol(argv[i + 1], nullptr, 10);
        if (width != 1 && width != 2 && width != 4)
            return Fail("the offset width is 1, 2 or 4");
        offsetWidth = static_cast<uint8_t>(width);
        i += 2;
    }
    if (argc - i < 2)
    {
        std::fprintf(stderr, "usage: make_string_tables [--offset-width W] OUT_DIR SOURCE.txt...\n");
        return 2;
    }
    const std::filesystem::path outDir = argv[i++];

    std::vector<Source> sources;
    std::vector<std::u16string> used;
    for (; i < argc; ++i)
    {
        const std::filesystem::path path = argv[i];
        if (path.extension() != ".txt")
            return Fail(path.string() + ": a source is named NAME.txt");
        std::string text;
        if (!ReadFileBytes(path.string(), text))
            return Fail("cannot read " + path.string());
        // stem() drops only the last extension, so menu.en.txt gives the name menu.en.
        Source source{path.stem().string(), {}};
        std::string error;
        if (!ParseStringSource(text, &source.strings, &error))
            return Fail(path.string() + ": " + error);
        // Checked while reading, before anything is written, so one bad source stops the run with
        // no table replaced.
        if (!OffsetsFit(source.strings, offsetWidth))
            return Fail(path.string() + ": the offsets do not fit " + std::to_string(offsetWidth) + " bytes");
        // The copy has to come before the move on the next line, which empties source.
        used.insert(used.end(), source.strings.begin(), source.strings.end());
        sources.push_back(std::move(source));
    }

    // With an error code create_directories does not throw on failure; ec is not tested, so the
    // writes below do the reporting.
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    // One map serves all the sources, so a symbol has the same index in each indexed table and the
    // single symbol file fits them all.
    const std::vector<uint16_t> symbols = BuildSymbolMap(used);
    for (const Source& source : sources)
    {
        std::vector<std::u16string> indexed;
        for (const std::u16string& s : source.strings)
            indexed.push_back(ToSymbols(s, symbols));
        const std::string base = (outDir / ("_strings." + source.name)).string();
        if (!WriteFileBytes(base + ".utf8.ucs2.raw", BuildStringTable(source.strings, offsetWidth)) ||
            !WriteFileBytes(base + ".utf8.indexed.ucs2.raw", BuildStringTable(indexed, offsetWidth)))
            return Fail("cannot write the tables of " + source.name);
    }
    if (!WriteFileBytes((outDir / "_symbols.utf8.indexed.ucs2.raw").string(), BuildSymbolTable(symbols)))
        return Fail("cannot write the symbol file");
    return 0;
}
