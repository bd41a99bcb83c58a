/*
 * Picks the output folder from the environment or the test framework's default and gives it one
 * closing slash.
 */
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

std::string TestOutputFolder(const std::string& subfolder)
{
    const char* variable = std::getenv("TEST_OUTPUT_DIR");
    std::string folder = variable != nullptr && variable[0] != 0 ? std::string(variable) : testing::TempDir();
    if (folder.back() != '/')
        folder += '/';
    if (subfolder.empty())
        return folder;
    folder += subfolder + "/";
    // Parents are made too, and an existing folder is no error.
    std::filesystem::create_directories(folder);
    return folder;
}
