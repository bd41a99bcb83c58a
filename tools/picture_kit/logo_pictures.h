#pragma once
// The splash screen, the three intro logos and the title plate of the sample game: photographs,
// textures and emoji of installed packages under names drawn in the main font, with shadows and
// embossed shading.
#include <cstdint>
#include <string>
#include <vector>

// The main font's face (the sample's SAMPLE_FONT_FACE by default).
extern const char* const kMainFontFace;

// The screen that the logos are drawn for, and the quality of their JPEGs.
constexpr uint32_t kScreenWidth = 1024;
constexpr uint32_t kScreenHeight = 768;
constexpr int kScreenJpegQuality = 90;

// Screen pictures: 1024 x 768 in the top rows of a 1024 x 1024 JPEG, the rest black.
std::string SplashLogo(const std::string& face);
std::string PublisherLogo(const std::string& face);
std::string StudioLogo(const std::string& face);
// The second splash screen: the game kit the sample is made with.
std::string KitLogo(const std::string& face);
std::string CollectionLogo(const std::string& face);
// The layers of the title (screen 0) and ending (screen 1) screens, 512 x 512 PNGs shown on quads of
// 1120 x 840 (sky) and 1200 x 880 (hills) units: a landscape photograph, and its ground again before it,
// transparent above the ground's edge, so that it moves apart from the sky as the view turns.
// Both come from one decoding of the photograph.
struct ScreenLayers
{
    std::string sky;
    std::string hills;
};
ScreenLayers ScreenLayerPictures(uint32_t screen);
// A credits page button of the publisher (0), the studio (1) or the lab (2): a 256 x 256 PNG of a
// golden medallion holding a key, a palette or a gear over the disc colour of the publisher, studio or
// collection logo screen.
std::string CreditsLogo(uint32_t which);
// The ending screen's front layer: the mantel clock on a golden medallion over the closing words.
std::string EndingEmblem(const std::string& face, const std::u16string& words);
// The title screen's front layer: a 512 x 512 PNG, the game's name on a framed wooden plate in its
// upper half, transparent round it.
std::string TitlePlate(const std::string& face);
// A golden medallion holding the emoji over a disc of the colour (0xRRGGBB) on a transparent ground:
// a side x side PNG.
std::string MedallionPicture(const std::u32string& emoji, uint32_t side, uint32_t rgb);
// Titles written on an atlas's tiles in the face, the k-th on the k-th tile; "|" starts a new line, an
// empty title leaves its tile to the emoji alone.
struct AtlasCaptions
{
    std::string face;
    std::vector<std::u16string> titles;
};
// An atlas of columns x rows cells of the side: each a raised tile, its hue turning from cell to cell
// from hueShift (0 to 1), holding the next emoji of the list above its caption, if it has one.
std::string EmojiAtlas(uint32_t columns, uint32_t rows, uint32_t cell,
                       const std::vector<std::u32string>& emoji, float hueShift,
                       const AtlasCaptions& captions = {});
