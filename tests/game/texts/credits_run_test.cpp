// The credits as a player reads them: in French, the French sources and licences, naming the pictures'
// authors and no build tool; the medallions stand left of the lines that scroll past them. Checked by the
// credits text and the frame's pixels beside the lines; a picture of each language.
#include "game/menus/menus.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/world_fixture.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t LANGUAGE_ENGLISH = 0, LANGUAGE_FRENCH = 1;
constexpr uint32_t MENU_ID_OPTIONS = 7, MENU_ID_CREDITS = 0x2B;

// The lines of the credits text joined by spaces (the wrapping undone).
std::u16string Unwrapped(const char16_t* text)
{
    std::u16string joined;
    for (; *text != 0; ++text)
        joined += *text == u'\n' ? u' ' : *text;
    return joined;
}

// The Latin-1 lines of the language's sources and licences.
std::vector<std::u16string> SourceLines(const std::string& language)
{
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/sample/credits/" + language + ".txt");
    std::vector<std::u16string> lines;
    for (std::string line; std::getline(in, line);)
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::u16string wide;
        for (size_t i = 0; i < line.size(); ++i)
        {
            const auto c = static_cast<unsigned char>(line[i]);
            if (c >= 0xC0 && i + 1 < line.size())
                wide +=
                    static_cast<char16_t>((c & 0x1F) << 6 | (static_cast<unsigned char>(line[++i]) & 0x3F));
            else
                wide += static_cast<char16_t>(c);
        }
        lines.push_back(wide);
    }
    return lines;
}

void OpenCredits(CGameDriver& driver)
{
    ClickMenuItem(driver, MENU_ID_OPTIONS);
    ClickMenuItem(driver, MENU_ID_CREDITS);
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_CREDITS, 100)) << "state " << driver.State();
    ASSERT_TRUE(driver.RunUntilFaded(100));
}

// Beside the start of the lines, at the height of each medallion, the page's plain ground shows as it
// does further right, where no medallion stands (the lines start at the bottom of the screen); only the
// medallion's soft shadow may reach there.
void ExpectMedallionsLeftOfTheLines(CGameDriver& driver)
{
    const CGameDriver::Frame frame = driver.ReadFrame();
    for (const int y : {134, 384, 634})
        for (int dy = -40; dy <= 40; dy += 8)
        {
            const auto clear = frame.At(300, y + dy), beside = frame.At(148, y + dy);
            ASSERT_TRUE(clear && beside);
            for (int k = 0; k < 3; ++k)
            {
                EXPECT_LE(std::abs((*clear)[k] - (*beside)[k]), 20) << "y " << y + dy;
            }
        }
}
} // namespace

TEST(CreditsRun, TheCreditsNameTheirSourcesInThePlayersLanguageBesideTheMedallions)
{
    const std::string out = TestOutputFolder("credits");
    for (const uint32_t language : {LANGUAGE_ENGLISH, LANGUAGE_FRENCH})
    {
        const std::string code = language == LANGUAGE_FRENCH ? "fr" : "en";
        CGameDriver driver;
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.RunToMainMenu());
        ASSERT_TRUE(driver.RunUntilFaded(100));
        if (language != LANGUAGE_ENGLISH)
        {
            ASSERT_NO_FATAL_FAILURE(SwitchLanguage(driver, language));
        }
        ASSERT_NO_FATAL_FAILURE(OpenCredits(driver));
        driver.Do(
            [&code](CHiddenObjectsWorld* world)
            {
                const std::u16string text = Unwrapped(world->m_pCreditsText);
                const std::vector<std::u16string> lines = SourceLines(code);
                ASSERT_FALSE(lines.empty());
                for (const std::u16string& line : lines)
                    EXPECT_NE(text.find(line), std::u16string::npos)
                        << code << ": " << std::string(line.begin(), line.end());
                EXPECT_EQ(text.find(u"make_"), std::u16string::npos) << code;
                EXPECT_EQ(text.find(u"tool"), std::u16string::npos) << code;
            });
        ASSERT_NO_FATAL_FAILURE(ExpectMedallionsLeftOfTheLines(driver));
        EXPECT_TRUE(driver.SaveFrame(out + "credits_" + code + ".png"));
        // Scrolled on, the lines pass beside the medallions.
        ASSERT_TRUE(driver.RunFrames(300));
        EXPECT_TRUE(driver.SaveFrame(out + "credits_" + code + "_scrolled.png"));
        // Closed by its button.
        driver.Click(944.0f, 688.0f);
        ASSERT_TRUE(driver.RunUntil(GAME_STATE_MAIN_MENU, 100)) << "state " << driver.State();
        EXPECT_EQ(driver.Quit(), 0);
    }
}
