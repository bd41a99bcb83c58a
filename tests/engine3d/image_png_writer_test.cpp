// The PNG writer: every pixel size round trip, record row 0 on top, and failed writes that leave an
// existing file alone.
#include "tests/engine3d/image_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
std::string Rows(uint32_t width, uint32_t height, uint32_t bytesPerPixel)
{
    std::string pixels;
    for (uint32_t i = 0; i < width * height * bytesPerPixel; ++i)
        pixels += static_cast<char>(3 + 11 * i);
    return pixels;
}

bool OnlyFileIs(const TempDir& dir, const std::string& name)
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        count += entry.path().filename() == name ? 1 : 100;
    return count == 1;
}
} // namespace

TEST(ImagePngWriter, RoundTripPutsRecordRowZeroOnTop)
{
    for (uint8_t bits : {8, 16, 24, 32})
    {
        SCOPED_TRACE(static_cast<int>(bits));
        const uint32_t width = 5, height = 3, bpp = bits / 8u;
        const std::string pixels = Rows(width, height, bpp);
        auto world = MakeImageWorld();
        TestImage written(world.get());
        ASSERT_EQ(written.Create(width, height, bits, reinterpret_cast<const uint8_t*>(pixels.data())),
                  RESULT_OK);
        TempDir dir;
        ASSERT_EQ(written.SaveToFile(dir.WideFile("out.png").c_str()), RESULT_OK);
        EXPECT_TRUE(OnlyFileIs(dir, "out.png"));

        TestImage read(world.get());
        ASSERT_EQ(read.LoadFromFile(dir.WideFile("out.png").c_str()), RESULT_OK);
        EXPECT_EQ(read.m_nBitsPerPixel, bits);
        EXPECT_EQ(read.m_nWidth, width);
        EXPECT_EQ(read.m_nHeight, height);
        // Row 0 became the file's top row, which the reader puts last.
        for (uint32_t row = 0; row < height; ++row)
            EXPECT_EQ(MemoryRow(read, height - 1 - row), MemoryRow(written, row)) << "row " << row;
    }
}

TEST(ImagePngWriter, FailedWritesKeepTheExistingFile)
{
    auto world = MakeImageWorld();
    TestImage image(world.get());
    const std::string pixels = Rows(2, 2, 3);
    ASSERT_EQ(image.Create(2, 2, 24, reinterpret_cast<const uint8_t*>(pixels.data())), RESULT_OK);
    TempDir dir;

    // The folder is missing.
    EXPECT_EQ(image.WritePng(2, 2, 24, image.m_pPixels, dir.WideFile("missing/out.png").c_str()),
              RESULT_IMAGE_CREATE);
    EXPECT_EQ(world->m_nLastError, RESULT_IMAGE_CREATE);

    // The file cannot be created beside an existing one (its temporary name is taken by a folder).
    dir.Write("out.png", "the good file");
    std::filesystem::create_directory(dir.File("out.png.tmp"));
    world->m_nLastError = RESULT_OK;
    EXPECT_EQ(image.SaveToFile(dir.WideFile("out.png").c_str()), RESULT_IMAGE_CREATE);
    EXPECT_EQ(world->m_nLastError, RESULT_IMAGE_CREATE);
    EXPECT_EQ(dir.Read("out.png"), "the good file");
    std::filesystem::remove(dir.File("out.png.tmp"));

    // The library refuses the image: nothing replaces the file and no temporary stays.
    world->m_nLastError = RESULT_OK;
    EXPECT_EQ(image.WritePng(0, 2, 24, image.m_pPixels, dir.WideFile("out.png").c_str()), RESULT_FAIL);
    EXPECT_EQ(world->m_nLastError, RESULT_OK);
    EXPECT_EQ(dir.Read("out.png"), "the good file");
    EXPECT_TRUE(OnlyFileIs(dir, "out.png"));

    // A complete write replaces it.
    ASSERT_EQ(image.SaveToFile(dir.WideFile("out.png").c_str()), RESULT_OK);
    EXPECT_NE(dir.Read("out.png"), "the good file");
    EXPECT_TRUE(OnlyFileIs(dir, "out.png"));
}
