/*
 * Builds archives, both in memory and with the pack command, and reads them back through the
 * program's own archive reader, so writer and reader have to agree on the format and the key.
 * ReadEntry is the common path: it looks the entry up by name, then streams its contents. Settings
 * text is scrambled before or during packing and compared in its scrambled form.
 */
#include "tools/file_writers/pak_writer.h"

#include "core/little_endian.h"
#include "core/packer.h"
#include "core/program_key.h"
#include "core/scramble.h"
#include "core/stream_packer.h"
#include "platform/win32/utf16.h"
#include "tests/support/archive_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
// Finds the entry and reads it whole through an archive stream.
bool ReadEntry(PackerRecord* record, const std::string& name, std::string& data)
{
    if (FindPackerEntry(Utf8ToUtf16(name.c_str()).c_str(), record) != RESULT_OK)
        return false;
    // The buffer takes its size from the record that the lookup has just filled in, so the lookup
    // has to succeed first.
    data.assign(record->m_nEntrySize, '\0');
    CStreamPacker stream(STREAM_READ, record);
    const bool ok = stream.Open() == RESULT_OK && stream.Read(&data[0], 1, record->m_nEntrySize);
    stream.Close();
    return ok;
}
// The command beside the test programs: <build>/tools/pak_pack.
std::string PackCommandPath()
{
    std::error_code ec;
    const std::filesystem::path command = std::filesystem::path(TEST_BINARY_DIR) / "tools" / "pak_pack";
    return std::filesystem::exists(command, ec) ? command.string() : std::string();
}
} // namespace

TEST(PakWriter, EveryEntryReadsBackThroughTheArchiveReader)
{
    // The entries cover bytes with embedded zeros (the explicit length 7 keeps them), an empty
    // file, a name of 8 + 200 + 4 = 212 characters and already scrambled settings.
    const std::vector<PakInput> entries = {
        {"textures/blank.png", std::string("\x89PNG\0\0\xff", 7)},
        {"empty.bin", ""},
        {"strings/" + std::string(200, 's') + ".raw", std::string(5000, '\x5a')},
        {"HiddenObjects.External.Desktop.ini", ScrambleSettings("[WORLD]\r\nKEY=1\r\n", PROGRAM_KEY)},
    };
    ArchiveFile archive(BuildPak(entries, PROGRAM_KEY));
    for (const PakInput& e : entries)
    {
        SCOPED_TRACE(e.name);
        std::string data;
        ASSERT_TRUE(ReadEntry(archive.Record(), e.name, data));
        EXPECT_EQ(data, e.data);
    }
}

TEST(PakWriter, ScrambledSettingsUnscrambleToTheirLengthAndText)
{
    const std::string text = "[PATH]\r\nAPP_NAME=Sample\r\n";
    std::string block = ScrambleSettings(text, PROGRAM_KEY);
    ASSERT_EQ(block.size(), 6 + text.size());
    // The length field is read before the XOR because it is stored plain; the XOR over the whole
    // block garbles it, so the comparison starts at byte 4. The text has 25 bytes, so the block
    // has 4 + 2 + 25 = 31.
    const uint32_t length = LoadLittleEndian32(reinterpret_cast<const uint8_t*>(block.data()));
    EXPECT_EQ(length, block.size());
    XorBufferWithKey(&block[0], block.size(), PROGRAM_KEY);
    EXPECT_EQ(block.substr(4), "\r\n" + text);
}

TEST(PakWriter, PackCommandNamesEntriesByTheirRelativePath)
{
    const std::string packer = PackCommandPath();
    // The command is a separate program, so a build without it skips the test instead of failing.
    if (packer.empty())
        GTEST_SKIP() << "the pack command is not built";
    TempDir dir;
    dir.Write("root/textures/a.png", "picture");
    dir.Write("root/game.ini", "[A]\r\nB=1\r\n");
    // The folder after the output file is the base that entry names are relative to:
    // root/textures/a.png becomes textures/a.png. The option names the .ini ending, so the picture
    // has to come back unchanged.
    const std::string command = "'" + packer + "' --scramble-settings .ini '" + dir.File("out.pak") + "' '" +
                                dir.File("root") + "' '" + dir.File("root/textures/a.png") + "' '" +
                                dir.File("root/game.ini") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    ArchiveFile archive(dir.Read("out.pak"));
    std::string data;
    ASSERT_TRUE(ReadEntry(archive.Record(), "textures/a.png", data));
    EXPECT_EQ(data, "picture");
    ASSERT_TRUE(ReadEntry(archive.Record(), "game.ini", data));
    EXPECT_EQ(data, ScrambleSettings("[A]\r\nB=1\r\n", PROGRAM_KEY));
}
