/*
 * Exercises three streams behind the CStream interface: one over a memory block, one over an entry
 * of a pak archive and one over a file on disk. A stream gets its flags when built, must be opened
 * before it can transfer data, and answers false to a read it cannot fill completely. Memory and
 * archive streams only read and refuse to seek, while file streams do what their flags allow. The
 * swap flag reverses the bytes of two- and four-byte items on reading; writing to a file needs a
 * second flag as well.
 */
#include "core/program_key.h"
#include "core/stream_file.h"
#include "core/stream_memory.h"
#include "core/stream_packer.h"
#include "tests/support/archive_file.h"
#include "tests/support/temp_dir.h"
#include "tools/file_writers/pak_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// The length is passed explicitly so that a zero byte does not end the string.
std::string Bytes(const void* data, size_t size)
{
    return std::string(static_cast<const char*>(data), size);
}
} // namespace

TEST(Stream, SwapBytesReversesTheBytes)
{
    EXPECT_EQ(SwapBytes16(0x1234), 0x3412);
    EXPECT_EQ(SwapBytes32(0x12345678u), 0x78563412u);
}

TEST(StreamMemory, ReadPastTheEndTransfersNothing)
{
    const uint8_t block[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    CStreamMemory stream(STREAM_READ, block, sizeof block);
    ASSERT_EQ(stream.Open(), RESULT_OK);

    uint8_t out[12];
    std::memset(out, 0xEE, sizeof out);
    // Three items of 4 bytes need 12, but the block has 10. The read is refused as a whole and the
    // position stays at 0, so the next read still gets bytes 0 to 7.
    EXPECT_FALSE(stream.Read(out, 4, 3));
    EXPECT_EQ(out[0], 0xEE);
    ASSERT_TRUE(stream.Read(out, 4, 2));
    EXPECT_EQ(Bytes(out, 8), Bytes(block, 8));
    EXPECT_FALSE(stream.Read(out, 4, 1));
    ASSERT_TRUE(stream.Read(out, 1, 2));
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(out[1], 9);
    // Zero items succeed even at the end of the block. That is why the overflow check below
    // matters: 0x10000 * 0x10000 is 2^32, which in 32 bits becomes 0 and would pass just like this
    // read.
    EXPECT_TRUE(stream.Read(out, 4, 0));
    EXPECT_FALSE(stream.Read(out, 1, 1));
    // Sizes whose product overflows 32 bits are not taken for small reads.
    EXPECT_FALSE(stream.Read(out, 0x10000, 0x10000));
    EXPECT_EQ(stream.Close(), RESULT_OK);
}

TEST(StreamMemory, ReadSwapsOnlyTwoAndFourByteItemsUnderTheFlag)
{
    const uint8_t block[8] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    struct Case
    {
        uint8_t flags;
        uint32_t itemSize;
        uint32_t count;
        std::vector<uint8_t> expected;
    };
    // An item of 8 bytes comes through unchanged even with the swap flag, and without the flag no
    // item is swapped, whatever its size.
    const Case cases[] = {
        {STREAM_READ | STREAM_SWAP, 2, 4, {0x02, 0x01, 0x04, 0x03, 0x06, 0x05, 0x08, 0x07}},
        {STREAM_READ | STREAM_SWAP, 4, 2, {0x04, 0x03, 0x02, 0x01, 0x08, 0x07, 0x06, 0x05}},
        {STREAM_READ | STREAM_SWAP, 1, 8, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}},
        {STREAM_READ | STREAM_SWAP, 8, 1, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}},
        {STREAM_READ, 2, 4, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}},
    };
    for (const Case& c : cases)
    {
        // The flags are a uint8_t, which would print as a character without the cast.
        SCOPED_TRACE(testing::Message() << "flags " << int(c.flags) << " size " << c.itemSize);
        CStreamMemory stream(c.flags, block, sizeof block);
        ASSERT_EQ(stream.Open(), RESULT_OK);
        uint8_t out[8] = {};
        ASSERT_TRUE(stream.Read(out, c.itemSize, c.count));
        EXPECT_EQ(std::vector<uint8_t>(out, out + 8), c.expected);
        stream.Close();
    }
}

TEST(Stream, SwapBytesAnswersWhetherItSwapped)
{
    uint8_t item[4] = {1, 2, 3, 4};
    CStreamMemory plain(STREAM_READ, item, 4);
    CStreamMemory swapping(STREAM_READ | STREAM_SWAP, item, 4);
    // Neither stream is opened in this test: SwapBytes needs only the flags and works on the
    // caller's buffer in place.
    EXPECT_FALSE(plain.SwapBytes(item, 2, 1));
    EXPECT_EQ(item[0], 1);
    EXPECT_FALSE(swapping.SwapBytes(item, 3, 1));
    // The answer depends on the flag and the item size, not on the count, so zero items still give
    // true.
    EXPECT_TRUE(swapping.SwapBytes(item, 2, 0));
    // Swaps the middle pair, turning {1, 2, 3, 4} into {1, 3, 2, 4}.
    EXPECT_TRUE(swapping.SwapBytes(item + 1, 2, 1)); // unaligned items
    EXPECT_EQ(item[1], 3);
    EXPECT_EQ(item[2], 2);
}

TEST(Stream, MemoryAndArchiveStreamsAreReadOnlyAndCannotSeek)
{
    const uint8_t block[4] = {1, 2, 3, 4};
    ArchiveFile archive(BuildPak({{"a", "abcd"}}, PROGRAM_KEY));
    ASSERT_EQ(FindPackerEntry(u"a", archive.Record()), RESULT_OK);

    // The write flag makes Open fail even when the read flag is set beside it.
    CStreamMemory memoryWrite(STREAM_READ | STREAM_WRITE, block, 4);
    CStreamPacker packerWrite(STREAM_WRITE, archive.Record());
    EXPECT_EQ(memoryWrite.Open(), RESULT_FAIL);
    EXPECT_EQ(packerWrite.Open(), RESULT_FAIL);

    CStreamMemory nullBlock(STREAM_READ, nullptr, 4);
    CStreamMemory emptyBlock(STREAM_READ, block, 0);
    PackerRecord closed{};
    CStreamPacker noRecord(STREAM_READ, nullptr);
    CStreamPacker noFile(STREAM_READ, &closed);
    EXPECT_EQ(nullBlock.Open(), RESULT_FAIL);
    EXPECT_EQ(emptyBlock.Open(), RESULT_FAIL);
    EXPECT_EQ(noRecord.Open(), RESULT_FAIL);
    EXPECT_EQ(noFile.Open(), RESULT_FAIL);
    uint8_t out[1];
    EXPECT_FALSE(noRecord.Read(out, 1, 1));

    CStreamMemory memory(STREAM_READ, block, 4);
    CStreamPacker packer(STREAM_READ, archive.Record());
    ASSERT_EQ(memory.Open(), RESULT_OK);
    ASSERT_EQ(packer.Open(), RESULT_OK);
    // Even a seek to the position the stream is already at is refused, and Tell stays at 0.
    for (CStream* stream : {static_cast<CStream*>(&memory), static_cast<CStream*>(&packer)})
    {
        EXPECT_FALSE(stream->Seek(0, STREAM_SEEK_SET));
        EXPECT_EQ(stream->Tell(), 0);
        EXPECT_FALSE(stream->Write(block, 1, 1));
        EXPECT_EQ(stream->Close(), RESULT_OK);
    }
    // A closed archive stream has forgotten its record.
    EXPECT_FALSE(packer.Read(out, 1, 1));
}

TEST(StreamPacker, ReadNeverPassesTheEntry)
{
    ArchiveFile archive(BuildPak({{"first", "0123"}, {"second", "NEXT"}}, PROGRAM_KEY));
    ASSERT_EQ(FindPackerEntry(u"first", archive.Record()), RESULT_OK);
    CStreamPacker stream(STREAM_READ, archive.Record());
    ASSERT_EQ(stream.Open(), RESULT_OK);

    char out[8];
    std::memset(out, '.', sizeof out);
    // The entry has 4 bytes, so 5 are refused and the buffer keeps its dots. The second entry
    // gives the archive more data than that, and none of it may be returned here.
    EXPECT_FALSE(stream.Read(out, 1, 5));
    EXPECT_EQ(Bytes(out, 5), ".....");
    ASSERT_TRUE(stream.Read(out, 1, 3));
    EXPECT_EQ(Bytes(out, 3), "012");
    // One byte is left, too few for an item of 2. The failed read does not consume it, so the next
    // read still gets '3'.
    EXPECT_FALSE(stream.Read(out, 2, 1));
    ASSERT_TRUE(stream.Read(out, 1, 1));
    EXPECT_EQ(out[0], '3');
    EXPECT_FALSE(stream.Read(out, 1, 1));
    stream.Close();
}

TEST(StreamPacker, StreamsOfOneArchiveKeepTheirOwnPositions)
{
    ArchiveFile archive(BuildPak({{"one", "abcdef"}, {"two", "UVWXYZ"}}, PROGRAM_KEY));
    PackerRecord* record = archive.Record();
    ASSERT_EQ(FindPackerEntry(u"one", record), RESULT_OK);
    // The stream takes its entry from the record when it is built. The next search points the
    // record at "two" before either stream is opened, yet this one still reads "abcdef".
    CStreamPacker one(STREAM_READ, record);
    ASSERT_EQ(FindPackerEntry(u"two", record), RESULT_OK);
    CStreamPacker two(STREAM_READ, record);
    ASSERT_EQ(one.Open(), RESULT_OK);
    ASSERT_EQ(two.Open(), RESULT_OK);

    std::string readOne, readTwo;
    char out[3];
    for (int i = 0; i < 3; ++i)
    {
        // Both streams and the search move the same file, so each read has to go back to its own
        // stream's position first. Without that, the second round would not continue with "cd" and
        // "WX".
        ASSERT_TRUE(one.Read(out, 1, 2));
        readOne.append(out, 2);
        ASSERT_TRUE(two.Read(out, 1, 2));
        readTwo.append(out, 2);
        // A search in between moves the shared file.
        ASSERT_EQ(FindPackerEntry(u"one", record), RESULT_OK);
    }
    EXPECT_EQ(readOne, "abcdef");
    EXPECT_EQ(readTwo, "UVWXYZ");
    one.Close();
    two.Close();
}

TEST(StreamPacker, ReadSwapsAndStopsAtTheEndOfADamagedArchive)
{
    // The entry claims 8 bytes but the file holds 4 of them.
    std::string bytes = BuildPak({{"w", std::string("\x01\x02\x03\x04", 4)}}, PROGRAM_KEY);
    // Changing the first byte is what makes the entry claim 8 bytes. It must happen before
    // ArchiveFile is given the bytes.
    bytes[0] = 8;
    ArchiveFile archive(bytes);
    ASSERT_EQ(FindPackerEntry(u"w", archive.Record()), RESULT_OK);
    CStreamPacker stream(STREAM_READ | STREAM_SWAP, archive.Record());
    ASSERT_EQ(stream.Open(), RESULT_OK);
    uint16_t words[2];
    ASSERT_TRUE(stream.Read(words, 2, 1));
    // The file bytes 01 02 form 0x0201 on a little-endian machine, and the swap turns that into
    // 0x0102.
    EXPECT_EQ(words[0], 0x0102);
    // After the first word the entry claims 6 more bytes, so its own limit would allow these 4.
    // The file has only 2 left, and the short read must count as a failure.
    EXPECT_FALSE(stream.Read(words, 2, 2));
    EXPECT_TRUE(stream.Read(words, 2, 0));
    stream.Close();
}

TEST(StreamFile, WriteSwapsOnlyTheCopyUnderBothFlags)
{
    TempDir dir;
    const uint32_t items[2] = {0x11223344u, 0xA1B2C3D4u};
    // On a little-endian machine the first item lies in memory as 44 33 22 11, while the swapped
    // file starts with 11 22 33 44.
    const std::string native = Bytes(items, sizeof items);
    const std::string swapped("\x11\x22\x33\x44\xA1\xB2\xC3\xD4", 8);
    struct Case
    {
        uint8_t flags;
        uint32_t itemSize;
        std::string expected;
    };
    // Only the first case has both flags and an item size that can be swapped, so the other three
    // write the memory bytes as they are.
    const Case cases[] = {
        {STREAM_WRITE | STREAM_SWAP_COPY | STREAM_SWAP, 4, swapped},
        {STREAM_WRITE | STREAM_SWAP, 4, native},
        {STREAM_WRITE | STREAM_SWAP_COPY, 4, native},
        {STREAM_WRITE | STREAM_SWAP_COPY | STREAM_SWAP, 1, native},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flags " << int(c.flags) << " size " << c.itemSize);
        // Each case starts from a new buffer, which must still hold the native bytes after the
        // write: the swap may not touch the caller's data.
        uint32_t buffer[2] = {items[0], items[1]};
        CStreamFile stream(c.flags, dir.WideFile("out.bin").c_str());
        ASSERT_EQ(stream.Open(), RESULT_OK);
        ASSERT_TRUE(stream.Write(buffer, c.itemSize, sizeof buffer / c.itemSize));
        // The stream is closed before the file is compared, so that buffered bytes have reached
        // it.
        stream.Close();
        EXPECT_EQ(dir.Read("out.bin"), c.expected);
        EXPECT_EQ(Bytes(buffer, sizeof buffer), native);
    }

    // Reading the swapped file back with the swap flag gives the values again.
    dir.Write("out.bin", swapped);
    CStreamFile reader(STREAM_READ | STREAM_SWAP, dir.WideFile("out.bin").c_str());
    ASSERT_EQ(reader.Open(), RESULT_OK);
    uint32_t back[2] = {};
    ASSERT_TRUE(reader.Read(back, 4, 2));
    EXPECT_EQ(back[0], items[0]);
    EXPECT_EQ(back[1], items[1]);
    EXPECT_FALSE(reader.Read(back, 4, 1));
    reader.Close();
}

TEST(StreamFile, OpenModesFollowTheFlags)
{
    TempDir dir;
    const std::u16string path = dir.WideFile("data.bin");

    // Reading does not create a file, so Open fails while the path does not exist yet.
    CStreamFile missing(STREAM_READ, path.c_str());
    EXPECT_EQ(missing.Open(), RESULT_FAIL);
    CStreamFile none(0, path.c_str());
    EXPECT_EQ(none.Open(), RESULT_FAIL);
    uint8_t byte = 0;
    EXPECT_FALSE(none.Read(&byte, 1, 1));
    EXPECT_FALSE(none.Write(&byte, 1, 1));
    EXPECT_FALSE(none.Seek(0, STREAM_SEEK_SET));

    CStreamFile writer(STREAM_WRITE, path.c_str());
    ASSERT_EQ(writer.Open(), RESULT_OK);
    ASSERT_TRUE(writer.Write("hello", 1, 5));
    EXPECT_FALSE(writer.Read(&byte, 1, 1)); // "wb" cannot read
    writer.Close();

    // Read and write keeps the content and writes in place.
    CStreamFile both(STREAM_READ | STREAM_WRITE, path.c_str());
    ASSERT_EQ(both.Open(), RESULT_OK);
    ASSERT_TRUE(both.Seek(1, STREAM_SEEK_SET));
    ASSERT_TRUE(both.Write("A", 1, 1));
    EXPECT_EQ(both.Tell(), 2);
    // Lands on offset 4, the 'o' of the 5 bytes. C file streams open for both directions also need
    // a positioning call between a write and a following read, so this seek cannot simply be
    // dropped.
    ASSERT_TRUE(both.Seek(-1, STREAM_SEEK_END));
    ASSERT_TRUE(both.Read(&byte, 1, 1));
    EXPECT_EQ(byte, 'o');
    // 7 is not one of the seek origins, so the call is refused.
    EXPECT_FALSE(both.Seek(0, 7));
    both.Close();
    EXPECT_EQ(dir.Read("data.bin"), "hAllo");

    CStreamFile reader(STREAM_READ, path.c_str());
    ASSERT_EQ(reader.Open(), RESULT_OK);
    char out[6];
    EXPECT_FALSE(reader.Read(out, 2, 3));  // 5 bytes hold only 2 items of 2
    EXPECT_FALSE(reader.Write("x", 1, 1)); // "rb" cannot write
    EXPECT_EQ(reader.Close(), RESULT_OK);
    // Closing a stream that is already closed also answers RESULT_OK.
    EXPECT_EQ(reader.Close(), RESULT_OK);
}
