#include "tools/picture_kit/picture_sources.h"

// Every picture file of an installed package that the sample's tools may read. Each row was checked
// against /usr/share/doc/<package>/copyright: only licences that allow redistribution with credit.
// The package must be in tools/setup.sh's list, and the row must be named in each language's list in
// sample/credits/.
// Add rows at the end of their package's group; the credits page holds about 4,000 characters in all,
// so list only the files the sample uses (their credit lines group files by package and licence).
const std::vector<PictureCredit>& PictureCredits()
{
    static const std::vector<PictureCredit> credits = {
        {"fonts-noto-color-emoji", "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf",
         "Noto Color Emoji font", "Google Inc.", "OFL-1.1"},
        {"lomiri-wallpapers-16.04", "/usr/share/backgrounds/aitzgorri_by_Aitzol_Berasategi.jpg", "Aitzgorri",
         "Aitzol Berasategi", "CC-BY-4.0"},
        {"lomiri-wallpapers-16.04", "/usr/share/backgrounds/friends_by_Aitzol_Berasategi.jpg", "Friends",
         "Aitzol Berasategi", "CC-BY-4.0"},
        {"lomiri-wallpapers-16.04", "/usr/share/backgrounds/greentock_by_Peter_Nerlich.jpg", "Greentock",
         "Peter Nerlich", "CC-BY-SA-4.0"},
        {"lomiri-wallpapers-16.04", "/usr/share/backgrounds/picosdeeuropa_by_Aitzol_Berasategi.jpg",
         "Picos de Europa", "Aitzol Berasategi", "CC-BY-4.0"},
        {"lomiri-wallpapers-16.04", "/usr/share/backgrounds/sunset_by_Aitzol_Berasategi.jpg", "Sunset",
         "Aitzol Berasategi", "CC-BY-4.0"},
        {"mypaint-data-extras", "/usr/share/mypaint/backgrounds/ramon/HR_Canvas 01.png", "Canvas 01 texture",
         "Ramón Miranda", "CC0-1.0"},
        {"mypaint-data-extras", "/usr/share/mypaint/backgrounds/ramon/HR_Cork.png", "Cork texture",
         "Ramón Miranda", "CC0-1.0"},
        {"mypaint-data-extras", "/usr/share/mypaint/backgrounds/ramon/HR_RoughPaper.png",
         "Rough paper texture", "Ramón Miranda", "CC0-1.0"},
        {"mypaint-data-extras", "/usr/share/mypaint/backgrounds/ramon/HR_WaterColor.png",
         "Watercolour texture", "Ramón Miranda", "CC0-1.0"},
        {"mate-backgrounds", "/usr/share/backgrounds/mate/nature/Storm.jpg", "Storm", "Sergey Nazarov",
         "GPL-2+"},
        {"mate-backgrounds", "/usr/share/backgrounds/mate/nature/Wood.jpg", "Wood",
         "Jean-François Fortin Tam", "GPL-2+"},
    };
    return credits;
}
