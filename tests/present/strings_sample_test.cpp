// The sample game's string tables and symbol file as the build made them.
#include "core/packer.h"
#include "core/world_private.h"
#include "platform/win32/file_io.h"
#include "platform/win32/utf16.h"
#include "present/strings_manager.h"
#include "tests/present/strings_world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Runs on the built sample data, so it checks the build's tools and the game's readers together.
class SampleStringsTest : public StringsWorldTest
{
protected:
    // The base comes first because the archive is opened through its world. A skip here leaves out
    // the test body, but TearDown still runs and frees that world.
    void SetUp() override
    {
        StringsWorldTest::SetUp();
        const std::string data = std::string(TEST_BINARY_DIR) + "/game/Data_full_Win32/";
        const std::string external = data + "Vantermoorlock_external_Win32.pak";
        if (!std::filesystem::exists(external))
            GTEST_SKIP() << "the sample data is not built";
        ASSERT_EQ(m_pWorld->OpenExternalArchive(Utf8ToUtf16(external.c_str()).c_str()), RESULT_OK);
        m_pPrivate->m_pWorld = m_pWorld;
    }

    // Loads symbols and tables in the same mode, so conversions made afterwards match the strings
    // returned. The checks are EXPECTs because an ASSERT cannot leave a function that returns a
    // value.
    std::vector<std::u16string> Load(CStringsManager& manager, uint32_t mode, uint32_t language)
    {
        std::vector<std::u16string> out;
        EXPECT_EQ(manager.OnRawSymbols(mode, u"strings/"), RESULT_OK);
        EXPECT_EQ(manager.OnRawLanguage(mode, u"strings/", language, 0), RESULT_OK);
        for (uint32_t i = 0; i < manager.m_nStringCount; ++i)
            out.push_back(manager.GetEntry(i));
        return out;
    }
};

TEST_F(SampleStringsTest, EnglishAndFrenchInPlainAndIndexedTables)
{
    CStringsManager manager(m_pPrivate);
    // Both kinds of table must exist for both languages. Unforced detection asks for game and
    // commons tables alike, so a count of 2 covers four files per mode.
    for (uint32_t mode : {FONT_TYPE_GLYPH, FONT_TYPE_CHARSET})
    {
        SCOPED_TRACE(mode);
        ASSERT_EQ(manager.DetectLanguages(mode, u"strings/", 0), RESULT_OK);
        EXPECT_EQ(manager.m_nAvailableCount, 2u);
        EXPECT_EQ(manager.m_abAvailable[0], 1);
        EXPECT_EQ(manager.m_abAvailable[1], 1);
    }

    const std::vector<std::u16string> english = Load(manager, FONT_TYPE_GLYPH, 0);
    // Taken before the French load, which replaces the manager's table and its counts.
    const uint32_t gameCount = manager.GetGameStringCount();
    const uint32_t commonsCount = manager.m_nCommonsCount;
    EXPECT_EQ(std::u16string(manager.GetGameString(1)), u"Vantermoorlock: the Clockmaker's House");
    const std::vector<std::u16string> french = Load(manager, FONT_TYPE_GLYPH, 1);
    EXPECT_EQ(std::u16string(manager.GetGameString(1)), u"Vantermoorlock : la maison de l\u2019horloger");
    EXPECT_EQ(std::u16string(manager.GetCommonsString(20)), u"\u00AB Bonne chance ! \u00BB");
    // Both languages have the same strings at the same places.
    EXPECT_EQ(manager.GetGameStringCount(), gameCount);
    // Code refers to strings by index, so a line added to one language alone would shift all the
    // later ones; equal counts catch that.
    EXPECT_EQ(manager.m_nCommonsCount, commonsCount);

    // The indexed tables hold the same texts as symbols.
    for (uint32_t language : {0u, 1u})
    {
        SCOPED_TRACE(language);
        std::vector<std::u16string> indexed = Load(manager, FONT_TYPE_CHARSET, language);
        // Stops on a size mismatch, since the loop below uses the same index in both lists.
        ASSERT_EQ(indexed.size(), (language == 0 ? english : french).size());
        for (size_t i = 0; i < indexed.size(); ++i)
        {
            std::u16string plain = (language == 0 ? english : french)[i];
            // Compares in both directions: plain text turned into symbols must equal the indexed
            // entry, and that entry turned back must equal the plain text. The second check fails
            // if two characters in use share a symbol. For an empty string, &plain[0] points at
            // its closing zero, so the call is valid.
            manager.DecodeSymbols(&plain[0]);
            EXPECT_EQ(indexed[i], plain);
            manager.EncodeSymbols(&indexed[i][0]);
            EXPECT_EQ(indexed[i], (language == 0 ? english : french)[i]);
        }
    }
    manager.Release();
}
} // namespace
