// TGA: both compressions and bit depths, rows in file order, run-length packets and refused headers.
#include "tests/engine3d/image_test_support.h"
#include "tools/file_writers/image_writers.h"

#include <gtest/gtest.h>

namespace
{
// 3 x 2 pixels, top row first, each byte different.
std::string Picture(uint32_t bytesPerPixel)
{
    std::string pixels;
    // Six pixels of three or four bytes: the last i is 23, which gives 1 + 161 = 162, so no value
    // wraps within a byte and a swapped pixel, channel or row shows.
    for (uint32_t i = 0; i < 6 * bytesPerPixel; ++i)
        pixels += static_cast<char>(1 + 7 * i);
    return pixels;
}

// The 18-byte header of a w x h true-colour image of the type.
std::string Header(int type, int width, int height, int bits)
{
    // Width and height are split low byte first: a width of 128 becomes 0x80, 0x00 at offsets 12
    // and 13. The last byte, which carries the origin flag, stays 0.
    return Bytes({0, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0, width & 0xFF, width >> 8, height & 0xFF, height >> 8,
                  bits, 0});
}

ResultCode LoadTga(TestImage& image, const std::string& bytes)
{
    return LoadImageFrom(ImageSource::Memory, image, "textures/picture.tga", bytes);
}
} // namespace

TEST(ImageTga, BothCompressionsAndDepthsKeepTheFileRowOrder)
{
    for (uint8_t bits : {24, 32})
        for (bool runLength : {false, true})
            for (bool topOrigin : {false, true})
            {
                SCOPED_TRACE(std::to_string(bits) + (runLength ? " rle" : " plain") +
                             (topOrigin ? " top" : " bottom"));
                const uint32_t bpp = bits / 8u;
                // Both rows are cut from the top-first picture, nine bytes each at 24 bits and
                // twelve at 32.
                const std::string picture = Picture(bpp);
                const std::string top = picture.substr(0, 3 * bpp);
                const std::string bottom = picture.substr(3 * bpp);
                auto world = MakeImageWorld();
                TestImage image(world.get());
                ASSERT_EQ(LoadTga(image, EncodeTga(3, 2, bits, picture, runLength, topOrigin)), RESULT_OK);
                EXPECT_EQ(image.m_nBitsPerPixel, bits);
                EXPECT_EQ(image.m_nWidth, 3);
                EXPECT_EQ(image.m_nHeight, 2);
                // The origin flag is not examined: a top-origin file loads upside down.
                EXPECT_EQ(MemoryRow(image, 0), topOrigin ? top : bottom);
                EXPECT_EQ(MemoryRow(image, 1), topOrigin ? bottom : top);
            }
}

TEST(ImageTga, ReadsFromEverySource)
{
    const std::string picture = Picture(4);
    for (ImageSource source : kImageSources)
    {
        SCOPED_TRACE(SourceName(source));
        auto world = MakeImageWorld();
        TestImage image(world.get());
        ASSERT_EQ(LoadImageFrom(source, image, "textures/picture.tga", EncodeTga(3, 2, 32, picture, true)),
                  RESULT_OK);
        // Three pixels of four bytes fill a row, so the picture's second row starts at byte 12; it
        // is the bottom one and therefore memory row 0.
        EXPECT_EQ(MemoryRow(image, 0), picture.substr(12));
    }
}

TEST(ImageTga, RunLengthPacketsCoverOneTo128PixelsAcrossRows)
{
    struct Case
    {
        const char* what;
        int width, height;
        std::string packets;
        std::string expected; // memory bytes
    };
    // The capitals are pixels as the packets hold them, the small letters the same pixels in
    // memory, with the first and third byte exchanged.
    const std::string A = Bytes({3, 2, 1}), B = Bytes({6, 5, 4}), C = Bytes({9, 8, 7});
    const std::string a = Bytes({1, 2, 3}), b = Bytes({4, 5, 6}), c = Bytes({7, 8, 9});
    std::string many, manyRaw;
    for (int i = 0; i < 128; ++i)
    {
        many += a;
        // Each raw pixel differs in its first byte, so a packet that repeats or skips a pixel
        // shows; in memory that byte is expected third.
        manyRaw += Bytes({i, 0, 0});
    }
    std::string manyRawExpected;
    for (int i = 0; i < 128; ++i)
        manyRawExpected += Bytes({0, 0, i});
    // The top bit of a packet byte marks a run and the low seven bits hold the pixel count less
    // one: 0x83 repeats one pixel 4 times, 0x02 is followed by 3 separate pixels. In the second
    // case 1 + 4 + 1 pixels fill the 3 x 2 picture, the run taking the last two of one row and the
    // first two of the next.
    const Case cases[] = {
        {"run 0x80 is one pixel, raw 0x00 one", 2, 1, Bytes({0x80}) + A + Bytes({0x00}) + B, a + b},
        {"a run crosses the row end", 3, 2, Bytes({0x00}) + A + Bytes({0x83}) + B + Bytes({0x00}) + C,
         a + b + b + b + b + c},
        {"a raw packet crosses the row end", 2, 2, Bytes({0x80}) + A + Bytes({0x02}) + B + C + A,
         a + b + c + a},
        {"run 0xFF is 128 pixels", 64, 2, Bytes({0xFF}) + A, many},
        {"raw 0x7F is 128 pixels", 128, 1, Bytes({0x7F}) + manyRaw, manyRawExpected},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        auto world = MakeImageWorld();
        TestImage image(world.get());
        ASSERT_EQ(LoadTga(image, Header(10, k.width, k.height, 24) + k.packets), RESULT_OK);
        EXPECT_EQ(PixelBytes(image), k.expected);
    }
}

TEST(ImageTga, RefusesOtherKindsAndShortOrOverrunningData)
{
    // Two 24-bit pixels need exactly the six bytes given, so cutting off a single byte already
    // makes the file short.
    const std::string good = Header(2, 2, 1, 24) + std::string(6, '\x11');
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    auto changed = [&](size_t at, int value)
    {
        // Works on a copy, so that each case differs from the good file in its own byte only.
        std::string bytes = good;
        bytes[at] = static_cast<char>(value);
        return bytes;
    };
    // In the packet cases the picture has two pixels: 0x80 writes one and 0x81 would write two
    // more, one past the end. The announced 0xFFFF x 0xFFFF picture at four bytes a pixel needs
    // over 17 billion bytes, more than 32 bits can count.
    const Case cases[] = {
        {"image ID", changed(0, 1)},
        {"colour map", changed(1, 1)},
        {"colour map fields", changed(5, 4)},
        {"X origin", changed(8, 1)},
        {"Y origin", changed(11, 1)},
        {"type 1", changed(2, 1)},
        {"type 3", changed(2, 3)},
        {"type 9", changed(2, 9)},
        {"type 11", changed(2, 11)},
        {"16 bits", Header(2, 2, 1, 16) + std::string(4, '\x11')},
        {"width 0", changed(12, 0)},
        {"height 0", changed(14, 0)},
        {"short fixed part", good.substr(0, 11)},
        {"short image fields", good.substr(0, 17)},
        {"a pixel byte short", good.substr(0, good.size() - 1)},
        {"announces more than there is", Header(2, 0xFFFF, 0xFFFF, 32) + std::string(64, '\x11')},
        {"run past the last pixel",
         Header(10, 2, 1, 24) + Bytes({0x80}) + std::string(3, 'x') + Bytes({0x81}) + std::string(3, 'y')},
        {"raw packet past the last pixel", Header(10, 2, 1, 24) + Bytes({0x02}) + std::string(9, 'x')},
        {"packets cut short", Header(10, 2, 1, 24) + Bytes({0x80}) + std::string(3, 'x') + Bytes({0x80, 1})},
        {"no packets", Header(10, 2, 2, 24)},
    };
    // In the archive other data follows the entry, so a short picture has to be refused by the
    // entry's size and not by the end of the file.
    for (ImageSource source : {ImageSource::Memory, ImageSource::Archive})
        for (const Case& k : cases)
        {
            SCOPED_TRACE(std::string(SourceName(source)) + ": " + k.what);
            auto world = MakeImageWorld();
            TestImage image(world.get());
            EXPECT_EQ(LoadImageFrom(source, image, "textures/picture.tga", k.bytes), RESULT_FAIL);
            // A refusal must leave the record empty, also when it comes after some packets were
            // already decoded.
            EXPECT_EQ(image.m_pPixels, nullptr);
            EXPECT_EQ(image.m_nWidth, 0);
        }

    // The unchanged file loads, which ties the refusals above to the changed bytes and not to the
    // base they share.
    auto world = MakeImageWorld();
    TestImage image(world.get());
    EXPECT_EQ(LoadTga(image, good), RESULT_OK);
}
