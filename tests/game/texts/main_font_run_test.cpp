// The sample played with the main font that the start flags and settings choose when no charset font is
// asked for: the shipped glyph atlas of the TrueType face, or the face itself rendered into an atlas at
// start. Each run goes from the main menu in French (whose accented letters the atlas must hold) into the
// first level, reads plain string tables and saves a picture of both.
#include "core/managed_world.h"
#include "engine3d/texture.h"
#include "game/world/hidden_objects_world.h"
#include "present/strings_manager.h"
#include "present/zelph_font.h"
#include "present/zelph_font_charset.h"
#include "tests/game/world_fixture.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
constexpr uint32_t LANGUAGE_FRENCH = 1;

struct MainFont
{
    const char* name;
    // The game settings' font kind; null keeps the built-in one (the glyph atlas).
    const char* loadFontType;
    uint32_t fontType;
};

class MainFontRun : public testing::TestWithParam<MainFont>
{
};

// The shipped start flags with the charset font off.
void WithoutCharsetFont(const CGameDriver& driver)
{
    const char flags[] = {2, 0, 1, 1, 0, 0};
    std::ofstream(driver.Folder() + "/Data_full_Win32/prefetch.params", std::ios::binary)
        .write(flags, sizeof flags);
}

TEST_P(MainFontRun, DrawsTheMenusAndALevelFromPlainTables)
{
    const MainFont& font = GetParam();
    const std::string out = TestOutputFolder("main_font");
    CGameDriver driver;
    if (font.loadFontType != nullptr)
        driver.m_szGameSettings = GameSettingsWith({{"LOAD_FONT_TYPE", font.loadFontType}});
    WithoutCharsetFont(driver);
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    driver.Do(
        [&font](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->m_nFontType, font.fontType);
            CZelphFont* main = world->m_pFont;
            ASSERT_NE(main, nullptr);
            EXPECT_EQ(dynamic_cast<CZelphFontCharset*>(main), nullptr);
            // One 8-bit atlas 1,024 texels wide for codes 32 to 287, made at the face's reference size.
            ASSERT_NE(main->m_pMetrics, nullptr);
            EXPECT_EQ(main->m_pMetrics->m_nReferenceSize, 30);
            EXPECT_EQ(main->m_pMetrics->m_fAtlasWidth, 1024.0f);
            EXPECT_EQ(main->m_pMetrics->m_fAtlasHeight, 256.0f);
            C3DTexture* atlas = main->GetTexture(0);
            ASSERT_NE(atlas, nullptr);
            EXPECT_EQ(atlas->GetWidth(), 1024);
            EXPECT_EQ(atlas->GetHeight(), 256);
            for (const char16_t c : {u'A', u'\u00E9', u'\u00E7'})
            {
                const GlyphRect& glyph = main->m_pGlyphs[c];
                EXPECT_GT(glyph.m_fUMax, glyph.m_fUMin) << static_cast<int>(c);
                EXPECT_GT(glyph.m_fVMax, glyph.m_fVMin) << static_cast<int>(c);
            }
        });
    ASSERT_NO_FATAL_FAILURE(SwitchLanguage(driver, LANGUAGE_FRENCH));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            // Plain tables: the strings are characters, drawn without a symbol step, and measure wide.
            const CStringsManager* strings = world->m_pStringsManager;
            ASSERT_NE(strings, nullptr);
            EXPECT_EQ(strings->m_nLanguage, LANGUAGE_FRENCH);
            bool accented = false;
            for (uint32_t i = 0; i < strings->GetGameStringCount() && !accented; ++i)
            {
                const WCHAR* text = strings->GetGameString(i);
                for (const WCHAR* c = text; c != nullptr && *c != 0; ++c)
                    accented = accented || *c == u'\u00E9';
            }
            EXPECT_TRUE(accented);
            // The face gives the accented letter its base letter's advance.
            C3DVector3 plain{}, accent{};
            ASSERT_EQ(world->m_pFont->MeasureText(&plain, u"trouve", 30.0f, 30.0f), RESULT_OK);
            ASSERT_EQ(world->m_pFont->MeasureText(&accent, u"trouv\u00E9", 30.0f, 30.0f), RESULT_OK);
            EXPECT_GT(plain.x, 0.0f);
            EXPECT_FLOAT_EQ(accent.x, plain.x);
        });
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_TRUE(driver.RunFrames(30));
    EXPECT_TRUE(driver.SaveFrame(out + font.name + "_main_menu_fr.png"));

    ASSERT_NO_FATAL_FAILURE(SelectNewGame(driver));
    ASSERT_TRUE(driver.RunToPlaying(300));
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_TRUE(driver.RunFrames(30));
    EXPECT_EQ(driver.Level(), 0);
    EXPECT_TRUE(driver.SaveFrame(out + font.name + "_level_fr.png"));
    EXPECT_TRUE(driver.Boxes().empty());
    EXPECT_EQ(driver.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(StartFlags, MainFontRun,
                         testing::Values(MainFont{"glyph_atlas", nullptr, FONT_TYPE_GLYPH},
                                         MainFont{"truetype", "0", FONT_TYPE_TRUETYPE}),
                         [](const testing::TestParamInfo<MainFont>& info)
                         { return std::string(info.param.name); });
} // namespace
