#include "tools/picture_kit/menu_pictures.h"

#include "tools/picture_kit/canvas.h"
#include "tools/picture_kit/flag_pictures.h"
#include "tools/picture_kit/game_button_pictures.h"
#include "tools/picture_kit/logo_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
using Colour = CanvasColour;
constexpr Colour kWhite = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr Colour kGold = {0.83f, 0.67f, 0.33f, 1.0f};
constexpr Colour kDark = {0.18f, 0.12f, 0.08f, 1.0f};
constexpr Colour kRed = {0.78f, 0.16f, 0.14f, 1.0f};
constexpr Colour kGreen = {0.20f, 0.62f, 0.28f, 1.0f};
constexpr Colour kBlue = {0.20f, 0.40f, 0.80f, 1.0f};

Colour Hue(float h)
{
    const auto channel = [h](float offset) { return 0.5f + 0.4f * std::cos(6.2831853f * (h + offset)); };
    return Colour{channel(0.0f), channel(2.0f / 3.0f), channel(1.0f / 3.0f), 1.0f};
}

// A round button of a cell: a dark disc with a gold rim.
void ButtonBase(Canvas& c, float cx, float cy, float r, const Colour& face)
{
    c.Disc(cx, cy, r, kDark);
    c.Disc(cx, cy, r * 0.86f, face);
    c.Ring(cx, cy, r * 0.93f, r * 0.1f, kGold);
}

void Cross(Canvas& c, float cx, float cy, float s, float width)
{
    c.Line(cx - s, cy - s, cx + s, cy + s, width, kWhite);
    c.Line(cx - s, cy + s, cx + s, cy - s, width, kWhite);
}

// The navigation buttons on a 2 x 2 grid (close, next, previous; the last quarter holds the replay and
// erase marks on its own 2 x 2 grid).
std::string NavButtons()
{
    Canvas c(128, 128);
    ButtonBase(c, 32, 32, 28, kRed);
    Cross(c, 32, 32, 10, 6);
    ButtonBase(c, 96, 32, 28, kGreen);
    c.Arrow(96, 32, 26, 1.0f, kWhite);
    ButtonBase(c, 32, 96, 28, kGreen);
    c.Arrow(32, 96, 26, -1.0f, kWhite);
    ButtonBase(c, 80, 80, 14, kBlue);
    c.Ring(80, 80, 6, 3, kWhite);
    ButtonBase(c, 112, 112, 14, kRed);
    Cross(c, 112, 112, 5, 3);
    return c.Png();
}

std::string Slider()
{
    Canvas c(16, 32);
    c.Box(3, 2, 13, 30, kWhite);
    return c.Png();
}

// Three player faces and the rename pencil on a 2 x 2 grid.
std::string Profiles()
{
    Canvas c(128, 128);
    const Colour faces[3] = {kBlue, kGreen, Hue(0.1f)};
    for (int k = 0; k < 3; ++k)
    {
        const float cx = 32.0f + 64.0f * (k % 2), cy = 32.0f + 64.0f * (k / 2);
        ButtonBase(c, cx, cy, 28, faces[k]);
        c.Disc(cx, cy - 6, 8, kWhite);
        c.Box(cx - 12, cy + 6, cx + 12, cy + 16, kWhite);
    }
    ButtonBase(c, 96, 96, 28, kGold);
    c.Line(84, 108, 106, 86, 8, kDark);
    return c.Png();
}

// The more-games atlas' cells: the other games, each by its emoji and its title (the harbour's
// lantern, the garden's flower, the paper moon, the library's books; the sample itself next), then
// cells that the list does not show.
const std::vector<std::u32string> kOtherGames = {U"\U0001F3EE", U"\U0001F33B",       U"\U0001F319",
                                                 U"\U0001F4DA", U"\U0001F570\uFE0F", U"\U0001F30B",
                                                 U"\U0001F3A9", U"\U0001F52E"};
const std::vector<std::u16string> kOtherGameTitles = {u"Lantern|Coast", u"Clockwork|Garden", u"Paper|Moon",
                                                      u"Silent|Library", u"Vanter-|moorlock"};
// The more-bonus atlas' cells: the mini-game levels in their order (the gear box, the clock face, the
// attic's pests, the torn picture, the wall clock, the mountains, the sunset), then the rooms' keepsakes.
const std::vector<std::u32string> kBonusLevels = {U"\u2699\uFE0F", U"\U0001F570\uFE0F", U"\U0001F98B",
                                                  U"\U0001F9E9",   U"\U0001F559",       U"\U0001F3D4\uFE0F",
                                                  U"\U0001F305",   U"\U0001F56F\uFE0F", U"\U0001F514"};

// Piece (column, row) of the dialogs' 3 x 3 frame: a gold rim along the outer edges it touches, rounded
// at the corners, around a dark blue body.
std::string FramePiece(int column, int row)
{
    constexpr float side = 32.0f;
    Canvas c(32, 32);
    const Colour body = {0.10f, 0.14f, 0.30f, 0.92f};
    const auto edge = [=](float x, float y)
    {
        const float dx = column == 0 ? side - x : column == 2 ? x : -1e3f;
        const float dy = row == 0 ? side - y : row == 2 ? y : -1e3f;
        // The distance into the frame from its outer edge (the corner's arc).
        if (dx > -1e3f && dy > -1e3f)
            return side - std::hypot(dx, dy);
        return std::min(dx > -1e3f ? side - dx : 1e3f, dy > -1e3f ? side - dy : 1e3f);
    };
    c.Fill(body, [=](float x, float y) { return -edge(x, y); });
    c.Fill(kGold, [=](float x, float y) { return std::fabs(edge(x, y) - 6.0f) - 2.5f; });
    return c.Png();
}

// The two social buttons on a 2 x 2 grid: friends (two people side by side) and share (three linked
// dots); the lower quarters are not used.
std::string Social()
{
    Canvas c(128, 128);
    ButtonBase(c, 32, 32, 28, kBlue);
    for (const float dx : {-8.0f, 8.0f})
    {
        c.Disc(32 + dx, 24, 6, kWhite);
        c.Line(32 + dx - 5, 42, 32 + dx + 5, 42, 10, kWhite);
    }
    ButtonBase(c, 96, 32, 28, Hue(0.55f));
    const CanvasPoint dots[3] = {{84, 32}, {106, 20}, {106, 44}};
    c.Line(dots[0].x, dots[0].y, dots[1].x, dots[1].y, 3, kWhite);
    c.Line(dots[0].x, dots[0].y, dots[2].x, dots[2].y, 3, kWhite);
    for (const CanvasPoint& dot : dots)
        c.Disc(dot.x, dot.y, 5, kWhite);
    return c.Png();
}
} // namespace

std::vector<MenuPicture> MenuPictures(const std::string& face)
{
    std::vector<MenuPicture> pictures = {
        {"textures/buttons.nav.png", NavButtons()},
        {"textures/buttons.slider.png", Slider()},
        // The collection's magnifier; the edition's gem, purple in English and green in French.
        {"textures/buttons.Kiv.png", MedallionPicture(U"\U0001F50D", 128, 0x1E3C82)},
        {"textures/extended.edition.png", MedallionPicture(U"\U0001F48E", 256, 0x5A1E78)},
        {"textures/extended.edition.fr.png", MedallionPicture(U"\U0001F48E", 256, 0x1E643C)},
        {"textures/buttons.profiles.png", Profiles()},
        {"textures/buttons.langs.png", LanguageFlagsPicture()},
        // The more-games page's button to the chosen game's web page: a globe on a medallion.
        {"textures/logo_platform.128x128.png", MedallionPicture(U"\U0001F310", 128, 0x1E5A8C)},
        {"textures/logo_editor.png", CreditsLogo(0)},
        {"textures/logo_graph.png", CreditsLogo(1)},
        {"textures/logo_dev.png", CreditsLogo(2)},
        {"textures.Desktop/more_games.png",
         EmojiAtlas(4, 8, 128, kOtherGames, 0.0f, AtlasCaptions{face, kOtherGameTitles})},
        {"textures.Desktop/more_bonus.png", EmojiAtlas(4, 4, 128, kBonusLevels, 0.5f)},
        {"textures/buttons.games.png", GamesButtonsPicture()},
        {"textures/buttons.social.png", Social()},
    };
    const char* const pieces[9] = {"up_left", "up",          "up_right", "left",        "body",
                                   "right",   "bottom_left", "bottom",   "bottom_right"};
    for (int k = 0; k < 9; ++k)
        pictures.push_back({std::string("textures/dlg_") + pieces[k] + ".png", FramePiece(k % 3, k / 3)});
    return pictures;
}
