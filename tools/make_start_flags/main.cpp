// make_start_flags RULES OUT
// Writes the start flags file of the data folder from the flag lines of RULES.
#include "tools/file_writers/pak_writer.h"
#include "tools/file_writers/start_flags_writer.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_start_flags RULES OUT\n");
        return 2;
    }
    std::string text;
    if (!ReadFileBytes(argv[1], text))
    {
        std::fprintf(stderr, "make_start_flags: cannot read %s\n", argv[1]);
        return 1;
    }
    StartFlagsInput flags;
    std::string error;
    if (!ParseStartFlags(text, &flags, &error))
    {
        std::fprintf(stderr, "make_start_flags: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!WriteFileBytes(argv[2], BuildStartFlags(flags)))
    {
        std::fprintf(stderr, "make_start_flags: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
