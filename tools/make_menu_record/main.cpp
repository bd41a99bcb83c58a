// make_menu_record SOURCE OUTFILE TAG
// Writes the menu dialog's construction record from a text source: "border" size, "click_sound"
// index, "unused" string index (for every item id without a line) and "text ID INDEX" lines, ids 0-106.
#include "tools/file_writers/element_record_writer.h"
#include "tools/file_writers/menu_record_writer.h"
#include "tools/file_writers/pak_writer.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kTextCount = 107;

// Returns the exit code, so that main can report and leave in one statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "make_menu_record: %s\n", message.c_str());
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: make_menu_record SOURCE OUTFILE TAG\n");
        return 2;
    }
    std::string text;
    if (!ReadFileBytes(argv[1], text))
        return Fail(std::string("cannot read ") + argv[1]);
    float border = 0.0f;
    // Stays 0xFFFF when the source has no "click_sound" line. The check below keeps a given value
    // within the 16 bits it is later cast to.
    unsigned long clickSound = 0xFFFF;
    std::vector<uint32_t> indices(kTextCount, 0);
    // Kept apart from the indices because 0 is a valid string index and can't mark a missing line.
    std::vector<bool> given(kTextCount, false);
    // Negative means that no "unused" line was read.
    long unused = -1;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        // Blank lines and comments are skipped but still counted, so the reported number matches
        // the source. Fields behind the expected ones are ignored.
        std::istringstream fields(line);
        std::string word;
        if (!(fields >> word) || word[0] == '#')
            continue;
        bool ok = true;
        if (word == "border")
            ok = static_cast<bool>(fields >> border);
        else if (word == "click_sound")
            ok = static_cast<bool>(fields >> clickSound) && clickSound <= 0xFFFF;
        else if (word == "unused")
            ok = static_cast<bool>(fields >> unused) && unused >= 0;
        else if (word == "text")
        {
            std::string id;
            unsigned long index = 0;
            ok = static_cast<bool>(fields >> id >> index);
            // The id is read as a word so that it may be hexadecimal: "text 0x6A 12" sets item 106
            // to string 12. A line with missing fields takes 107 here, which the range check
            // refuses just as it does "text 107 3". A repeated id keeps its last index.
            const unsigned long n = ok ? std::stoul(id, nullptr, 0) : kTextCount;
            ok = ok && n < kTextCount;
            if (ok)
            {
                indices[n] = static_cast<uint32_t>(index);
                given[n] = true;
            }
        }
        else
            ok = false;
        if (!ok)
            return Fail("line " + std::to_string(number) + ": cannot read \"" + line + "\"");
    }
    // Runs after the last line, so "unused" may stand anywhere in the source. It is needed only
    // when some id has no line of its own.
    for (uint32_t id = 0; id < kTextCount; ++id)
        if (!given[id])
        {
            if (unused < 0)
                return Fail("item " + std::to_string(id) + " has no text and no \"unused\" line");
            indices[id] = static_cast<uint32_t>(unused);
        }
    if (!WriteFileBytes(argv[2],
                        BuildRawFileHeader(argv[3]) +
                            BuildMenuDialogRecord(border, static_cast<uint16_t>(clickSound), indices)))
        return Fail(std::string("cannot write ") + argv[2]);
    return 0;
}
