// The credits and legal pages of the sample game through the whole program: the texts as the tools build
// them, the language switch, the fall-back to English and a clicked link.
#include "core/stream_memory.h"
#include "core/string_table_file.h"
#include "game/texts/game_texts.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/utf16.h"
#include "platform/win32/window.h"
#include "present/strings_manager.h"
#include "tests/game/world_fixture.h"
#include "tools/file_writers/pak_writer.h"
#include "tools/file_writers/string_table_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace
{
const std::u16string kSiteLink = u"https://games.example.com/vantermoorlock";

// The text with its wrapped lines joined again.
std::u16string Unwrapped(const WCHAR* text)
{
    std::u16string joined = text != nullptr ? text : u"";
    // Breaks between strings turn into spaces too, so a search phrase can run across several
    // credits, as in "Partner studio Partner lab". One character replaces one, so positions and
    // lengths stay the same.
    std::replace(joined.begin(), joined.end(), u'\n', u' ');
    return joined;
}

// The pointers still belong to the world's list, so use them inside the same Do callback. GetNext
// takes no position: the list keeps the cursor itself, so nothing else may walk it during the
// loop.
std::vector<const TextLine*> Lines(CHiddenObjectsWorld* world)
{
    std::vector<const TextLine*> lines;
    for (void* item = world->m_listTextLines.GetFirst(); item != nullptr;
         item = world->m_listTextLines.GetNext())
        lines.push_back(static_cast<const TextLine*>(item));
    return lines;
}

// The credit lines of the sample's list for the language.
std::vector<std::u16string> CreditLines(const std::string& language = "en")
{
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/sample/credits/" + language + ".txt");
    std::vector<std::u16string> lines;
    for (std::string line; std::getline(in, line);)
    {
        // getline keeps the '\r' of a CRLF file read without newline translation, and such a line
        // would not match the game's text. It goes before the next check so that a line holding
        // only '\r' counts as empty.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != '#')
            lines.push_back(Utf8ToUtf16(line.c_str()));
    }
    return lines;
}

// Both encodings of a string file in the external archive, which the game reads first.
std::vector<PakInput> StringFile(const std::string& name, const std::string& table)
{
    // The same table goes under both names, so a test doesn't depend on which one the game asks
    // for. The name carries the language and the part: "en.guests" gives
    // strings/_strings.en.guests.utf8.ucs2.raw.
    return {{"strings/_strings." + name + ".utf8.ucs2.raw", table},
            {"strings/_strings." + name + ".utf8.indexed.ucs2.raw", table}};
}

// Starting is left to the tests instead of SetUp, so that a test can first add external entries to
// the driver. TearDown quits the program after the test and expects Quit to return 0.
class TextsWorldTest : public ::testing::Test
{
protected:
    void Start()
    {
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
    }
    void TearDown() override { EXPECT_EQ(m_driver.Quit(), 0); }

    // A failed ASSERT in here leaves only this helper; the calling test goes on unless it wraps
    // the call in ASSERT_NO_FATAL_FAILURE.
    void Open(GameState loading, GameState page)
    {
        m_driver.Do([loading](CHiddenObjectsWorld* world) { world->SetGameState(loading, 1); });
        ASSERT_TRUE(m_driver.RunUntil(page, 100));
    }

    CGameDriver m_driver;
};

TEST_F(TextsWorldTest, TheCreditsNameEverySourceAndEndWithTheClosingLines)
{
    Start();
    Open(GAME_STATE_CREDITS_LOADING, GAME_STATE_CREDITS);
    const std::string frame = testing::TempDir() + "texts_credits.png";
    EXPECT_TRUE(m_driver.SaveFrame(frame));
    float firstScroll = 0.0f;
    m_driver.Do(
        [&firstScroll](CHiddenObjectsWorld* world)
        {
            const std::u16string text = Unwrapped(world->m_pCreditsText);
            // rfind from position 0 can match only at the very start, so 0 means that the text
            // begins with the title.
            EXPECT_EQ(text.rfind(u"Vantermoorlock the Clockmaker's House", 0), 0u);
            for (const std::u16string& line : CreditLines())
                EXPECT_NE(text.find(line), std::u16string::npos) << std::string(line.begin(), line.end());
            // The desktop edition's extra credits follow the sources; the title, the first commons string
            // and the game's name close the text.
            const size_t partners = text.find(u"Partners of the desktop edition The Lantern Coast studio");
            ASSERT_NE(partners, std::u16string::npos);
            EXPECT_GT(partners, text.find(CreditLines().back()));
            const std::u16string closing =
                u"The Silent Library workshop Vantermoorlock: the Clockmaker's House Play Vantermoorlock ";
            // The subtraction below is unsigned: for a text shorter than the closing it would wrap
            // to a huge position and make substr throw.
            ASSERT_GE(text.size(), closing.size());
            EXPECT_EQ(text.substr(text.size() - closing.size()), closing);
            // Wrapped to the screen: more lines than strings, and it entered from the bottom.
            EXPECT_GT(world->m_vTextSize[1], 20.0f * 30.0f);
            EXPECT_LE(world->m_vTextSize[0], 1024.0f);
            EXPECT_LE(world->m_fTextScroll, 768.0f);
            firstScroll = world->m_fTextScroll;
        });
    ASSERT_TRUE(m_driver.RunFrames(5));
    m_driver.Do([firstScroll](CHiddenObjectsWorld* world) { EXPECT_LT(world->m_fTextScroll, firstScroll); });
}

TEST_F(TextsWorldTest, TheLegalPageHasOneLinePerStringAndItsLinkOpensTheQuitPage)
{
    Start();
    Open(GAME_STATE_LEGALS_LOADING, GAME_STATE_LEGALS);
    EXPECT_TRUE(m_driver.SaveFrame(testing::TempDir() + "texts_legals.png"));
    float linkTop = 0.0f;
    m_driver.Do(
        [&linkTop](CHiddenObjectsWorld* world)
        {
            const std::vector<const TextLine*> lines = Lines(world);
            ASSERT_EQ(lines.size(), 20u);
            EXPECT_EQ(std::u16string(lines[0]->m_szText), u"Vantermoorlock: the Clockmaker's House");
            // The line break inside a string.
            EXPECT_NE(std::u16string(lines[3]->m_szText).find(u"kit.\nThe kit"), std::u16string::npos);
            float height = 0.0f;
            // Inside the loop height is the sum of the lines above the current one, so at the last
            // line it gives the link's distance from the top of the text. After the loop it is the
            // height of the whole text.
            for (const TextLine* line : lines)
            {
                EXPECT_EQ(line->m_bMarked, line == lines.back() ? 1 : 0);
                if (line == lines.back())
                    linkTop = height;
                height += line->m_vSize[1];
            }
            EXPECT_EQ(std::u16string(lines.back()->m_szLink), kSiteLink);
            EXPECT_FLOAT_EQ(world->m_vTextSize[1], height);
            EXPECT_FLOAT_EQ(world->m_fTextScroll, 0.0f);
            world->GameData()->m_bWebLinks = 1;
            // Scrolled to its end, where the link shows.
            world->m_fTextScroll = 0.75f * static_cast<float>(world->m_pPrivate->m_nVirtualHeight) - height;
            // Turns the distance within the text into a height on the screen. With a virtual
            // height of 768 and a text 900 high whose link starts at 880, the scroll is 576 - 900
            // = -324, the link's top is 556 and the click lands at y 568.
            linkTop += world->m_fTextScroll;
        });
    ASSERT_TRUE(m_driver.RunFrames(1));
    // A click on the link asks the player to confirm leaving for the page.
    m_driver.Click(0.1f * 1024.0f + 40.0f, linkTop + 12.0f);
    ASSERT_TRUE(m_driver.RunToMainMenu());
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(std::u16string(world->GameData()->m_szPendingWebPage), kSiteLink);
            // Writing the terminator first leaves no address pending when TearDown quits the
            // program.
            world->GameData()->m_szPendingWebPage[0] = 0;
        });
}

// Each pass needs a program of its own, since the settings and archive entries are given before
// Start. Both passes name "guests" in the settings but only the first supplies the file, so the
// second shows that a named but absent file leaves the other credits in place.
TEST(TextsExtraCreditsTest, ThePlatformsExtraCreditsFollowTheCreditsOnlyWhenTheirFileLoads)
{
    for (const bool present : {true, false})
    {
        SCOPED_TRACE(present ? "present" : "missing");
        CGameDriver driver;
        driver.m_szGameSettings = GameSettingsWith({{"EXTRA_CREDITS_NAME_WIN32", "guests"}});
        if (present)
            AddExternalEntries(
                driver, StringFile("en.guests", BuildStringTable({u"Partner studio", u"Partner lab", u""})));
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.RunToMainMenu());
        driver.Do([](CHiddenObjectsWorld* world) { world->SetGameState(GAME_STATE_CREDITS_LOADING, 1); });
        ASSERT_TRUE(driver.RunUntil(GAME_STATE_CREDITS, 100));
        driver.Do(
            [present](CHiddenObjectsWorld* world)
            {
                const std::u16string text = Unwrapped(world->m_pCreditsText);
                // One phrase checks content and place at once: the closing title must follow the
                // extra credits directly. The table's empty third string must add nothing, as a
                // blank line would put a second space after "lab".
                const size_t extra = text.find(u"Partner studio Partner lab Vantermoorlock: the");
                EXPECT_EQ(extra != std::u16string::npos, present);
                EXPECT_NE(text.find(CreditLines().back()), std::u16string::npos);
            });
        EXPECT_EQ(driver.Quit(), 0);
    }
}

TEST_F(TextsWorldTest, ALanguageSwitchRetitlesTheWindowAndBadTextsFallBackToEnglish)
{
    // French legal texts whose offsets are 4 bytes wide, and no credits in either language.
    std::vector<PakInput> entries = StringFile("fr.copyrights", BuildStringTable({u"Mentions"}, 4));
    for (const char* name : {"en.credits_main", "fr.credits_main"})
    {
        // Only the first 12 bytes of the table are kept, so its string can't be read. English is
        // cut as well, which leaves the fall-back nothing to show.
        const std::vector<PakInput> bad = StringFile(name, BuildStringTable({u"Credits"}).substr(0, 12));
        entries.insert(entries.end(), bad.begin(), bad.end());
    }
    AddExternalEntries(m_driver, entries);
    Start();
    ASSERT_NO_FATAL_FAILURE(SwitchLanguage(m_driver, 1));
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->m_pStringsManager->m_nLanguage, 1u); });
    WCHAR title[MAX_PATH] = {};
    GetWindowTextW(m_driver.Window(), title, MAX_PATH);
    EXPECT_EQ(std::u16string(title), u"Vantermoorlock : la maison de l\u2019horloger");

    Open(GAME_STATE_LEGALS_LOADING, GAME_STATE_LEGALS);
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            const std::vector<const TextLine*> lines = Lines(world);
            ASSERT_FALSE(lines.empty());
            // The French table holds "Mentions", so the English first line shows that the
            // fall-back took its place.
            EXPECT_EQ(std::u16string(lines[0]->m_szText), u"Vantermoorlock: the Clockmaker's House");
            world->SetGameState(GAME_STATE_CREDITS_LOADING, 1);
        });
    // Without credits the menu comes back.
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_CREDITS_LOADING, 10));
    // The loading state is awaited first, so that the menu reached here is the one after the
    // failed load.
    ASSERT_TRUE(m_driver.RunToMainMenu());
}
} // namespace

namespace
{
// Reads the tables staged in the build folder, so sample_stage has to be filled before the test
// runs. Only the counts in the headers are compared, as the texts themselves differ by language.
TEST(TextsSampleTest, EveryLanguageOfTheSampleHasTheSameStrings)
{
    // A string added to one language alone shifts the ids that the levels name.
    const std::string stage = std::string(TEST_BINARY_DIR) + "/sample_stage/";
    const std::vector<std::pair<std::string, std::string>> tables = {
        {"external/strings/_strings.", ".utf8.ucs2.raw"},
        {"external/strings/_strings.", ".commons.utf8.ucs2.raw"},
        {"main/strings/_strings.", ".credits_main.utf8.ucs2.raw"},
        {"main/strings/_strings.", ".copyrights.utf8.ucs2.raw"}};
    for (const auto& [folder, part] : tables)
    {
        std::vector<uint32_t> counts;
        for (const char* language : {"en", "fr"})
        {
            std::string bytes;
            ASSERT_TRUE(ReadFileBytes(stage + folder + language + part, bytes)) << language << part;
            CStreamMemory stream(STREAM_READ, bytes.data(), static_cast<uint32_t>(bytes.size()));
            StringTableHeader header = {};
            ASSERT_TRUE(ReadStringTableHeader(&stream, &header)) << language << part;
            counts.push_back(header.m_nStringCount);
        }
        EXPECT_EQ(counts[0], counts[1]) << part;
    }
}
} // namespace
