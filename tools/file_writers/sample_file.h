#pragma once
// One file a sample tool makes: its name below the archive stage (or the data folder) and its bytes.
#include <string>

struct SampleFile
{
    std::string name; // path inside the main archive, or a data folder's file name
    std::string bytes;
};
