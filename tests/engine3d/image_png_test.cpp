// PNG: every colour type and depth comes out as 8-bit grey, grey and alpha, RGB or RGBA, the file's top
// row last in memory; damaged files fail without keeping anything.
#include "tests/engine3d/image_test_support.h"
#include "tools/file_writers/image_writers.h"

#include <gtest/gtest.h>

namespace
{
// Builds small PNG files from hand-written sample rows and checks the pixels that the image loader
// makes of them. Fixture describes a plain file, while WithPalette and Interlaced take such a
// description by value and return it changed, so calls can be nested. EncodePng turns the result
// into bytes, LoadImageFrom feeds them to a fresh image, and the outcome is compared exactly. Rows
// are written from the top but expected from the bottom, an order that Reversed provides for
// pictures of several rows.
PngFixture Fixture(uint32_t width, int colorType, int bitDepth, std::vector<std::string> rows)
{
    PngFixture f;
    f.width = width;
    // The height follows from the rows, so it has to be read before they are moved away below.
    f.height = static_cast<uint32_t>(rows.size());
    f.colorType = colorType;
    f.bitDepth = bitDepth;
    f.rows = std::move(rows);
    return f;
}

PngFixture WithPalette(PngFixture f, std::string palette, std::string transparency = std::string())
{
    f.palette = std::move(palette);
    f.transparency = std::move(transparency);
    return f;
}

PngFixture Interlaced(PngFixture f)
{
    f.interlaced = true;
    return f;
}

// 3 x 3 RGB, rows A, B, C from the top.
const std::vector<std::string> kRowsABC = {
    Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}),
    Bytes({11, 12, 13, 14, 15, 16, 17, 18, 19}),
    Bytes({21, 22, 23, 24, 25, 26, 27, 28, 29}),
};

std::string Reversed(const std::vector<std::string>& rows)
{
    std::string out;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        out += *row;
    return out;
}
} // namespace

TEST(ImagePng, EveryKindBecomesEightBitSamples)
{
    struct Case
    {
        const char* what;
        PngFixture fixture;
        uint8_t bits;
        std::string pixels;
    };
    // Entry 0 is 1, 2, 3 and entry 1 is 4, 5, 6, so the index bytes 1, 0 give the second colour
    // first. 0x44 holds the 2-bit indices 1, 0, 1 and a padding pair. The single tRNS byte 128
    // belongs to entry 0, so entry 1 gets 255.
    const std::string palette = Bytes({1, 2, 3, 4, 5, 6});
    // 0xA0 is 10100000 in bits, so white stands at pixels 0 and 2. 0x3F holds the 4-bit samples 3
    // and 15, which times 17 make 51 and 255. The 16-bit sample 0x1234 becomes 0x12. The grey key
    // 0x0020 gives alpha 0 to the matching sample and 255 to the other.
    const Case cases[] = {
        {"one-row grey", Fixture(3, 0, 8, {Bytes({0x10, 0x20, 0x30})}), 8, Bytes({0x10, 0x20, 0x30})},
        {"1-bit grey", Fixture(8, 0, 1, {Bytes({0xA0})}), 8, Bytes({255, 0, 255, 0, 0, 0, 0, 0})},
        {"4-bit grey", Fixture(2, 0, 4, {Bytes({0x3F})}), 8, Bytes({51, 255})},
        {"16-bit grey", Fixture(2, 0, 16, {Bytes({0x12, 0x34, 0xAB, 0xCD})}), 8, Bytes({0x12, 0xAB})},
        {"grey and alpha", Fixture(2, 4, 8, {Bytes({10, 200, 20, 100})}), 16, Bytes({10, 200, 20, 100})},
        {"RGB", Fixture(2, 2, 8, {Bytes({1, 2, 3, 4, 5, 6})}), 24, Bytes({1, 2, 3, 4, 5, 6})},
        {"16-bit RGB", Fixture(1, 2, 16, {Bytes({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC})}), 24,
         Bytes({0x12, 0x56, 0x9A})},
        {"RGBA", Fixture(1, 6, 8, {Bytes({1, 2, 3, 4})}), 32, Bytes({1, 2, 3, 4})},
        {"16-bit RGBA", Fixture(1, 6, 16, {Bytes({1, 0, 2, 0, 3, 0, 4, 0})}), 32, Bytes({1, 2, 3, 4})},
        {"palette", WithPalette(Fixture(2, 3, 8, {Bytes({1, 0})}), palette), 24, Bytes({4, 5, 6, 1, 2, 3})},
        {"2-bit palette", WithPalette(Fixture(3, 3, 2, {Bytes({0x44})}), palette), 24,
         Bytes({4, 5, 6, 1, 2, 3, 4, 5, 6})},
        {"palette with tRNS", WithPalette(Fixture(2, 3, 8, {Bytes({1, 0})}), palette, Bytes({128})), 32,
         Bytes({4, 5, 6, 255, 1, 2, 3, 128})},
        {"grey with a tRNS key", WithPalette(Fixture(2, 0, 8, {Bytes({0x10, 0x20})}), "", Bytes({0, 0x20})),
         16, Bytes({0x10, 255, 0x20, 0})},
        {"interlaced RGB", Interlaced(Fixture(3, 2, 8, kRowsABC)), 24, Reversed(kRowsABC)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string png = EncodePng(c.fixture);
        ASSERT_FALSE(png.empty());
        auto world = MakeImageWorld();
        TestImage image(world.get());
        ASSERT_EQ(LoadImageFrom(ImageSource::Memory, image, "textures/picture.png", png), RESULT_OK);
        EXPECT_EQ(image.m_nBitsPerPixel, c.bits);
        EXPECT_EQ(image.m_nWidth, c.fixture.width);
        EXPECT_EQ(image.m_nHeight, c.fixture.height);
        EXPECT_EQ(PixelBytes(image), c.pixels);
    }
}

TEST(ImagePng, TheTopRowLandsLastFromEverySource)
{
    const std::string png = EncodePng(Fixture(3, 2, 8, kRowsABC));
    for (ImageSource source : kImageSources)
    {
        SCOPED_TRACE(SourceName(source));
        auto world = MakeImageWorld();
        TestImage image(world.get());
        ASSERT_EQ(LoadImageFrom(source, image, "textures/picture.png", png), RESULT_OK);
        EXPECT_EQ(MemoryRow(image, 0), kRowsABC[2]);
        EXPECT_EQ(MemoryRow(image, 1), kRowsABC[1]);
        EXPECT_EQ(MemoryRow(image, 2), kRowsABC[0]);
    }
}

TEST(ImagePng, DamagedFilesFailAndKeepNothing)
{
    std::vector<std::string> rows;
    uint32_t seed = 1;
    for (int y = 0; y < 32; ++y)
    {
        std::string row;
        for (int x = 0; x < 96; ++x)
        {
            seed = seed * 1103515245u + 12345u;
            // The top byte of each step is used as noise that hardly compresses, so a file cut in
            // half ends inside the image data.
            row += static_cast<char>(seed >> 24);
        }
        rows.push_back(row);
    }
    const std::string png = EncodePng(Fixture(32, 2, 8, rows));
    ASSERT_GT(png.size(), 200u);
    std::string badCrc = png;
    // Offset 29 is where the header chunk's checksum starts: 8 signature bytes, 4 of length, 4 of
    // type and 13 of data come before it.
    badCrc[29] = static_cast<char>(badCrc[29] ^ 1);
    std::string notPng = png;
    notPng[0] = 'P';
    std::string wrongSignature = png;
    wrongSignature[3] = 'X';
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // Twenty bytes reach only 4 of the 13 header bytes. The end chunk takes 12 bytes (length,
    // type, checksum), so the file without it has all its image data and must still fail. The wide
    // file is refused for its size alone: 70,000 pixels of 1 bit fill its 8,750 bytes.
    const Case cases[] = {
        {"empty", ""},
        {"signature only", png.substr(0, 8)},
        {"cut in the header", png.substr(0, 20)},
        {"cut in the image data", png.substr(0, png.size() / 2)},
        {"no end chunk", png.substr(0, png.size() - 12)},
        {"header checksum", badCrc},
        {"first byte", notPng},
        {"later signature byte", wrongSignature},
        {"wider than 65,535", EncodePng(Fixture(70000, 0, 1, {std::string(8750, '\0')}))},
    };
    for (ImageSource source : kImageSources)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(SourceName(source)) + ": " + c.what);
            auto world = MakeImageWorld();
            TestImage image(world.get());
            EXPECT_EQ(LoadImageFrom(source, image, "textures/picture.png", c.bytes), RESULT_FAIL);
            // Files that fail after their header was read must not leave its size or depth behind.
            EXPECT_EQ(image.m_pPixels, nullptr);
            EXPECT_EQ(image.m_nWidth, 0);
            EXPECT_EQ(image.m_nBitsPerPixel, 0);
        }
}
