// Each file of the data folder's archives cut to a few bytes: the game either starts and quits cleanly
// or ends with one error box that names the file it could not read.
#include "tests/game/world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

struct ArchiveEntry
{
    std::string m_szArchive; // the sample stage the archive is made from: "main" or "external"
    std::string m_szName;
};

void PrintTo(const ArchiveEntry& entry, std::ostream* out)
{
    *out << entry.m_szArchive << ":" << entry.m_szName;
}

// Every entry of the sample's two archives, from the staged files they are made from.
std::vector<ArchiveEntry> SampleEntries()
{
    std::vector<ArchiveEntry> entries;
    for (const char* archive : {"external", "main"})
    {
        const fs::path root = fs::path(TEST_BINARY_DIR) / "sample_stage" / archive;
        std::error_code error;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file())
                entries.push_back({archive, fs::relative(it->path(), root).generic_string()});
    }
    std::sort(entries.begin(), entries.end(),
              [](const ArchiveEntry& a, const ArchiveEntry& b) { return a.m_szName < b.m_szName; });
    return entries;
}

class DataFileFaultTest : public ::testing::TestWithParam<ArchiveEntry>
{
};

TEST_P(DataFileFaultTest, StartsOrNamesTheFile)
{
    const ArchiveEntry& entry = GetParam();
    CGameDriver driver;
    // A construction file keeps its header, so that its body is what fails to read.
    const bool record =
        entry.m_szName.rfind("_raw.", 0) == 0 && fs::path(entry.m_szName).extension() == ".raw";
    const std::string cut = "\x01\x02\x03";
    const PakInput damaged =
        record ? RawEntry(fs::path(entry.m_szName).filename().string(), cut) : PakInput{entry.m_szName, cut};
    if (entry.m_szArchive == "main")
        ReplaceMainEntries(driver, {damaged});
    else
        AddExternalEntries(driver, {damaged});

    if (driver.Start())
    {
        EXPECT_EQ(driver.Quit(), 0);
        EXPECT_TRUE(driver.Boxes().empty());
        return;
    }
    EXPECT_EQ(driver.Quit(), -1);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    const std::u16string& box = driver.Boxes()[0];
    const std::u16string named = std::u16string(entry.m_szName.begin(), entry.m_szName.end()) + u")";
    EXPECT_TRUE(box.find(u"(Cannot read file: " + named) != std::u16string::npos ||
                box.find(u"(Missing file: " + named) != std::u16string::npos)
        << std::string(box.begin(), box.end());
}

INSTANTIATE_TEST_SUITE_P(Sample, DataFileFaultTest, ::testing::ValuesIn(SampleEntries()),
                         [](const ::testing::TestParamInfo<ArchiveEntry>& info)
                         {
                             std::string name = info.param.m_szName;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });
} // namespace
