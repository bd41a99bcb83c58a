// model_3dx_sample OUT.3dx
// Writes the sample game's plane mesh (layout 16).
#include "tools/file_writers/model_3dx_writer.h"
#include "tools/file_writers/pak_writer.h"

#include <cstdio>

// Exits with 2 for a wrong argument count and with 1 when the file cannot be written, so a build
// script can tell them apart.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: model_3dx_sample OUT.3dx\n");
        return 2;
    }
    if (!WriteFileBytes(argv[1], Encode3dx(MakePlaneModel(), 16)))
    {
        std::fprintf(stderr, "model_3dx_sample: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
