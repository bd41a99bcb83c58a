// TrueType fonts rendered through FreeType and the glyph atlas pair written from them.
#include "core/program_key.h"
#include "engine3d/texture.h"
#include "present/zelph_font_glyph_atlas.h"
#include "present/zelph_font_glyph_file.h"
#include "tools/engine3d_recording/texture_recording.h"
#include "tests/present/font_atlas_fixture.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <filesystem>

namespace
{

// Checks that a TrueType face becomes the same glyph table and atlas by whichever way it arrives:
// memory, archive, file or a saved atlas pair. MakeFrom builds a font from face bytes in memory,
// and that result is the reference for the other ways. Tables are compared byte for byte, and
// atlas pictures texel by texel through the recording textures. The last test calls FreeType
// directly to check the pixel size that such a font is rendered at.
class TrueTypeFontTest : public CAtlasFontFixture
{
protected:
    void SetUp() override { ASSERT_EQ(m_Font.Load(FONT_LOAD_SCREEN, FONT_DEFAULT_MAX_QUADS), RESULT_OK); }

    ResultCode MakeFrom(const std::vector<uint8_t>& face, uint8_t charSize, uint8_t spaceSize = 3)
    {
        // The first argument just names the face; the data comes from the vector.
        return m_Font.MakeFontTTFFromAddress(u"face", face.data(), static_cast<uint32_t>(face.size()),
                                             charSize, spaceSize);
    }

    // Null until a load has succeeded, which the failure tests rely on.
    C3DTexture* Atlas() { return m_Font.GetTexture(0); }

    // Every rectangle of the codes 32 to 255 lies inside the atlas, below its padded row start.
    void ExpectRectsInsideTheAtlas()
    {
        for (uint32_t code = 32; code < FONT_GLYPH_COUNT; ++code)
        {
            const GlyphRect& rect = m_Font.m_pGlyphs[code];
            // The first 10 texels of each row stay free, so no cell starts further left.
            EXPECT_GE(rect.m_fUMin, 10.0f / ATLAS_WIDTH) << code;
            EXPECT_GT(rect.m_fUMax, rect.m_fUMin) << code;
            EXPECT_GT(rect.m_fVMax, rect.m_fVMin) << code;
            EXPECT_LE(rect.m_fVMax, 1.0f) << code;
        }
    }
};

bool IsPowerOfTwo(uint32_t value)
{
    // Subtracting 1 flips the lowest set bit and all below it, so 16 & 15 is 0 but 24 & 23 is 16.
    // Zero would pass that test too and is excluded first.
    return value != 0 && (value & (value - 1)) == 0;
}

TEST_F(TrueTypeFontTest, FaceFillsCodes32To255AndOnePowerOfTwoAtlasTexture)
{
    ASSERT_EQ(MakeFrom(ReadFace(), 30), RESULT_OK);
    const FontMetrics& metrics = *m_Font.m_pMetrics;
    EXPECT_EQ(metrics.m_nReferenceSize, 30);
    EXPECT_EQ(metrics.m_fAtlasWidth, 1024.0f);
    // The metrics hold the height as a float; the bit test and the texture comparison need it as
    // an integer.
    const uint32_t height = static_cast<uint32_t>(metrics.m_fAtlasHeight);
    EXPECT_TRUE(IsPowerOfTwo(height) && height >= 16) << height;
    for (uint32_t code = 0; code < 32; ++code)
        EXPECT_TRUE(IsEmptyGlyph(m_Font.m_pGlyphs[code])) << code;
    ExpectRectsInsideTheAtlas();
    // The space widens every cell to the right: a cell is its advance plus 3 texels.
    const GlyphRect& space = m_Font.m_pGlyphs[u' '];
    // The space is the first code placed, so its cell starts right after the free texels.
    EXPECT_FLOAT_EQ(space.m_fUMin, 10.0f / 1024.0f);

    ASSERT_NE(Atlas(), nullptr);
    EXPECT_EQ(Atlas()->GetWidth(), 1024);
    EXPECT_EQ(Atlas()->GetHeight(), height);
    // One byte per texel: the rendered atlas holds coverage without colour.
    EXPECT_EQ(Atlas()->GetBitsPerPixel(), 8);
    EXPECT_EQ(Atlas()->GetFormat(), 0x52u);
}

TEST_F(TrueTypeFontTest, UnusableFacesAndSizesFailAndChangeNoGlyph)
{
    const std::vector<uint8_t> face = ReadFace();
    // Keeps the start of a real face but loses the data after the first 200 bytes.
    const std::vector<uint8_t> cut(face.begin(), face.begin() + 200);
    const std::vector<uint8_t> noise(4096, 0x5A);
    const struct
    {
        const char* name;
        const std::vector<uint8_t>* face;
        // The zero size goes with the intact face, so that case fails by its size alone.
        uint8_t charSize;
    } cases[] = {{"truncated face", &cut, 30}, {"not a face", &noise, 30}, {"zero size", &face, 0}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(MakeFrom(*c.face, c.charSize), RESULT_FAIL) << c.name;
        // The cases share one font that has never loaded a face, so a glyph or texture seen here
        // would come from the failed call.
        EXPECT_TRUE(IsEmptyGlyph(m_Font.m_pGlyphs[u'A'])) << c.name;
        EXPECT_EQ(Atlas(), nullptr) << c.name;
    }
}

TEST_F(TrueTypeFontTest, LargestSizeStaysInsideItsAtlas)
{
    // 255 is the largest value either argument can hold, which gives the biggest glyphs and the
    // widest spacing the interface allows.
    ASSERT_EQ(MakeFrom(ReadFace(), 255, 255), RESULT_OK);
    const uint32_t height = static_cast<uint32_t>(m_Font.m_pMetrics->m_fAtlasHeight);
    EXPECT_TRUE(IsPowerOfTwo(height)) << height;
    // The rectangles are fractions of the height in the metrics, so a texture of another height
    // would shift every glyph.
    EXPECT_EQ(Atlas()->GetHeight(), height);
}

TEST_F(TrueTypeFontTest, ArchiveAndFileLoadTheSameFontAsMemory)
{
    const std::vector<uint8_t> face = ReadFace();
    ASSERT_EQ(MakeFrom(face, 20), RESULT_OK);
    // A copy of the whole table, the reference for both fonts below.
    const std::vector<GlyphRect> fromMemory(m_Font.m_pGlyphs, m_Font.m_pGlyphs + FONT_GLYPH_COUNT);

    TempDir dir;
    // The face follows another entry so that its data does not start the file.
    CArchiveFile archive({{"readme.txt", "x"}, {"fonts/ZUZUR.TTF", AsString(face)}}, PROGRAM_KEY);
    PackerRecord entry = archive.Find(u"fonts/ZUZUR.TTF");
    // Stops here if the entry was not found, before the record goes to the loader.
    ASSERT_NE(entry.m_pFile, nullptr);
    CZelphFont packed(P());
    ASSERT_EQ(packed.Load(FONT_LOAD_SCREEN, 16), RESULT_OK);
    ASSERT_EQ(packed.LoadFontTTFFromPacker(&entry, 20, 3), RESULT_OK);

    dir.Write("ZUZUR.TTF", AsString(face));
    CZelphFont file(P());
    ASSERT_EQ(file.Load(FONT_LOAD_SCREEN, 16), RESULT_OK);
    ASSERT_EQ(file.LoadFontTTFFromFile(dir.WideFile("ZUZUR.TTF").c_str(), 20, 3), RESULT_OK);
    // Runs before the comparison below, which thus also shows that a failed load leaves the glyphs
    // of the earlier one in place.
    EXPECT_EQ(file.LoadFontTTFFromFile(dir.WideFile("missing.TTF").c_str(), 20, 3), RESULT_FAIL);

    for (uint32_t code = 0; code < FONT_GLYPH_COUNT; ++code)
    {
        // Byte equality is stricter than a float tolerance and holds because all three ways start
        // from the same face bytes and sizes.
        EXPECT_EQ(std::memcmp(&packed.m_pGlyphs[code], &fromMemory[code], sizeof(GlyphRect)), 0) << code;
        EXPECT_EQ(std::memcmp(&file.m_pGlyphs[code], &fromMemory[code], sizeof(GlyphRect)), 0) << code;
    }
    packed.Release();
    file.Release();
}

TEST_F(TrueTypeFontTest, SavedGlyphAtlasLoadsBackAsTheSameFontTheSameWayUp)
{
    TempDir dir;
    dir.Write("ZUZUR.TTF", AsString(ReadFace()));
    const std::u16string facePath = dir.WideFile("ZUZUR.TTF");
    ASSERT_EQ(MakeFrom(ReadFace(), 30), RESULT_OK);
    // Taken from the font rendered in memory, because the height is part of the saved files'
    // names.
    const uint32_t height = static_cast<uint32_t>(m_Font.m_pMetrics->m_fAtlasHeight);

    CZelphFont saver(P());
    ASSERT_EQ(saver.Load(FONT_LOAD_SCREEN, 16), RESULT_OK);
    ASSERT_EQ(saver.SaveFontGlyph(facePath.c_str(), 30, 3), RESULT_OK);
    // Saving sets the metrics but makes no texture on the font that saves.
    EXPECT_EQ(saver.GetTexture(0), nullptr);
    EXPECT_EQ(saver.m_pMetrics->m_fAtlasHeight, static_cast<float>(height));
    // The name is the face's file name, then atlas width and height, character size and space
    // size; the picture and the glyph table add .png and .glyph.
    const std::string name = "ZUZUR.TTF.1024x" + std::to_string(height) + ".30.3";
    EXPECT_EQ(dir.Read(name + ".glyph").size(), GLYPH_FILE_SIZE);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files.push_back(entry.path().filename().string());
    // The face, the picture and the glyph table.
    EXPECT_EQ(files.size(), 3u) << "no temporary file stays";

    CZelphFont loaded(P());
    ASSERT_EQ(loaded.Load(FONT_LOAD_SCREEN, 16), RESULT_OK);
    ASSERT_EQ(loaded.LoadFontGlyphFromFile(dir.WideFile(name + ".png").c_str(),
                                           dir.WideFile(name + ".glyph").c_str()),
              RESULT_OK);
    for (uint32_t code = 0; code < FONT_GLYPH_COUNT; ++code)
        EXPECT_EQ(std::memcmp(&loaded.m_pGlyphs[code], &m_Font.m_pGlyphs[code], sizeof(GlyphRect)), 0)
            << code;
    EXPECT_EQ(std::memcmp(loaded.m_pMetrics, m_Font.m_pMetrics, sizeof(FontMetrics)), 0);

    // The picture's alpha is the coverage FreeType drew, row for row.
    auto* rendered = dynamic_cast<C3DTextureRecording*>(Atlas());
    auto* read = dynamic_cast<C3DTextureRecording*>(loaded.GetTexture(0));
    ASSERT_NE(rendered, nullptr);
    ASSERT_NE(read, nullptr);
    // The picture comes back with four bytes per texel against one in the rendered atlas, hence
    // the factor 4 below.
    ASSERT_EQ(read->GetBitsPerPixel(), 32);
    ASSERT_EQ(read->m_aPixels.size(), rendered->m_aPixels.size() * 4);
    size_t covered = 0;
    for (size_t i = 0; i < rendered->m_aPixels.size(); ++i)
    {
        // Byte 3 of each texel is its alpha. An assertion that stops at the first difference keeps
        // a flipped picture from reporting every texel.
        ASSERT_EQ(read->m_aPixels[i * 4 + 3], rendered->m_aPixels[i]) << "texel " << i;
        covered += rendered->m_aPixels[i] != 0;
    }
    // Two blank atlases would also compare equal, so a minimum of drawn texels is required.
    EXPECT_GT(covered, 1000u);
    // The top of an 'I' is at its cell's top: v = 0 addresses the atlas's top row in both textures.
    const GlyphRect& bar = m_Font.m_pGlyphs[u'I'];
    // The cell is 3 texels wider than the advance, so the middle of the advance lies 1.5 texels
    // left of the cell's middle; there the sample meets the stem of the letter.
    const float u = (bar.m_fUMin + bar.m_fUMax) * 0.5f - 1.5f / 1024.0f;
    bool found = false;
    // Walks down the cell one texel row at a time until both textures have coverage at the same
    // point.
    for (float v = bar.m_fVMin; v < bar.m_fVMax && !found; v += 1.0f / height)
        found = (rendered->GetPixel(u, v) >> 24) != 0 && (read->GetPixel(u, v) >> 24) != 0;
    EXPECT_TRUE(found);
    saver.Release();
    loaded.Release();
}

TEST_F(TrueTypeFontTest, GlyphAtlasIntoAMissingFolderWritesNothing)
{
    TempDir dir;
    dir.Write("ZUZUR.TTF", AsString(ReadFace()));
    std::filesystem::create_directory(dir.File("fonts"));
    // The face is read from the folder, the atlas is written where the face's name points.
    const std::u16string face = dir.WideFile("ZUZUR.TTF");
    EXPECT_EQ(m_Font.SaveFontGlyph(dir.WideFile("nowhere/ZUZUR.TTF").c_str(), 30, 3), RESULT_FAIL);
    // The face can be read at this path, so the zero size alone makes the call fail.
    EXPECT_EQ(m_Font.SaveFontGlyph(face.c_str(), 0, 3), RESULT_FAIL);
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("fonts")));
}

TEST(FitPixelSize, FullHeightComesClosestToTheSizeFromBelow)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, FONT_FACE_PATH, 0, &face), 0);
    // The height of the box around all glyphs, in font units.
    const FT_Pos box = face->bbox.yMax - face->bbox.yMin;
    auto heightAt = [&](uint32_t n)
    {
        // Changes the size set on the face, so the size left by FitPixelSize must be checked
        // before this helper runs.
        FT_Set_Pixel_Sizes(face, n, n);
        // The scale is 16.16 fixed point and turns font units into 1/64 pixels, which is why the
        // limits below are size * 64: 1,920 for size 30.
        return FT_MulFix(box, face->size->metrics.y_scale);
    };
    for (uint8_t size : {uint8_t{1}, uint8_t{8}, uint8_t{30}, uint8_t{64}, uint8_t{255}})
    {
        const uint32_t n = CZelphFont::FitPixelSize(face, size);
        ASSERT_GE(n, 1u) << int(size);
        EXPECT_EQ(face->size->metrics.x_ppem, n) << "the face stays at the size found";
        // One pixel is the smallest size there is, so its box may be taller than asked for.
        if (n > 1)
        {
            EXPECT_LE(heightAt(n), size * 64) << int(size);
        }
        // The next size up is already too tall, so n is the largest that fits.
        EXPECT_GT(heightAt(n + 1), size * 64) << int(size);
    }
    // Zero is the answer for no usable size, and a null face gets it too.
    EXPECT_EQ(CZelphFont::FitPixelSize(face, 0), 0u);
    EXPECT_EQ(CZelphFont::FitPixelSize(nullptr, 30), 0u);
    // The face goes first because closing the library also destroys the faces still open in it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

} // namespace
