// Each file of the data folder's archives cut to a few bytes, the damages that earlier named no file, and
// whole archives and font and toolbar pictures damaged: the game either starts and quits cleanly or ends
// with one error box that names the file it could not read, "Missing file" only for a file that is not
// there.
#include "core/little_endian.h"
#include "core/program_key.h"
#include "tests/game/world_fixture.h"
#include "tests/support/log_capture.h"
#include "tools/file_writers/element_record_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const std::string kMainArchive = "Vantermoorlock_full_Win32.pak";
const std::string kExternalArchive = "Vantermoorlock_external_Win32.pak";

std::string DataFile(const CGameDriver& driver, const std::string& name)
{
    return driver.Folder() + "/Data_full_Win32/" + name;
}

std::string Narrow(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

// The file a box names in parentheses and whether it calls it missing; an empty name when it names none.
struct BoxFile
{
    std::u16string m_szName;
    bool m_bMissing = false;
};

BoxFile FileOfBox(const std::u16string& box)
{
    for (const auto& [prefix, missing] : {std::pair<std::u16string, bool>{u"(Missing file: ", true},
                                          std::pair<std::u16string, bool>{u"(Cannot read file: ", false}})
    {
        const size_t start = box.find(prefix);
        const size_t end = box.rfind(u')');
        if (start != std::u16string::npos && end != std::u16string::npos && end > start + prefix.size())
            return {box.substr(start + prefix.size(), end - start - prefix.size()), missing};
    }
    return {};
}

// Whether the name is in the data folder: a disk file (a path under the folder or a name inside it) or an
// entry of one of the sample's archives.
bool InDataFolder(const CGameDriver& driver, const std::u16string& name)
{
    std::string path = Narrow(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string folder = "Data_full_Win32/";
    if (path.rfind(folder, 0) == 0)
        return fs::exists(driver.Folder() + "/" + path);
    const fs::path stage = fs::path(TEST_BINARY_DIR) / "sample_stage";
    return fs::exists(DataFile(driver, path)) || fs::exists(stage / "main" / path) ||
           fs::exists(stage / "external" / path);
}

// One box that names a file, and calls it missing exactly when the data folder does not hold it.
void ExpectOneBoxNamingRightly(const CGameDriver& driver)
{
    ASSERT_EQ(driver.Boxes().size(), 1u);
    const std::u16string& box = driver.Boxes()[0];
    const BoxFile file = FileOfBox(box);
    ASSERT_FALSE(file.m_szName.empty()) << Narrow(box);
    EXPECT_EQ(file.m_bMissing, !InDataFolder(driver, file.m_szName)) << Narrow(box);
}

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
    ASSERT_NO_FATAL_FAILURE(ExpectOneBoxNamingRightly(driver));
    const std::u16string& box = driver.Boxes()[0];
    const std::u16string name(entry.m_szName.begin(), entry.m_szName.end());
    EXPECT_NE(box.find(u"(Cannot read file: " + name + u")"), std::u16string::npos) << Narrow(box);
    // The file is there: the log never calls it missing.
    for (const LogCapture::Line& line : LogCapture::Lines())
        EXPECT_EQ(line.m_szLine.find(name + u"\" is missing"), std::u16string::npos) << Narrow(line.m_szLine);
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

// Whole archives and the main font's and toolbar's files damaged in the data folder before the start.
struct FolderDamage
{
    const char* m_szName;
    std::function<void(CGameDriver&)> m_pfnDamage;
    // The file the box names, in parentheses as the box ends.
    std::u16string m_szBox;
};

void PrintTo(const FolderDamage& damage, std::ostream* out)
{
    *out << damage.m_szName;
}

// The first part of the file kept.
void CutFile(const std::string& path, double part)
{
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    ASSERT_TRUE(WriteFileBytes(path, bytes.substr(0, static_cast<size_t>(bytes.size() * part))));
}

void CutFileTo(const std::string& path, size_t size)
{
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    ASSERT_TRUE(WriteFileBytes(path, bytes.substr(0, size)));
}

// Every bit of count bytes from the start flipped.
std::string Flipped(std::string bytes, size_t start = 0, size_t count = std::string::npos)
{
    for (size_t i = start; i < bytes.size() && i - start < count; ++i)
        bytes[i] = static_cast<char>(~bytes[i]);
    return bytes;
}

// The data size of the entry that holds the file's byte at that part of its length flipped.
void FlipEntrySizeAt(const std::string& path, double part)
{
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    const size_t target = static_cast<size_t>(bytes.size() * part);
    size_t at = 0;
    for (;;)
    {
        ASSERT_LE(at + 8, bytes.size());
        const uint8_t* header = reinterpret_cast<const uint8_t*>(bytes.data() + at);
        const size_t next = at + 8 + LoadLittleEndian32(header + 4) + LoadLittleEndian32(header);
        if (next > target)
            break;
        at = next;
    }
    ASSERT_TRUE(WriteFileBytes(path, Flipped(bytes, at, 4)));
}

// The main archive written again with the entry's data changed in its place.
void DamageMainEntry(const CGameDriver& driver, const std::string& name,
                     const std::function<std::string(const std::string&)>& damage)
{
    const std::string path = DataFile(driver, kMainArchive);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    std::vector<PakInput> entries;
    bool found = false;
    for (size_t at = 0; at + 8 <= bytes.size();)
    {
        const uint8_t* header = reinterpret_cast<const uint8_t*>(bytes.data() + at);
        const uint32_t size = LoadLittleEndian32(header);
        const uint32_t nameLength = LoadLittleEndian32(header + 4);
        PakInput entry{ScrambleBytes(bytes.substr(at + 8, nameLength), PROGRAM_KEY),
                       bytes.substr(at + 8 + nameLength, size)};
        if (entry.name == name)
        {
            entry.data = damage(entry.data);
            found = true;
        }
        entries.push_back(entry);
        at += 8 + nameLength + size;
    }
    ASSERT_TRUE(found) << name;
    ASSERT_TRUE(WriteFileBytes(path, BuildPak(entries, PROGRAM_KEY)));
}

const std::string kGlyphTable = "fonts/ZUZUR.TTF.1024x256.30.3.glyph";
const std::string kGlyphPicture = "fonts/ZUZUR.TTF.1024x256.30.3.png";
const std::string kFace = "fonts/ZUZUR.TTF";
const std::string kMenuBar = "textures.Desktop/menubar.60x768.png";

// The main font from the face's glyph atlas (the built-in font kind) or the face itself, with the entry
// of the main archive damaged.
std::function<void(CGameDriver&)> MainFontDamage(bool face, const std::string& name,
                                                 std::string (*damage)(const std::string&))
{
    return [=](CGameDriver& d)
    {
        d.SetStartFlags(false, true, true, false);
        if (face)
            d.m_szGameSettings = GameSettingsWith({{"LOAD_FONT_TYPE", "0"}});
        DamageMainEntry(d, name, damage);
    };
}

std::string Half(const std::string& bytes)
{
    return bytes.substr(0, bytes.size() / 2);
}

std::string Empty(const std::string&)
{
    return "";
}

std::string WholeFlipped(const std::string& bytes)
{
    return Flipped(bytes);
}

// The face's table directory: its first 64 bytes.
std::string HeadFlipped(const std::string& bytes)
{
    return Flipped(bytes, 0, 64);
}

std::u16string CannotRead(const std::string& name)
{
    return u"(Cannot read file: " + std::u16string(name.begin(), name.end()) + u")";
}

const std::u16string kMainArchiveUnread =
    u"(Cannot read file: Data_full_Win32\\Vantermoorlock_full_Win32.pak)";

class FolderDamageTest : public ::testing::TestWithParam<FolderDamage>
{
};

TEST_P(FolderDamageTest, EndsWithOneBoxNamingTheDamagedFile)
{
    CGameDriver driver;
    GetParam().m_pfnDamage(driver);
    EXPECT_FALSE(driver.Start());
    EXPECT_EQ(driver.Quit(), -1);
    ASSERT_NO_FATAL_FAILURE(ExpectOneBoxNamingRightly(driver));
    const std::u16string& box = driver.Boxes()[0];
    EXPECT_NE(box.find(GetParam().m_szBox), std::u16string::npos) << Narrow(box);
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, FolderDamageTest,
    ::testing::Values(
        FolderDamage{"MainArchiveMissing", [](CGameDriver& d) { fs::remove(DataFile(d, kMainArchive)); },
                     u"(Missing file: Data_full_Win32\\Vantermoorlock_full_Win32.pak)"},
        FolderDamage{"MainArchiveEmpty", [](CGameDriver& d) { CutFileTo(DataFile(d, kMainArchive), 0); },
                     kMainArchiveUnread},
        FolderDamage{"MainArchiveOneByte", [](CGameDriver& d) { CutFileTo(DataFile(d, kMainArchive), 1); },
                     kMainArchiveUnread},
        FolderDamage{"MainArchiveCutTo10", [](CGameDriver& d) { CutFile(DataFile(d, kMainArchive), 0.1); },
                     kMainArchiveUnread},
        FolderDamage{"MainArchiveCutTo50", [](CGameDriver& d) { CutFile(DataFile(d, kMainArchive), 0.5); },
                     kMainArchiveUnread},
        FolderDamage{"MainArchiveCutTo99", [](CGameDriver& d) { CutFile(DataFile(d, kMainArchive), 0.99); },
                     kMainArchiveUnread},
        FolderDamage{"MainArchiveFolder",
                     [](CGameDriver& d)
                     {
                         fs::remove(DataFile(d, kMainArchive));
                         fs::create_directory(DataFile(d, kMainArchive));
                     },
                     kMainArchiveUnread},
        // An entry's data size: the entries no longer reach the file's end.
        FolderDamage{"MainArchiveFirstSizeFlipped",
                     [](CGameDriver& d) { FlipEntrySizeAt(DataFile(d, kMainArchive), 0.0); },
                     kMainArchiveUnread},
        FolderDamage{"MainArchiveMiddleSizeFlipped",
                     [](CGameDriver& d) { FlipEntrySizeAt(DataFile(d, kMainArchive), 0.5); },
                     kMainArchiveUnread},
        FolderDamage{"ExternalArchiveCutTo50",
                     [](CGameDriver& d) { CutFile(DataFile(d, kExternalArchive), 0.5); },
                     u"(Cannot read file: Data_full_Win32\\Vantermoorlock_external_Win32.pak)"},
        FolderDamage{"GlyphTableCut", MainFontDamage(false, kGlyphTable, Half), CannotRead(kGlyphTable)},
        FolderDamage{"GlyphPictureFlipped", MainFontDamage(false, kGlyphPicture, WholeFlipped),
                     CannotRead(kGlyphPicture)},
        FolderDamage{"GlyphPictureEmptied", MainFontDamage(false, kGlyphPicture, Empty),
                     CannotRead(kGlyphPicture)},
        FolderDamage{"FaceFlipped", MainFontDamage(true, kFace, WholeFlipped), CannotRead(kFace)},
        FolderDamage{"FaceCut", MainFontDamage(true, kFace, Half), CannotRead(kFace)},
        FolderDamage{"FaceHeadFlipped", MainFontDamage(true, kFace, HeadFlipped), CannotRead(kFace)},
        FolderDamage{"ToolbarBodyFlipped", [](CGameDriver& d) { DamageMainEntry(d, kMenuBar, WholeFlipped); },
                     CannotRead(kMenuBar)}),
    [](const ::testing::TestParamInfo<FolderDamage>& info) { return info.param.m_szName; });
} // namespace
