/*
 * Builds small archives in memory and runs the two readers over them: FindPackerEntry, which looks
 * for one entry by name, and CheckPackerEntries, which walks the whole file. An entry is two
 * 32-bit numbers, data size and name length, followed by the scrambled name and the data. Nothing
 * indexes the entries, so each one is reached by adding up the sizes before it, and a wrong size
 * makes the rest unreachable. ArchiveFile supplies the open file and the PackerRecord that a
 * search fills in.
 */
#include "core/packer.h"

#include "core/program_key.h"
#include "platform/win32/utf16.h"
#include "tests/support/archive_file.h"
#include "tools/file_writers/pak_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Low byte first, the byte order of the archive's numbers: 10 becomes 0A 00 00 00.
std::string U32(uint32_t v)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// One entry written by hand, for lengths that do not match the bytes that follow.
std::string RawEntry(uint32_t dataSize, uint32_t nameLength, const std::string& name, const std::string& data)
{
    // Only the name is scrambled. The two numbers and the data are stored as they are.
    return U32(dataSize) + U32(nameLength) + ScrambleBytes(name, PROGRAM_KEY) + data;
}
} // namespace

TEST(PackerFind, FindsTheFirstEntryThatBeginsWithTheName)
{
    // The order matters: the suffixed name stands before the exact one, so a scan that preferred
    // an exact match would return "NEW!".
    ArchiveFile archive(BuildPak({{"sounds/click.wav.old", "OLD"},
                                  {"sounds/click.wav", "NEW!"},
                                  {"Textures/Blank.PNG", "blank"},
                                  {"ui/ab", "short"},
                                  {"empty", ""}},
                                 PROGRAM_KEY));
    struct Case
    {
        const char16_t* wanted;
        ResultCode result;
        const char* data;
    };
    // A wanted name matches when the stored name begins with it, whatever the case of the letters.
    // An empty wanted name is refused, although by that rule it would fit any entry.
    const Case cases[] = {
        {u"sounds/click.wav", RESULT_OK, "OLD"}, // the suffixed entry comes first
        {u"textures/blank.png", RESULT_OK, "blank"},
        {u"TEXTURES/BLANK", RESULT_OK, "blank"},
        {u"ui/abc", RESULT_FAIL, nullptr}, // "ui/ab" is shorter than the wanted name
        {u"sounds/click.wav.old.bak", RESULT_FAIL, nullptr},
        {u"missing", RESULT_FAIL, nullptr},
        {u"", RESULT_FAIL, nullptr},
        {u"empty", RESULT_OK, ""},
        {u"Sounds/Click.wav", RESULT_OK, "OLD"}, // a miss before does not spoil the next scan
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Utf16ToUtf8(c.wanted));
        // The same record serves all cases, so each search has to start again from the base offset
        // and not from where the last one stopped.
        PackerRecord* record = archive.Record();
        ASSERT_EQ(FindPackerEntry(c.wanted, record), c.result);
        if (c.data == nullptr)
            continue;
        const std::string data = c.data;
        EXPECT_EQ(record->m_nEntrySize, data.size());
        // The record keeps the name that was asked for, not the stored one, which may be longer.
        EXPECT_EQ(std::u16string(record->m_szEntryName), std::u16string(c.wanted));
        // After a hit the file already stands at the first data byte, so the caller can read
        // without seeking.
        EXPECT_EQ(record->m_nEntryOffset, static_cast<uint32_t>(std::ftell(record->m_pFile)));
        EXPECT_EQ(archive.ReadHere(data.size()), data);
    }
}

TEST(PackerFind, ScansFromTheBaseOffset)
{
    const std::string entries = BuildPak({{"a.txt", "first"}, {"b.txt", "second"}}, PROGRAM_KEY);
    ArchiveFile archive("JUNK" + entries, 4);
    ASSERT_EQ(FindPackerEntry(u"b.txt", archive.Record()), RESULT_OK);
    EXPECT_EQ(archive.ReadHere(6), "second");
    // The offset counts from the start of the file, junk included. The entries take 18 and 19
    // bytes, so "second" begins at 4 + 37 - 6 = 35.
    EXPECT_EQ(archive.Record()->m_nEntryOffset, 4 + entries.size() - 6);
}

TEST(PackerFind, EmptyOrMissingArchiveFindsNothing)
{
    ArchiveFile empty("");
    EXPECT_EQ(FindPackerEntry(u"a", empty.Record()), RESULT_FAIL);
    EXPECT_EQ(FindPackerEntry(u"textures/blank.png", empty.Record()), RESULT_FAIL);

    // A record without an open file, then no record at all: both count as not found.
    PackerRecord closed{};
    EXPECT_EQ(FindPackerEntry(u"a", &closed), RESULT_FAIL);
    EXPECT_EQ(FindPackerEntry(u"a", nullptr), RESULT_FAIL);
}

TEST(PackerFind, DamagedArchivesEndTheScan)
{
    const std::string good = BuildPak({{"good", "data"}}, PROGRAM_KEY);
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // Where an intact "good" entry follows the damage, it must still not be found: once a length
    // cannot be right, the start of the next entry is unknown. Strings with zero bytes are built
    // with an explicit length, which would otherwise end at the first zero.
    const Case cases[] = {
        {"header cut short", std::string("\x05\x00\x00\x00\x04", 5)},
        {"name cut short", RawEntry(0, 10, "abc", "")},
        {"data size past the end before the wanted entry", RawEntry(1000, 3, "bad", "xx") + good},
        {"name length past the end", RawEntry(0, 200, "bad", "") + good},
        {"huge lengths", U32(0xFFFFFFFFu) + U32(0xFFFFFFFFu) + good},
        {"garbage", std::string("\x13\x37\xC0\xDE\x00\x01\x02\x03\xFF\xFE\xFD\xFC\x7F\x00\x00\x00zz", 18)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ArchiveFile archive(c.bytes);
        EXPECT_EQ(FindPackerEntry(u"good", archive.Record()), RESULT_FAIL);
    }
}

TEST(PackerFind, EntriesWithOverlongNamesAreSkipped)
{
    // It begins with the wanted name, so it would match if it were read, but it is four characters
    // longer than MAX_PATH. The scan steps over its name and data and goes on to the next entry.
    const std::string longName = "good" + std::string(MAX_PATH, 'x');
    ArchiveFile archive(RawEntry(3, static_cast<uint32_t>(longName.size()), longName, "BAD") +
                        BuildPak({{"good", "data"}}, PROGRAM_KEY));
    ASSERT_EQ(FindPackerEntry(u"good", archive.Record()), RESULT_OK);
    EXPECT_EQ(archive.ReadHere(4), "data");

    // A name that just fits is still read and matched.
    const std::string fullName = "fits" + std::string(MAX_PATH - 4, 'y');
    ArchiveFile fits(BuildPak({{fullName, "ok"}}, PROGRAM_KEY));
    EXPECT_EQ(FindPackerEntry(u"fits", fits.Record()), RESULT_OK);
    EXPECT_EQ(fits.ReadHere(2), "ok");
}

TEST(PackerFind, OverlongWantedNameIsNotFound)
{
    const std::string name(MAX_PATH, 'n');
    ArchiveFile archive(BuildPak({{name, "d"}}, PROGRAM_KEY));
    const std::u16string wanted(MAX_PATH + 1, u'n');
    EXPECT_EQ(FindPackerEntry(wanted.c_str(), archive.Record()), RESULT_FAIL);
    // The limit itself is allowed: MAX_PATH characters match and one more does not.
    EXPECT_EQ(FindPackerEntry(std::u16string(MAX_PATH, u'n').c_str(), archive.Record()), RESULT_OK);
}

TEST(PackerCheck, EntriesMustFillTheFileFromTheBaseOffset)
{
    // The three entries take 18, 13 and 19 bytes, 50 in all. Cutting 14 leaves 36, which ends five
    // bytes into the third header.
    const std::string good = BuildPak({{"a.txt", "first"}, {"empty", ""}, {"b.txt", "second"}}, PROGRAM_KEY);
    struct Case
    {
        const char* what;
        std::string bytes;
        uint32_t baseOffset;
        ResultCode result;
    };
    // The walk must stop exactly at the end of the file and must have seen at least one entry. So
    // a single extra byte fails, and so does a base offset equal to the file size.
    const Case cases[] = {
        {"whole", good, 0, RESULT_OK},
        {"behind the base offset", "JUNK" + good, 4, RESULT_OK},
        {"empty", "", 0, RESULT_FAIL},
        {"one byte", good.substr(0, 1), 0, RESULT_FAIL},
        {"last data cut", good.substr(0, good.size() - 1), 0, RESULT_FAIL},
        {"cut inside a header", good.substr(0, good.size() - 14), 0, RESULT_FAIL},
        {"bytes behind the last entry", good + "x", 0, RESULT_FAIL},
        {"data size past the end", RawEntry(1000, 3, "bad", "xx") + good, 0, RESULT_FAIL},
        {"huge lengths", U32(0xFFFFFFFFu) + U32(0xFFFFFFFFu) + good, 0, RESULT_FAIL},
        {"base offset past the end", good, static_cast<uint32_t>(good.size() + 1), RESULT_FAIL},
        {"nothing behind the base offset", good, static_cast<uint32_t>(good.size()), RESULT_FAIL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ArchiveFile archive(c.bytes, c.baseOffset);
        // This check takes the bare file and an offset, and does not use the rest of the record.
        EXPECT_EQ(CheckPackerEntries(archive.Record()->m_pFile, c.baseOffset), c.result);
    }
    EXPECT_EQ(CheckPackerEntries(nullptr, 0), RESULT_FAIL);
}
