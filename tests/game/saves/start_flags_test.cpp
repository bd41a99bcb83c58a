/*
 * Tests how the game reads its start flags from prefetch.params in the data folder. Byte tables
 * written to disk show which contents take effect and which leave the defaults. Another test goes
 * through LoadOptions, and the last one sends text through ParseStartFlags and BuildStartFlags and
 * loads the result into a world, so writer and reader must agree on the layout.
 */
#include "tests/game/save_world.h"
#include "tools/file_writers/start_flags_writer.h"

namespace
{
class StartFlagsTest : public SaveWorldTest
{
};

TEST_F(StartFlagsTest, TheFlagsApplyOnlyFromAWholeFileWithItsMarker)
{
    // The result and the flags are separate: a missing file fails, while a short, empty or wrongly
    // marked one returns RESULT_OK and still leaves 0, 0, 1, 1.
    struct Case
    {
        const char* what;
        const char* bytes; // null: no file
        // Given explicitly because the bytes contain zeros: a C string would end "all set" after
        // three of its six bytes.
        size_t size;
        ResultCode result;
        uint8_t developer, online, webLinks, charset;
    };
    const Case cases[] = {
        {"no file", nullptr, 0, RESULT_FAIL, 0, 0, 1, 1},
        {"all set", "\x02\x01\x01\x00\x09\x00", 6, RESULT_OK, 1, 1, 0, 0},
        {"longer file", "\x02\x00\x01\x01\x00\x01\x07", 7, RESULT_OK, 0, 1, 1, 1},
        {"four flags only", "\x02\x01\x01\x00\x00", 5, RESULT_OK, 0, 0, 1, 1},
        {"marker 3", "\x03\x01\x01\x00\x00\x00", 6, RESULT_OK, 0, 0, 1, 1},
        {"empty", "", 0, RESULT_OK, 0, 0, 1, 1},
    };
    for (const Case& c : cases)
    {
        // A new world for each case, so flags loaded by one case cannot satisfy the next.
        CHiddenObjectsWorld world;
        const std::u16string folder = m_data.WideFile("");
        world.GetDataFolder(u"Pinewood", folder.c_str());
        world.m_bCharsetFont = 1;
        std::remove(m_data.File("prefetch.params").c_str());
        if (c.bytes != nullptr)
            m_data.Write("prefetch.params", std::string(c.bytes, c.size));
        HiddenObjectsGameData* data = world.GameData();
        // Starts opposite to the default, so an expected 1 proves that the load sets it even
        // without a usable file.
        data->m_bWebLinks = 0;

        EXPECT_EQ(world.LoadPrefetchParams(), c.result) << c.what;
        EXPECT_EQ(data->m_bDeveloper, c.developer) << c.what;
        EXPECT_EQ(data->m_bOnlineScores, c.online) << c.what;
        EXPECT_EQ(data->m_bWebLinks, c.webLinks) << c.what;
        EXPECT_EQ(world.m_bCharsetFont, c.charset) << c.what;
        EXPECT_EQ(data->m_bDeveloperAtStart, c.developer) << c.what;
    }
}

TEST_F(StartFlagsTest, TheOptionsReadTheFlagsOfTheGivenDataFolder)
{
    m_data.Write("prefetch.params", std::string("\x02\x01\x00\x01\x00\x01", 6));
    const std::u16string folder = m_data.WideFile("");
    // The load as a whole fails here, yet the flags read from the folder must still have been
    // applied.
    EXPECT_EQ(m_world.LoadOptions(u"Pinewood", folder.c_str()), RESULT_FAIL);
    EXPECT_EQ(m_pData->m_bDeveloper, 1u);
    EXPECT_EQ(m_pData->m_bDeveloperAtStart, 1u);
    EXPECT_EQ(std::u16string(m_pData->m_szRawFolder), u"_raw.full.Win32/");
}
TEST_F(StartFlagsTest, TheWrittenFlagsAreTheOnesTheGameReads)
{
    StartFlagsInput flags;
    std::string error;
    ASSERT_TRUE(ParseStartFlags("# remark\r\ndeveloper 1\nonline_scores 1\n\nweb_links 0\ncharset_font 0\n",
                                &flags, &error))
        << error;
    m_data.Write("prefetch.params", BuildStartFlags(flags));
    CHiddenObjectsWorld world;
    const std::u16string folder = m_data.WideFile("");
    world.GetDataFolder(u"Pinewood", folder.c_str());
    world.m_bCharsetFont = 1;
    ASSERT_EQ(world.LoadPrefetchParams(), RESULT_OK);
    EXPECT_EQ(world.GameData()->m_bDeveloper, 1u);
    EXPECT_EQ(world.GameData()->m_bOnlineScores, 1u);
    EXPECT_EQ(world.GameData()->m_bWebLinks, 0u);
    EXPECT_EQ(world.m_bCharsetFont, 0u);

    // Unset flags keep the game's values without the file; a bad line is refused.
    StartFlagsInput defaults;
    ASSERT_TRUE(ParseStartFlags("online_scores 1\n", &defaults, &error));
    EXPECT_EQ(BuildStartFlags(defaults), std::string("\x02\x00\x01\x01\x00\x01", 6));
    // In order: an unknown name, a value above 1, a missing value and one value too many.
    for (const char* bad : {"online 1\n", "web_links 2\n", "developer\n", "developer 1 0\n"})
        EXPECT_FALSE(ParseStartFlags(bad, &defaults, &error)) << bad;
}
} // namespace
