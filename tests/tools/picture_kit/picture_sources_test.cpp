/*
 * Checks how pictures are loaded, decoded, scaled, turned, tinted, blurred and encoded. Small
 * pictures with known pixels are built in memory, passed through one operation and read back with
 * At, so that the expected values can be worked out by hand. Glyphs and photos, whose exact pixels
 * depend on installed files, are judged by coverage, by their spread of shades or against a cut of
 * the same file. The last test reads the setup script, the readme and the credits, and needs
 * TEST_SOURCE_DIR to name the source tree.
 */
#include "tools/picture_kit/picture_decoding.h"
#include "tools/picture_kit/picture_effects.h"
#include "tools/picture_kit/picture_sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace
{
// Channels are ints from 0 to 255, so differences and tolerances are computed without wrapping.
struct Pixel
{
    int r, g, b, a;
};

Pixel At(const RgbaImage& image, uint32_t x, uint32_t y)
{
    const auto* p = reinterpret_cast<const unsigned char*>(&image.pixels[(size_t{y} * image.width + x) * 4]);
    return Pixel{p[0], p[1], p[2], p[3]};
}

// Overwrites one pixel in place without a bounds check: x and y must lie inside the image.
// Channels above 127 keep their bit pattern in the char and read back unchanged through At.
void Set(RgbaImage& image, uint32_t x, uint32_t y, Pixel colour)
{
    char* p = &image.pixels[(size_t{y} * image.width + x) * 4];
    p[0] = static_cast<char>(colour.r);
    p[1] = static_cast<char>(colour.g);
    p[2] = static_cast<char>(colour.b);
    p[3] = static_cast<char>(colour.a);
}

// The opaque part's bounding box and how many of its pixels are strongly coloured.
struct Coverage
{
    // The edges are inclusive and start inside out, so the first opaque pixel sets all four. With
    // none, right - left wraps to 1, which still fails the size checks of the emoji test.
    uint32_t left = ~0u, top = ~0u, right = 0, bottom = 0;
    uint32_t opaque = 0, coloured = 0;
};

Coverage Cover(const RgbaImage& image)
{
    Coverage c;
    for (uint32_t y = 0; y < image.height; ++y)
        for (uint32_t x = 0; x < image.width; ++x)
        {
            const Pixel p = At(image, x, y);
            if (p.a < 128)
                continue;
            ++c.opaque;
            // The spread between the strongest and weakest channel tells colour from grey: (200,
            // 150, 130) has 70 and counts, while any grey has 0.
            if (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60)
                ++c.coloured;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            c.top = std::min(c.top, y);
            c.bottom = std::max(c.bottom, y);
        }
    return c;
}

TEST(PictureSources, EmojiAreColourGlyphsCentredInTheirSquare)
{
    struct Case
    {
        std::u32string sequence;
        const char* what;
    };
    const Case cases[] = {
        {U"\U0001F511", "key"},
        {U"\u2764\uFE0F", "heart with its emoji selector"},
        {U"\U0001F1EB\U0001F1F7", "flag: two regional indicators shaped into one glyph"},
        {U"\U0001F9D1\u200D\U0001F52C", "scientist: a joiner sequence"},
    };
    for (const Case& c : cases)
    {
        const RgbaImage image = Emoji(c.sequence, 96);
        ASSERT_EQ(image.width, 96u) << c.what;
        ASSERT_EQ(image.height, 96u) << c.what;
        ASSERT_EQ(image.pixels.size(), 96u * 96u * 4u) << c.what;
        const Coverage cover = Cover(image);
        EXPECT_GT(cover.opaque, 96u * 96u / 5) << c.what;
        EXPECT_GT(cover.coloured, cover.opaque / 10) << c.what;
        EXPECT_EQ(At(image, 0, 0).a, 0) << c.what;
        // One glyph fitted to the square, not two side by side.
        EXPECT_GT(cover.bottom - cover.top, 96u / 2) << c.what;
        EXPECT_GT(cover.right - cover.left, 96u / 2) << c.what;
        // For a box centred in columns 0 to 95 the inclusive edges add up to 95, as 5 and 90 do;
        // the tolerance of 8 allows a centre about 4 pixels off.
        EXPECT_NEAR(static_cast<int>(cover.left + cover.right), 95, 8) << c.what;
        EXPECT_NEAR(static_cast<int>(cover.top + cover.bottom), 95, 8) << c.what;
    }
    // U+10FFFD is a private-use code point, expected to have no glyph. The second call shows that
    // one such code point refuses the whole sequence, even after a key that draws.
    EXPECT_THROW(Emoji(U'\U0010FFFD', 32), PictureSourceError);
    EXPECT_THROW(Emoji(U"\U0001F511\U0010FFFD", 32), PictureSourceError);
}

TEST(PictureSources, PhotosAreCutToTheAskedProportionsAroundTheCentre)
{
    const std::string path = "/usr/share/backgrounds/mate/nature/Wood.jpg";
    const RgbaImage whole = LoadPicture(path);
    ASSERT_FALSE(whole.Empty());
    ASSERT_GT(whole.width, whole.height);

    const RgbaImage photo = Photo(path, 160, 120);
    ASSERT_EQ(photo.width, 160u);
    ASSERT_EQ(photo.height, 120u);
    std::set<int> shades;
    for (uint32_t y = 0; y < photo.height; y += 7)
        for (uint32_t x = 0; x < photo.width; x += 7)
        {
            EXPECT_EQ(At(photo, x, y).a, 255);
            // Dividing by 8 groups the reds into 32 steps, so slight noise in a flat picture
            // cannot pass for more than four shades.
            shades.insert(At(photo, x, y).r / 8);
        }
    EXPECT_GT(shades.size(), 4u);

    // A tall cut far to the right keeps the picture's right edge; zoomed, it keeps a smaller part.
    const RgbaImage right = Photo(path, 20, 40, Crop{1.0f, 0.5f, 1.0f});
    // The expected cut is worked out by hand: 20 by 40 is half as wide as tall, so it takes the
    // full height and a width of height / 2 ending at the right edge. A 1920 by 1080 picture would
    // be cut from column 1380, 540 wide. This needs the picture to be wider than tall, as asserted
    // above.
    const RgbaImage edge =
        Scaled(Cut(whole, whole.width - whole.height / 2, 0, whole.height / 2, whole.height), 20, 40);
    for (uint32_t y = 0; y < 40; y += 5)
        EXPECT_NEAR(At(right, 19, y).g, At(edge, 19, y).g, 3) << y;
    const RgbaImage zoomed = Photo(path, 20, 40, Crop{1.0f, 0.5f, 4.0f});
    EXPECT_NE(zoomed.pixels, right.pixels);
}

TEST(PictureSources, OnlyListedReadableFilesAreOpened)
{
    EXPECT_THROW(LoadPicture("/usr/share/pixmaps/debian-logo.png"), PictureSourceError);
    EXPECT_THROW(Photo("/etc/passwd", 10, 10), PictureSourceError);
    RgbaImage image;
    EXPECT_FALSE(DecodePicture("not a picture", image));
    // The explicit lengths fix the exact bytes: a JPEG start followed by text, then the eight-byte
    // PNG signature with nothing behind it. The same image goes through the three failing calls
    // and must still be empty afterwards.
    EXPECT_FALSE(DecodePicture(std::string("\xFF\xD8\xFF\xE0 cut short", 14), image));
    EXPECT_FALSE(DecodePicture(std::string("\x89PNG\r\n\x1A\n", 8), image));
    EXPECT_TRUE(image.Empty());
}

TEST(PictureSources, ScalingKeepsTheColourOfTransparentEdges)
{
    // Red next to transparent black: averaged, the colour stays red and only the alpha falls.
    RgbaImage image = Plain(4, 4, Colour{0, 0, 0, 0});
    Set(image, 0, 0, Pixel{255, 0, 0, 255});
    Set(image, 1, 0, Pixel{255, 0, 0, 255});
    Set(image, 0, 1, Pixel{255, 0, 0, 255});
    Set(image, 1, 1, Pixel{255, 0, 0, 255});
    const RgbaImage half = Scaled(image, 2, 2);
    EXPECT_EQ(At(half, 0, 0).r, 255);
    EXPECT_EQ(At(half, 0, 0).a, 255);
    EXPECT_EQ(At(half, 1, 1).a, 0);
    const RgbaImage one = Scaled(image, 1, 1);
    EXPECT_EQ(At(one, 0, 0).r, 255);
    // Four of the sixteen pixels are opaque, so alpha is 255 * 4 / 16, about 64. Averaging red
    // without weighting it by alpha would also give 64 and darken the edge.
    EXPECT_NEAR(At(one, 0, 0).a, 64, 2);

    // Going up, a flat picture stays flat.
    const RgbaImage up = Scaled(Plain(3, 2, Colour{10, 200, 30, 255}), 31, 17);
    for (uint32_t y = 0; y < up.height; ++y)
        for (uint32_t x = 0; x < up.width; ++x)
            ASSERT_EQ(At(up, x, y).g, 200) << x << "," << y;
}

TEST(PictureSources, TurningIsClockwiseOnScreenAndTintKeepsLightness)
{
    // A mark right of the centre goes below it when turned by 90 degrees.
    RgbaImage image = Plain(9, 9, Colour{0, 0, 0, 0});
    // An odd side puts the centre on a whole pixel, (4, 4). The mark is 3 to its right, and with y
    // growing downwards a clockwise quarter turn takes it 3 below, to (4, 7).
    Set(image, 7, 4, Pixel{0, 0, 255, 255});
    const RgbaImage turned = Turned(image, 90.0f);
    EXPECT_EQ(At(turned, 4, 7).b, 255);
    EXPECT_GT(At(turned, 4, 7).a, 250);
    EXPECT_EQ(At(turned, 7, 4).a, 0);

    const RgbaImage grey = Plain(1, 1, Colour{100, 100, 100, 200});
    const Pixel tinted = At(Tinted(grey, 200, 100, 0, 1.0f), 0, 0);
    EXPECT_GT(tinted.r, tinted.g);
    EXPECT_EQ(tinted.b, 0);
    // Lightness is the weighted sum used for BT.601 luma. The tint itself has 118.5, so it has to
    // be scaled down to the grey's 100: (169, 84, 0), for example, gives about 99.8.
    EXPECT_NEAR(0.299 * tinted.r + 0.587 * tinted.g + 0.114 * tinted.b, 100.0, 3.0);
    EXPECT_EQ(tinted.a, 200);
    EXPECT_EQ(At(Tinted(grey, 200, 100, 0, 0.0f), 0, 0).r, 100);
}

TEST(PictureSources, AScreenJpegHoldsTheScreenAtTheTopLeftOfABlackSquare)
{
    // Wider than the square, red then green; half transparent rows at the foot go over the black.
    RgbaImage screen{1100, 64, std::string()};
    // Pixels are appended row by row, so y must be the outer loop. Columns from 1024 on lie past
    // the square's right edge and are cut off.
    for (uint32_t y = 0; y < screen.height; ++y)
        for (uint32_t x = 0; x < screen.width; ++x)
            screen.pixels += {static_cast<char>(x < 512 ? 255 : 0), static_cast<char>(x < 512 ? 0 : 255), 0,
                              static_cast<char>(y < 48 ? 255 : 128)};
    RgbaImage decoded;
    ASSERT_TRUE(DecodePicture(EncodeScreenJpeg(screen, 95), decoded));
    ASSERT_EQ(decoded.width, kPaddedScreenSide);
    ASSERT_EQ(decoded.height, kPaddedScreenSide);
    const struct
    {
        uint32_t x, y;
        Pixel colour;
    } points[] = {{100, 20, {255, 0, 0, 255}}, {900, 20, {0, 255, 0, 255}}, {1020, 20, {0, 255, 0, 255}},
                  {100, 56, {128, 0, 0, 255}}, {900, 56, {0, 128, 0, 255}}, {100, 500, {0, 0, 0, 255}},
                  {1020, 1020, {0, 0, 0, 255}}};
    for (const auto& point : points)
    {
        const Pixel p = At(decoded, point.x, point.y);
        EXPECT_NEAR(p.r, point.colour.r, 12) << point.x << "," << point.y;
        EXPECT_NEAR(p.g, point.colour.g, 12) << point.x << "," << point.y;
        EXPECT_NEAR(p.b, point.colour.b, 12) << point.x << "," << point.y;
    }
}

TEST(PictureSources, TheAlphaBlurMatchesTheAlphaOfTheFullBlur)
{
    // A ring with colours that differ under it, not square, so that rows and columns are not swapped.
    RgbaImage shape = Shape(
        23, 17, [](float x, float y) { return std::fabs(std::hypot(x - 10.0f, y - 8.0f) - 5.0f) - 2.0f; });
    // Only the red byte changes, wrapping modulo 256, so a blur that let colour leak into alpha
    // would be caught.
    for (size_t i = 0; i < shape.pixels.size(); i += 4)
        shape.pixels[i] = static_cast<char>(i * 7);
    // From any pixel of the 23 by 17 picture a radius of 14 reaches past an edge, so the handling
    // of borders is compared too.
    for (const float radius : {1.0f, 3.0f, 5.0f, 14.0f})
    {
        const RgbaImage full = Blurred(shape, radius);
        const std::string alpha = BlurredAlpha(shape, radius);
        ASSERT_EQ(alpha.size(), size_t{shape.width} * shape.height);
        for (size_t i = 0; i < alpha.size(); ++i)
            ASSERT_EQ(alpha[i], full.pixels[i * 4 + 3]) << radius << " at " << i;
    }
}

// A file that cannot be opened gives an empty string, not an error.
std::string SourceFile(const std::string& name)
{
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/" + name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PictureSources, EveryListedFileIsInstalledByTheSetupAndNamedInTheCredits)
{
    const std::string setup = SourceFile("tools/setup.sh");
    // 10 is the length of the searched text, so listStart is the first character after the opening
    // quote. The list runs to the next quote and is split at white space, line breaks included.
    const size_t listStart = setup.find("PACKAGES=\"") + 10;
    std::istringstream list(setup.substr(listStart, setup.find('"', listStart) - listStart));
    const std::set<std::string> packages{std::istream_iterator<std::string>(list),
                                         std::istream_iterator<std::string>()};
    const std::string readme = SourceFile("README.md");
    for (const PictureCredit& credit : PictureCredits())
    {
        EXPECT_TRUE(std::ifstream(credit.path).good()) << credit.path;
        EXPECT_EQ(packages.count(credit.package), 1u) << credit.package;
        EXPECT_NE(readme.find(credit.package), std::string::npos) << credit.package;
        // Each language's credits line of the file names its author and licence.
        const std::string file = credit.path.substr(credit.path.rfind('/') + 1);
        for (const char* language : {"en", "fr"})
        {
            const std::string credits = SourceFile(std::string("sample/credits/") + language + ".txt");
            const size_t at = credits.find(file);
            ASSERT_NE(at, std::string::npos) << language << ": " << file;
            // On the first line rfind gives npos, and adding 1 wraps it to 0, the start of the
            // file. On a last line without a line break, substr stops at the end of the text.
            const size_t begin = credits.rfind('\n', at) + 1;
            const std::string line = credits.substr(begin, credits.find('\n', at) - begin);
            EXPECT_NE(line.find(credit.author), std::string::npos) << line;
            EXPECT_NE(line.find(credit.licence), std::string::npos) << line;
            EXPECT_NE(line.find(credit.package), std::string::npos) << line;
        }
    }
}
} // namespace
