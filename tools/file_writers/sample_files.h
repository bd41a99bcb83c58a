#pragma once
// Writing a sample tool's files into an archive stage, folders made as needed.
#include "tools/file_writers/sample_file.h"

#include <string>
#include <vector>

// False, with a line on stderr naming the tool and the file, at the first file that cannot be written.
bool WriteSampleFiles(const char* tool, const std::string& stage, const std::vector<SampleFile>& files);
