/*
 * Files are written one after another, and those already written stay in place when a later one
 * fails.
 */
#include "tools/file_writers/sample_files.h"

#include "tools/file_writers/pak_writer.h"

#include <cstdio>
#include <filesystem>

bool WriteSampleFiles(const char* tool, const std::string& stage, const std::vector<SampleFile>& files)
{
    for (const SampleFile& file : files)
    {
        const std::filesystem::path path = std::filesystem::path(stage) / file.name;
        std::error_code error;
        // The error is not checked, because a missing folder makes the write below fail and be
        // reported.
        std::filesystem::create_directories(path.parent_path(), error);
        // Empty contents count as a failure too.
        if (file.bytes.empty() || !WriteFileBytes(path.string(), file.bytes))
        {
            std::fprintf(stderr, "%s: cannot write %s\n", tool, path.string().c_str());
            return false;
        }
    }
    return true;
}
