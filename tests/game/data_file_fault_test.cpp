// Every file of the data folder's archives cut to a few bytes: the game either starts or ends with one
// error box that names a file.
#include "tests/game/world_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

namespace
{
namespace fs = std::filesystem;

// Makes a box's text fit on one survey line: newlines become spaces and each UTF-16 unit from 0x80
// up becomes '?', so a surrogate pair gives two.
std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out += c == u'\n' ? ' ' : c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Prints one line per file for reading; a refused start doesn't fail the test.
TEST(DataFileFault, Survey)
{
    for (const char* stage : {"external", "main"})
    {
        const fs::path root = fs::path(TEST_BINARY_DIR) / "sample_stage" / stage;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(root))
        {
            if (!file.is_regular_file())
                continue;
            const std::string name = fs::relative(file.path(), root).generic_string();
            // A new driver for each file, so one cut never carries over into the next start.
            CGameDriver driver;
            // rfind from position 0 can match only at the start: "_raw/a.raw" goes through
            // RawEntry as "a.raw", any other file keeps its path relative to the stage.
            const bool record = fs::path(name).extension() == ".raw" && name.rfind("_raw", 0) == 0;
            const std::vector<PakInput> cut = {
                record ? RawEntry(fs::path(name).filename().string(), "\x01\x02\x03")
                       : PakInput{name, "\x01\x02\x03"}};
            if (std::string(stage) == "main")
                ReplaceMainEntries(driver, cut);
            else
                AddExternalEntries(driver, cut);
            const bool started = driver.Start();
            driver.Quit();
            std::cout << "SURVEY " << stage << " " << name << " | " << (started ? "started" : "refused")
                      << " | " << (driver.Boxes().empty() ? "" : Narrow(driver.Boxes()[0])) << "\n";
        }
    }
}
} // namespace
