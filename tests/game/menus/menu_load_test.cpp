// The menus loaded from an archive built by the data tools: the metrics of the settings, the frames,
// the button textures, the 43 cells of the shared object and the looks of parts and navigation buttons;
// a missing picture fails the load. And the sizes that file names carry.
#include "core/param_text.h"
#include "core/world_private.h"
#include "engine3d/container_object.h"
#include "game/menus/menus.h"
#include "game/widgets/size_from_name.h"
#include "game/world/game_data.h"
#include "present/nine_patch.h"
#include "tests/game/menus/menu_world.h"
#include "tools/engine3d_recording/object_recording.h"
#include "tools/file_writers/image_writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// No Y border ratio and no Y place for the previous button stand here, so the load test sees what
// a missing key gives. The section headers must keep their exact text and line ends, because
// Settings() searches for them.
const std::string kSettings = "[MENU_DIALOG]\r\n"
                              "NORMAL_BUTTON_WIDTH = 64\r\n"
                              "SMALL_BUTTON_WIDTH = 32\r\n"
                              "BIG_BUTTON_WIDTH = 80\r\n"
                              "SMALL_BUTTON_BORDER_RATIO_X = 0.15\r\n"
                              "BUTTONS_SLIDER_WIDTH = 10\r\n"
                              "BUTTONS_SLIDER_HEIGHT = 26\r\n"
                              "COLLECTION_BUTTON_SIZE_WIDTH = 128\r\n"
                              "COLLECTION_BUTTON_SIZE_HEIGHT = 96\r\n"
                              "NAV_CLOSE_BUTTON_POS_X = 944\r\n"
                              "NAV_CLOSE_BUTTON_POS_Y = 688\r\n"
                              "NAV_PREV_BUTTON_POS_X = 90\r\n"
                              "[LOGOS_CREDITS]\r\n"
                              "CREDITS_BUTTON_SIZE = 200\r\n";

// The pictures' keys: every name of the archive lies in a folder.
const struct
{
    const char* section;
    const char* key;
    // Serves both as the value of the key and as the entry's name in the archive, so the two
    // agree.
    const char* name;
} kPictures[] = {
    {"MENU_DIALOG", "DLG_UPPER_LEFT_TEXTURE_FILE_NAME", "textures/dlg_up_left.png"},
    {"MENU_DIALOG", "DLG_UPPER_TEXTURE_FILE_NAME", "textures/dlg_up.png"},
    {"MENU_DIALOG", "DLG_UPPER_RIGHT_TEXTURE_FILE_NAME", "textures/dlg_up_right.png"},
    {"MENU_DIALOG", "DLG_LEFT_TEXTURE_FILE_NAME", "textures/dlg_left.png"},
    {"MENU_DIALOG", "DLG_BODY_TEXTURE_FILE_NAME", "textures/dlg_body.png"},
    {"MENU_DIALOG", "DLG_RIGHT_TEXTURE_FILE_NAME", "textures/dlg_right.png"},
    {"MENU_DIALOG", "DLG_LOWER_LEFT_TEXTURE_FILE_NAME", "textures/dlg_bottom_left.png"},
    {"MENU_DIALOG", "DLG_LOWER_TEXTURE_FILE_NAME", "textures/dlg_bottom.png"},
    {"MENU_DIALOG", "DLG_LOWER_RIGHT_TEXTURE_FILE_NAME", "textures/dlg_bottom_right.png"},
    {"MENU_DIALOG", "BUTTONS_SLIDER_TEXTURE_FILE_NAME", "textures/buttons.slider.png"},
    {"MENU_DIALOG", "BUTTONS_NAV_TEXTURE_FILE_NAME", "textures/buttons.nav.png"},
    {"MENU_DIALOG", "COLLECTION_BUTTON_TEXTURE_FILE_NAME", "textures/buttons.Kiv.png"},
    {"MENU_DIALOG", "EXTENDED_EDITION_BUTTON_TEXTURE_FILE_NAME", "textures/extended.edition.png"},
    {"MENU_DIALOG", "BUTTONS_PROFILES_TEXTURE_FILE_NAME", "textures/buttons.profiles.png"},
    {"MENU_DIALOG", "BUTTONS_MODES_TEXTURE_FILE_NAME", "textures/buttons.modes.png"},
    {"MENU_DIALOG", "BUTTONS_LANGS_TEXTURE_FILE_NAME", "textures/buttons.langs.png"},
    {"MORE_GAMES", "PLATFORM_TEXTURE_FILE_NAME_WIN32", "textures/logo_platform.128x64.png"}};

// Builds the text for CParamText: kSettings with a line for each row of kPictures, put under that
// row's section.
std::string Settings()
{
    std::string text = kSettings;
    for (const char* section : {"MENU_DIALOG", "MORE_GAMES"})
    {
        std::string keys;
        for (const auto& picture : kPictures)
            if (std::string(picture.section) == section)
                keys += std::string(picture.key) + " = " + picture.name + "\r\n";
        const std::string header = std::string("[") + section + "]\r\n";
        // [MENU_DIALOG] is already in kSettings, so its keys go in right behind the header.
        // [MORE_GAMES] is not, so header and keys go to the end. Appending in both cases would
        // open a second [MENU_DIALOG] section.
        const size_t at = text.find(header);
        if (at == std::string::npos)
            text += header + keys;
        else
            text.insert(at + header.size(), keys);
    }
    return text;
}

// Six bytes a row are two pixels of three bytes, so the rows must change together with the width.
std::string Picture()
{
    PngFixture png;
    png.width = 2;
    png.height = 2;
    png.rows = {std::string(6, '\x40'), std::string(6, '\x80')};
    return EncodePng(png);
}

// The argument is a file name without its folder. That picture is left out of the archive while
// its key stays in the settings, so the load is pointed at an entry that does not exist.
std::vector<PakInput> Pictures(const std::string& without = "")
{
    std::vector<PakInput> entries;
    for (const auto& picture : kPictures)
        if (picture.name != "textures/" + without)
            entries.push_back({picture.name, Picture()});
    return entries;
}

// Gives each test a world, an empty game block and parsed settings, but no archive: a test opens
// one with the pictures it wants before it calls CMenus::Load.
class MenuLoadTest : public ::testing::Test
{
protected:
    MenuLoadTest() : m_Text(Settings()), m_Settings(m_Text.data(), static_cast<uint32_t>(m_Text.size()))
    {
        m_World.Private()->m_pGameData = &m_Data;
        m_World.m_nPlatform = 0;
    }
    // Members are destroyed in reverse order, m_Data before m_World, so the world must let go of
    // the block first.
    ~MenuLoadTest() override { m_World.Private()->m_pGameData = nullptr; }

    CMenuWorld m_World;
    HiddenObjectsGameData m_Data{};
    // Must stand before m_Settings: members are built in the order of declaration, and m_Settings
    // is built from this text's buffer.
    std::string m_Text;
    CParamText m_Settings;
};

TEST_F(MenuLoadTest, LoadsItsMetricsFramesTexturesAndCells)
{
    ASSERT_TRUE(m_World.OpenArchive(Pictures(), &m_Settings));
    CMenus menus(m_World.Private());
    ASSERT_EQ(menus.Load(), RESULT_OK);
    // The settings hold full sizes and these members hold halves: 64 gives 32, 32 gives 16, 80
    // gives 40, and the slider's height of 26 gives 13.
    EXPECT_EQ(menus.m_fNormalButtonHalf, 32.0f);
    EXPECT_EQ(menus.m_fSmallButtonHalf, 16.0f);
    EXPECT_EQ(menus.m_fBigButtonHalf, 40.0f);
    EXPECT_EQ(menus.m_fSmallBorderRatioX, 0.15f);
    EXPECT_EQ(menus.m_fSmallBorderRatioY, 0.15f); // the code default
    EXPECT_EQ(menus.m_fWidthBorderRatio, 3.0f);
    EXPECT_EQ(menus.m_fSliderHalfHeight, 13.0f);
    EXPECT_EQ(menus.m_aNavButtons[0].m_fX, 944.0f);
    EXPECT_EQ(menus.m_aNavButtons[4].m_fX, 90.0f);
    EXPECT_EQ(menus.m_aNavButtons[4].m_fY, 1.0f); // missing: 1.0
    ASSERT_NE(menus.m_pFrameButtons, nullptr);
    ASSERT_NE(menus.m_pFrameItems, nullptr);
    EXPECT_NE(menus.m_pFrameItems->m_pObject->GetTexture(4, 0), nullptr);
    for (uint32_t t : {MENU_TEXTURE_NAV, MENU_TEXTURE_COLLECTION, MENU_TEXTURE_EDITION, MENU_TEXTURE_PROFILES,
                       MENU_TEXTURE_MODES, MENU_TEXTURE_LANGUAGES, MENU_TEXTURE_PLATFORM, MENU_TEXTURE_GAMES})
        EXPECT_NE(menus.m_apTextures[t], nullptr) << t;
    // The load returns RESULT_OK and still leaves this texture null, so success does not mean that
    // each slot is filled.
    EXPECT_EQ(menus.m_apTextures[MENU_TEXTURE_SOCIAL], nullptr);

    const auto* cells = dynamic_cast<C3DObjectRecording*>(menus.m_pNavObject);
    ASSERT_NE(cells, nullptr);
    ASSERT_EQ(cells->m_aVertices.size(), 4u * MENU_CELL_COUNT);
    // Cells 1 and 4 are the first and last quarter of a 2 by 2 cut. Cells 6 and 20 fit a 4 by 4
    // cut that begins at cell 5 and runs row by row: 6 is column 1 of row 0, hence u from 0.25 to
    // 0.5, and 20 is column 3 of row 3. Cell 39 is half of the collection button's 128 x 96, cell
    // 41 half of the credits button's 200, and cell 42 half of the 128 x 64 in the platform
    // picture's name.
    const struct
    {
        uint32_t cell;
        float halfWidth, halfHeight, left, top, right, bottom;
    } cases[] = {{0, 32, 32, 0, 0, 1, 1},
                 {1, 32, 32, 0, 0, 0.5f, 0.5f},
                 {4, 32, 32, 0.5f, 0.5f, 1, 1},
                 {6, 32, 32, 0.25f, 0, 0.5f, 0.25f},
                 {20, 32, 32, 0.75f, 0.75f, 1, 1},
                 {21, 40, 40, 0, 0, 0.25f, 0.25f},
                 {37, 16, 16, 0.5f, 0.5f, 0.75f, 0.75f},
                 {38, 16, 16, 0.75f, 0.75f, 1, 1},
                 {39, 64, 48, 0, 0, 1, 1},
                 {40, 0.5f, 0.5f, 0, 0, 1, 1},
                 {41, 100, 100, 0, 0, 1, 1},
                 {42, 64, 32, 0, 0, 1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.cell);
        // Four vertices a cell, so cell 6 begins at vertex 24. Vertex 0 has the low x and y, and
        // vertex 3 is the opposite corner. Positions are checked on 0 and 3 and texture
        // coordinates on 1 and 2; either pair fixes the four edges of its rectangle.
        const C3DRecordingVertex* v = &cells->m_aVertices[4 * c.cell];
        EXPECT_EQ(v[0].m_vPosition[0], -c.halfWidth);
        EXPECT_EQ(v[0].m_vPosition[1], -c.halfHeight);
        EXPECT_EQ(v[3].m_vPosition[0], c.halfWidth);
        EXPECT_EQ(v[3].m_vPosition[1], c.halfHeight);
        EXPECT_EQ(v[1].m_vUV[0], c.right);
        EXPECT_EQ(v[1].m_vUV[1], c.top);
        EXPECT_EQ(v[2].m_vUV[0], c.left);
        EXPECT_EQ(v[2].m_vUV[1], c.bottom);
    }
    menus.Release();
}

TEST_F(MenuLoadTest, PartsAndNavigationButtonsTakeTheirTextureAndCell)
{
    ASSERT_TRUE(m_World.OpenArchive(Pictures(), &m_Settings));
    CMenus menus(m_World.Private());
    ASSERT_EQ(menus.Load(), RESULT_OK);
    // Slot and record are set before SetPage, so the page is built for a started game. The records
    // lie mode after mode with three slots each, which puts slot 2 of the normal mode at
    // PLAY_MODE_NORMAL * 3 + 2.
    m_Data.m_nProfileSlot = 2;
    m_Data.m_aProfiles[PLAY_MODE_NORMAL * 3 + 2].m_bStarted = 1;
    menus.SetPage(MENU_PAGE_PLAY);
    const auto look = [&](uint32_t id)
    {
        auto* part = static_cast<C3DContainerObject*>(menus.m_pItemContainer->FindById(id));
        // An absent part gives a null texture and subset -2. The expectations below hold no such
        // subset, so the part shows up as a mismatch and not as a crash.
        return part != nullptr ? std::make_pair(part->GetTexture(), part->GetSubset())
                               : std::make_pair(static_cast<C3DTexture*>(nullptr), -2);
    };
    EXPECT_EQ(look(6 | MENU_PART_MAIN), std::make_pair(menus.m_apTextures[MENU_TEXTURE_PROFILES], 3));
    EXPECT_EQ(look(6 | MENU_PART_SECOND), std::make_pair(menus.m_apTextures[MENU_TEXTURE_PROFILES], 4));
    EXPECT_EQ(look(0x0D | MENU_PART_MAIN), std::make_pair(menus.m_apTextures[MENU_TEXTURE_MODES], 2));
    // The navigation texture is used with two cuts: subset 38 is a quarter of its width, while
    // subset 1 in the next check is half of it.
    EXPECT_EQ(look(0x0D | MENU_PART_FOURTH), std::make_pair(menus.m_apTextures[MENU_TEXTURE_NAV], 38));
    EXPECT_EQ(look(DIALOG_CODE_CLOSE_EX), std::make_pair(menus.m_apTextures[MENU_TEXTURE_NAV], 1));
    for (const MenuNavButton& button : menus.m_aNavButtons)
    {
        auto* object = static_cast<C3DContainerObject*>(button.m_pContainer);
        const DialogCode code = static_cast<DialogCode>(object->GetId());
        // The previous button is tested first, so its own cell wins wherever its code lies in
        // relation to DIALOG_CODE_CLOSE.
        EXPECT_EQ(object->GetSubset(), code == DIALOG_CODE_PREVIOUS ? 3
                                       : code >= DIALOG_CODE_CLOSE  ? 1
                                                                    : 2)
            << code;
    }
    menus.Release();
}

// Takes one picture at a time from an otherwise complete archive: a frame part, the slider, the
// languages and the platform logo. One gap is enough for RESULT_FAIL.
TEST_F(MenuLoadTest, AMissingPictureFailsTheLoad)
{
    for (const char* missing :
         {"dlg_body.png", "buttons.slider.png", "buttons.langs.png", "logo_platform.128x64.png"})
    {
        SCOPED_TRACE(missing);
        CMenuWorld world;
        world.Private()->m_pGameData = &m_Data;
        world.m_nPlatform = 0;
        ASSERT_TRUE(world.OpenArchive(Pictures(missing), &m_Settings));
        CMenus menus(world.Private());
        EXPECT_EQ(menus.Load(), RESULT_FAIL);
        // Release follows the failed load too, so it has to cope with menus that are only partly
        // loaded.
        menus.Release();
        world.Private()->m_pGameData = nullptr;
    }
}

// The size is a part of the name between dots, as in "menubar.60x768.png". Half a size such as
// "12x" counts as none, and then both numbers are -1.
TEST(MenuFileNames, SizesThatNamesCarry)
{
    const struct
    {
        const WCHAR* name;
        int32_t width, height;
    } cases[] = {{u"logo.windows.128x128.png", 128, 128},
                 {u"textures/menubar.60x768.png", 60, 768},
                 {u"menubar.png", -1, -1},
                 {u"menubar", -1, -1},
                 {u"logo.big.png", -1, -1},
                 {u"logo.12x.png", -1, -1},
                 {u"", -1, -1}};
    for (const auto& c : cases)
    {
        // Both start at 0, so a -1 can only come from ParseSizeFromName, which has to write them
        // even when the name has no size.
        int32_t width = 0, height = 0;
        ParseSizeFromName(c.name, &width, &height);
        EXPECT_EQ(width, c.width) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        EXPECT_EQ(height, c.height);
    }
}
} // namespace
