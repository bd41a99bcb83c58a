#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// The project headers that the folder's sources include ("folder/name.h"), with the including file.
std::vector<std::string> ProjectIncludes(const std::string& folder)
{
    std::vector<std::string> includes;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(TEST_SOURCE_DIR) + "/" + folder))
    {
        const std::string extension = entry.path().extension().string();
        if (extension != ".h" && extension != ".cpp")
            continue;
        std::ifstream file(entry.path());
        std::string line;
        while (std::getline(file, line))
        {
            const std::string directive = "#include \"";
            if (line.compare(0, directive.size(), directive) == 0)
                includes.push_back(entry.path().filename().string() + ": " + line.substr(directive.size()));
        }
    }
    return includes;
}
} // namespace

// The world reaches its modules through its own interfaces: core stands on the platform layer alone.
TEST(FolderIncludes, CoreIncludesOnlyItselfAndThePlatform)
{
    const std::vector<std::string> includes = ProjectIncludes("core");
    ASSERT_FALSE(includes.empty());
    for (const std::string& include : includes)
    {
        const std::string header = include.substr(include.find(": ") + 2);
        EXPECT_TRUE(header.compare(0, 5, "core/") == 0 || header.compare(0, 9, "platform/") == 0) << include;
    }
}
