// Damaged data that the game meets only once it is played: the player is told which file failed, by
// the error box and exit -1 for the game's own data, by a message for a saved game; never a dead screen.
#include "game/menus/menu_item.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/world_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
namespace fs = std::filesystem;

std::string SampleRaw(const std::string& name)
{
    std::string bytes;
    EXPECT_TRUE(
        ReadFileBytes(std::string(TEST_BINARY_DIR) + "/sample_stage/main/_raw.full.Win32/" + name, bytes))
        << name;
    return bytes;
}

bool Names(const std::u16string& box, const std::u16string& file)
{
    return box.find(file) != std::u16string::npos;
}

// Runs the menu's action between two frames.
void RunMenuAction(CGameDriver& driver, uint32_t action)
{
    driver.Do([action](CHiddenObjectsWorld* world) { world->OnMenuAction(action); });
}

// The game's own data cannot be read once a game begins: the program ends with one error box naming
// the file.
void ExpectEndNaming(CGameDriver& driver, const std::u16string& file)
{
    // Intros and messages are read on as a player would.
    EXPECT_FALSE(driver.RunToPlaying(300)) << "the game went on in state " << driver.State();
    EXPECT_FALSE(driver.Running());
    EXPECT_EQ(driver.Quit(), -1);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_TRUE(Names(driver.Boxes()[0], u"An error occurred"));
    EXPECT_TRUE(Names(driver.Boxes()[0], file));
}
} // namespace

// A vertex count far beyond the file in the first level's scene.
TEST(PlayFault, ALevelSceneThatCannotBeReadEndsTheGameNamingIt)
{
    CGameDriver driver;
    std::string mesh = SampleRaw("_level_0.obj.3dx");
    ASSERT_GE(mesh.size(), 8u);
    mesh.replace(4, 4, "\xff\xff\xff\x7f", 4);
    ReplaceMainEntries(driver, {{"_raw.full.Win32/_level_0.obj.3dx", mesh}});
    ASSERT_NO_FATAL_FAILURE(BeginNewGame(driver));
    ExpectEndNaming(driver, u"_level_0.obj.3dx");
}

TEST(PlayFault, ACutDefaultProfileEndsTheGameAtNewGameNamingIt)
{
    CGameDriver driver;
    const std::string profile = SampleRaw("_profile.full.raw");
    AddExternalEntries(driver,
                       {{"_raw.full.Win32/_profile.full.raw", profile.substr(0, profile.size() / 2)}});
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    RunMenuAction(driver, MENU_ACTION_NEW_GAME);
    ExpectEndNaming(driver, u"_profile.full.raw");
}

// A game played a little and quit; its saved file cut short before the next start: continuing it says
// which saved game cannot be continued and the main menu stays for a new game.
TEST(PlayFault, ASavedGameThatCannotBeContinuedIsNamedAndTheMenuStays)
{
    const TempDir kept;
    {
        CGameDriver driver;
        ASSERT_NO_FATAL_FAILURE(StartFirstLevel(driver, 30));
        EXPECT_EQ(driver.Quit(), 0);
        fs::copy(driver.Folder() + "/save", kept.File("save"), fs::copy_options::recursive);
    }
    std::string saved;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(kept.File("save")))
        if (Names(file.path().u16string(), u"profile_normal_full_0.sav"))
            saved = file.path().string();
    ASSERT_FALSE(saved.empty()) << "no saved game";
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(saved, bytes));
    ASSERT_TRUE(WriteFileBytes(saved, bytes.substr(0, bytes.size() - bytes.size() / 4)));

    CGameDriver driver;
    fs::copy(kept.File("save"), driver.Folder() + "/save", fs::copy_options::recursive);
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    RunMenuAction(driver, MENU_ACTION_CONTINUE_GAME);
    ASSERT_TRUE(driver.RunFrames(60));
    ASSERT_EQ(driver.Boxes().size(), 1u);
    EXPECT_TRUE(Names(driver.Boxes()[0], u"profile_normal_full_0.sav"));
    EXPECT_EQ(driver.State(), GAME_STATE_MAIN_MENU);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("play_faults") + "saved_game_not_continued.png"));

    // A new game still begins.
    RunMenuAction(driver, MENU_ACTION_NEW_GAME);
    EXPECT_TRUE(driver.RunToPlaying(300)) << "state " << driver.State();
    EXPECT_EQ(driver.Level(), 0);
    EXPECT_EQ(driver.Quit(), 0);
}
