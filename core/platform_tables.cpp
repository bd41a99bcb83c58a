/*
 * Holds the constant rows for screen sizes, colour depths and platforms. Platform rows refer to a
 * screen size by its position, so the two tables have to be changed together.
 */
#include "core/platform_tables.h"

// The first field repeats the row's position, and rows rise by width, then height. Inserting a row
// shifts those after it, so their indices and the platform defaults must follow.
const ResolutionRow ResolutionTable[RESOLUTION_TABLE_SIZE] = {
    {0, 200, 200, u"200 x 200"},    {1, 320, 200, u"320 x 200"},      {2, 320, 240, u"320 x 240"},
    {3, 320, 480, u"320 x 480"},    {4, 480, 272, u"480 x 272"},      {5, 480, 320, u"480 x 320"},
    {6, 480, 360, u"480 x 360"},    {7, 512, 512, u"512 x 512"},      {8, 640, 360, u"640 x 360"},
    {9, 640, 480, u"640 x 480"},    {10, 760, 570, u"760 x 570"},     {11, 800, 480, u"800 x 480"},
    {12, 800, 600, u"800 x 600"},   {13, 845, 480, u"845 x 480"},     {14, 960, 640, u"960 x 640"},
    {15, 1024, 600, u"1024 x 600"}, {16, 1024, 768, u"1024 x 768"},   {17, 1280, 1024, u"1280 x 1024"},
    {18, 1440, 900, u"1440 x 900"}, {19, 1600, 1200, u"1600 x 1200"}, {20, 1920, 1080, u"1920 x 1080"},
};

const ColorDepthRow ColorDepthTable[COLOR_DEPTH_TABLE_SIZE] = {
    {0, 16, u"16 bits"},
    {1, 32, u"32 bits"},
};

// The last field picks a row of ResolutionTable: 5 is 480 x 320, 16 is 1024 x 768. Too few rows
// for the declared size would leave zeroed ones with null strings.
const PlatformRow PlatformTable[PLATFORM_TABLE_SIZE] = {
    {u"WIN32", u"Win32", PLATFORM_TYPE_DESKTOP, 5},
    {u"MACOS", u"MacOS", PLATFORM_TYPE_DESKTOP, 16},
    {u"LINUX", u"Linux", PLATFORM_TYPE_DESKTOP, 16},
    {u"IPHONE", u"iPhone", PLATFORM_TYPE_EMBEDDED, 5},
    {u"IPAD", u"iPad", PLATFORM_TYPE_DESKTOP, 16},
    {u"ANDROID", u"Android", PLATFORM_TYPE_EMBEDDED, 11},
    {u"FLASHAS3", u"FlashAS3", PLATFORM_TYPE_DESKTOP, 16},
    {u"XBOX360", u"Xbox360", PLATFORM_TYPE_DESKTOP, 16},
    {u"PS3", u"PS3", PLATFORM_TYPE_DESKTOP, 20},
    {u"WII", u"Wii", PLATFORM_TYPE_DESKTOP, 16},
    {u"WINCE", u"WinCE", PLATFORM_TYPE_EMBEDDED, 9},
    {u"S60", u"S60", PLATFORM_TYPE_EMBEDDED, 8},
    {u"PSP", u"PSP", PLATFORM_TYPE_EMBEDDED, 4},
};
