// Each file of the data folder's archives cut to a few bytes, and the damages that earlier named no file:
// the game either starts and quits cleanly or ends with one error box that names the file it could not
// read.
#include "tests/game/world_fixture.h"
#include "tests/support/log_capture.h"
#include "tools/element_record_writer.h"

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
    // The sample stage the archive is made from ("main" or "external"), or "disk" for a file of the data
    // folder.
    std::string m_szArchive;
    std::string m_szName;
    // The damaged bytes; empty: the file cut to three bytes (a construction file keeps its header).
    std::string m_szBytes;
    // The damage shows only once the first level is played.
    bool m_bPlay = false;
    // Told apart from the cut of the same entry.
    std::string m_szDamage;
};

void PrintTo(const ArchiveEntry& entry, std::ostream* out)
{
    *out << entry.m_szArchive << ":" << entry.m_szName << " " << entry.m_szDamage;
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
                entries.push_back({archive, fs::relative(it->path(), root).generic_string(), "", false, ""});
    }
    std::sort(entries.begin(), entries.end(),
              [](const ArchiveEntry& a, const ArchiveEntry& b) { return a.m_szName < b.m_szName; });
    return entries;
}

// Damages of headers, of the music and of the models that only a level reads.
std::vector<ArchiveEntry> NamedDamages()
{
    std::vector<ArchiveEntry> damages;
    const std::string otherTag = BuildRawFileHeader("Othermoorlock") + "\x01\x02\x03";
    for (const char* record :
         {"_labels_0", "_menu_0", "_menu_dialog", "_menu_hint", "_menu_tuto", "_timer_0", "_tooltip_0"})
        damages.push_back(
            {"main", "_raw.full.Win32/" + std::string(record) + ".raw", otherTag, false, "tag"});
    // Cut inside the tag's length.
    damages.push_back({"main", "_raw.full.Win32/_menu_stars.raw",
                       BuildRawFileHeader("Vantermoorlock").substr(0, 4), false, "header"});
    damages.push_back({"disk", "sounds/music.wav", "RIF", false, "cut"});
    for (const char* model : {"_level_0.col.3dx", "_level_0.sil.3dx"})
        damages.push_back({"main", "_raw.full.Win32/" + std::string(model), "\x01\x02\x03", true, "played"});
    return damages;
}

class DataFileFaultTest : public ::testing::TestWithParam<ArchiveEntry>
{
};

TEST_P(DataFileFaultTest, StartsOrNamesTheFile)
{
    const ArchiveEntry& entry = GetParam();
    const LogCapture log;
    CGameDriver driver;
    // A construction file keeps its header, so that its body is what fails to read.
    const bool record =
        entry.m_szName.rfind("_raw.", 0) == 0 && fs::path(entry.m_szName).extension() == ".raw";
    const std::string cut = "\x01\x02\x03";
    const PakInput damaged = !entry.m_szBytes.empty() ? PakInput{entry.m_szName, entry.m_szBytes}
                             : record ? RawEntry(fs::path(entry.m_szName).filename().string(), cut)
                                      : PakInput{entry.m_szName, cut};
    if (entry.m_szArchive == "disk")
        WriteFileBytes(driver.Folder() + "/Data_full_Win32/" + entry.m_szName, damaged.data);
    else if (entry.m_szArchive == "main")
        ReplaceMainEntries(driver, {damaged});
    else
        AddExternalEntries(driver, {damaged});

    const bool started = driver.Start();
    if (started && entry.m_bPlay)
    {
        ASSERT_TRUE(driver.RunToMainMenu());
        SelectNewGame(driver);
        EXPECT_FALSE(driver.RunToPlaying(300)) << "the game went on in state " << driver.State();
    }
    else if (started)
    {
        EXPECT_EQ(driver.Quit(), 0);
        EXPECT_TRUE(driver.Boxes().empty());
        return;
    }
    EXPECT_EQ(driver.Quit(), -1);
    ASSERT_EQ(driver.Boxes().size(), 1u);
    const std::u16string& box = driver.Boxes()[0];
    const std::u16string name(entry.m_szName.begin(), entry.m_szName.end());
    EXPECT_TRUE(box.find(u"(Cannot read file: " + name + u")") != std::u16string::npos ||
                box.find(u"(Missing file: " + name + u")") != std::u16string::npos)
        << std::string(box.begin(), box.end());
    // The file is there: the log never calls it missing.
    for (const LogCapture::Line& line : LogCapture::Lines())
        EXPECT_EQ(line.m_szLine.find(name + u"\" is missing"), std::u16string::npos)
            << std::string(line.m_szLine.begin(), line.m_szLine.end());
}

std::string CaseName(const ::testing::TestParamInfo<ArchiveEntry>& info)
{
    std::string name =
        info.param.m_szName + (info.param.m_szDamage.empty() ? "" : "_" + info.param.m_szDamage);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Sample, DataFileFaultTest, ::testing::ValuesIn(SampleEntries()), CaseName);
INSTANTIATE_TEST_SUITE_P(Named, DataFileFaultTest, ::testing::ValuesIn(NamedDamages()), CaseName);
} // namespace
