// The world's load through the whole program: the game constants and their normalisations, the first
// state from the logo keys, and the construction file's failures.
#include "game/world/hidden_objects_world.h"
#include "present/managed_object3d.h"
#include "tests/game/world_fixture.h"
#include "tests/support/log_capture.h"
#include "tools/file_writers/construct_writer.h"
#include "tools/file_writers/element_record_writer.h"
#include "tools/file_writers/little_endian_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace
{
// One load of the world with some settings replaced, and the check of what the game data holds
// afterwards. With no values the sample's own settings are used, which the BuiltIn case takes as
// the baseline for the others.
struct SettingsCase
{
    // Becomes the end of the test's name, so it has to be unique among the cases and made of
    // letters and digits only.
    const char* m_szName;
    std::vector<std::pair<std::string, std::string>> m_aValues;
    std::function<void(const CHiddenObjectsWorld&)> m_pfnCheck;
};

// Empty, but needed as a type of its own: the parameter type belongs to the fixture, and the
// construction cases below carry another one.
class WorldSettingsTest : public ::testing::TestWithParam<SettingsCase>
{
};

TEST_P(WorldSettingsTest, LoadKeepsTheNormalisedValue)
{
    CGameDriver driver;
    // Set before Start, because the settings are read and normalised during the load.
    driver.m_szGameSettings = GameSettingsWith(GetParam().m_aValues);
    ASSERT_TRUE(driver.Start());
    // GetParam is static in GoogleTest, so the lambda reaches the current case without capturing
    // anything.
    driver.Do([](CHiddenObjectsWorld* world) { GetParam().m_pfnCheck(*world); });
    EXPECT_EQ(driver.Quit(), 0);
}

// Refers to the world's own data, without a copy. The pointer is followed unchecked, so this is
// for use after a load that succeeded.
const HiddenObjectsGameData& Data(const CHiddenObjectsWorld& world)
{
    return *world.GameData();
}

INSTANTIATE_TEST_SUITE_P(
    Settings, WorldSettingsTest,
    ::testing::Values(SettingsCase{"BuiltIn",
                                   {},
                                   [](const CHiddenObjectsWorld& w)
                                   {
                                       EXPECT_EQ(Data(w).m_nAbuseOverClick, 3);
                                       EXPECT_FLOAT_EQ(Data(w).m_fMaxZoomRatio, 1.3f);
                                       // 2.5 s shown as whole seconds; the first miss starts a series.
                                       EXPECT_FLOAT_EQ(Data(w).m_fAbuseSeconds, 2.0f);
                                       EXPECT_FLOAT_EQ(Data(w).m_fAbuseUnderSeconds, 1.0f);
                                       EXPECT_FLOAT_EQ(w.m_fAbuseTimer, 30.0f);
                                       EXPECT_EQ(Data(w).m_nButtonParticuleIndex, 2);
                                       EXPECT_FLOAT_EQ(Data(w).m_fSolveChargeTicks, 1800.0f);
                                       // Three minutes at 1800 ticks a minute. The case with
                                       // SKIP_CHARGE_MINUTES below shows the same rate.
                                       EXPECT_FLOAT_EQ(Data(w).m_fSkipChargeTicks, 5400.0f);
                                       EXPECT_EQ(Data(w).m_nSecondsPerStar, 15u);
                                       EXPECT_EQ(Data(w).m_nPopupTextBorder, 200);
                                       EXPECT_EQ(Data(w).m_nQuizzAnswersBorder, 25);
                                       EXPECT_EQ(Data(w).m_nTextFlags, 12);
                                       EXPECT_EQ(Data(w).m_nPlayMode, PLAY_MODE_NONE);
                                       // The scale is 1 at the default size. The SmallerScreen
                                       // case expects 0.78125, which is 800 / 1024 and also 600 /
                                       // 768, so both axes shrink alike.
                                       EXPECT_FLOAT_EQ(Data(w).m_mBackground[0], 1.0f);
                                       // The external settings' timed play and web addresses.
                                       EXPECT_EQ(Data(w).m_bTimedMode, 1);
                                       EXPECT_EQ(Data(w).m_anSecondsPerObject[3], 20);
                                       EXPECT_EQ(std::u16string(Data(w).m_szMainWebSite),
                                                 u"https://www.example.org/");
                                   }},
                      SettingsCase{"LowThresholdsAreRaised",
                                   {{"ABUSE_OVER_CLICK", "1"}, {"MAX_ZOOM_REF_RATIO", "0.5"}},
                                   [](const CHiddenObjectsWorld& w)
                                   {
                                       // Two clicks are the least that is kept: 1 is raised to 2,
                                       // while the 3 of the BuiltIn case stays.
                                       EXPECT_EQ(Data(w).m_nAbuseOverClick, 2);
                                       // A ratio below 1 would make the greatest zoom smaller than
                                       // the normal view, so 0.5 is raised to 1.
                                       EXPECT_FLOAT_EQ(Data(w).m_fMaxZoomRatio, 1.0f);
                                   }},
                      SettingsCase{"ZeroClicksAndOnlyTheLowByte",
                                   {{"ABUSE_OVER_CLICK", "0"}, {"ADD_SECONDS_PER_STAR_IN_TIMED_MODE", "258"}},
                                   [](const CHiddenObjectsWorld& w)
                                   {
                                       // Zero has no meaning of its own, such as switching the
                                       // penalty off; it is raised to 2 like any other low count.
                                       EXPECT_EQ(Data(w).m_nAbuseOverClick, 2);
                                       // Only the low byte of the setting is kept: 258 is 256 + 2,
                                       // which leaves 2.
                                       EXPECT_EQ(Data(w).m_nSecondsPerStar, 2u);
                                   }},
                      SettingsCase{"ParticuleIndicesOneToFour",
                                   {{"ON_BUTTON_PARTICULE_INDEX", "4"}, {"SKIP_CHARGE_MINUTES", "2.9"}},
                                   [](const CHiddenObjectsWorld& w)
                                   {
                                       // The setting counts from 1 and the game data from 0, so 4,
                                       // the highest index allowed, is kept as 3.
                                       EXPECT_EQ(Data(w).m_nButtonParticuleIndex, 3);
                                       // The fraction of a minute is dropped before the
                                       // conversion: 2.9 becomes 2, and 2 * 1800 gives 3600 ticks.
                                       // With the fraction it would be 5220.
                                       EXPECT_FLOAT_EQ(Data(w).m_fSkipChargeTicks, 3600.0f);
                                   }},
                      SettingsCase{"SmallerScreen",
                                   {{"DEFAULT_WIDTH", "800"}, {"DEFAULT_HEIGHT", "600"}},
                                   [](const CHiddenObjectsWorld& w)
                                   { EXPECT_FLOAT_EQ(Data(w).m_mBackground[0], 0.78125f); }},
                      SettingsCase{"StarredLogoKeysLoseTheStar",
                                   {{"LOGO_TEXTURE_001_WIN32", "*STUDIO"}, {"LOGO_TEXTURE_002_WIN32", ""}},
                                   [](const CHiddenObjectsWorld& w)
                                   {
                                       EXPECT_EQ(std::u16string(Data(w).m_aszLogoKeys[0]), u"STUDIO");
                                       // An empty key stays in its place as an empty string, so
                                       // the keys after it do not move up.
                                       EXPECT_EQ(Data(w).m_aszLogoKeys[1][0], 0);
                                       // The fourth key is not among the replaced ones and keeps
                                       // the sample's value, at its own index.
                                       EXPECT_EQ(std::u16string(Data(w).m_aszLogoKeys[3]), u"COLLECTION");
                                   }}),
    [](const ::testing::TestParamInfo<SettingsCase>& info) { return info.param.m_szName; });

// The states after each of the first frames.
std::vector<GameState> FirstStates(CGameDriver& driver, int frames)
{
    // The state right after the start is the first entry, so a list of three states takes only two
    // frames. If the program ends early the list comes out shorter, and the comparison in the
    // caller fails.
    std::vector<GameState> states = {driver.State()};
    for (int i = 1; i < frames && driver.RunFrames(1); ++i)
        states.push_back(driver.State());
    return states;
}

// Each part runs in its own block, so the first driver is gone before the second is made.
TEST(WorldLogos, TheChainSkipsEmptyKeys)
{
    {
        // Logo 1 (the splash screen), then logo 4; no logo time and no second splash screen.
        CGameDriver driver;
        // Removed from this driver's own folder before the start, so the first splash screen is
        // the only one left to show.
        std::filesystem::remove(driver.Folder() + "/Data_full_Win32/splashscreen_2_1024x768.jpg");
        // With no seconds to show, a logo gives way on the next frame, which is why consecutive
        // states can be compared. The fourth key is left alone, so the chain jumps from logo 1
        // over the two empty keys to logo 4.
        driver.m_szGameSettings = GameSettingsWith({{"LOGOS_SECONDS_SHOWED", "0"},
                                                    {"LOGO_TEXTURE_001_WIN32", "PUBLISHER"},
                                                    {"LOGO_TEXTURE_002_WIN32", ""},
                                                    {"LOGO_TEXTURE_003_WIN32", ""}});
        ASSERT_TRUE(driver.Start());
        EXPECT_EQ(FirstStates(driver, 3),
                  (std::vector<GameState>{GAME_STATE_LOGO_1, GAME_STATE_LOGO_4, GAME_STATE_TITLE_LOADING}));
        EXPECT_EQ(driver.Quit(), 0);
    }
    {
        // No logo and no splash screen at all: the title's loading is the first state.
        CGameDriver driver;
        for (const char* splash : {"splashscreen_1_1024x768.jpg", "splashscreen_2_1024x768.jpg"})
            std::filesystem::remove(driver.Folder() + "/Data_full_Win32/" + splash);
        driver.m_szGameSettings = GameSettingsWith(
            {{"LOGO_TEXTURE_002_WIN32", ""}, {"LOGO_TEXTURE_003_WIN32", ""}, {"LOGO_TEXTURE_004_WIN32", ""}});
        ASSERT_TRUE(driver.Start());
        EXPECT_EQ(FirstStates(driver, 2),
                  (std::vector<GameState>{GAME_STATE_TITLE_PREPARE, GAME_STATE_TITLE_ZOOM_IN}));
        EXPECT_EQ(driver.Quit(), 0);
    }
}

// A widget whose picture is missing stops the load at its step: with its failure line, or with none
// for the touch marks.
TEST(WorldLoad, AWidgetWithoutItsPictureStopsTheLoadAtItsStep)
{
    struct Case
    {
        // The setting that is pointed at a picture that does not exist; the rest of the settings
        // stay the sample's.
        const char* key;
        // The step's name as the load logs it, without the prefix and the line feed that the check
        // adds.
        const char16_t* step;
        // Null where no failure line is looked for, as with CParticules and CTouchScreen. Those
        // cases rest on the step lines and the exit code.
        const char16_t* failure;
    };
    for (const Case& c :
         {Case{"DLG_UPPER_LEFT_TEXTURE_FILE_NAME", u"CToolbar",
               u"# CHiddenObjectsWorld::Load failed! CToolbar error\n"},
          Case{"TIMER_TEXTURE_FILE_NAME", u"CHint", u"# CHiddenObjectsWorld::Load failed! CHint error\n"},
          Case{"STARS_TEXTURE_FILE_NAME", u"CStars", u"# CHiddenObjectsWorld::Load failed! CStars error\n"},
          Case{"STAR_TEXTURE_FILE_NAME", u"CParticules", nullptr},
          Case{"FLASHLIGHT_TEXTURE_FILE_NAME", u"CFlashlight",
               u"# CHiddenObjectsWorld::Load failed! CFlashlight error\n"},
          Case{"BUBBLE_ARROW_TEXTURE_FILE_NAME", u"CBubbleText",
               u"# CHiddenObjectsWorld::Load failed! CBubbleText error\n"},
          Case{"TOUCH_TEXTURE_FILE_NAME", u"CTouchScreen", nullptr}})
    {
        // Made before the driver, so that it is there for the first line of the load and is
        // destroyed after the driver.
        LogCapture log;
        CGameDriver driver;
        driver.m_szGameSettings = GameSettingsWith({{c.key, "textures/missing.png"}});
        EXPECT_FALSE(driver.Start()) << c.key;
        // Quit is also called after a failed start, as it hands back the exit code.
        EXPECT_EQ(driver.Quit(), -1);
        EXPECT_TRUE(LoggedLine(u"# CHiddenObjectsWorld::LoadWorld - " + std::u16string(c.step) + u"\n"));
        if (c.failure != nullptr)
        {
            EXPECT_TRUE(LoggedLine(c.failure)) << c.key;
        }
        // This is the step that follows CTouchScreen, the last of the widgets tested here. A load
        // that got past the missing picture and through the remaining widgets would log it, so one
        // line serves all the cases.
        EXPECT_FALSE(LoggedLine(u"# CHiddenObjectsWorld::LoadWorld - CInertiaPosition pos\n")) << c.key;
    }
}

// A widget's construction file that is missing or cut short stops the load at its step; the steps
// after it never run.
TEST(WorldLoad, AWidgetRecordThatDoesNotReadStopsTheLoadAtItsStep)
{
    struct Case
    {
        PakInput m_Entry;
        // The step that has to be logged although it fails.
        const char16_t* m_szStep;
        const char16_t* m_szLine; // the refused-file line, or null
        // The step directly after the failing one in the load's order. It has to be changed along
        // with that order, or its absence from the log proves nothing.
        const char16_t* m_szNext;
    };
    // Used for the stars record alone, which is put together by hand from its full path, this
    // header and a body of a single number. The other two records are made by RawEntry.
    const std::string header = BuildRawFileHeader("Vantermoorlock", 262);
    for (const Case& c :
         {Case{RawEntry("_menu_hint.raw", ""), u"CHint", nullptr, u"CStars"},
          Case{
              {"_raw.full.Win32/_menu_stars.raw", header + LittleEndian32(1)},
              u"CStars",
              u"# CHiddenObjectsWorld::Load failed! \"_raw.full.Win32/_menu_stars.raw\" cannot be read !!!\n",
              u"CParticules"},
          // The element's record, then a thousand layers that the file does not hold.
          Case{RawEntry("_menu_0.raw", std::string(1, '\1') + std::string(16, '\0') + LittleEndian32(1000)),
               u"CScreenLayeredMenu intro", nullptr, u"CScreenLayeredMenu outro"}})
    {
        LogCapture log;
        CGameDriver driver;
        // The damaged record has to be in place before Start, which reads it during the load.
        AddExternalEntries(driver, {c.m_Entry});
        EXPECT_FALSE(driver.Start()) << c.m_Entry.name;
        EXPECT_EQ(driver.Quit(), -1);
        const std::u16string prefix = u"# CHiddenObjectsWorld::LoadWorld - ";
        // A step logs its name before it does its work, so the failing step still appears in the
        // log and the one after it does not.
        EXPECT_TRUE(LoggedLine(prefix + c.m_szStep + u"\n")) << c.m_Entry.name;
        EXPECT_FALSE(LoggedLine(prefix + c.m_szNext + u"\n")) << c.m_Entry.name;
        if (c.m_szLine != nullptr)
        {
            EXPECT_TRUE(LoggedLine(c.m_szLine));
        }
    }
}

TEST(WorldLoad, AParticuleIndexOutsideOneToFourStopsTheLoad)
{
    // The two values just outside the range; 4, the upper end, is accepted in the settings cases
    // above.
    for (const char* index : {"0", "5"})
    {
        LogCapture log;
        CGameDriver driver;
        driver.m_szGameSettings = GameSettingsWith({{"ON_BUTTON_PARTICULE_INDEX", index}});
        EXPECT_FALSE(driver.Start()) << index;
        EXPECT_EQ(driver.Quit(), -1);
        EXPECT_TRUE(
            LoggedLine(u"# CHiddenObjectsWorld::Load error ON_BUTTON_PARTICULE_INDEX invalid index !!!\n"));
        // The steps after it never ran.
        EXPECT_FALSE(LoggedLine(u"# CHiddenObjectsWorld::LoadWorld - OnPrepareGame\n"));
        // The failure is told once: the load stops with a single error box, without further ones
        // from later steps.
        EXPECT_EQ(driver.Boxes().size(), 1u);
    }
}

TEST(WorldLoad, EveryStepIsLoggedInOrder)
{
    LogCapture log;
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    EXPECT_EQ(driver.Quit(), 0);
    // The whole list is compared, so a step that is added, dropped or moved fails here. The
    // stopping tests above use the same names to tell how far a load came.
    const std::vector<std::u16string> steps = {u"LoadExternalParam",
                                               u"LoadFont",
                                               u"OnRawSounds",
                                               u"LoadMusicManager",
                                               u"LoadBrightnessManager",
                                               u"OnLoadPartners",
                                               u"LoadStringsManager",
                                               u"CBackground",
                                               u"CMenus",
                                               u"CWebScoring",
                                               u"GET_PARAMETERS_MORE_GAMES",
                                               u"CToolbar",
                                               u"CBorders",
                                               u"CHint",
                                               u"CStars",
                                               u"CParticules",
                                               u"CFlashlight",
                                               u"CBubbleText",
                                               u"CTouchScreen",
                                               u"CInertiaPosition pos",
                                               u"CInertiaPosition credits",
                                               u"CScreenLayeredMenu intro",
                                               u"CScreenLayeredMenu outro",
                                               u"m_pMenuDialog->Load",
                                               u"CPopupText objectif",
                                               u"CPopupText waiting",
                                               u"CPopupText ingame",
                                               u"CPopupText tuto",
                                               u"OnPrepareGame",
                                               u"UniqueIdentifier",
                                               u"OnLoadProfile"};
    std::vector<std::u16string> logged;
    const std::u16string prefix = u"# CHiddenObjectsWorld::LoadWorld - ";
    // Other lines in the log are passed over. From a step's line both the prefix and the final
    // line feed are cut, so the prefix followed by LoadFont and a line feed leaves LoadFont.
    for (const LogCapture::Line& line : LogCapture::Lines())
        if (line.m_szLine.compare(0, prefix.size(), prefix) == 0)
            logged.push_back(line.m_szLine.substr(prefix.size(), line.m_szLine.size() - prefix.size() - 1));
    EXPECT_EQ(logged, steps);
}

// A construction file of the given kinds and a tool flag pair.
std::string Construct(const std::vector<uint32_t>& levels, const std::vector<uint32_t>& tooltips)
{
    ConstructInput input;
    // Differs from the sample's own version, 1, so that reading 7 back proves that the replaced
    // file was used.
    input.build = 7;
    input.levelKinds = levels;
    input.tooltipKinds = tooltips;
    // The sample has this flag set, so a 0 read back must come from the replaced file too.
    input.toolFlag1 = 0;
    return BuildConstructBody(input);
}

// A set of replaced records and the outcome of preparing the game with them. The expected line
// also decides which outcome it is, so a case that fails can never leave it empty.
struct ConstructCase
{
    const char* m_szName;
    // The replaced records by name; what is not listed here is read from the sample, such as the
    // level records that the kinds call for.
    std::vector<PakInput> m_aEntries;
    std::u16string m_szLine; // the failure's own line, or empty when the preparation succeeds
};

class WorldConstructTest : public ::testing::TestWithParam<ConstructCase>
{
};

TEST_P(WorldConstructTest, PreparesOrStopsWithItsLine)
{
    LogCapture log;
    CGameDriver driver;
    AddExternalEntries(driver, GetParam().m_aEntries);
    const bool started = driver.Start();
    // An empty line stands for a preparation that succeeds, so the start has to succeed for
    // exactly those cases.
    EXPECT_EQ(started, GetParam().m_szLine.empty());
    if (started)
        driver.Do(
            [](CHiddenObjectsWorld* world)
            {
                // These values fit a construction file without levels and tooltips, the one case
                // that succeeds. Another succeeding case with contents would need its own
                // expectations.
                EXPECT_EQ(world->m_nLevelCount, 0u);
                EXPECT_EQ(world->m_nTooltipCount, 0u);
                EXPECT_EQ(world->GameData()->m_nConstructVersion, 7u);
                EXPECT_EQ(world->GameData()->m_bToolFlag1, 0);
            });
    EXPECT_EQ(driver.Quit(), started ? 0 : -1);
    if (!started)
    {
        EXPECT_TRUE(LoggedLine(u"# CHiddenObjectsWorld::Load failed! OnPrepareGame error\n"));
        // Where a case has no message of its own it gives the line of the OnPrepareGame step. That
        // shows only that the step was reached; the general failure line above shows that it
        // failed there.
        EXPECT_TRUE(LoggedLine(GetParam().m_szLine));
    }
}

// As 32-bit numbers, 196 bytes hold 49 entries, one fewer than the 50 pages, 0 to 49, that the
// sample's table answers for in the last test.
const std::string kShortTutorial(196, '\0');

// Kinds 0x4001 to 0x4005 are levels, so 0x4006 is the first value past them. Level records are
// numbered from 0: the thirteenth kind asks for _level_12.raw, while the sample ends at
// _level_11.raw. In DamagedCount the file promises 0x40000000 kinds, 4 GiB at four bytes each, and
// holds one.
INSTANTIATE_TEST_SUITE_P(
    Construct, WorldConstructTest,
    ::testing::Values(
        ConstructCase{"NoLevelsNoTooltips", {RawEntry("_construct.raw", Construct({}, {}))}, u""},
        // The first level is made and loaded; the second stops the preparation.
        ConstructCase{"UnknownLevelKind",
                      {RawEntry("_construct.raw", Construct({0x4001, 0x4006}, {}))},
                      u"# CHiddenObjectsWorld::LoadWorld - OnPrepareGame\n"},
        // A plain scene element is no level.
        ConstructCase{"PlainElementKind",
                      {RawEntry("_construct.raw", Construct({0x8000}, {}))},
                      u"# CHiddenObjectsWorld::LoadWorld - OnPrepareGame\n"},
        ConstructCase{"UnknownTooltipKind",
                      {RawEntry("_construct.raw", Construct({}, {0x2001, 0x2003}))},
                      u"# CHiddenObjectsWorld::LoadWorld - OnPrepareGame\n"},
        // The sample's twelve level records, then one more.
        ConstructCase{
            "MissingLevelRecord",
            {RawEntry("_construct.raw", Construct({0x4001, 0x4001, 0x4001, 0x4005, 0x4004, 0x4003, 0x4002,
                                                   0x4001, 0x4001, 0x4002, 0x4005, 0x4002, 0x4001},
                                                  {}))},
            u"# CHiddenObjectsWorld::OnPrepareGame failed! \"_raw.full.Win32/_level_12.raw\" is "
            u"missing !!!\n"},
        // A count far past the file's end: the read stops at the end of the bytes.
        ConstructCase{"DamagedCount",
                      {RawEntry("_construct.raw",
                                LittleEndian32(1) + LittleEndian32(0x40000000) + LittleEndian32(0x4001))},
                      u"# CHiddenObjectsWorld::LoadWorld - OnPrepareGame\n"},
        ConstructCase{
            "ShortTutorialTable",
            {RawEntry("_construct.raw", Construct({}, {})), RawEntry("_menu_tuto.raw", kShortTutorial)},
            u"# CHiddenObjectsWorld::LoadWorld - OnPrepareGame\n"}),
    [](const ::testing::TestParamInfo<ConstructCase>& info) { return info.param.m_szName; });

TEST(WorldConstruct, TheSampleRulesReadBackThroughTheWorld)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            const HiddenObjectsGameData* data = world->GameData();
            EXPECT_EQ(data->m_nConstructVersion, 1u);
            // Fatal, because the checks below index the level array and must not run on a shorter
            // one.
            ASSERT_EQ(world->m_nLevelCount, 12u);
            // The order of the file is kept: the fourth and fifth kinds, counted from 1, are the
            // same as in the list of the MissingLevelRecord case.
            EXPECT_EQ(world->m_ppLevels[3]->m_nKind, 0x4005u);
            EXPECT_EQ(world->m_ppLevels[4]->m_nKind, 0x4004u);
            EXPECT_EQ(world->m_nTooltipCount, 2u);
            EXPECT_EQ(data->m_bToolFlag1, 1);
            EXPECT_EQ(data->m_bToolFlag2, 1);
            EXPECT_EQ(world->GetTutorialString(0), 1);
            // The match-three level's no-move message.
            EXPECT_EQ(world->GetTutorialString(49), 79);
            // The shoot level's closing page and the scenes' first page.
            EXPECT_EQ(world->GetTutorialString(1), 95);
            EXPECT_EQ(world->GetTutorialString(2), 80);
            // Past the table there is no page.
            EXPECT_EQ(world->GetTutorialString(50), -1);
            // The scenes' parts (34, 31, 27, 28 and 24), three in the match-three's record, two in the
            // sliding puzzle's, seven in the shoot level's, three in the jigsaw's and in each bonus jigsaw's,
            // four in the bonus match-three's, eight and six in the tooltips', three in the labels' and one
            // in the clock's.
            EXPECT_EQ(data->m_nPartTotal, 187u);
        });
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
