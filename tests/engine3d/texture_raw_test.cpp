// The decoded image record: ownership of the pixels, choice of the decoder, the power-of-two rule and
// shrinking to the renderer's largest texture.
#include "engine3d/texture_raw.h"

#include "tests/engine3d/engine_test_helpers.h"
#include "tests/engine3d/image_test_support.h"
#include "tools/file_writers/image_writers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace
{
// A 4 x 2 RGB picture, every byte different.
std::string Picture4x2()
{
    std::string pixels;
    // 4 x 2 pixels of 3 bytes make 24. The largest value is 10 * 23 = 230, which still fits a
    // byte, so no two values coincide.
    for (int i = 0; i < 24; ++i)
        pixels += static_cast<char>(10 * i);
    return pixels;
}

std::string PictureOfSize(uint16_t width, uint16_t height)
{
    // The cast widens the product: two uint16_t values would be multiplied as int, which large
    // sides can overflow.
    return EncodeTga(width, height, 24, std::string(static_cast<size_t>(width) * height * 3, '\x40'), false);
}
} // namespace

TEST(TextureRaw, CreateCopiesAttachAdoptsReleaseFrees)
{
    auto world = MakeImageWorld();
    TestImage image(world.get());
    EXPECT_EQ(image.Load(), RESULT_OK);

    uint8_t source[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(image.Create(2, 1, 24, source), RESULT_OK);
    // Changing the source after Create must not show in the record, which proves that the pixels
    // were copied.
    source[0] = 99;
    EXPECT_EQ(PixelBytes(image), Bytes({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(image.Release(), RESULT_OK);
    EXPECT_EQ(image.m_pPixels, nullptr);
    // Releasing an empty record again is allowed and still reports success.
    EXPECT_EQ(image.Release(), RESULT_OK);

    // Without source pixels the buffer is allocated and zeroed: 3 pixels of 2 bytes give 6 zero
    // bytes.
    ASSERT_EQ(image.Create(3, 1, 16, nullptr), RESULT_OK);
    EXPECT_EQ(PixelBytes(image), std::string(6, '\0'));
    image.Release();

    // An attached buffer stays the caller's when the record is deleted without Release.
    uint8_t* buffer = static_cast<uint8_t*>(std::malloc(4));
    std::memset(buffer, 7, 4);
    // Made with new so that the test decides when the destructor runs, while the buffer is still
    // in use.
    auto* attached = new C3DTextureRaw(world.get());
    ASSERT_EQ(attached->Attach(2, 2, 8, buffer), RESULT_OK);
    EXPECT_EQ(attached->m_pPixels, buffer);
    EXPECT_EQ(attached->m_nWidth, 2);
    EXPECT_EQ(attached->m_nBitsPerPixel, 8);
    delete attached;
    // The buffer must still be readable here and is freed by the test. Had the record freed it,
    // this read and the free below would both be errors.
    EXPECT_EQ(buffer[3], 7);
    std::free(buffer);
}

TEST(TextureRaw, TheNameExtensionChoosesTheDecoder)
{
    // All cases decode the same valid TGA bytes, so a different result can only come from the
    // name.
    const std::string tga = PictureOfSize(2, 2);
    struct Case
    {
        const char* name;
        ResultCode result;
    };
    const Case cases[] = {
        {"textures/picture.tga", RESULT_OK},    {"textures/picture.TGA", RESULT_OK},
        {"picture.tga", RESULT_FAIL},           // no folder part, so no extension
        {"textures/picture.png", RESULT_FAIL},  // the PNG decoder refuses TGA bytes
        {"textures/picture.tgax", RESULT_FAIL}, // only the four extensions are known
        {"textures.tga/picture", RESULT_FAIL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto world = MakeImageWorld();
        TestImage image(world.get());
        EXPECT_EQ(LoadImageFrom(ImageSource::Memory, image, c.name, tga), c.result);
        // The record is fresh in each round, so a failed load has to leave its width at 0.
        EXPECT_EQ(image.m_nWidth, c.result == RESULT_OK ? 2 : 0);
    }

    auto world = MakeImageWorld();
    TestImage image(world.get());
    EXPECT_EQ(LoadImageFrom(ImageSource::File, image, "textures/picture.jpeg", tga), RESULT_FAIL);
    // A null archive record is refused with a result code instead of being read.
    EXPECT_EQ(image.LoadFromPacker(nullptr), RESULT_FAIL);
}

TEST(TextureRaw, AFileThatCannotBeOpenedFailsWithTheOpenCode)
{
    auto world = MakeImageWorld();
    TestImage image(world.get());
    TempDir dir;
    // The caller can tell a file that does not open from one that does not decode, and the world's
    // last error holds the same code.
    EXPECT_EQ(image.LoadFromFile(dir.WideFile("missing.png").c_str()), RESULT_FILE_OPEN);
    EXPECT_EQ(world->m_nLastError, RESULT_FILE_OPEN);
    EXPECT_EQ(image.m_pPixels, nullptr);
}

TEST(TextureRaw, PowerOfTwoRuleRefusesOtherSidesWithTheSourcesCode)
{
    struct Case
    {
        uint16_t width, height;
        bool decodable;
    };
    // Neither side, one side only, both sides, and bytes that do not decode. The second row shows
    // that one good side is not enough.
    const Case cases[] = {{300, 200, true}, {256, 200, true}, {64, 64, true}, {0, 0, false}};
    for (ImageSource source : kImageSources)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(SourceName(source)) + " " + std::to_string(c.width) + "x" +
                         std::to_string(c.height));
            auto world = MakeImageWorld();
            // Switches the rule on; the refusals below depend on it.
            world->m_bTexturePow2 = 1;
            TestImage image(world.get());
            const std::string bytes = c.decodable ? PictureOfSize(c.width, c.height) : std::string("junk");
            // Memory has a refusal code of its own, while the other sources share RESULT_NOT_POW2.
            const ResultCode refused =
                source == ImageSource::Memory ? RESULT_NOT_POW2_MEMORY : RESULT_NOT_POW2;
            // The width alone is enough to pick out the 64 x 64 row. The 256 of the second row is
            // a power of two as well, but that row has to be refused for its height.
            const bool powerOfTwo = c.width == 64;
            // A failed decode into a fresh record is checked on its empty sizes too.
            EXPECT_EQ(LoadImageFrom(source, image, "textures/picture.tga", bytes),
                      powerOfTwo ? RESULT_OK : refused);
            EXPECT_EQ(world->m_nLastError, powerOfTwo ? RESULT_OK : refused);
            // The decoded pixels stay in the record for the caller to release.
            EXPECT_EQ(image.m_nWidth, c.width);
            // A refused picture keeps its pixels, so failure does not mean an empty record; only
            // the junk row has nothing to release.
            EXPECT_EQ(image.m_pPixels != nullptr, c.decodable);
        }
}

TEST(TextureRaw, ShrinkAveragesBlocksDownToTheRendererLimits)
{
    struct Case
    {
        uint16_t width, height;
        uint32_t maxWidth, maxHeight;
        uint16_t expectedWidth, expectedHeight;
    };
    // The factor of each side is its size divided by its limit: 2048 / 1024 = 2 and 1024 / 1024 =
    // 1, so two neighbours in a row become one pixel. With a limit of 48 nothing shrinks, although
    // 64 is larger and the other limit would fit.
    const Case cases[] = {
        {2048, 1024, 1024, 1024, 1024, 1024}, // factors 2 and 1
        {64, 64, 16, 16, 16, 16},             // 4 x 4 blocks
        {512, 256, 1024, 1024, 512, 256},     // within the limits
        {300, 200, 16, 16, 300, 200},         // sides that are not powers of two are never shrunk
        {64, 64, 48, 16, 64, 64},             // neither are they for limits that are not
        {64, 64, 0, 0, 64, 64},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " to " +
                     std::to_string(c.maxWidth) + "x" + std::to_string(c.maxHeight));
        auto world = MakeImageWorld();
        world->m_nMaxTextureWidth = c.maxWidth;
        world->m_nMaxTextureHeight = c.maxHeight;
        TestImage image(world.get());
        // Create fills the record without a loader, so Shrink is tested alone, and zero pixels
        // will do because only sizes are checked.
        ASSERT_EQ(image.Create(c.width, c.height, 24, nullptr), RESULT_OK);
        // Having nothing to shrink counts as success too.
        EXPECT_EQ(image.Shrink(u"textures/big.png"), RESULT_OK);
        EXPECT_EQ(image.m_nWidth, c.expectedWidth);
        EXPECT_EQ(image.m_nHeight, c.expectedHeight);
        EXPECT_EQ(image.m_nBitsPerPixel, 24);
    }
}

TEST(TextureRaw, ShrinkTakesTheTruncatedMeanOfEachChannel)
{
    auto world = MakeImageWorld();
    world->m_nMaxTextureWidth = 2;
    world->m_nMaxTextureHeight = 1;
    TestImage image(world.get());
    // 4 x 2 grey and alpha; blocks of 2 x 2: (1,1,1,2 | 10,20,30,41) and (255 x 4 | 255,0,0,3).
    const std::string pixels = Bytes({1, 10, 1, 20, 255, 255, 255, 0, 1, 30, 2, 41, 255, 0, 255, 3});
    // 16 bits are two channels, so each row takes 8 bytes and a block gathers bytes from both
    // rows.
    ASSERT_EQ(image.Create(4, 2, 16, reinterpret_cast<const uint8_t*>(pixels.data())), RESULT_OK);
    ASSERT_EQ(image.Shrink(nullptr), RESULT_OK);
    EXPECT_EQ(image.m_nWidth, 2);
    EXPECT_EQ(image.m_nHeight, 1);
    // The sums are 5, 101, 1020 and 258; divided by 4 and cut off they give 1, 25, 255 and 64. A
    // sum can exceed 255, so it cannot be kept in a byte.
    EXPECT_EQ(PixelBytes(image), Bytes({1, 25, 255, 64}));
}

TEST(TextureRaw, LoadersShrinkAndTraceWithLoggingOff)
{
    for (ImageSource source : kImageSources)
    {
        SCOPED_TRACE(SourceName(source));
        auto world = MakeImageWorld();
        // For the 4 x 2 picture these limits give factors 2 and 1, so only neighbours within a row
        // are merged: red 120 and 150 become 135.
        world->m_nMaxTextureWidth = 2;
        world->m_nMaxTextureHeight = 2;
        TestImage image(world.get());
        LogCapture log;
        ASSERT_EQ(LoadImageFrom(source, image, "textures/wide.tga", EncodeTga(4, 2, 24, Picture4x2(), true)),
                  RESULT_OK);
        // Memory rows: the picture's bottom row (bytes 120..230) first; pairs of pixels averaged.
        EXPECT_EQ(PixelBytes(image), Bytes({135, 145, 155, 195, 205, 215, 15, 25, 35, 75, 85, 95}));
        ASSERT_EQ(LogCapture::Lines().size(), 1u);
        // The line is handed to the log even though it is marked as not enabled.
        EXPECT_EQ(LogCapture::Lines()[0].m_bEnabled, 0);
        const std::u16string line = LogCapture::Lines()[0].m_szLine;
        // The two ends of the line are searched for separately, which leaves open the folder that
        // stands before the file name.
        EXPECT_NE(line.find(u"# C3DTextureRaw resized texture from 4x2 to 2x2 : \""), std::u16string::npos);
        EXPECT_NE(line.find(u"wide.tga\"\n"), std::u16string::npos);
    }

    auto world = MakeImageWorld();
    world->m_nMaxTextureWidth = 1;
    world->m_nMaxTextureHeight = 1;
    TestImage image(world.get());
    ASSERT_EQ(image.Create(2, 2, 8, nullptr), RESULT_OK);
    LogCapture log;
    // Without a name the log line carries a fixed placeholder, so null is a valid argument.
    ASSERT_EQ(image.Shrink(nullptr), RESULT_OK);
    ASSERT_EQ(LogCapture::Lines().size(), 1u);
    EXPECT_EQ(LogCapture::Lines()[0].m_szLine,
              u"# C3DTextureRaw resized texture from 2x2 to 1x1 : \"N/A texture name\"\n");
}

TEST(TextureRaw, SaveToFileWritesOnlyPng)
{
    auto world = MakeImageWorld();
    TestImage image(world.get());
    // The temporary string lives until the end of this statement, which is enough because Create
    // copies the pixels.
    ASSERT_EQ(image.Create(4, 2, 24, reinterpret_cast<const uint8_t*>(Picture4x2().data())), RESULT_OK);
    TempDir dir;
    EXPECT_EQ(image.SaveToFile(dir.WideFile("picture.bmp").c_str()), RESULT_FAIL);
    // The extension is refused before anything is written, so not even an empty file remains.
    EXPECT_FALSE(std::filesystem::exists(dir.File("picture.bmp")));
    EXPECT_EQ(image.SaveToFile(dir.WideFile("picture.PNG").c_str()), RESULT_OK);

    // A second record reads the file back, so the values checked come from the file and not from
    // the record that saved it.
    TestImage again(world.get());
    ASSERT_EQ(again.LoadFromFile(dir.WideFile("picture.PNG").c_str()), RESULT_OK);
    EXPECT_EQ(again.m_nWidth, 4);
    EXPECT_EQ(again.m_nBitsPerPixel, 24);
}
