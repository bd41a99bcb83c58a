// JPEG through the system's own data sources: grey and RGB, the file's top row last in memory, an
// archive entry read like a file of its own, and early ends.
#include "tests/engine3d/image_test_support.h"
#include "tools/file_writers/image_writers.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Top half red, bottom half blue, with a little noise so that the file spans several reads.
std::string RedOverBlue(uint32_t width, uint32_t height, uint32_t noise)
{
    std::string pixels;
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            // Unsigned arithmetic wraps modulo 2^32, which this generator relies on. The upper
            // bits are used below because the low bits of such a sequence repeat after few steps.
            seed = seed * 1103515245u + 12345u;
            // The test for 0 avoids a remainder by zero. With noise 60 the jitter is 0 to 59, so
            // strong samples lie in 171 to 230 and weak ones in 20 to 79, within a byte.
            const int jitter = noise == 0 ? 0 : static_cast<int>((seed >> 16) % noise);
            const bool top = y < height / 2;
            pixels +=
                Bytes({top ? 230 - jitter : 20 + jitter, 20 + jitter, top ? 20 + jitter : 230 - jitter});
        }
    return pixels;
}

// Every sample within the tolerance of the expected one.
::testing::AssertionResult Near(const std::string& actual, const std::string& expected, int tolerance)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size();
    for (size_t i = 0; i < actual.size(); ++i)
    {
        // A plain char may be signed: without the casts, samples 130 and 125 could be compared as
        // -126 and 125.
        const int difference = static_cast<uint8_t>(actual[i]) - static_cast<uint8_t>(expected[i]);
        if (std::abs(difference) > tolerance)
            return ::testing::AssertionFailure() << "byte " << i << " differs by " << difference;
    }
    return ::testing::AssertionSuccess();
}

// Turns rows stored top first into the bottom-first order expected in memory. rowBytes must not be
// 0, and a trailing partial row would be left out; 768 bytes at 48 per row give rows 15 down to 0.
std::string FlippedRows(const std::string& pixels, uint32_t rowBytes)
{
    std::string out;
    for (size_t row = pixels.size() / rowBytes; row-- > 0;)
        out += pixels.substr(row * rowBytes, rowBytes);
    return out;
}
} // namespace

TEST(ImageJpeg, GreyAndColourDecodeBottomRowFirstFromEverySource)
{
    struct Case
    {
        const char* what;
        int components;
        bool progressive;
    };
    const Case cases[] = {{"RGB", 3, false}, {"progressive RGB", 3, true}, {"grey", 1, false}};
    // The colour change at row 8 falls on the edge of JPEG's 8 x 8 blocks, which with no noise and
    // quality 100 keeps the loss within the tolerance of 8.
    const uint32_t width = 16, height = 16;
    const std::string colour = RedOverBlue(width, height, 0);
    std::string grey;
    for (uint32_t y = 0; y < height; ++y)
        grey += std::string(width, static_cast<char>(y < height / 2 ? 200 : 40));
    for (const Case& c : cases)
        for (ImageSource source : kImageSources)
        {
            SCOPED_TRACE(std::string(c.what) + " from " + SourceName(source));
            const std::string& pixels = c.components == 3 ? colour : grey;
            const std::string jpeg = EncodeJpeg(width, height, c.components, pixels, 100, c.progressive);
            ASSERT_FALSE(jpeg.empty());
            auto world = MakeImageWorld();
            TestImage image(world.get());
            ASSERT_EQ(LoadImageFrom(source, image, "textures/picture.jpg", jpeg), RESULT_OK);
            EXPECT_EQ(image.m_nBitsPerPixel, 8 * c.components);
            EXPECT_EQ(image.m_nWidth, width);
            EXPECT_EQ(image.m_nHeight, height);
            // A row is 48 bytes for RGB and 16 for grey. The first rows in memory are the blue
            // ones or those of value 40, from the picture's lower half.
            EXPECT_TRUE(Near(PixelBytes(image), FlippedRows(pixels, width * c.components), 8));
        }
}

TEST(ImageJpeg, AnArchiveEntryDecodesLikeTheFileAlone)
{
    const uint32_t width = 128, height = 64;
    // The noise keeps the 24,576 bytes of pixels from compressing well, so that the file passes
    // the size asserted next.
    const std::string jpeg = EncodeJpeg(width, height, 3, RedOverBlue(width, height, 60), 100);
    ASSERT_GT(jpeg.size(), 3 * 4096u); // several reads of the file source
    // Cut inside the scan: decoded with a warning, the rows after the cut as the decoder makes them.
    const std::string cut = jpeg.substr(0, jpeg.size() * 2 / 3);
    for (const std::string* bytes : {&jpeg, &cut})
    {
        SCOPED_TRACE(bytes == &jpeg ? "whole" : "cut");
        auto world = MakeImageWorld();
        TestImage alone(world.get());
        // Decoding straight from memory gives the reference, so the loop covers just Archive and
        // File.
        ASSERT_EQ(alone.ReadJpegFromMemory(bytes->data(), static_cast<uint32_t>(bytes->size())), RESULT_OK);
        for (ImageSource source : {ImageSource::Archive, ImageSource::File})
        {
            SCOPED_TRACE(SourceName(source));
            TestImage image(world.get());
            ASSERT_EQ(LoadImageFrom(source, image, "textures/picture.jpg", *bytes), RESULT_OK);
            EXPECT_EQ(image.m_nWidth, width);
            EXPECT_EQ(image.m_nHeight, height);
            // The same bytes must decode to exactly the same pixels, even for the cut file, where
            // bytes taken from beyond the archive entry's end could change the last rows.
            EXPECT_TRUE(PixelBytes(image) == PixelBytes(alone));
        }
    }
}

TEST(ImageJpeg, EmptyCutOrCorruptHeadersFailWithoutEndingTheProcess)
{
    const std::string jpeg = EncodeJpeg(16, 16, 3, RedOverBlue(16, 16, 0), 90);
    // The six inserted bytes form a segment right after the start marker: the code 0xFF 0x02, then
    // the length 4, which counts its own two bytes and the two zeros.
    std::string badMarker = jpeg.substr(0, 2) + Bytes({0xFF, 0x02, 0, 4, 0, 0}) + jpeg.substr(2);
    std::string badFrame = jpeg;
    // The frame header's component count (SOF0 + length + precision + height + width) set to 0.
    const size_t frame = jpeg.find(Bytes({0xFF, 0xC0}));
    ASSERT_NE(frame, std::string::npos);
    // The fields before the count take 2 + 2 + 1 + 2 + 2 bytes, hence offset 9. A progressive file
    // would carry 0xFF 0xC2 here instead of the marker searched for.
    badFrame[frame + 9] = 0;
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"start marker only", jpeg.substr(0, 2)},
        {"cut in the tables", jpeg.substr(0, 100)},
        {"not a JPEG", "GIF89a and more"},
        {"unknown marker", badMarker},
        {"no components", badFrame},
    };
    for (ImageSource source : kImageSources)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(SourceName(source)) + ": " + c.what);
            auto world = MakeImageWorld();
            TestImage image(world.get());
            EXPECT_EQ(LoadImageFrom(source, image, "textures/picture.jpg", c.bytes), RESULT_FAIL);
            // A failed load leaves neither pixels nor a size behind, however far the decoder got.
            EXPECT_EQ(image.m_pPixels, nullptr);
            EXPECT_EQ(image.m_nWidth, 0);
        }
}
