// The charset font's page textures follow the language's script: pages without it are released, pages
// with it loaded again from their files.
#include "core/managed_world.h"
#include "core/text.h"
#include "core/world.h"
#include "engine3d/texture.h"
#include "game/texts/game_text_charset.h"
#include "present/language_table.h"
#include "present/zelph_font_charset.h"
#include "present/zelph_font_charset_file.h"
#include "tests/support/temp_dir.h"
#include "tools/engine3d_recording/recording_world.h"
#include "tools/file_writers/image_writers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Checks that LoadCharsetPages leaves only the textures of the wanted script created, on a
// three-page font over a recording engine. The fixture builds the font in steps: Load, then the
// charset from memory, then the page textures, each read from a PNG in a temporary folder. The
// test switches scripts on that one font, so each switch starts from the pages the last one left.
constexpr uint32_t kPages = 3;
// Latin only, Cyrillic only, both.
constexpr uint32_t kMasks[kPages] = {SCRIPT_LATIN, SCRIPT_CYRILLIC, SCRIPT_LATIN | SCRIPT_CYRILLIC};

class TextsCharsetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CWorldPrivate* p = m_Recording.Private();
        m_World.m_p3DEngine = m_Recording.Engine();
        p->m_pWorld = &m_World;
        // Texture names are kept relative to the data folder.
        const std::u16string folder = Utf8Path(m_Data.Path()) + u"/";
        StringCopyW(p->m_szDataFolder, MAX_PATH, folder.c_str());
        // The offset is the length of the folder with its slash, so what follows it in a full path
        // is just page0.png.
        p->m_nResourceNameOffset = static_cast<int32_t>(folder.size());
        CharsetData data;
        data.m_nTextureCount = kPages;
        data.m_Pages.resize(kPages);
        data.m_Rects.resize(kPages * 256);
        for (uint32_t page = 0; page < kPages; ++page)
        {
            data.m_Pages[page].m_nScriptMask = kMasks[page];
            data.m_Pages[page].m_Remap = {u'A'};
            data.m_Metrics.push_back(FontMetrics{10, {0, 0, 0}, 4.0f, 16.0f});
        }
        ASSERT_EQ(m_Font.Load(FONT_LOAD_SCREEN, 16), RESULT_OK);
        const std::vector<uint8_t> file = BuildCharsetFile(data);
        ASSERT_EQ(m_Font.MakeFontCharsetFromAddress(file.data(), static_cast<uint32_t>(file.size())),
                  RESULT_OK);
        C3DTexture* textures[kPages] = {};
        for (uint32_t page = 0; page < kPages; ++page)
        {
            const std::string name = "page" + std::to_string(page) + ".png";
            // The file has to outlive this first load, since a released page is read from it
            // again.
            m_Data.Write(name, EncodeRgbaPng(4, 4, std::string(4 * 4 * 4, '\xFF')));
            textures[page] = m_Recording.Engine()->CreateTexture(TEXTURE_OBJECT, 0x52);
            ASSERT_NE(textures[page], nullptr);
            ASSERT_EQ(textures[page]->LoadFromFile(m_Data.WideFile(name).c_str()), RESULT_OK);
        }
        ASSERT_EQ(m_Font.SetPageTextures(textures, kPages), RESULT_OK);
    }
    void TearDown() override
    {
        // The font is released while the engine is still there. m_World only borrows the engine
        // from m_Recording, so its pointer is cleared before m_World is destroyed.
        m_Font.Release();
        m_World.m_p3DEngine = nullptr;
    }

    static std::u16string Utf8Path(const std::string& path)
    {
        // Each byte becomes one UTF-16 unit without decoding, so the path has to be plain ASCII.
        return std::u16string(path.begin(), path.end());
    }

    std::vector<bool> Loaded()
    {
        std::vector<bool> loaded;
        // A released page keeps its texture object in the font, so IsCreated can still be asked of
        // it.
        for (uint32_t page = 0; page < kPages; ++page)
            loaded.push_back(m_Font.GetTexture(page)->IsCreated());
        return loaded;
    }

    ResultCode Switch(uint32_t script)
    {
        return LoadCharsetPages(STORAGE_DISK, &m_Font, script, m_Recording.Private());
    }

    TempDir m_Data;
    CRecordingWorld m_Recording;
    CWorld m_World;
    // Built from m_Recording, which therefore has to be declared above it.
    CZelphFontCharset m_Font{m_Recording.Private()};
};

TEST_F(TextsCharsetTest, ASwitchToRussianAndBackKeepsOnlyThePagesOfTheScript)
{
    ASSERT_EQ(Switch(LanguageTable[8].m_nScriptBits), RESULT_OK);
    EXPECT_EQ(Loaded(), (std::vector<bool>{false, true, true}));
    ASSERT_EQ(Switch(LanguageTable[0].m_nScriptBits), RESULT_OK);
    EXPECT_EQ(Loaded(), (std::vector<bool>{true, false, true}));
    // A page whose picture is gone fails the switch.
    std::remove(m_Data.File("page1.png").c_str());
    // The switch before this released page 1, so Cyrillic needs its file again.
    EXPECT_EQ(Switch(SCRIPT_CYRILLIC), RESULT_FAIL);
}
} // namespace
