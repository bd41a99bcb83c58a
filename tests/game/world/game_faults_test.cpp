// The whole game with a damaged data folder or save folder: a clear error box and exit -1, or the
// game's fallback, and never a crash.
#include "game/widgets/hint.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/windows.h"
#include "tests/game/world_fixture.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace
{
namespace fs = std::filesystem;

// Starts the whole game on damaged folders and puts its window through mode changes, then judges
// it by exit code, error boxes, log lines and frames. The data faults are a table: each row
// damages a fresh driver's folder before Start, and one test body compares the result with the
// outcome the row names. The save folder test blocks the folder with a plain file and looks for
// the failure in the log. The window test keeps one frame of a level as its reference and compares
// later frames with it, allowing for a small part of differing pixels.
enum class Outcome
{
    Refused, // one error box, exit -1
    Plays,   // the main menu is reached and the game quits with 0
};

struct DataFault
{
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* m_szName;
    // Runs after the driver is built and before Start, so the game meets the damage on its first
    // read.
    std::function<void(CGameDriver&)> m_pfnDamage;
    Outcome m_eOutcome;
    // A file the error box names, when the fault is in one.
    const char16_t* m_szNamed = nullptr;
};

std::string DataFile(const CGameDriver& driver, const std::string& name)
{
    return driver.Folder() + "/Data_full_Win32/" + name;
}

// Keeps the first half, rounded down: 1001 bytes become 500. A failed ASSERT returns from this
// function alone, and the calling test runs on.
void CutFile(const std::string& path)
{
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    ASSERT_TRUE(WriteFileBytes(path, bytes.substr(0, bytes.size() / 2)));
}

const std::string kGarbage = "not what this file should hold, not at all";

class DataFaultTest : public ::testing::TestWithParam<DataFault>
{
};

TEST_P(DataFaultTest, EndsWithAnErrorOrPlaysNeverCrashes)
{
    CGameDriver driver;
    GetParam().m_pfnDamage(driver);
    // The result is kept and not asserted at once, because for a refused start false is the right
    // answer.
    const bool started = driver.Start();
    if (GetParam().m_eOutcome == Outcome::Refused)
    {
        EXPECT_FALSE(started);
        EXPECT_EQ(driver.Quit(), -1);
        // An ASSERT, since the next check reads the first box and must not do so on an empty list.
        ASSERT_EQ(driver.Boxes().size(), 1u);
        if (GetParam().m_szNamed != nullptr)
        {
            EXPECT_NE(driver.Boxes()[0].find(GetParam().m_szNamed), std::u16string::npos);
        }
        return;
    }
    ASSERT_TRUE(started);
    EXPECT_TRUE(driver.RunToMainMenu());
    EXPECT_EQ(driver.Quit(), 0);
    EXPECT_TRUE(driver.Boxes().empty());
}

// The function at the end names the cases, so the first runs as
// Data/DataFaultTest.EndsWithAnErrorOrPlaysNeverCrashes/MainArchiveMissing.
INSTANTIATE_TEST_SUITE_P(
    Data, DataFaultTest,
    ::testing::Values(
        DataFault{"MainArchiveMissing",
                  [](CGameDriver& d) { fs::remove(DataFile(d, "Vantermoorlock_full_Win32.pak")); },
                  Outcome::Refused},
        DataFault{"MainArchiveCut",
                  [](CGameDriver& d) { CutFile(DataFile(d, "Vantermoorlock_full_Win32.pak")); },
                  Outcome::Refused},
        DataFault{"ExternalArchiveGarbage",
                  [](CGameDriver& d)
                  { WriteFileBytes(DataFile(d, "Vantermoorlock_external_Win32.pak"), kGarbage); },
                  Outcome::Refused, u"Vantermoorlock_external_Win32.pak"},
        DataFault{"ConstructionFileGarbage",
                  [](CGameDriver& d) { AddExternalEntries(d, {RawEntry("_construct.raw", kGarbage)}); },
                  Outcome::Refused, u"_construct.raw"},
        DataFault{"ConstructionFileWithoutHeader",
                  [](CGameDriver& d) {
                      // The entry's path is written out in full and its bytes go in without
                      // RawEntry, unlike the case before. An error box is still required, but the
                      // case does not ask which file it names.
                      AddExternalEntries(d, {{"_raw.full.Win32/_construct.raw", kGarbage}});
                  },
                  Outcome::Refused},
        DataFault{"LevelRecordCut",
                  [](CGameDriver& d) { AddExternalEntries(d, {RawEntry("_level_0.raw", "\x01")}); },
                  Outcome::Refused, u"_level_0.raw"},
        DataFault{"TutorialTableCut",
                  [](CGameDriver& d) { AddExternalEntries(d, {RawEntry("_menu_tuto.raw", "\x01\x02")}); },
                  Outcome::Refused, u"_menu_tuto.raw"},
        DataFault{"BackgroundTextureGarbage",
                  [](CGameDriver& d) {
                      // A damaged picture is no reason to refuse: the menu must be reached with no
                      // error box at all.
                      AddExternalEntries(d, {{"textures/background.png", kGarbage}});
                  },
                  Outcome::Plays},
        DataFault{"LogoTextureGarbage",
                  [](CGameDriver& d) {
                      AddExternalEntries(d, {{"textures.Desktop/logo_studio.1024x768.jpg", kGarbage}});
                  },
                  Outcome::Plays},
        DataFault{"FontAtlasGarbage",
                  [](CGameDriver& d) {
                      // Unlike the pictures above, a damaged font file must stop the start, and
                      // the box has to name it.
                      AddExternalEntries(d, {{"fonts/ZUZUR.desktop.charset", kGarbage}});
                  },
                  Outcome::Refused, u"fonts/ZUZUR.desktop.charset"},
        DataFault{"StringTableGarbage",
                  [](CGameDriver& d) {
                      // Damaged strings still let the game reach its menu, while the sound table
                      // in the next case, damaged with the same bytes, must stop it.
                      AddExternalEntries(d, {{"strings/_strings.en.utf8.ucs2.raw", kGarbage}});
                  },
                  Outcome::Plays},
        DataFault{"SoundTableGarbage",
                  [](CGameDriver& d) {
                      AddExternalEntries(d, {{"strings/_sounds.ascii.ucs2.raw", kGarbage}});
                  },
                  Outcome::Refused, u"_sounds.ascii.ucs2.raw"},
        DataFault{"SoundFilesMissing", [](CGameDriver& d) { fs::remove_all(DataFile(d, "sounds")); },
                  Outcome::Refused},
        DataFault{"SplashScreenMissing",
                  [](CGameDriver& d) { fs::remove(DataFile(d, "splashscreen_1_1024x768.jpg")); },
                  Outcome::Plays}),
    [](const ::testing::TestParamInfo<DataFault>& info) { return info.param.m_szName; });

// A save folder that cannot be made: the game plays on and says why no save was written.
TEST(SaveFolderFault, AFolderThatCannotBeMadeLetsTheGamePlay)
{
    CGameDriver driver;
    LogCapture log;
    fs::create_directories(driver.Folder() + "/save");
    // A plain file takes the folder's name, so a folder of that name cannot be created beside it.
    ASSERT_TRUE(WriteFileBytes(driver.Folder() + "/save/Kiv Adventure", "a file where the folder should be"));
    ASSERT_TRUE(driver.Start());
    EXPECT_TRUE(driver.RunToMainMenu());
    EXPECT_EQ(driver.Quit(), 0);
    EXPECT_TRUE(driver.Boxes().empty());
    const std::u16string failure = u"# CHiddenObjectsWorld::SaveOptions failed! \"";
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // test for a prefix. What follows the opening quote is left open.
    EXPECT_TRUE(std::any_of(LogCapture::Lines().begin(), LogCapture::Lines().end(),
                            [&](const LogCapture::Line& line)
                            { return line.m_szLine.rfind(failure, 0) == 0; }));
}

// The part of the pixels that differ by more than a few units in a channel; 1 when the frames cannot be
// compared.
double DifferentPart(const CGameDriver::Frame& a, const CGameDriver::Frame& b)
{
    // Returning 1 makes frames of different sizes fail the comparison with kSameFrame, and it also
    // keeps the division below from meeting an empty frame.
    if (a.rows.empty() || a.width != b.width || a.height != b.height)
        return 1.0;
    constexpr int kNear = 8;
    size_t different = 0;
    // Rows hold three bytes to a pixel, and an incomplete group at a row's end is skipped. The
    // bytes are made unsigned before the subtraction because char may be signed: 0x7F and 0x80
    // differ by 1, but as signed values they would differ by 255.
    for (size_t y = 0; y < a.rows.size(); ++y)
        for (size_t x = 0; x + 2 < a.rows[y].size(); x += 3)
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(static_cast<unsigned char>(a.rows[y][x + c]) -
                             static_cast<unsigned char>(b.rows[y][x + c])) > kNear)
                {
                    ++different;
                    // Leaves the channel loop, so a pixel that differs in all three channels still
                    // counts once.
                    break;
                }
    // At 1024 x 768 there are 786432 pixels, so a limit of 0.02 lets up to 15728 of them differ.
    return static_cast<double>(different) / (static_cast<double>(a.width) * a.height);
}

// Widgets that move on their own (the hint's charge, the toolbar's ticker) change a few pixels.
constexpr double kSameFrame = 0.02;

// The window minimised and restored, then switched out of full screen and back, while a level plays: the
// device comes back and the level draws as before.
TEST(WindowFault, MinimisedRestoredAndFullScreenDuringALevel)
{
    CGameDriver driver;
    StartFirstLevel(driver, 2);
    // The hint dial's charge would change the frames as it fills.
    driver.Do([](CHiddenObjectsWorld* world) { world->Hint()->SetEnabled(false); });
    // The reference frame must be drawn after the hint was switched off, or the later frames would
    // differ from it by the dial.
    ASSERT_TRUE(driver.RunFrames(2));
    const CGameDriver::Frame before = driver.ReadFrame();

    driver.Do([&](CHiddenObjectsWorld*) { ShowWindow(driver.Window(), SW_MINIMIZE); });
    ASSERT_TRUE(driver.RunFrames(5));
    // Confirms that the window really was minimised; otherwise the rest could pass without the
    // fault having happened.
    driver.Do([&](CHiddenObjectsWorld*) { EXPECT_TRUE(IsIconic(driver.Window())); });
    driver.Do([&](CHiddenObjectsWorld*) { ShowWindow(driver.Window(), SW_RESTORE); });
    driver.SetFocused(true);
    ASSERT_TRUE(driver.RunFrames(5));
    // The game may have paused itself in the meantime. The pause menu has to be left and its fade
    // finished before the frames can be compared.
    if (driver.State() == GAME_STATE_PAUSE_MENU)
    {
        driver.Do([](CHiddenObjectsWorld* world) { world->ResumeGame(); });
        ASSERT_TRUE(driver.RunUntilFaded(100));
        ASSERT_TRUE(driver.RunFrames(2));
    }
    EXPECT_EQ(driver.State(), GAME_STATE_PLAYING);
    EXPECT_LT(DifferentPart(driver.ReadFrame(), before), kSameFrame);

    // The starting mode is remembered, so the test holds whether the game began in a window or in
    // full screen.
    uint8_t fullscreen = 0;
    driver.Do([&](CHiddenObjectsWorld* world) { fullscreen = world->m_pPrivate->m_bFullscreen; });
    for (int toggle = 0; toggle < 2; ++toggle)
    {
        // The keys are let go in the re-made window, which the player clicks into first.
        driver.KeyDown(VK_MENU);
        // Alt is already down here, which makes this the Alt+Enter that switches the mode.
        driver.KeyDown(VK_RETURN);
        ASSERT_TRUE(driver.RunFrames(2));
        driver.SetFocused(true);
        driver.KeyUp(VK_RETURN);
        driver.KeyUp(VK_MENU);
        ASSERT_TRUE(driver.RunFrames(5));
        // After the first switch the mode must differ from the starting one (true and true), and
        // after the second it must be back (false and false).
        driver.Do([&](CHiddenObjectsWorld* world)
                  { EXPECT_EQ(world->m_pPrivate->m_bFullscreen != fullscreen, toggle == 0); });
    }
    driver.SetFocused(true);
    ASSERT_TRUE(driver.RunFrames(5));
    if (driver.State() == GAME_STATE_PAUSE_MENU)
    {
        driver.Do([](CHiddenObjectsWorld* world) { world->ResumeGame(); });
        ASSERT_TRUE(driver.RunUntilFaded(100));
        ASSERT_TRUE(driver.RunFrames(2));
    }
    EXPECT_EQ(driver.State(), GAME_STATE_PLAYING);
    EXPECT_EQ(driver.Level(), 0);
    // Compared with the frame taken before the window was first minimised, so anything lost in
    // either part of the test would show here.
    EXPECT_LT(DifferentPart(driver.ReadFrame(), before), kSameFrame);
    EXPECT_EQ(driver.Quit(), 0);
    EXPECT_TRUE(driver.Boxes().empty());
}
} // namespace
