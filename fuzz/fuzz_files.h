#pragma once
// The disk of the fuzz targets whose readers take a file: a folder of the run and the input as a file.
#include "fuzz/fuzz_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// A new folder "/tmp/<prefix>XXXXXX" (no separator at its end), removed with its files when the run ends.
inline std::string MakeRunFolder(const char* prefix)
{
    static std::vector<std::string> made;
    std::string name = std::string("/tmp/") + prefix + "XXXXXX";
    Check(mkdtemp(name.data()) != nullptr);
    if (made.empty())
        std::atexit(
            []
            {
                for (const std::string& folder : made)
                    std::filesystem::remove_all(folder);
            });
    made.push_back(name);
    return name;
}

// The bytes as the whole file.
inline void WriteInputFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    Check(file != nullptr);
    Check(size == 0 || std::fwrite(data, 1, size, file) == size);
    std::fclose(file);
}
