/*
 * Feeds rule texts to the parser and checks the parsed lists, the bytes built from them and the
 * error for a bad line. The parser fills one input structure, from which the construct and
 * tutorial bodies are built separately.
 */
#include "tools/file_writers/construct_writer.h"
#include "tools/file_writers/little_endian_bytes.h"

#include <gtest/gtest.h>

namespace
{
TEST(ConstructWriter, RulesBecomeTheFilesBodies)
{
    ConstructInput input;
    std::string error;
    ASSERT_TRUE(
        ParseConstructRules("# a remark\nbuild 0x10\nlevel 0x8000 2\nlevel 0x4001\n\ntooltip 0x2001 1 # tip\n"
                            "tools 0 1\ntutorial 49 7\n",
                            &input, &error))
        << error;
    // The expected order is the build number, the level count and its kinds, the tooltip count and
    // its kinds, then one byte for each tools value. The part counts stay out of this body.
    EXPECT_EQ(BuildConstructBody(input), LittleEndian32(16) + LittleEndian32(2) + LittleEndian32(0x8000) +
                                             LittleEndian32(0x4001) + LittleEndian32(1) +
                                             LittleEndian32(0x2001) + std::string("\0\1", 2));
    EXPECT_EQ(input.levelParts, (std::vector<uint32_t>{2, 0}));
    EXPECT_EQ(input.tooltipParts, (std::vector<uint32_t>{1}));
    const std::string tutorial = BuildTutorialBody(input.tutorial);
    // Fifty values of 4 bytes make 200, so index 49 starts at 49 * 4 = 196; values without a rule
    // stay zero.
    ASSERT_EQ(tutorial.size(), 200u);
    EXPECT_EQ(tutorial.substr(196), LittleEndian32(7));
    EXPECT_EQ(tutorial.substr(0, 196), std::string(196, '\0'));
}

TEST(ConstructWriter, ExternalElementsKeepTheirPlaceWithoutARecordOfTheirOwn)
{
    ConstructInput input;
    std::string error;
    ASSERT_TRUE(ParseConstructRules("level 0x8000 1\nlevel 0x4005 external # match-three\nlevel 0x8000\n"
                                    "tooltip 0x2001 external\n",
                                    &input, &error))
        << error;
    EXPECT_EQ(input.levelKinds, (std::vector<uint32_t>{0x8000, 0x4005, 0x8000}));
    EXPECT_EQ(input.levelExternal, (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_EQ(input.tooltipExternal, (std::vector<uint8_t>{1}));
    // The word external takes the place of the part count, so the two cannot be combined.
    for (const char* text : {"level 0x4005 external 2\n", "level 0x4005 elsewhere\n", "tooltip external\n"})
        EXPECT_FALSE(ParseConstructRules(text, &input, &error)) << text;
}

TEST(ConstructWriter, LinesThatDoNotReadAreNamed)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"build\n", "line 1"},
        {"level 0x8000 1 2\n", "line 1"},
        {"\ntools 1 256\n", "line 2"},
        {"tutorial 50 1\n", "line 1"},
        {"level 12x\n", "line 1"},
        {"scene 1\n", "line 1"},
        {"build 99999999999\n", "line 1"},
    };
    for (const auto& c : cases)
    {
        ConstructInput input;
        std::string error;
        EXPECT_FALSE(ParseConstructRules(c.text, &input, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}
} // namespace
