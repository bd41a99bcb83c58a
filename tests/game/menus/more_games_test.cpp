/*
 * Checks how the world finds its list of more games in packed archives. Each test writes scrambled
 * settings into a temporary archive, opens it as the main or the external one, calls a load, and
 * looks at the flag and the parsed list left in the game data. An archive must be opened before
 * the load that is to read it.
 */
#include "core/param.h"
#include "core/program_key.h"
#include "core/world_private.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/file_io.h"
#include "tests/support/temp_dir.h"
#include "tools/file_writers/pak_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
const char* const LIST = "HiddenObjects.MoreGames.Win32.ini";
const char* const PARTNERS = "HiddenObjects.Partners.Win32.ini";

std::string MoreGamesList(const std::string& body)
{
    // An empty body still gives the section heading, which makes a list without keys.
    return ScrambleSettings("[MORE_GAMES]\r\n------------\r\n" + body, PROGRAM_KEY);
}

class MoreGamesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pWorld = new CHiddenObjectsWorld();
        ASSERT_NE(m_pWorld->GameData(), nullptr);
        m_pWorld->m_nPlatform = 0;
    }
    void TearDown() override
    {
        HiddenObjectsGameData* data = m_pWorld->GameData();
        // The list and the main file are released and their pointers cleared before the world is
        // deleted, so its destructor meets nulls.
        delete data->m_pMoreGamesList;
        data->m_pMoreGamesList = nullptr;
        FILE*& main = m_pWorld->m_pPrivate->m_MainPacker.m_pFile;
        if (main != nullptr)
            std::fclose(main);
        main = nullptr;
        delete m_pWorld;
    }

    void OpenMain(const std::vector<PakInput>& entries)
    {
        m_dir.Write("main.pak", BuildPak(entries, PROGRAM_KEY));
        m_pWorld->m_pPrivate->m_MainPacker.m_pFile = _wfopen(m_dir.WideFile("main.pak").c_str(), u"rb");
        ASSERT_NE(m_pWorld->m_pPrivate->m_MainPacker.m_pFile, nullptr);
    }
    void OpenExternal(const std::vector<PakInput>& entries)
    {
        m_dir.Write("external.pak", BuildPak(entries, PROGRAM_KEY));
        ASSERT_EQ(m_pWorld->OpenExternalArchive(m_dir.WideFile("external.pak").c_str()), RESULT_OK);
    }

    TempDir m_dir;
    CHiddenObjectsWorld* m_pWorld = nullptr;
};
} // namespace

TEST_F(MoreGamesTest, TheListComesFromTheExternalArchiveFirstThenTheMainOne)
{
    struct Case
    {
        const char* name;
        std::vector<PakInput> main;
        std::vector<PakInput> external; // none: the external archive is not open
        bool openExternal;
        uint8_t offered;
        int32_t firstGame; // MORE_GAMES_1_ENABLE, -1 without a list
    };
    // In the second case the main list says 0 and the external one 1, so an offered value of 1
    // shows which was read. In the fourth the games are switched off, yet the list stays loaded
    // and its first game still reads 1.
    const Case cases[] = {
        {"main only, no external archive",
         {{"other.ini", "x"}, {LIST, MoreGamesList("ENABLE_MORE_GAMES=1\r\nMORE_GAMES_1_ENABLE=1\r\n")}},
         {},
         false,
         1,
         1},
        {"both: external wins",
         {{LIST, MoreGamesList("ENABLE_MORE_GAMES=0\r\n")}},
         {{LIST, MoreGamesList("ENABLE_MORE_GAMES=1\r\nMORE_GAMES_1_ENABLE=1\r\n")}},
         true,
         1,
         1},
        {"external open without it: main",
         {{LIST, MoreGamesList("ENABLE_MORE_GAMES=1\r\n")}},
         {{PARTNERS, MoreGamesList("")}},
         true,
         1,
         0},
        {"disabled list keeps its reader",
         {{LIST, MoreGamesList("ENABLE_MORE_GAMES=0\r\nMORE_GAMES_1_ENABLE=1\r\n")}},
         {},
         false,
         0,
         1},
        {"no keys: nothing offered, no game shown", {{LIST, MoreGamesList("")}}, {}, false, 0, 0},
        {"no list anywhere", {{"other.ini", "x"}}, {{PARTNERS, "y"}}, true, 0, -1},
    };
    for (const Case& c : cases)
    {
        // gtest has already run SetUp once, so that world is dropped first; the last case's world
        // is left to gtest's own TearDown. The two calls belong together, as m_pWorld points to a
        // deleted world between them.
        TearDown();
        SetUp();
        OpenMain(c.main);
        if (c.openExternal)
            OpenExternal(c.external);
        HiddenObjectsGameData* data = m_pWorld->GameData();
        // Finding no list is not a failure: the last case also expects RESULT_OK.
        EXPECT_EQ(m_pWorld->LoadMoreGames(), RESULT_OK) << c.name;
        EXPECT_EQ(data->m_bMoreGames, c.offered) << c.name;
        const CParam* list = data->m_pMoreGamesList;
        EXPECT_EQ(list != nullptr, c.firstGame >= 0) << c.name;
        if (list != nullptr)
        {
            // The default 0 makes a missing key read as disabled, hence firstGame 0 for lists
            // without it.
            EXPECT_EQ(list->GetBool(u"MORE_GAMES", u"MORE_GAMES_1_ENABLE", 0), c.firstGame == 1) << c.name;
            WCHAR url[MAX_PATH];
            // No case sets this address, so the call fails but must still write the empty default
            // over the uninitialised buffer.
            EXPECT_EQ(list->GetString(u"MORE_GAMES", u"MORE_GAMES_1_URL", u"", url, MAX_PATH), RESULT_FAIL);
            EXPECT_EQ(url[0], 0) << c.name;
        }
    }
}

TEST_F(MoreGamesTest, AGamesAddressIsReadFromTheList)
{
    OpenMain({{LIST, MoreGamesList("ENABLE_MORE_GAMES=1\r\nMORE_GAMES_2_ENABLE=1\r\n"
                                   "MORE_GAMES_2_URL=https://example.org/games/2\r\n")}});
    ASSERT_EQ(m_pWorld->LoadMoreGames(), RESULT_OK);
    const CParam* list = m_pWorld->GameData()->m_pMoreGamesList;
    ASSERT_NE(list, nullptr);
    WCHAR url[MAX_PATH];
    EXPECT_EQ(list->GetString(u"MORE_GAMES", u"MORE_GAMES_2_URL", u"", url, MAX_PATH), RESULT_OK);
    EXPECT_EQ(std::u16string(url), u"https://example.org/games/2");
    EXPECT_FALSE(list->GetBool(u"MORE_GAMES", u"MORE_GAMES_1_ENABLE", 0));
}

TEST_F(MoreGamesTest, ThePartnerListIsOnlyLookedUp)
{
    OpenMain({{PARTNERS, MoreGamesList("")}});
    EXPECT_EQ(m_pWorld->OnLoadPartners(), RESULT_OK);
    // The partner list is still in the main archive now, beside an external one without it;
    // neither call may touch the more-games fields.
    OpenExternal({{"other.ini", "x"}});
    EXPECT_EQ(m_pWorld->OnLoadPartners(), RESULT_OK);
    EXPECT_EQ(m_pWorld->GameData()->m_pMoreGamesList, nullptr);
    EXPECT_EQ(m_pWorld->GameData()->m_bMoreGames, 0);
}
