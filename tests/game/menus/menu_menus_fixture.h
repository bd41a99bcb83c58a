/*
 * Makes a CMenus ready to show pages without its own Load: the strings are written straight into
 * the strings manager, the text indices come from a record read through a memory stream, and
 * metrics, frames and button places are set by hand. The order in the constructor matters: the
 * world gets its game data, settings and strings first, then the menus are filled, and the
 * navigation buttons are created last from the places set before. The destructor releases the
 * menus before it takes those objects away from the world.
 */
#pragma once
// The game's menus on a recording world with menu strings "T<digit>" (the slots' default names "Player1"
// to "Player3"), a construction record naming every item's text, the built-in metrics and navigation
// button places, and an empty game block.
#include "core/param_text.h"
#include "core/stream_memory.h"
#include "core/world_private.h"
#include "game/menus/menus.h"
#include "game/world/game_data.h"
#include "present/nine_patch.h"
#include "present/strings_manager.h"
#include "tests/game/menus/menu_world.h"
#include "tools/file_writers/menu_record_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

inline const std::string kMenusSettings =
    "[MENU_DIALOG]\r\nDEVELOPER_NAME_CODE = devname\r\nDEVELOPER_RECORD_CODE = devrec\r\n";

// The construction record's body: border 12, no click sound, identity text indices.
inline std::string MenuRecord(uint32_t count)
{
    std::vector<uint32_t> indices(count);
    for (uint32_t i = 0; i < count; ++i)
        indices[i] = i;
    return BuildMenuDialogRecord(12.0f, 0xFFFF, indices);
}

inline ResultCode ReadRecord(CMenus& menus, const std::string& bytes)
{
    CStreamMemory stream(STREAM_READ, bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Open();
    const ResultCode result = menus.LoadFromRaw(&stream);
    stream.Close();
    return result;
}

class CMenusFixture : public ::testing::Test
{
protected:
    CMenusFixture()
        : m_Settings(kMenusSettings.data(), static_cast<uint32_t>(kMenusSettings.size())),
          m_Menus(m_World.Private())
    {
        CWorldPrivate* p = m_World.Private();
        p->m_pGameData = &m_Data;
        p->m_pParamPath = &m_Settings;
        m_Data.m_nPlayMode = PLAY_MODE_NONE;
        // The menu strings: "T<id>" for every id, the slots' default names "Player1" to "Player3".
        m_pStrings.reset(new CStringsManager(p));
        // Each text goes into one shared buffer with a closing zero, and its offset is noted
        // before it is added: if the first two are "T0" and "T1", they start at 0 and 3. The digit
        // is id % 10, so "T" texts of ids ten apart read alike.
        for (uint32_t id = 0; id < MENU_TEXT_COUNT; ++id)
        {
            std::u16string text = u"T" + std::u16string(1, static_cast<char16_t>(u'0' + id % 10));
            if (id >= MENU_ID_PROFILE_SLOT && id < MENU_ID_PROFILE_SLOT + 3)
                text = u"Player" + std::u16string(1, static_cast<char16_t>(u'1' + id - MENU_ID_PROFILE_SLOT));
            m_pStrings->m_aOffsets.push_back(static_cast<uint32_t>(m_pStrings->m_aText.size()));
            m_pStrings->m_aText.insert(m_pStrings->m_aText.end(), text.begin(), text.end());
            m_pStrings->m_aText.push_back(0);
        }
        m_pStrings->m_nStringCount = m_pStrings->m_nCommonsCount = MENU_TEXT_COUNT;
        m_World.m_pStringsManager = m_pStrings.get();

        // EXPECT and not ASSERT, because ASSERT returns a value-less return from the function,
        // which a constructor does not allow in Google Test.
        EXPECT_EQ(ReadRecord(m_Menus, MenuRecord(MENU_TEXT_COUNT)), RESULT_OK);
        m_Menus.m_fWidthBorderRatio = 3.0f;
        m_Menus.m_fHeightFontRatio = 1.8f;
        m_Menus.m_fNormalButtonHalf = 32.0f;
        m_Menus.m_fSmallButtonHalf = 16.0f;
        m_Menus.m_fButtonSpacing = 0.04f;
        const float x[MENU_NAV_BUTTON_COUNT] = {944, 838, 944, 838, 90};
        for (uint32_t i = 0; i < MENU_NAV_BUTTON_COUNT; ++i)
            m_Menus.m_aNavButtons[i] = MenuNavButton{x[i], 688.0f, 0.0f, nullptr};
        m_Menus.m_pFrameButtons = new CNinePatch(p);
        m_Menus.m_pFrameItems = new CNinePatch(p);
        m_Menus.m_pFrameButtons->Create(nullptr);
        m_Menus.m_pFrameItems->Create(nullptr);
        // The qualified name runs the base class's Load. CMenus::Load would want the pictures of
        // an archive, which this fixture does not open.
        m_Menus.CMenuDialog::Load();
        m_Menus.CreateNavButtons(MENU_CELL_COUNT);
    }
    ~CMenusFixture() override
    {
        // The menus go first, while the world still has its strings and data. The pointers are
        // cleared next because m_Data, m_Settings and m_pStrings are destroyed before m_World.
        m_Menus.Release();
        m_World.m_pStringsManager = nullptr;
        m_World.Private()->m_pGameData = nullptr;
        m_World.Private()->m_pParamPath = nullptr;
    }

    CMenuWorld m_World;
    HiddenObjectsGameData m_Data{};
    CParamText m_Settings;
    std::unique_ptr<CStringsManager> m_pStrings;
    CMenus m_Menus;
};
