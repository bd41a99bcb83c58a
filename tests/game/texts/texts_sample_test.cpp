// The sample's game strings in both languages: the same strings by index, so that every level, page
// and objective shows its own text in either.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
// The strings of a source: every line but the '#' remarks.
int StringCount(const std::string& language)
{
    std::ifstream source(std::string(TEST_SOURCE_DIR) + "/sample/strings/" + language + ".txt");
    int count = 0;
    for (std::string line; std::getline(source, line);)
        count += line.empty() || line[0] != '#' ? 1 : 0;
    return count;
}
} // namespace

TEST(SampleTexts, BothLanguagesHoldTheSameStrings)
{
    const int english = StringCount("en");
    // The last level's objective is game string 103.
    EXPECT_GE(english, 104);
    EXPECT_EQ(StringCount("fr"), english);
}
